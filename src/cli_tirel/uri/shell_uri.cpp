#include "cli_tirel/uri/shell_uri.h"

#include "cli_tirel/session/session.h"
#include "cli_tirel/uri/dir_stack.h"
#include "platform/log/debug.h"
#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "platform/system/user_input.h"
#include "platform/uri/locations.h"
#include "platform/values/text.h"

#include <cstdlib>

namespace {

bool only_climbs(std::string_view path)
{
    return std::ranges::all_of(text_split(path, "/"),
                               [](std::string_view step) { return step == ".." || step == "."; });
}

// A bare path starts at the current directory, or with a slash at the root of its scheme.
uri_info_t* resolve_bare_path(const char* path)
{
    const char* base = uri_map_scheme_directory(g_cli_current_scheme);
    if (!base)
        return nullptr;
    char start[sizeof g_cli_current_dir] = "";
    if (path[0] != '/' && g_cli_current_dir[0] &&
        tirel_uri_get_relative_path(start, sizeof start, cli_switch_path(g_cli_current_dir).c_str(),
                                    base) != 0)
        return nullptr;

    std::optional<std::string> resolved = uri_map_targetfs_path_cat(start, path);
    if (!resolved && only_climbs(path))
        resolved = "";
    if (!resolved || resolved->size() >= sizeof uri_info_t::path)
        return nullptr;
    CLI_TRACE(trace_bit::parsing, "abs path=%s%s temp path=%s cur scheme=%s", base,
              resolved->c_str(), resolved->c_str(), g_cli_current_scheme);
    return tirel_uri_info_create(g_cli_current_scheme_uri_mask, g_cli_current_scheme, nullptr,
                                 nullptr, nullptr, nullptr, 0, resolved->c_str());
}

} // namespace

uri_info_t* tirel_uri_info_create(uint32_t mask, const char* scheme, const char* username,
                                  const char* password, const char* authority, const char* server,
                                  int port, const char* path)
{
    auto* uri = static_cast<uri_info_t*>(std::calloc(1, sizeof(uri_info_t)));
    if (uri) {
        uri->type = mask;
        qel_uri_info_populate(uri, scheme, username, password, authority, server, port, path);
    }
    return uri;
}

uri_info_t* tirel_parse_uri(const char* text, uint32_t allowed)
{
    uri_info_t uri;
    if (qel_xml_parse_uri2(&uri, text, g_cli_current_dir_uri.scheme) != 0 || !(uri.type & allowed))
        return nullptr;
    CLI_TRACE(trace_bit::parsing, "allowed uris bitmask=%#x uri type=%#x", allowed, uri.type);
    CLI_TRACE(trace_bit::parsing,
              "uri info scheme=%s username=%s password=%s server=%s authority=%s port=%d path=%s "
              "vrf=%s",
              uri.scheme, uri.username, "********", uri.server, uri.authority, uri.port, uri.path,
              uri.vrf);

    if (!uri.scheme[0])
        return resolve_bare_path(uri.path);
    const int row = tirel_uri_table_get_entry_by_scheme(uri.scheme);
    if (row < 0)
        return nullptr;
    return tirel_uri_info_create(tirel_uri_table[row].mask, uri.scheme, uri.username, uri.password,
                                 nullptr, uri.server, uri.port, uri.path);
}

int tirel_uri_check_server(uint32_t mask, char** server, const char* name)
{
    constexpr size_t max_answer = 32;
    if (!(mask & URI_NEEDS_SERVER) || *server)
        return 0;
    *server = static_cast<char*>(std::calloc(max_answer + 1, 1));
    if (!*server)
        return -1;
    if (name)
        std::printf("Server not specified for \"%s\".\n", name);
    return qel_util_user_input_get({.prompt = "Please specify server:", .limit = max_answer},
                                   *server);
}

int tirel_uri_bounds_check(const uri_info_t* uri)
{
    // A text that fills its field may have been cut to get there.
    const auto fills = [](const auto& field) {
        return get_text_field(field).size() >= sizeof field - 1;
    };
    return fills(uri->scheme) || fills(uri->server) || fills(uri->username) ? -1 : 0;
}

int tirel_uri_is_local_server(const uri_info_t* uri)
{
    int is_local = 0;
    if (const int status = urifs_server_is_local_get(uri->scheme, uri->server, &is_local)) {
        std::puts(syserr2str(status));
        return 0;
    }
    return is_local;
}
