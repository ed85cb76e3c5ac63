#include "cli_tparser/builtins/transfer_url.h"

#include "cli_tparser/builtins/file_transfer.h"
#include "cli_tparser/process/utilities.h"
#include "platform/aaa/password.h"
#include "platform/parsers/addresses.h"
#include "platform/uri/remote_copy.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

namespace {

constexpr size_t nowhere = std::string_view::npos;
constexpr int malformed_url = CLI_ERROR_TOK_AMBIGUOUS;

constexpr transfer_scheme_t schemes[] = {
    {"scp://", transfer_protocol_t::scp, false}, {"scp6://", transfer_protocol_t::scp, true},
    {"tftp:", transfer_protocol_t::tftp, false}, {"tftp6:", transfer_protocol_t::tftp, true},
    {"ftp:", transfer_protocol_t::ftp, false},   {"ftp6:", transfer_protocol_t::ftp, true},
};

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != nowhere;
}

std::string_view without_brackets(std::string_view host)
{
    return host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
}

bool is_partial_address(std::string_view host, bool ipv6)
{
    ipv4_address_t address;
    ipv6_address_t address6;
    return (ipv6 ? str_parse_ipv6(host, address6) : str_parse_ip(host, address)).beginning();
}

bool ask(const char* question, std::string& answer)
{
    do {
        std::fputs(question, stdout);
        std::fflush(stdout);
        const auto line = clic_read_answer();
        if (!line)
            return false;
        answer = text_trim(*line);
    } while (answer.empty());
    return true;
}

bool ask_host(std::string& host)
{
    do {
        if (!ask("IP[v6] address or name of remote host: ", host))
            return false;
    } while (is_partial_address(host, false));
    host = std::string(without_brackets(host));
    return true;
}

bool ask_password(std::string& password)
{
    password = dreft_getpass("Password:").value_or("");
    return !password.empty();
}

/// Takes "HOST[/PATH]"; the path keeps its slash.
void take_host_and_path(std::string_view text, remote_file_t& file)
{
    const size_t slash = std::min(text.find('/'), text.size());
    file.host = without_brackets(text.substr(0, slash));
    file.path = text.substr(slash);
}

unsigned missing_host_and_path(const remote_file_t& file)
{
    return (is_partial_address(file.host, file.scheme.ipv6) ? transfer_field::host : 0) |
           (file.path.empty() || file.path.ends_with('/') ? transfer_field::path : 0);
}

bool is_acceptable(const remote_file_t& file)
{
    for (const std::string* part : {&file.user, &file.password, &file.host, &file.path}) {
        if (part->size() > CLIC_TRANSFER_FIELD_MAX) {
            std::printf("%% A part of the location is longer than %zu characters\n",
                        CLIC_TRANSFER_FIELD_MAX);
            return false;
        }
    }
    // An ftp user is an argument of its own; for scp it shares one with the host and the path.
    const bool user_is_safe = file.scheme.protocol == transfer_protocol_t::ftp
                                  ? !file.user.starts_with('-')
                                  : uri_is_plain_name(file.user) && !contains(file.user, ":");
    if (user_is_safe && uri_is_plain_name(file.host) && file.host.find_first_of("[]") == nowhere)
        return true;
    std::printf("%% Invalid host or user name\n");
    return false;
}

int complete(remote_file_t& file, unsigned missing)
{
    const bool whole = is_acceptable(file) && clic_copy_prompt_field(file, missing) == CLI_OK &&
                       is_acceptable(file);
    return whole ? CLI_OK : CLI_ERROR;
}

/// Takes "USER[:PASSWORD]".
bool take_ftp_login(std::string_view login, remote_file_t& file)
{
    const size_t colon = login.find(':');
    file.user = login.substr(0, colon);
    if (colon != nowhere)
        file.password = login.substr(colon + 1);
    return !file.user.empty() && !login.starts_with('@') &&
           (colon == nowhere || !file.password.empty());
}

