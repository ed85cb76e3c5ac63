// The switch's shell: a thin host for libcli_tparser.
#include "cli_private/common/text_util.h"
#include "cli_private/dispatch/server_gone.h"
#include "cli_private/dispatch/vlan_batch.h"
#include "cli_tparser/shell_api/file_lines.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/aaa/identity.h"
#include "platform/system/control_c.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/values/result_codes.h"
#include "programs/qel/remote_command.h"
#include "programs/qel/terminal.h"
#include "qel/params.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int exit_usage = 2;

constexpr char usage[] = R"(Usage: qel [OPTION...]

Opens the switch's shell. With -c, -f or piped input it runs the lines without prompts or paging,
goes on after a line that fails, and exits with 0 only when every line succeeded.

  -c LINE         run a line; may be repeated
  -f FILE         run the lines of a file of the host
  -o BITS         session options: 1 no configuration notices, 2 system session,
                  32 refuse commands silently
  --line-card     run as a line card's shell, without the server and the shell daemon
  --private-tree  the same, with parse trees that no other shell shares
  -h, --help      show this text

As an output filter:
  -x XPATH                     select from XML
  -J                           turn XML into JSON
  -S HOST VRF PASSWORD COMMAND run a command on a host; PASSWORD is fd:N or none
)";

struct options_t {
    std::vector<const char*> lines;
    const char* file = nullptr;
    int session_options = 0;
    session_kind_t kind = session_kind_t::supervisor;
};

[[noreturn]] void refuse_usage()
{
    std::fputs(usage, stderr);
    std::exit(exit_usage);
}

/// Hands the rest of the arguments to one of the installation's programs.
[[noreturn]] void become_filter(const char* program, char** arguments)
{
    std::string path = cli_install_dir() + "/bin/" + program;
    arguments[0] = path.data();
    execv(path.c_str(), arguments);
    std::fprintf(stderr, "qel: %s: %s\n", program, std::strerror(errno));
    std::exit(EXIT_FAILURE);
}

/// These forms start no session, and take their arguments as they are.
void run_if_filter(int argc, char** argv)
{
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "-x")
        become_filter("qel-xpath", argv + 1);
    if (first == "-J")
        become_filter("qel-json", argv + 1);
    if (first == "-S" && argc != 6)
        refuse_usage();
    if (first == "-S")
        std::exit(run_remote_command(argv[2], argv[3], argv[4], argv[5]));
}

options_t parse_options(int argc, char** argv)
{
    constexpr option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                       {"line-card", no_argument, nullptr, 'L'},
                                       {"private-tree", no_argument, nullptr, 'P'},
                                       {}};
    options_t options;
    for (int letter; (letter = getopt_long(argc, argv, "c:f:o:h", long_options, nullptr)) != -1;) {
        switch (letter) {
        case 'c':
            options.lines.push_back(optarg);
            break;
        case 'f':
            options.file = optarg;
            break;
        case 'o':
            options.session_options = text_to_number<int>(optarg).value_or(-1);
            break;
        case 'L':
            options.kind = session_kind_t::line_card;
            break;
        case 'P':
            options.kind = session_kind_t::private_tree;
            break;
        case 'h':
            std::fputs(usage, stdout);
            std::exit(EXIT_SUCCESS);
        default:
            refuse_usage();
        }
    }
    if (optind < argc || options.session_options < 0)
        refuse_usage();
    return options;
}

/// Runs lines without a user, and remembers whether all went well.
class script_c {
public:
    explicit script_c(const session_c& session) : m_session(session) {}

    void run_line(const char* line)
    {
        if (!m_ended)
            note(m_session.run(line));
    }

    /// Runs the lines of a file: a line goes on in the next one as in every file of configuration
    /// commands, so that one the switch wrote sets the values that it holds.
    void run_text(std::string_view text, const char* name)
    {
        cli_note_server();
        qel_file_lines_c lines(text, name);
        while (!m_ended && !server_gone(false) && lines.next()) {
            const int result = lines.ran(m_session.run_file_line(lines.line(), lines.goes_on()));
            note(result);
            if (result < 0 && !m_ended)
                server_gone(true);
        }
        m_failed |= lines.refused_any();
    }

