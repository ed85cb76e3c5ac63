#include "platform/uri/remote_copy.h"

#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "platform/system/user_input.h"
#include "platform/values/text.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string given_or_asked(const char* given, const param_info_cpp_* session, const char* question,
                           const char* default_answer)
{
    if (*given || !*question)
        return *given ? given : default_answer;
    char answer[sizeof(uri_info_t::server)] = "";
    qel_util_user_input_get({.prompt = question,
                             .default_answer = default_answer,
                             .limit = sizeof answer - 1,
                             .session = session},
                            answer);
    return answer;
}

bool names_a_server(const std::string& host, const std::string& user)
{
    if (!host.empty() && uri_is_plain_name(host) && uri_is_plain_name(user))
        return true;
    std::printf("Invalid host or user name\n");
    return false;
}

// Loading the transfer library takes longer than starting a shell, so no shell links it.
int copy_by_module(const char* scheme, bool upload, const uri_copy_request_t& request)
{
    // The library takes the user by itself, so that may be any name.
    if (!names_a_server(request.host, ""))
        return -1;
    // Most locations name no port; the settings "ftp_port" and "tftp_port" can move the servers.
    uri_copy_request_t located = request;
    if (located.port == 0)
        located.port = static_cast<int>(cli_setting_number(std::string(scheme) + "_port", 0));
    void* module = dlopen(cli_module_path("libremotecopy.so").c_str(), RTLD_LAZY);
    void* copy = module ? dlsym(module, "remote_copy") : nullptr;
    if (!copy) {
        std::printf("%s\n", dlerror());
        return -1;
    }
    return reinterpret_cast<remote_copy_t>(copy)(scheme, upload, &located);
}

std::string quoted_for_shell(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// `protocol` is the option of scp that selects one.
int put_by_ssh(const char* protocol, const uri_copy_request_t& request, const std::string& path)
{
    if (!names_a_server(request.host, request.user))
        return -1;
    const bool bare_ipv6 = request.host.find(':') != std::string::npos && request.host[0] != '[';
    std::string target = request.user.empty() ? "" : request.user + "@";
    target += (bare_ipv6 ? "[" + request.host + "]" : request.host) + ":" + path;

    const std::string port = std::to_string(request.port);
    std::vector<const char*> words{"scp", protocol};
    if (request.port != 0)
        words.insert(words.end(), {"-P", port.c_str()});
    words.insert(words.end(), {"--", request.local_file.c_str(), target.c_str(), nullptr});

    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // A copy that is abandoned takes its program along.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(EXIT_FAILURE);
        execvp(words[0], const_cast<char**>(words.data()));
        std::printf("Cannot run scp: %s\n", std::strerror(errno));
        std::fflush(stdout);
        _exit(127);
    }
    if (child < 0) {
        std::printf("Cannot run scp: %s\n", std::strerror(errno));
        return -1;
    }
    int status = -1;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

bool uri_is_plain_name(std::string_view name)
{
    return !name.starts_with('-') && std::ranges::all_of(name, [](char c) {
        return is_letter(c) || is_digit(c) || std::strchr("._-:[]%", c);
    });
}

int uri_copy_tftp_get(const uri_copy_request_t& request)
{
    return copy_by_module("tftp", false, request);
}

int uri_copy_ftp_get(const uri_copy_request_t& request)
{
    return copy_by_module("ftp", false, request);
}

int uri_copy_tftp_put(const uri_copy_request_t& request)
{
    return copy_by_module("tftp", true, request);
}

int uri_copy_ftp_put(const uri_copy_request_t& request)
{
    return copy_by_module("ftp", true, request);
}

int uri_copy_scp_put(const uri_copy_request_t& request)
{
    // This protocol hands the path to the server's shell.
    return put_by_ssh("-O", request, quoted_for_shell(request.remote_path));
}

int uri_copy_sftp_put(const uri_copy_request_t& request)
{
    return put_by_ssh("-s", request, request.remote_path);
}

std::string qel_interactive_hostname_populate(const param_info_cpp_* session, const char* question,
                                              const uri_info_t& uri)
{
    return given_or_asked(uri.server, session, question, "");
}

std::string qel_interactive_username_populate(const param_info_cpp_* session, const char* question,
                                              const uri_info_t& uri)
{
    return given_or_asked(uri.username, session, question, "");
}

std::string qel_interactive_vrf_populate(const param_info_cpp_* session, const char* question,
                                         const uri_info_t& uri)
{
    return given_or_asked(uri.vrf, session, question, "default");
}
