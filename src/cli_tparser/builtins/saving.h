// What the client asks of the CLI server about the saved configurations. The results are result
// codes; the server says why when it fails.
#pragma once

#include "platform/system/saved_config.h"

class clic_c;
class fixed_string_c;
struct _cli_data_t;

/// The switch's path of a saved configuration; false, and an empty name, when there can be none.
bool clic_get_config_filename(fixed_string_c& name, unsigned number);

/// Saves the running configuration, in the name of the command that `data` holds.
int clic_write_mem(_cli_data_t* data, clic_c* session);
/// Makes a file of the switch, which this user can read, the start-up configuration.
int clic_replace_startup(const char* path, clic_c* session);

/// Asks "Save configuration?" when there are unsaved changes, and saves them on a yes. CLI_OK to go
/// on, CLI_ERROR_INTERRUPTED when the user gave no answer, CLI_ERROR when the save failed.
int clic_offer_to_save(_cli_data_t* data, clic_c& session);

/// Has the server return to the configuration `before` unless the commit is confirmed in time.
int clic_send_commit_confirm(_cli_data_t* data, clic_c& session, std::string_view before);
/// Confirms it; CLI_ERROR when no commit waits for that.
int clic_stop_commit_confirm_cmd(_cli_data_t* data, clic_c& session);

/// A place to add to the heading of a configuration file that is being written.
void clic_write_version_str(std::string& heading);

/// True when there are unsaved changes, and in a shell that has outlived its server and cannot
/// tell.
bool clic_may_be_unsaved(clic_c& session);
