// The handlers of numeric ranges ("1-5") and lists of them ("1-5,7").
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/ranges/range_parser.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/values/tlv.h"

/// Where the latest match of a handler stopped. Help is asked for right after the match of the
/// same word, and offers what may follow from there.
struct range_outcome_t {
    range_state_t state = range_state_t::initial;
    range_result_t result = range_result_t::ok;
};

/// The numbers that a range or a list holds, and the checks that they take.
enum class number_range_kind_t {
    integer_range,
    integer_list, ///< unless the token keeps the typed order, sorted and merged; VLANs unreserved
    hex_range,
    hex_list, ///< as it was typed
    uinteger_range,
};

/// The handler of one kind of range or list; each kind matches in range_match.cpp and helps in
/// range_help.cpp.
class number_range_token_handler_c : public token_handler_c {
public:
    constexpr number_range_token_handler_c(number_range_kind_t kind, tlv_type type)
        : m_kind(kind), m_tlv_type(type)
    {
    }

    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
    /// Integer ranges and lists carry integer_token_data_c, the others uinteger_token_data_c.
    void free_data(token_data_c* data) override;

private:
    const number_range_kind_t m_kind;
    const tlv_type m_tlv_type;
    range_outcome_t m_last;
};

/// The handler of a kind whose values arrive as TLVs of that type.
template <number_range_kind_t kind, tlv_type type>
class number_range_handler_of_c final : public number_range_token_handler_c {
public:
    constexpr number_range_handler_of_c() : number_range_token_handler_c(kind, type) {}
};

using integer_range_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::integer_range, tlv_type::integer_range>;
using vsan_range_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::integer_range, tlv_type::vsan_range>;
using integer_mrange_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::integer_list, tlv_type::integer_list>;
using vsan_mrange_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::integer_list, tlv_type::vsan_list>;
using hex_range_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::hex_range, tlv_type::hex_range>;
using hex_mrange_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::hex_list, tlv_type::hex_list>;
using uinteger_range_token_handler_c =
    number_range_handler_of_c<number_range_kind_t::uinteger_range, tlv_type::uinteger_range>;
