// IS-IS identifiers. A system is given by its id, XXXX.XXXX.XXXX, or by its name.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// A system.
class sid_token_handler_c : public token_handler_c {
public:
    constexpr sid_token_handler_c() : token_handler_c("SID") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A system and a pseudonode.
class nid_token_handler_c : public token_handler_c {
public:
    constexpr nid_token_handler_c() : token_handler_c("SID.XX") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A link-state packet: a system, a pseudonode and a fragment, which may be wildcards.
class lid_token_handler_c : public record_token_handler_c<lid_token_data_c> {
public:
    constexpr lid_token_handler_c() : record_token_handler_c("SID.XX-XX") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A network entity title.
class net_token_handler_c : public token_handler_c {
public:
    constexpr net_token_handler_c() : token_handler_c("XX.AAAA.AAAA.AAAA[.AAAA].XX") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// 1 when the text is a system id, and `id` receives its six bytes. Else 0, and `*offset` is where
/// it stops being one.
int clip_parse_sysid(std::string_view text, uint8_t* id, unsigned* offset);

/// 1 when the text can be a system's name. Else 0, and `*offset` is the first reserved character.
int clip_check_reserved_chars(std::string_view text, unsigned* offset);

/// The first character that is not white space. Null stays null.
const char* eatspaces(const char* text);
