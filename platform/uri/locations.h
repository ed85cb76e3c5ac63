// The switch's file systems by name. Each local scheme is a directory under the root.
//
// A "local path" is one that this process can open: it has the root in front.
#pragma once

#include "platform/values/location_text.h"
#include "qel/uri.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

static_assert(sizeof(uri_info_t) == 520 && offsetof(uri_info_t, path) == 232);

// Parses "scheme:[//[user[:password]@]server[:port]][/path]", or a bare path, which leaves `scheme`
// empty and takes the type of `current_scheme` (bootflash in the short form). A path after a scheme
// always begins with '/'; on a local scheme it has "." and ".." resolved, and may not leave the
// root. Nothing is cut: a part too long for its field is an error. Returns 0 or a status.
//
// The type of a location on this supervisor's bootflash also has URI_BOOTFLASH_LOCAL.
int qel_xml_parse_uri2(uri_info_t* uri, const char* text, const char* current_scheme);
int qel_xml_parse_uri(uri_info_t* uri, const char* text);

// Sets the named fields; a null text empties its field. `type` and `vrf` are left alone.
void qel_uri_info_populate(uri_info_t* uri, const char* scheme, const char* username,
                           const char* password, const char* authority, const char* server,
                           int port, const char* path);

// The name of the scheme with that bit, or null.
const char* uri_map_get_scheme_from_uri_type(unsigned type);

// The local path of a scheme's root; empty when the scheme or server is not on this supervisor.
std::string uri_map_targetfs_path_get(const char* scheme, const char* server);

// The same as a path of the switch; null for a scheme that is no file system.
const char* uri_map_scheme_directory(const char* scheme);

// `path` under `directory`, with ".", ".." and repeated slashes resolved and a final slash kept;
// the top itself is empty. Nothing when it climbs above the top.
std::optional<std::string> uri_map_targetfs_path_cat(std::string_view directory,
                                                     std::string_view path);

// The local path of a location, never outside the root of its scheme. Returns 0 or a status; a
// path that does not fit `size` is an error.
int util_cli_targetfs_path_get(const uri_info_t* uri, char* out, size_t size);
int util_cli_targetfs_path_get(const uri_info_t* uri, std::string& out);

// Where a path of the switch leads once its links are followed, as a path of the switch, provided
// that is still on the file system that the path names (its first directory, such as /bootflash;
// the whole root for a path without one). A path that links lead elsewhere, or that ends in a link
// that leads nowhere yet, which creating the file would follow, gives nothing and errno EACCES;
// any other failure its own errno.
std::optional<std::string> uri_resolve_switch_path(std::string_view path);

// Opens a path that uri_resolve_switch_path gave, as open(2) with `flags` would, following no link
// below its file system's directory: a link that has turned up there since fails the open. -1 on
// failure, with errno set.
int uri_open_resolved(std::string_view resolved, int flags, mode_t mode = 0);
// The same for the directory that holds it, for the *at functions, and the name that it has there.
int uri_open_resolved_directory(std::string_view resolved, std::string& name);

// 0 when this platform can use the scheme: a remote one, or a local one whose directory exists.
int urifs_scheme_validate(const char* scheme);

// Whether `server` names this supervisor. Returns 0, or a status for an unknown scheme.
int urifs_server_is_local_get(const char* scheme, const char* server, int* is_local);

// The completions of a partly typed local location, sorted: the text as typed up to its last
// component, then each entry that begins with that component. Directories end in '/'.
std::vector<std::string> uriutil_complete(const char* text);

// The part of a path after its last '/'.
const char* qel_util_get_filename(const char* path);
