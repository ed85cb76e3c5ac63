// What else a word could mean: the competing nodes, and the user's aliases.
#pragma once

#include "cli_private/grammar/parse_context.h"

#include <vector>

/// The nodes that compete for the word being matched, the node itself among them.
std::vector<pnode_c*> siblings_of(const parse_context_c& ctx);

/// Whether the node is a string that takes the names of the alias map.
bool is_alias_map_string(const pnode_c& node);

/// Whether the node is a keyword that the user can see and that `text` can abbreviate.
bool is_rival_keyword(const parse_context_c& ctx, const pnode_c& node, const char* text);

enum alias_lookup_t { ALIAS_NONE = -1, ALIAS_EXACT = 0, ALIAS_BEGUN = 1 };

/// Looks among the aliases that the user may use. `*count` receives how many the text could mean,
/// and unless one is named in full, `*best` the most characters that it shares with one of them.
alias_lookup_t string_alias_map_lookup(const parse_context_c& ctx, const char* text, unsigned* best,
                                       unsigned* count);
