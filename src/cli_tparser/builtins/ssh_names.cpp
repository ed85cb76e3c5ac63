// Named ssh connections. Each is an ssh master process in the background, with a control socket
// /tmp/ssh_USER_NAME and a line about it in /tmp/ssh__info_USER_NAME. Anyone can create files
// there, so none is believed without a look at its kind and its owner.
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/remote_login.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/system/clock.h"
#include "platform/system/root.h"
#include "platform/uri/remote_copy.h"
#include "platform/values/text.h"

#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::string_view socket_prefix = "ssh_", info_prefix = "ssh__info_";
/// ssh wants a host, though the master supplies the peer.
constexpr char no_host[] = "dummy";

struct connection_t {
    std::string key; ///< "USER_NAME"
    uid_t owner;

    std::string path(std::string_view prefix) const
    {
        return cli_host_path("/tmp").append("/").append(prefix) + key;
    }

    bool has_socket() const { return clic_is_socket_of(path(socket_prefix), owner); }

    bool is_up() const
    {
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        set_text_field(address.sun_path, path(socket_prefix));
        const unique_fd_c probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        return has_socket() &&
               connect(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    /// The line without its end; empty when the owner has written none.
    std::string info() const
    {
        const unique_fd_c file(
            open(path(info_prefix).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status;
        if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != owner)
            return {};
        const std::string text = cli_read_all(file.get()).value_or("");
        return text.substr(0, text.find('\n'));
    }

    bool write_info(const std::string& line) const
    {
        return cli_replace_file(path(info_prefix), line + '\n');
    }
};

std::string key_prefix(const char* user)
{
    return std::string(user ? user : "") + '_';
}

connection_t own_connection(const char* name)
{
    return {key_prefix(cmd_globals.user_name) + name, geteuid()};
}

/// Sorted by key. With an empty prefix those of every user, else this process's own.
std::vector<connection_t> connections(const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::vector<connection_t> found;
    std::error_code error;
    for (fs::directory_iterator entry(cli_host_path("/tmp"), error);
         entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string file = entry->path().filename();
        struct stat status;
        if (file.starts_with(std::string(socket_prefix) + prefix) &&
            lstat(entry->path().c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
            (prefix.empty() || status.st_uid == geteuid()))
            found.push_back({file.substr(socket_prefix.size()), status.st_uid});
    }
    std::ranges::sort(found, {}, &connection_t::key);
    return found;
}

std::string now(const char* format)
{
    const std::time_t seconds = std::time(nullptr);
    std::tm parts;
    char text[32];
    return {text, std::strftime(text, sizeof text, format, localtime_r(&seconds, &parts))};
}

bool is_connection_name(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return is_letter(c) || is_digit(c) || c == '.' || c == '_' || c == '-';
    });
}

int open_connection(_cli_data_t* data, const clic_c& session, const char* name)
{
    const std::string user = data->args.string_or("<username>");
    const tlv_c* destination = data->args.find("<dest>");
    const std::string host = destination ? destination->to_string() : "";
    if (user.empty() || host.empty() || !uri_is_plain_name(user) || !uri_is_plain_name(host))
        return cli_cmd_error(data, "Invalid host or user name");

    const connection_t connection = own_connection(name);
    const std::string socket = connection.path(socket_prefix);
    if (connection.has_socket() && !connection.is_up())
        unlink(socket.c_str());
    if (struct stat status; lstat(socket.c_str(), &status) == 0)
        return cli_cmd_error(data, "The name %s is in use", name);

    const std::string peer = user + '@' + host;
    if (session.invoke_argv({"ssh", "-Mt", "-o", clic_ssh_control_option(name), "-Nf", peer}) != 0)
        return CLI_ERROR;
    if (connection.write_info(text_format(" %-32s %-16s", (peer + '=' + name).c_str(),
                                          now("create %m-%d-%y").c_str())))
        return CLI_OK;
    return cli_cmd_error(data, "The connection is open, but cannot be listed: %s",
                         std::strerror(errno));
}

int close_connection(const clic_c& session, const char* name)
{
    const connection_t connection = own_connection(name);
    if (!connection.has_socket())
        return CLI_OK;
    // Whoever listens on the socket is the master, so no other process can be hit.
    if (connection.is_up() && session.invoke_argv({"ssh", "-q", "-o", clic_ssh_control_option(name),
                                                   "-O", "exit", no_host}) != 0)
        return CLI_ERROR;
    // The master removes the socket as it ends, and would take a successor's with it.
    if (!cli_wait_until(std::chrono::seconds(5), [&] { return !connection.is_up(); }))
        return CLI_ERROR;
    unlink(connection.path(socket_prefix).c_str());
    return CLI_OK;
}

int ssh_name(_cli_data_t* data, clic_c& session)
{
    const char* name = data->args.string_or("<name>");
    if (!is_connection_name(name))
        return cli_cmd_error(data, "A name consists of letters, digits, '.', '_' and '-'");
    return cli_noed(data) ? close_connection(session, name) : open_connection(data, session, name);
}

int ssh_connect(_cli_data_t* data, clic_c& session)
{
    const tlv_c* typed = data->args.find("<name>");
    const std::string spelling = typed ? typed->to_string() : "";
    const char* name = spelling.c_str();
    const connection_t connection = own_connection(name);
    if (!is_connection_name(name) || !connection.is_up())
        return cli_cmd_error(data, "No connection %s is open", name);
    session.invoke_argv({"ssh", "-o", clic_ssh_control_option(name), no_host});
    if (const std::string info = connection.info(); !info.empty())
        connection.write_info(info.substr(0, info.find(" used ")) + now(" used %m-%d-%y@%H:%M"));
    return CLI_OK;
}

int show_ssh_names(_cli_data_t* data, clic_c&)
{
    std::vector<std::string> lines;
    for (const connection_t& connection :
         connections(cli_is_set(data, "all") ? "" : key_prefix(cmd_globals.user_name))) {
        const std::string info = connection.info();
        const size_t sign = info.find('=');
        if (sign == info.npos)
            continue;
        const size_t rest = std::min(info.find(' ', sign), info.size());
        // Each user writes the lines of their own connections.
        lines.push_back(text_visible(info.substr(sign + 1, rest - sign - 1) + info.substr(0, sign) +
                                     info.substr(rest)));
    }
    std::ranges::sort(lines);
    for (const std::string& line : lines)
        cli_cmd_printf(data, "%s\n", line.c_str());
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"ssh_name", with_session<ssh_name>},
    {"ssh_connect", with_session<ssh_connect>},
    {"show_ssh_names", with_session<show_ssh_names>, BUILTIN_FILTERED},
};

} // namespace

