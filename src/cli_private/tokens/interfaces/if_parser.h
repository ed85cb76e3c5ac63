// The state machine that reads interface names: "ethernet1/1", "eth 1/1.5", "vlan 10", and lists
// of ranges of one type, "ethernet1/1-4, ethernet2/3".
#pragma once

#include "cli_private/grammar/cli_lexer.h"
#include "cli_tirel/interfaces/ifindex.h"

#include <array>
#include <string>
#include <vector>

class help_label_ptrs_c;
class interface_token_data_c;
class parse_context_c;

/// What was read last of one entry of a list.
enum class if_state_t : uint8_t { init, if_name, integer, subif, range, slot, mrange, error };

enum class if_status_t {
    ok = 0,
    error = 7,
    ended = 8, ///< the text ran out; an outcome only during help
};

/// One entry of a list.
struct if_parse_entry_t {
    static constexpr int max_ids = 4;
    using ids_t = std::array<int, max_ids>;

    if_state_t state = if_state_t::init;
    bool in_high = false; ///< a "-" was read
    uint32_t format = 0;  ///< the form typed, as `if_format` bits
    int match_count = 0; ///< the rows that the typed name may mean; counted in the first entry only
    int slot_seps = 0;
    int id_count = 0; ///< numbers read of the present end
    ids_t low_ids{};  ///< in the order typed
    ids_t high_ids{};
    uint32_t low_ifindex = 0;
    uint32_t high_ifindex = 0;

    ids_t& ids() { return in_high ? high_ids : low_ids; }
};

const char* state_to_string(if_state_t state);
/// Whether the first character that is not white space is a "$".
bool is_parameterized_tok(const char* text);
int num_spaces(const char* text);

/// It keeps what it has read until the next `init`, for the results and for the help.
class if_parser_c {
public:
    /// Starts over at `text`, the line from the word on. With `single` it reads one interface.
    /// With `skip_backend_check` numbers are held to the interface table only, not to the
    /// inventory. In `profile_mode` a "$" parameter may follow the type.
    void init(const char* text, bool single, bool skip_backend_check, bool profile_mode);
    /// The token says which types are allowed. It is to be set before each parse and each help.
    void set_token_data(const interface_token_data_c& data);

    /// Reads as much as makes an interface or a list and moves the context's match end behind it.
    /// Errors of form are reported at their offset from `word`.
    void parse_interface(parse_context_c& ctx, const lex_token_c& word);

    /// Offers what may come next where the last parse stopped.
    void add_help(help_label_ptrs_c& labels) const;

    /// Ask the owner of the type, as `tirel_ifindex_verify` does; the server asks nobody.
    int verify_interface(const char** message, int no_form, const pnode_t* node,
                         uint32_t ifindex) const;
    int verify_interfaces(const char** message, int no_form, const pnode_t* node);

    if_status_t status() const { return m_status; }
    /// The mask of the type that was read; 0 while that is not known.
    uint64_t type_mask() const { return m_row ? m_row->mask : 0; }
    /// The result with `single`, and without.
    uint32_t ifindex() const { return m_ifindex; }
    qel_intf_range_t_& range() { return m_range; }
    /// Whether the result is instead a parameter, and its text: "ethernet $port".
    bool parameterized() const { return m_parameterized; }
    const std::string& name_text() const { return m_name_text; }

    /// Whether the present entry could end here.
    bool is_complete_range() const;

    /// Holds number `index` of `ids` to the inventory or else to field `field` of the row. Gives 0
    /// or -500, and the bounds that applied.
    int cli_if_validate_param(const interface_table_entry_& row, const int* ids, int index,
                              int field, int& min, int& max) const;

private:
    enum class event_t : uint8_t { word, integer, dot, dash, slash, comma, other };
    using action_t = void (if_parser_c::*)();

    if_parse_entry_t& entry() { return m_entries[m_entry_count]; }
    const if_parse_entry_t& entry() const { return m_entries[m_entry_count]; }
    bool accepts(uint32_t forms) const { return (m_row->format & forms) == forms; }
    /// The field of the row that bounds the entry's number `index`.
    int field_of(int index) const;

    bool take_parameter(parse_context_c& ctx);
    void run(parse_context_c& ctx);
    void finish(parse_context_c& ctx, const lex_token_c& word, unsigned length);
    event_t token_to_event() const;
    action_t action_for(event_t event) const;

    void process_name();
    void process_named_intf();
    void process_int();
    void process_subif_sep();
    void process_slot_sep();
    void process_range_sep();
    void process_mrange_sep();
    void if_error();
    /// Ends the parse with an entry that is malformed.
    void fail(const char* reason);

    bool repeats_type() const;
    intf_id_t build_m_entry();
    bool generate(uint32_t& ifindex);
    bool close_entry();
    bool add_range();
    bool add_members();

    unsigned help_offers() const;
    unsigned separators_after_number() const;
    void add_bounds_help(help_label_ptrs_c& labels, bool of_next_number) const;
    void dump_ifp() const;

    bool m_single = false;
    bool m_skip_backend_check = false;
    bool m_profile_mode = false;
    bool m_trailing_blank = false;
    uint64_t m_allowed_mask = 0;

    lexer_c m_lexer;
    lex_token_c m_token;
    if_status_t m_status = if_status_t::ok;
    bool m_unresolved = false; ///< a well-formed entry stands for no interface
    const interface_table_entry_* m_row = nullptr;
    std::vector<interface_table_entry_*> m_matches;
    std::array<if_parse_entry_t, QEL_MAX_RANGES> m_entries;
    size_t m_entry_count = 0; ///< those before the present one

    uint32_t m_ifindex = 0;
    qel_intf_range_t_ m_range{};
    bool m_parameterized = false;
    std::string m_name_text;
};
