// What the command search needs of modes and of the server state. Defined in cli_private/modes/.
#pragma once

class alias_map_ptrs_c;
class clis_c;
class dynamic_keyword_ptrs_c;
class dynamic_range_ptrs_c;
class dynamic_token_ptrs_c;
class mode_c;
class pnode_c;

/// The mode's full name, such as "/exec/configure"; never null.
const char* mode_full_name(const mode_c& mode);

/// The root of the parse tree of the mode's `index`th extra mode (the command sets it inherits);
/// null when it has no more.
pnode_c* mode_extra_root(mode_c& mode, unsigned index);

/// The lists of the server state that matching and alias expansion read; null where there is none.
struct server_lists_t {
    dynamic_token_ptrs_c* dynamic_tokens = nullptr;
    dynamic_range_ptrs_c* dynamic_ranges = nullptr;
    dynamic_keyword_ptrs_c* dynamic_keywords = nullptr;
    alias_map_ptrs_c* alias_maps = nullptr;
    alias_map_ptrs_c* abbreviation_aliases = nullptr;
    alias_map_ptrs_c* line_aliases = nullptr;
};

/// The first four lists of `server`. Only a client session adds the other two.
server_lists_t server_lists_of(clis_c& server);