const cmd_enum_entry_t* clic_ssh_name_list(const char* user)
{
    static std::vector<std::pair<std::string, std::string>> texts;
    static std::vector<cmd_enum_entry_t> entries;
    texts.clear();
    entries.clear();
    const std::string prefix = key_prefix(user);
    for (const connection_t& connection : connections(prefix)) {
        const std::string info = connection.info();
        texts.emplace_back(connection.key.substr(prefix.size()), info.substr(0, info.find('=')));
    }
    for (const auto& [name, peer] : texts)
        entries.push_back({name.c_str(), static_cast<int32_t>(entries.size() + 1), peer.c_str()});
    if (entries.empty())
        entries.push_back(
            {"dummy", 0,
             "Need to create a name via 'ssh name' first (will show up as a choice here)"});
    entries.push_back({});
    return entries.data();
}

cmd_userdef_help_s* cli_tparser_ssh_name_help(void*, const char* word)
{
    return cmd_enum_help(clic_ssh_name_list(cmd_globals.user_name), word);
}

cmd_userdef_match_s* cli_tparser_ssh_name_match(void*, const char* word, bool)
{
    return cmd_enum_match_extended(clic_ssh_name_list(cmd_globals.user_name), word, 0,
                                   CMD_ENUM_NAME);
}

builtin_table_t ssh_name_builtins()
{
    return table;
}
