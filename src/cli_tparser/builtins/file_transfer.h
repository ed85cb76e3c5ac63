// Files on other machines, named by URL: "scp://", "tftp:", "ftp:" and their IPv6 forms "scp6://",
// "tftp6:" and "ftp6:". What a URL leaves out is asked for at the terminal. Local files are named
// as the switch knows them, and the results are result codes.
#pragma once

#include <string>
#include <string_view>

class clic_c;
class fixed_string_c;
struct _cli_data_t;

/// Fetches a remote file into a temporary one, which the caller removes; `*tmp_out` names it until
/// the next fetch. It is null after a failure, which has been reported, and for a local path, which
/// gives CLI_OK. `display` gets the whole location, without a password.
int clic_get_file(_cli_data_t* data, const char* url, const char** tmp_out, clic_c* session,
                  fixed_string_c& display);
int clic_get_file(_cli_data_t* data, const char* url, const char** tmp_out, clic_c* session);

/// The switch's path for a typed one, which may start from the current directory.
std::string clic_local_path(const std::string& typed);

/// A URL or path as it may be shown or logged.
std::string clic_url_without_password(std::string_view url);

/// The copy command. `display` gets the remote location, if there was one.
int clic_copy(_cli_data_t* data, void* session, fixed_string_c& display);
int clic_copy(_cli_data_t* data, void* session);
