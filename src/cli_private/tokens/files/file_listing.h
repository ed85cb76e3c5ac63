// The files that a file-name token can name. All names are the switch's, not the host's.
#pragma once

#include "cli_private/grammar/cli_token_data.h"

#include <string>
#include <vector>

using file_names_t = std::vector<std::string>;

/// Adds the allowed directories that `text` begins. 0 when it names one in full, 1 when it begins
/// some, else -1. `matched` receives the characters that agreed in the last comparison.
int allowed_dir(const filename_token_data_c& data, const char* text, file_names_t& out,
                unsigned& matched);

/// The candidates for a name, sorted, and quoted where they hold a blank: the entries of its
/// directory that equal its last component or, with `prefix_mode`, begin with it. 0, with `matched`
/// as the place of the fault, for a name outside the allowed directories.
int get_files(const filename_token_data_c& data, bool prefix_mode, const char* text,
              file_names_t& out, unsigned& matched);

/// A relative name is under the last of /sw, /config, /log and /userdata that is allowed.
std::string filename_make_absolute(std::string_view text, uint8_t directories);

/// The name in double quotes, when it holds a blank or `always` is set.
std::string filename_quoted(const std::string& name, bool always = false);

/// The name without an opening quote and, if it has that one, its closing quote.
std::string_view filename_unquoted(std::string_view name);