    /// Runs the lines that a pipe gives, as typed.
    void run_input(FILE* file)
    {
        char* line = nullptr;
        size_t capacity = 0;
        int number = 0;
        for (ssize_t length; !m_ended && (length = getline(&line, &capacity, file)) >= 0;) {
            ++number;
            // Cut short at the byte, the line would set another value, or be another command.
            if (std::memchr(line, '\0', length)) {
                note(qel_tamber_refuse_line("standard input", number, line));
                continue;
            }
            cli_stripnl(line);
            run_line(line);
        }
        std::free(line);
        if (std::ferror(file)) {
            std::perror("qel: reading the commands");
            m_failed = true;
        }
    }

    int finish()
    {
        // The lines of the VLAN mode run only when it is left.
        if (cli_is_vlan_command_batch() && !m_continues)
            run_line("end");
        if (m_continues)
            std::printf("%% Incomplete command\n");
        return m_failed || m_continues ? EXIT_FAILURE : EXIT_SUCCESS;
    }

private:
    void note(int result)
    {
        const bool interrupted = cmd_control_c_check();
        m_ended = result == CLI_END_SESSION || interrupted;
        if (result == CLI_END_SESSION)
            result = qel_tamber_ending_result();
        m_continues = result == CLI_OK_COMMAND_CONTINUE;
        m_failed |= interrupted || (result != CLI_OK && !m_continues) || !output_written();
    }

    /// Whether what the lines printed so far has gone out: on a full device, or to a reader that
    /// has gone, it has not, and the script has failed. Said once.
    bool output_written()
    {
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return true;
        if (!std::exchange(m_output_lost, true))
            std::perror("qel: writing the output");
        return false;
    }

    /// A file whose server has gone is read no further: the server that would take its lines does
    /// not know the modes that the lines before chose. Typed or piped lines go on, each for itself.
    bool server_gone(bool after_failure)
    {
        if (!cli_server_has_gone(after_failure))
            return false;
        if (cli_first_to_tell_server_gone())
            std::fputs(CLI_SERVER_GONE_TEXT, stdout);
        m_ended = m_failed = true;
        return true;
    }

    const session_c& m_session;
    bool m_failed = false;
    bool m_continues = false;
    bool m_ended = false;
    bool m_output_lost = false;
};

int run_script(const options_t& options)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(
        options.file ? std::fopen(options.file, "re") : nullptr, std::fclose);
    if (options.file && !file) {
        std::fprintf(stderr, "qel: %s: %s\n", options.file, std::strerror(errno));
        return EXIT_FAILURE;
    }
    // Read without a buffer on the stack, which may be small.
    const std::optional<std::string> text =
        file ? cli_read_all(fileno(file.get())) : std::optional<std::string>("");
    if (!text) {
        std::fprintf(stderr, "qel: %s: %s\n", options.file, std::strerror(errno));
        return EXIT_FAILURE;
    }
    const qel_exec_mode_ mode = options.lines.empty() ? QEL_EXEC_FILE : QEL_EXEC_BATCH;
    session_c session(options.kind, mode, options.session_options, nullptr);
    if (!session.started())
        return EXIT_FAILURE;

    script_c script(session);
    for (const char* line : options.lines)
        script.run_line(line);
    if (file)
        script.run_text(*text, options.file);
    else if (options.lines.empty())
        script.run_input(stdin);
    const int status = script.finish();
    return session.close() ? status : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    // The programs that the shell starts are to find the same root from any directory.
    cli_set_root(std::string(cli_root()));
    run_if_filter(argc, argv);
    const options_t options = parse_options(argc, argv);
    if (options.session_options & QEL_OPTION_SYSTEM_SESSION && !cli_is_service_user(geteuid())) {
        std::fputs("qel: only the switch's owner may open a system session\n", stderr);
        return EXIT_FAILURE;
    }
    if (!cli_process_is_switch_user()) {
        std::fprintf(stderr, "qel: %s is not a user of this switch\n",
                     aaa_user_name(geteuid()).c_str());
        return EXIT_FAILURE;
    }
    if (options.lines.empty() && !options.file && isatty(STDIN_FILENO))
        return run_on_terminal(options.kind, options.session_options);
    return run_script(options);
}
