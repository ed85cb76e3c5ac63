// Reading a dump, and replaying a listing.

#include "cli_private/common/comment_lines.h"
#include "cli_private/common/config_lines.h"
#include "cli_private/common/refused_blocks.h"
#include "cli_private/common/replay_seam.h"
#include "cli_private/common/text_util.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/log/syslog.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/fq.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char trace_path[] = "/tmp/wpx_logfile";
constexpr int lines_between_yields = 20;
constexpr int long_file = 300;
constexpr int lines_between_counts = 71;

/// Hands `take` each line that is not blank, with its indent, and whether it goes on, up to the
/// line "end".
void for_each_line(std::string_view text, const std::function<void(config_lines_c&)>& take)
{
    int count = 0;
    for (config_lines_c lines(text); lines.next();) {
        const std::string_view trimmed = text_trim(lines.line());
        if (trimmed == "end" && !lines.continues())
            return;
        if (trimmed.empty())
            continue;
        take(lines);
        if (++count % lines_between_yields == 0)
            wrq_sched_may_yield();
    }
}

std::string_view without_indent(std::string_view line)
{
    return line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
}

/// The lines of a dump up to the line "end", without their indents. Where a record's own line goes
/// on behind a backslash, the dump does too.
std::vector<std::string> dump_lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (config_lines_c reader(text); reader.next();) {
        if (text_trim(reader.line()) == "end")
            break;
        const std::string line = cli_take_whole_config_line(reader);
        if (!text_trim(line).empty())
            lines.emplace_back(without_indent(line));
    }
    return lines;
}

/// The directory is everybody's, so only a plain file of our own will do.
unique_fd_c open_trace()
{
    unique_fd_c file(open(cli_host_path(trace_path).c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid() || status.st_nlink != 1 || fchmod(file.get(), 0600) != 0 ||
        ftruncate(file.get(), 0) != 0)
        return {};
    return file;
}

std::string error_text()
{
    return text_format("error is %s(%d)", std::strerror(errno), errno);
}

} // namespace

int nv_db_c::load_file(const char* path)
{
    const std::optional<std::string> text = cli_read_file(cli_host_path(path));
    if (!text)
        return 0;
    std::string comment;
    int count = 0;
    for (const std::string& line : dump_lines(*text)) {
        if (++count % lines_between_yields == 0)
            wrq_sched_may_yield();
        if (cli_take_comment_line(comment, line))
            continue;
        add_command(line.c_str(), comment.c_str(), 0);
        comment.clear();
    }
    return 1;
}

int nv_db_c::load_file(const char* path, command_dispatcher_c& dispatcher,
                       int (*progress)(void*, int), void* argument)
{
    const unique_fd_c trace_file = open_trace();
    const auto trace = [&](const std::string& text) {
        if (trace_file)
            cli_write_all(trace_file.get(), text);
    };
    errno = 0;
    const std::optional<std::string> text = cli_read_file(cli_host_path(path));
    if (!text) {
        cli_syslog(LOG_CRIT, "%s() : fopen fails for file %s : %s\n", __func__, path,
                   error_text().c_str());
        return 0;
    }
    trace("after fopen. " + error_text() + " \nfile is " + path + "starting while \n");

    dispatcher_replay_c replay(dispatcher);
    refused_blocks_c blocks;
    bool applied_all = true;
    int count = 0;
    int reported = 0;
    cli_duration_t reported_at = cli_clock_now();
    std::string whole;
    std::string line;
    for_each_line(*text, [&](config_lines_c& lines) {
        const int number = lines.number();
        whole.assign(lines.line());
        cli_format_rbk_comment(whole.data());
        if (!blocks.takes(whole, lines.goes_on())) {
            // A piece of a refused line was named with its first.
            if (!lines.continues())
                replay.report_not_applied(path, number, whole);
            applied_all = false;
            return;
        }
        if (progress && cli_clock_now() - reported_at >= std::chrono::seconds(1)) {
            progress(argument, count - std::exchange(reported, count));
            reported_at = cli_clock_now();
        }
        // Blanks at the end may belong to a value.
        whole.resize(lines.meant().size());
        line.assign(without_indent(whole));
        if (lines.holds_nul() || !replay.run(line.c_str(), lines.goes_on())) {
            blocks.refused();
            replay.report_not_applied(path, lines.first_number(), line);
            applied_all = false;
        }
        trace("got a line \n" + (replay.was_harmless() ? line : cli_first_word(line)) +
              "\nfinished processing \n");
        if (++count > long_file && count % lines_between_counts == 0)
            std::fprintf(stderr, "\rloading...[%d]", count);
    });

    if (!replay.finish())
        applied_all = false;
    if (count > long_file)
        std::printf("\n");
    m_loaded = true;
    trace("ending while. " + error_text() + " \n");
    return applied_all ? 1 : 0;
}
