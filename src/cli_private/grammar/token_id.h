// Token ids: the numbers by which components know the arguments of their commands.
//
//   bits 31-24  token type
//   bits 23-16  component index (255 for any above 252)
//   bit  15     set when the definition gave the id
//   bits 14-0   that id, or the one that get_tid assigned
#pragma once

#include <string>
#include <string_view>

class pnode_c;

extern int g_comp_index;                 ///< of the component being compiled; 0 for none
extern std::string g_cli_component_name; ///< its name
extern int g_tid_counter;                ///< the next id; 0 while no definition file is read
extern int g_tid_missmatch_error;        ///< set once two definitions disagreed about a token
extern int args_legacy;                  ///< while set, stamping leaves the ids that were given

void cli_set_comp_index(int index);
int cli_get_comp_index();
/// Makes the named component the current one. Returns its index; 0 when the platform has none.
int cli_set_comp_index_from_name(const char* name);

/// Gives every argument of the one command below `root` its id, and every node its component name.
void clic_stamp_tid(pnode_c* root);

/// The name of the token at `path`: "/exec/configure/ip-vrf/x" gives "CMD_CONFIGURE_IPVRF_X".
std::string make_tid_prefix(std::string_view path);

/// The id of a name within the current component; the same name always gets the same id. The first
/// request of each command (`key`) uses up one count, and sets `*is_new` when that is given.
int get_tid(const char* name, int key, int* is_new);

/// Whether the name was passed here before, within the current component.
bool tid_done(const char* name);
