// How the grammar reaches the token handlers. Defined in cli_private/tokens/.
#pragma once

#include "cli_private/common/token_type.h"

class help_label_ptrs_c;
class lex_token_c;
class parse_context_c;
class pnode_c;
class pnode_ptrs_c;
class pnode_ref_ptrs_c;
class tlv_c;
class token_data_c;

/// Matches one word against one node; non-zero when the node accepts it. Fills `tlv` when one is
/// given, and records a refusal's reason with parse_context_c::error. `siblings` are the competing
/// candidates: match steps in the command search, nodes in the privilege walk (which has no current
/// step). The candidates of a pass share `word`: a handler leaves it as it found it.
int clip_match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
               pnode_ref_ptrs_c& siblings);
int clip_match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
               pnode_ptrs_c& siblings);

/// Whether the node refuses `word` in every context, so that the search need not offer it the word:
/// a keyword that the word does not begin. `*offset` is then where the refusal puts the caret.
bool clip_refuses(const pnode_c& node, const char* word, unsigned* offset);
/// Whether clip_refuses holds for every word that does not begin the keyword text of the node,
/// whose text alone then tells.
bool clip_refuses_by_text(const pnode_c& node);
/// clip_refuses of such a node, from its keyword text alone.
bool clip_text_refuses(const char* keyword, const char* word, unsigned* offset);

/// Append what the node offers for the word being typed: its fixed help, the help computed at run
/// time, and the entries of its alias map. `prefix` points into the line.
void clip_add_help(pnode_c& node, const char* prefix, help_label_ptrs_c& labels);
void clip_add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                           help_label_ptrs_c& labels);
void clip_add_alias_map_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                             help_label_ptrs_c& labels);

/// Drops one use of a record (null allowed), and destroys it when that was the last.
void clip_token_data_release(token_type_t type, token_data_c* data);
