#include "cli_tparser/process/program_arguments.h"

#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char shell_program[] = "/orva/bin/qel";
constexpr char absent[] = "none";

void move_pattern_last(clic_argv_t& argv)
{
    const auto is_marker = [](const std::string& word) { return word.starts_with("--"); };
    if (argv.size() <= 2 || is_marker(argv[argv.size() - 2]))
        return;
    const auto marker = std::ranges::find_if(argv, is_marker);
    if (argv.end() - marker < 2)
        return;
    if (argv.end() - marker == 3) {
        // The pair overlaps the last two words, and an exchange would tear it apart.
        std::rotate(marker, marker + 2, argv.end());
        return;
    }
    clic_swap(marker[0], argv[argv.size() - 2]);
    clic_swap(marker[1], argv.back());
}

// sscp CONNECTION FILE. The connection supplies the peer, so "exec" only stands in for a host.
bool rewrite_sscp(clic_command_t& command)
{
    const clic_argv_t& words = command.argv;
    if (words.size() < 3)
        return false;
    // Anyone may listen at that name, and would be handed the output.
    if (!clic_is_socket_of(clic_ssh_control_path(words[1]), geteuid())) {
        command.refusal = "No connection " + words[1] + " is open";
        return false;
    }
    command.argv = {"ssh", "-o", clic_ssh_control_option(words[1]), "exec",
                    "cat", ">",  clic_shell_quote(words[2])};
    return true;
}

// scp HOST [vrf NAME] [password SECRET] FILE
bool rewrite_scp(clic_command_t& command)
{
    const clic_argv_t& words = command.argv;
    if (words.size() < 2)
        return false;
    std::string vrf = absent, password = absent, target = absent;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "vrf") {
            if (++i < words.size())
                vrf = words[i];
        } else if (words[i] == "password") {
            if (++i == words.size())
                break;
            command.secret.reset(memfd_create("password", MFD_CLOEXEC));
            if (!command.secret || !cli_write_all(command.secret.get(), words[i]))
                return false;
            password = "fd:" + std::to_string(command.secret.get());
        } else {
            target = "cat > " + clic_shell_quote(words[i]);
        }
    }
    command.argv = {shell_program, "-S", words[1], vrf, password, target};
    return true;
}

// source SCRIPT ARGUMENT
bool rewrite_source(clic_command_t& command)
{
    constexpr std::string_view system_scripts = "/orva/bin/cli-scripts";
    constexpr std::string_view user_scripts = "/bootflash/scripts/";
    const clic_argv_t& words = command.argv;
    if (words.size() < 3)
        return false;
    std::string script = words[1];
    if (script.starts_with(system_scripts))
        script.replace(0, system_scripts.size(), "sys");
    else if (script.starts_with(user_scripts))
        script.erase(0, user_scripts.size());
    const std::string line = "source " + script + ' ' + words[2];
    // The text is a command line, in which these would begin another command.
    if (line.find_first_of(";|>\n") != std::string::npos)
        return false;
    command.argv = {shell_program, "-c", line};
    return true;
}

constexpr struct {
    std::string_view prefix;
    bool (*rewrite)(clic_command_t&);
} rewrites[] = {{"sscp", rewrite_sscp}, {"scp", rewrite_scp}, {"source", rewrite_source}};

} // namespace

char* clic_get_next(char* text, char** word)
{
    while (is_space(*text))
        ++text;
    char* end = text;
    if (*text == '"' || *text == '\'') {
        end = std::strchr(text + 1, *text);
        if (!end)
            return nullptr;
        ++text;
    } else {
        while (*end && !is_space(*end))
            ++end;
        if (end == text)
            return nullptr;
    }
    *word = text;
    return std::exchange(*end, '\0') ? end + 1 : end;
}

void clic_swap(std::string& first, std::string& second)
{
    first.swap(second);
}

clic_argv_t clic_split_args(std::string_view text)
{
    std::string copy(text);
    clic_argv_t argv;
    char* word = nullptr;
    for (char* rest = copy.data(); (rest = clic_get_next(rest, &word));) {
        argv.emplace_back(word);
        if (argv.size() == CLI_MAX_ARGS) {
            cli_debug_history("api: Reached CLI_MAX_ARGS %s", argv.front().c_str());
            break;
        }
    }
    return argv;
}

bool clic_parse_args(std::string_view text, clic_command_t& command)
{
    command = {text == CLIC_JSON_CONVERTER ? clic_argv_t{shell_program, "-J"}
                                           : clic_split_args(text)};
    if (command.argv.empty())
        return false;
    const std::string program = command.argv.front();
    if (program.starts_with("grep") || program.starts_with("egrep"))
        move_pattern_last(command.argv);
    for (const auto& [prefix, rewrite] : rewrites) {
        if (program.starts_with(prefix) && !rewrite(command)) {
            command = {.argv = {}, .refusal = std::move(command.refusal)};
            return false;
        }
    }
    return true;
}

std::string clic_shell_quote(std::string_view text)
{
    std::string quoted = "'";
    for (const char character : text)
        quoted += character == '\'' ? std::string_view("'\\''") : std::string_view(&character, 1);
    return quoted + '\'';
}

std::string clic_ssh_control_path(std::string_view connection)
{
    return cli_host_path("/tmp") + "/ssh_" + g_cli_user_name + '_' + std::string(connection);
}

bool clic_is_socket_of(const std::string& path, uid_t owner)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == owner;
}

std::string clic_ssh_control_option(std::string_view connection)
{
    const std::string path = clic_ssh_control_path(connection);
    std::string option = "ControlPath=";
    // ssh reads the value as a line of its configuration, and then expands each "%".
    for (const char character : path) {
        if (std::string_view(" \"'\\").find(character) != std::string_view::npos)
            option += '\\';
        else if (character == '%')
            option += '%';
        option += character;
    }
    return option;
}
