// Interface token handlers over `interface_range_parser_c`, for programs that build their own: the
// type table holds those of if_token_handlers.h. The values are the same.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/interfaces/interface_range_parser.h"
#include "cli_private/tokens/token_handler.h"

class interface_range_parser_handler_c : public record_token_handler_c<interface_token_data_c> {
public:
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;

    /// Where the latest match stopped.
    range_state_t last_state() const { return m_parser.state(); }
    range_result_t last_result() const { return m_parser.result(); }
    const intf_id_t& last_entry() const { return m_parser.entry(); }

protected:
    /// Parses from the word on and moves the match end; gives the place reached, or null.
    const char* parse(parse_context_c& ctx, const interface_token_data_c& data,
                      const lex_token_c& word, uint32_t flags);
    /// Accepts, for help, a text that begins with the name of a type. False for any other.
    bool accept_beginning(parse_context_c& ctx) const;
    /// Reports at the parser's token, or else at the word; gives 0.
    int refuse(parse_context_c& ctx, const lex_token_c& word, bool at_token,
               const char* message) const;

    interface_range_parser_c m_parser;
};

/// One interface.
class tirel_interface_token_handler_c : public interface_range_parser_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A range or a list of them.
class interface_mrange_token_handler_c : public interface_range_parser_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};
