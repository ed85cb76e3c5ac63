// What token handlers share: the ways to end a match, and to offer a placeholder.
#pragma once

#include "cli_private/grammar/parse_context.h"
#include "platform/parsers/parse_result.h"
#include "platform/values/help_label.h"
#include "platform/values/result_codes.h"

/// One word being matched against one node. `accept` and `refuse` give the result of the match.
struct word_match_t {
    parse_context_c& ctx;
    pnode_c& node;
    lex_token_c& word;
    tlv_c* tlv;

    std::string_view text() const { return word.view(); }
    /// The line from the word on.
    const char* rest() const { return word.position ? word.position : word.text; }
    /// Makes the search go on `length` characters after the start of the word.
    void resume_after(size_t length) const { ctx.match_end = rest() + length; }

    /// Whether what the parser saw is a value, or may still become one.
    bool can_take(parse_result_t result) const
    {
        return result.complete() || (result.beginning() && ctx.last_word);
    }

    template <typename record_t>
    int accept(tlv_type type, const record_t& value, std::string_view spelling = {}) const
    {
        if (tlv)
            tlv->set_record(type, node.name, value, spelling);
        return 1;
    }
    int accept_bytes(tlv_type type, std::string_view bytes, std::string_view spelling = {}) const
    {
        if (tlv)
            tlv->set(type, node.name, bytes.data(), bytes.size(), spelling);
        return 1;
    }
    int accept_text(std::string_view value, tlv_type type = tlv_type::text,
                    std::string_view spelling = {}) const
    {
        if (tlv)
            tlv->set_text(node.name, value, type, spelling);
        return 1;
    }

    /// Moves the caret and leaves the message to the caller.
    int refuse(size_t offset) const
    {
        ctx.error(word, static_cast<unsigned>(offset));
        return 0;
    }
    template <typename... arguments_t>
    int refuse(size_t offset, const char* format, arguments_t... arguments) const
    {
        // The spare argument keeps compilers from distrusting a format that needs none.
        ctx.error(word, static_cast<unsigned>(offset), format, arguments..., 0);
        return 0;
    }
    /// Also keeps the line from being tried in other modes.
    int refuse_ambiguous(size_t offset, const char* message) const
    {
        ctx.result = CLI_ERROR_AMBIGUOUS_COMMAND;
        ctx.match_mark = match_mark_t::ambiguous;
        return refuse(offset, message);
    }
};

// What the preference rules read. The privilege walk has no step to note it in.

inline void note_match_kind(parse_context_c& ctx, match_kind_t kind)
{
    if (ctx.current_step)
        ctx.current_step->match_kind = kind;
}

/// `text` must last until the candidates of the word have been compared.
inline void note_face_value(parse_context_c& ctx, const char* text)
{
    if (ctx.current_step)
        ctx.current_step->face_value = text;
}

/// The bytes of a record, for a value that has more behind it.
template <typename record_t>
std::string_view bytes_of(const record_t& record)
{
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

/// Offers a placeholder, such as "<1-10>", with the token's help text and its default value.
inline void add_placeholder(help_label_ptrs_c& labels, const token_data_c& data, const char* name,
                            bool sort = true)
{
    labels.add(data.help.c_str(), name, false, sort, data.default_value.c_str());
}

/// The token's help text, with its greatest length when it has one.
std::string help_with_max_size(const token_data_c& data, int max_size);