/// Takes "[LOGIN@]HOST[/PATH]".
bool take_ftp_location(std::string_view text, remote_file_t& file, std::string_view session_user)
{
    const std::string_view authority = text.substr(0, text.find('/'));
    if (authority.empty() || authority.size() > CLIC_TRANSFER_FIELD_MAX)
        return false;
    if (const size_t at = authority.rfind('@'); at == nowhere) {
        file.user = "anonymous";
        file.password = std::string(session_user) + '@';
    } else if (take_ftp_login(authority.substr(0, at), file)) {
        text.remove_prefix(at + 1);
    } else {
        return false;
    }
    take_host_and_path(text, file);
    file.path.erase(0, 1);
    return file.scheme.ipv6 || !contains(file.host, ":");
}

} // namespace

const transfer_scheme_t* clic_find_transfer_scheme(std::string_view text)
{
    for (const transfer_scheme_t& scheme : schemes)
        if (starts_with_ignoring_case(text, scheme.prefix))
            return &scheme;
    return nullptr;
}

bool clic_has_scheme(std::string_view text)
{
    return text.find(':') < text.find('/');
}

std::string clic_url_without_password(std::string_view url)
{
    if (!clic_has_scheme(url))
        return std::string(url);
    // A malformed URL is shown too, and its password may hold anything.
    const size_t authority = url.find_first_not_of('/', url.find(':') + 1);
    const size_t colon = url.find_first_of(":/[@", authority);
    const size_t at = url.rfind('@');
    if (at == nowhere || colon >= at || url[colon] != ':')
        return std::string(url);
    return std::string(url.substr(0, colon)).append(url.substr(at));
}

std::string remote_file_t::display_name() const
{
    std::string name(scheme.prefix.substr(0, scheme.prefix.find(':')));
    name += user.empty() ? "://" : "://" + user + '@';
    name += contains(host, ":") ? '[' + host + ']' : host;
    return name + (path.starts_with('/') ? "" : "/") + path;
}

int clic_copy_prompt_field(remote_file_t& file, unsigned fields)
{
    if ((fields & transfer_field::host && !ask_host(file.host)) ||
        (fields & transfer_field::user && !ask("Username: ", file.user)) ||
        (fields & transfer_field::password && !ask_password(file.password)) ||
        (fields & transfer_field::path && !ask("Name of remote file: ", file.path)))
        return CLI_ERROR;
    if (fields & transfer_field::user && file.user.size() > 1 && file.user.ends_with('@'))
        file.user.pop_back();
    return CLI_OK;
}

int clic_parse_scp_url(std::string_view url, remote_file_t& file)
{
    url.remove_prefix(file.scheme.prefix.size());
    if (const size_t at = url.find('@'); at < url.find('/')) {
        file.user = url.substr(0, at);
        url.remove_prefix(at + 1);
    }
    take_host_and_path(url, file);
    return complete(file,
                    missing_host_and_path(file) | (file.user.empty() ? transfer_field::user : 0));
}

int clic_parse_tftp_url(std::string_view url, remote_file_t& file)
{
    url.remove_prefix(file.scheme.prefix.size());
    if (url.starts_with("//"))
        take_host_and_path(url.substr(2), file);
    else
        file.path = url;
    return complete(file, missing_host_and_path(file));
}

int clic_parse_ftp_url(std::string_view url, remote_file_t& file, std::string_view session_user)
{
    url.remove_prefix(file.scheme.prefix.size());
    if (!url.starts_with("//")) {
        if (contains(url, "//"))
            return malformed_url;
        file.path = url.substr(url.starts_with('/') ? 1 : 0);
    } else if (url != "//" && !take_ftp_location(url.substr(2), file, session_user)) {
        return malformed_url;
    }
    return complete(file, (file.host.empty() ? transfer_field::host : 0) |
                              (file.user.empty() ? transfer_field::user : 0) |
                              (file.password.empty() ? transfer_field::password : 0) |
                              (file.path.empty() ? transfer_field::path : 0));
}
