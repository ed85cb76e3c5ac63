// Interface names, ranges and lists, read with the range grammar.
#pragma once

#include "cli_private/tokens/ranges/range_parser.h"
#include "cli_tirel/interfaces/ifindex.h"

class help_label_ptrs_c;
class interface_token_data_c;

/// It keeps what it has read until the next `init_state`, for the results and for the help.
class interface_range_parser_c : public tirel_range_parser_c {
public:
    interface_range_parser_c();

    using tirel_range_parser_c::init_state;
    /// `flags` is `intf_id_single` or `intf_id_range`. No type is allowed until `set_token_data`.
    void init_state(const char* text, bool check, uint32_t flags);
    void set_token_data(const interface_token_data_c& data);

    /// Reads one interface.
    int parse_interface(parse_context_c& ctx, const char** pos);

    /// Offers what may come next where the last parse stopped; -500 when nothing can.
    int publish_interface_help(help_label_ptrs_c& labels) const;

    /// Ask the owner of the type, as `tirel_ifindex_verify` does; the server asks nobody.
    int verify_interface(const char** message, int no_form, const pnode_t* node,
                         uint32_t ifindex) const;
    int verify_interfaces(const char** message, int no_form, const pnode_t* node);

    /// The id and the index of the interface read last.
    const intf_id_t& entry() const { return m_entry; }
    uint32_t ifindex() const { return m_ifindex; }
    /// The entries of a list, as they were typed.
    qel_intf_range_t_& record() { return m_record; }
    /// The mask of the first interface's type; 0 while that is not known.
    uint64_t type_mask() const { return m_row ? m_row->mask : 0; }
    /// The number of rows that the name read last may mean.
    int lookup_result() const { return m_lookup_result; }
    /// The token before `token()`.
    const lex_token_c& last_token() const { return m_last_token; }

private:
    enum class outcome_t { read, text_ended, invalid };

    int get_range_low(parse_context_c& ctx, const char** pos) override;
    int get_range_high(parse_context_c& ctx, const char** pos) override;
    void identical_low_high_entry() override { m_ends[1] = m_ends[0]; }
    void add_range_entry() override;

    int peek_token() const;
    void set_last_parsed_token();
    int advance();
    outcome_t stop_at_token(const char** pos) const;
    outcome_t parse_interface_tokens(const char** pos);
    bool look_up_name();
    bool read_id(uint32_t& id, range_state_t reached, uint32_t format);
    bool read_separated_id(char separator, range_state_t between, uint32_t& id,
                           range_state_t reached, uint32_t format);
    bool read_ids();
    bool read_optional_id();

    int intf_name_help(help_label_ptrs_c& labels, bool all) const;
    void field_help(help_label_ptrs_c& labels, int field) const;
    void last_number_help(help_label_ptrs_c& labels, int position) const;
    void subintf_help(help_label_ptrs_c& labels, int position) const;
    void range_help(help_label_ptrs_c& labels) const;

    uint32_t m_flags = 0;
    uint64_t m_allowed_mask = 0;
    intf_id_t m_entry{};
    uint32_t m_ifindex = 0;
    uint32_t m_ends[2] = {};
    qel_intf_range_t_ m_record{};
    const interface_table_entry_* m_row = nullptr;
    int m_lookup_result = 0;
    bool m_exact_name = false;
    lex_token_c m_last_token;
};
