// The base of the objects that match, explain and release the tokens of one or more types.
#pragma once

#include "cli_private/common/token_seam.h"

/// There is one object of each handler class, found through the type table.
///
/// `match` gives 1 for a word that it accepts, having filled `tlv` (when there is one) and labelled
/// it with the node's name. It gives 0 for a word that it refuses, having recorded the reason, if
/// there is one to tell, at its offset in the word. While the word is the last of a line that is
/// being typed, the mere beginning of a value is accepted too, and needs no TLV.
class token_handler_c {
public:
    /// `label` is what the default help shows, such as "WORD".
    constexpr explicit token_handler_c(const char* label = "") : m_label(label) {}
    virtual ~token_handler_c() = default;
    token_handler_c(const token_handler_c&) = delete;
    token_handler_c& operator=(const token_handler_c&) = delete;

    /// By default nothing matches.
    virtual int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv);

    // In the three kinds of help `prefix` is the line from the word on; neither it nor the token's
    // data is ever null.

    /// What the definition alone offers. By default the label with the token's help text.
    virtual void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels);
    /// What is known only at run time. By default nothing.
    virtual void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                                  help_label_ptrs_c& labels);
    /// The entries of the alias map. By default nothing.
    virtual void add_alias_map_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                                    help_label_ptrs_c& labels);

    /// Destroys a record (null allowed). Records have no virtual destructor, as they live in the
    /// segment: the handler of their type knows their class. By default it is the plain one.
    virtual void free_data(token_data_c* data);

protected:
    const char* label() const { return m_label; }

private:
    const char* m_label;
};

/// The base of a handler whose tokens carry a `record_t`.
template <typename record_t>
class record_token_handler_c : public token_handler_c {
public:
    using token_handler_c::token_handler_c;

    void free_data(token_data_c* data) override { delete static_cast<record_t*>(data); }
};

/// The handler of a type; null for a type that has none.
token_handler_c* token_handler_of(token_type_t type);

/// Whether `text` stands for a parameter of the configuration profile being edited, in place of a
/// value of that type.
bool clip_is_profile_param(const char* text, token_type_t type);
