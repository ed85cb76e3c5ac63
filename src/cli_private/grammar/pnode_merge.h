// Preparing a command's graph for pnode_c::merge, and reporting what the merge finds.
#pragma once

#include "cli_private/grammar/pnode.h"

/// The nodes of the tree that the command being merged has followed so far.
extern pnode_ptrs_c merge_path;

/// Deletes the part that the first "__readonly__" leaf below `*top` opens: it describes a command's
/// output, which nobody types. When that part is `*top` itself, `*top` becomes the node that took
/// its place, or null. A part without predecessor is reported on standard output and left alone.
void clic_remove_readonly_subtree(pnode_c** top);

/// Whether schema generation (g_xsd) leaves out the command that `node` belongs to.
bool cmd_is_filtered(pnode_c* node);

/// While g_merge_yns is set and a file is read, flags the leaves that a command end may follow.
void mark_terminal_nodes(pnode_c* node);

/// Hidden commands stay in the tree, so this changes nothing and returns 0.
int remove_hidden_commands(pnode_c* node);

/// Reports, once for each `text`, that two definitions disagree about a token.
void tid_missmatch_print(pnode_c* existing, pnode_c* added, const char* text,
                         const token_data_c* existing_data, const token_data_c* added_data);
