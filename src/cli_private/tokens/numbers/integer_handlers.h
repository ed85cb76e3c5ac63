// Whole numbers, within the bounds of their definition or of a run-time range.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// Signed 32 bits. As a VLAN it is also refused when reserved, and noted for the role check.
class integer_token_handler_c : public record_token_handler_c<integer_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
};

/// A number that is held to the bounds of its definition or to a run-time range, and whose help
/// shows them. `kind_t` says how the type reads, checks, keeps and shows it (integer_handlers.cpp).
template <typename data_t, typename kind_t>
class bounded_number_handler_c : public record_token_handler_c<data_t> {
public:
    using record_token_handler_c<data_t>::record_token_handler_c;

    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
};

struct uinteger_kind_t;
struct longlong_kind_t;
struct hex_kind_t;
struct fcid_kind_t;

/// Unsigned 32 bits.
using uinteger_token_handler_c = bounded_number_handler_c<uinteger_token_data_c, uinteger_kind_t>;

/// Signed 64 bits.
using longlong_token_handler_c = bounded_number_handler_c<longlong_token_data_c, longlong_kind_t>;

/// A VSAN, which is noted for the role check.
class vsan_token_handler_c : public record_token_handler_c<integer_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// Unsigned 32 bits, in hexadecimal.
using hex_token_handler_c = bounded_number_handler_c<uinteger_token_data_c, hex_kind_t>;

/// A Fibre Channel identifier, in hexadecimal.
class fcid_token_handler_c : public bounded_number_handler_c<integer_token_data_c, fcid_kind_t> {
public:
    constexpr fcid_token_handler_c() : bounded_number_handler_c("<0xhhhhhh>") {}
};

/// A date, given as any unsigned number.
class date_token_handler_c : public token_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A duration or a bitmap, which is typed just as a date is.
class duration_token_handler_c : public date_token_handler_c {};
