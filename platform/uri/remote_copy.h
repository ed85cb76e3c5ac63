// Copies a file to or from a server. FTP and TFTP go through a module that is loaded on demand, SCP
// and SFTP through the host's ssh programs, which ask for passwords themselves.
#pragma once

#include "qel/params.h"

#include <string>

struct uri_copy_request_t {
    std::string user;
    std::string password;
    std::string host;
    /// 0: the setting "ftp_port" or "tftp_port" for those schemes, else the scheme's own port
    int port = 0;
    std::string local_file; ///< the host's path
    std::string remote_path;
    std::string vrf;        ///< has no effect on this platform, which has one routing table
    bool only_ipv6 = false; ///< for FTP and TFTP
};

/// Whether a host or user name can only be taken for one, by a program that gets it as an argument.
bool uri_is_plain_name(std::string_view name);

// Each returns 0, or non-zero after saying what went wrong.
int uri_copy_tftp_get(const uri_copy_request_t& request);
int uri_copy_ftp_get(const uri_copy_request_t& request);
int uri_copy_tftp_put(const uri_copy_request_t& request);
int uri_copy_ftp_put(const uri_copy_request_t& request);
int uri_copy_scp_put(const uri_copy_request_t& request);
int uri_copy_sftp_put(const uri_copy_request_t& request);

/// What the module libremotecopy.so exports as "remote_copy".
using remote_copy_t = int (*)(const char* scheme, bool upload, const uri_copy_request_t* request);

// Each gives that part of the location, or asks for it when the location has none. `session` may be
// null. An empty question takes the default unasked.
std::string qel_interactive_hostname_populate(const param_info_cpp_* session, const char* question,
                                              const uri_info_t& uri);
std::string qel_interactive_username_populate(const param_info_cpp_* session, const char* question,
                                              const uri_info_t& uri);
std::string qel_interactive_vrf_populate(const param_info_cpp_* session, const char* question,
                                         const uri_info_t& uri);
