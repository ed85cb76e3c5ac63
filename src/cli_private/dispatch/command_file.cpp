// Runs a file of configuration commands.
#include "cli_private/dispatch/command_dispatcher.h"

#include "cli_private/common/config_lines.h"
#include "cli_private/common/refused_blocks.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_private/dispatch/server_gone.h"
#include "cli_private/dispatch/vlan_batch.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/log/debug.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/system/wrq.h"
#include "platform/values/fq.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr size_t long_file = 8000;
constexpr int progress_interval = 71;
constexpr int progress_width = 43;

/// The lines that entered a mode below configuration mode, joined by ":".
std::string mode_text_of(std::string_view fq)
{
    if (fq.starts_with(CLI_FQ_CONFIG_ROOT))
        fq.remove_prefix(sizeof CLI_FQ_CONFIG_ROOT - 1);
    if (fq.starts_with(CLI_FQ_SEPARATOR))
        fq.remove_prefix(1);
    std::string text(fq);
    std::ranges::replace(text, CLI_FQ_SEPARATOR, ':');
    return text;
}

} // namespace

int command_dispatcher_c::handle_file_line(const char* line, bool goes_on)
{
    const scoped_value_c ends(m_line_ends, !goes_on);
    return handle_command(line, nullptr, nullptr);
}

void command_dispatcher_c::report_file_error(int line_number, const char* line)
{
    error_print("%s(%d):", m_error_text.empty() ? "Invalid command" : m_error_text.c_str(),
                line_number);
    // Unless a user reads this, it goes to a log, and the line may hold a secret.
    if (!m_interactive)
        return;
    if (hides_file_lines()) {
        error_print(" %s\n", cli_first_word(line).c_str());
        return;
    }
    if (*get_mode_fq_cmd())
        error_print(" %s\n", mode_text_of(get_mode_fq_cmd()).c_str());
    error_print(" %s\n", line);
}

void command_dispatcher_c::report_not_applied(const char* file, int line_number,
                                              std::string_view line)
{
    // Unless a user reads this, it goes to a log, and the line may hold a secret.
    const std::string_view text = text_trim(line);
    error_print("%s\n", cli_not_applied_report(
                            file, line_number,
                            m_interactive && !hides_file_lines() ? text : cli_first_word(text))
                            .c_str());
    m_comment.clear();
}

bool command_dispatcher_c::hides_file_lines()
{
    if (!m_file_of_configuration)
        return false;
    if (!m_hides_file_lines)
        m_hides_file_lines = qel_configuration_refusal() != nullptr;
    return *m_hides_file_lines;
}

int command_dispatcher_c::dispatch_file(const char* path, const char* source_name, clis_c* server,
                                        const char* shown_as, bool of_configuration)
{
    const std::optional<std::string> contents = cli_read_file(cli_host_path(path));
    if (!contents) {
        if (errno != ENOENT)
            cli_debug_history("log: Startup configuration not present");
        return 0;
    }
    init(server);
    set_config_mode();
    const scoped_value_c of_configuration_file(
        m_file_of_configuration,
        m_interactive && (of_configuration || cli_is_kept_configuration(cli_host_path(path))));
    const scoped_value_c hidden(m_hides_file_lines, std::nullopt);
    m_source_name = source_name ? source_name : "";

    const bool shows_progress = m_interactive && contents->size() > long_file;
    bool accepted = true;
    // The lines of the VLAN mode run, and may fail, only when it is left.
    const unsigned earlier_failures = cli_vlan_batch_failures();
    {
        const scoped_value_c not_typed(m_typed_input, 0);
        // What was typed before does not go on in a file.
        m_pending.clear();
        config_lines_c lines(*contents);
        refused_blocks_c blocks;
        std::string line;
        for (bool ended = false; !ended && lines.next();) {
            // The server itself may read a file: whether anyone else serves is not asked here.
            if (cli_server_has_gone(false)) {
                if (cli_first_to_tell_server_gone())
                    error_print("%s", CLI_SERVER_GONE_TEXT);
                accepted = false;
                break;
            }
            const int number = lines.number();
            if (shows_progress && number % progress_interval == 0)
                std::fprintf(stderr, "\rsending line [%d]", number);
            if (!blocks.takes(lines.line(), lines.goes_on())) {
                // A piece of a refused line was named with its first.
                if (!lines.continues())
                    report_not_applied(shown_as ? shown_as : path, number, lines.line());
                accepted = false;
                continue;
            }
            if (lines.holds_nul()) {
                m_pending.clear();
                blocks.refused();
                report_not_applied(shown_as ? shown_as : path, lines.first_number(), lines.line());
                accepted = false;
                continue;
            }
            line = lines.meant();
            ended = line == "end" && !lines.continues();
            const int result = handle_file_line(line.c_str(), lines.goes_on());
            // The component has said which members it refused.
            accepted = accepted && result >= 0 && result != CLI_OK_SOME_FAILED;
            if (result == CLI_ERROR_INTERRUPTED)
                break;
            if (result < 0) {
                blocks.refused();
                report_file_error(lines.first_number(), line.c_str());
            }
            wrq_sched_may_yield();
        }
        // Nothing that the file began goes on beyond it.
        if (!m_pending.empty() && handle_command("", nullptr, nullptr) < 0)
            accepted = false;
    }

    if (shows_progress)
        std::fprintf(stderr, "\r%*s\n", progress_width, "");
    pop_to(mode_path::configure);
    return accepted && cli_vlan_batch_failures() == earlier_failures;
}
