// Moves one file to or from a server by running the program for its protocol. `local` is the
// switch's path. CLI_OK, or CLI_ERROR once the program has said what went wrong.
#pragma once

#include "cli_tparser/builtins/transfer_url.h"

class clic_c;

using transfer_function_t = int(const clic_c& session, const remote_file_t& remote,
                                const std::string& local);

transfer_function_t clic_scp_get_file, clic_scp_put_file;
transfer_function_t clic_tftp_get_file, clic_tftp_put_file;
transfer_function_t clic_ftp_get_file, clic_ftp_put_file;
