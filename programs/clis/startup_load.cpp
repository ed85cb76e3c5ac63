// Reading the start-up configuration into the running one.

#include "cli_private/common/comment_lines.h"
#include "cli_private/common/config_lines.h"
#include "cli_private/common/refused_blocks.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"
#include "programs/clis/startup_config.h"

namespace {

void report(const std::string& message)
{
    std::fprintf(stderr, "clis: %s\n", message.c_str());
    cli_syslog(LOG_ERR, "%s", message.c_str());
}

/// A line belongs to the mode that its indent shows. Failing that, and in a file without indents,
/// it belongs to the innermost mode that knows it, as if it were typed.
class loader_c {
public:
    loader_c(server_t& server, bool indented) : m_server(server), m_indented(indented) {}

    /// False when the line is not applied.
    bool take(std::string_view line, size_t indent)
    {
        if (line.empty() || cli_take_comment_line(m_comment, line) || line.starts_with('!'))
            return true;
        // A comment is for the next command, which "exit" is not.
        if (text_trim(line) == "exit") {
            m_modes.resize(std::max<size_t>(m_modes.size() - 1, 1));
            return true;
        }
        const std::string comment = std::exchange(m_comment, {});

        size_t shown = m_modes.size();
        while (m_indented && shown > 1 && m_modes[shown - 1].indent >= indent)
            --shown;
        bool found = parse_at(shown, line);
        for (size_t depth = m_modes.size(); !found && depth > 0; --depth)
            found = depth != shown && parse_at(depth, line);
        if (found) {
            record(indent, comment);
        } else {
            m_modes.resize(shown);
        }
        return found;
    }

    /// A line that is not taken takes the comment before it along.
    void skip() { m_comment.clear(); }

private:
    struct open_mode_t {
        std::string fq;
        size_t indent = 0;
    };

    /// On success, the modes deeper than `depth` are left.
    bool parse_at(size_t depth, std::string_view line)
    {
        cli_fq_append_cmd(m_modes[depth - 1].fq, line, m_fq);
        if (!m_server.parser.parse(m_fq, m_command) ||
            !std::string_view(m_command.definition->mode_name).starts_with(mode_path::configure))
            return false;
        m_modes.resize(depth);
        return true;
    }

    void record(size_t indent, const std::string& comment)
    {
        std::string line;
        cli_expand_command_line(line, m_command.args);
        cli_fq_append_cmd(m_modes.back().fq, line, m_fq);
        const std::vector<std::string> members = m_server.parser.members_of(m_fq);
        if (members.empty())
            m_server.db.record(m_fq, comment.c_str());
        for (const std::string& member : members)
            m_server.db.record(member, comment.c_str());

        const command_token_data_c& definition = *m_command.definition;
        if (definition.component == CLI_SERVER_COMPONENT)
            apply_own_command();
        if (!definition.chmode_mode.empty() && !definition.has(attribute::auto_switch) &&
            !line.starts_with("no "))
            m_modes.push_back({m_fq, indent});
    }

    /// Other components get their commands when they become ready; the server is ready after this.
    void apply_own_command() const
    {
        msg_c msg;
        m_command.fill(msg);
        msg.set(field::command, m_command.definition->command_name.view());
        if (command_context_c::call_command(msg) < 0)
            report("not applied: " + cli_first_word(m_command.line));
    }

    server_t& m_server;
    bool m_indented;
    std::vector<open_mode_t> m_modes{{CLI_FQ_CONFIG_ROOT}};
    std::string m_comment;
    std::string m_fq;
    parsed_command_t m_command;
};

} // namespace

void load_startup(server_t& server)
{
    const std::string path = cli_host_path(CLI_STARTUP_CONFIG);
    struct stat before;
    const bool known = lstat(path.c_str(), &before) == 0;
    const std::optional<std::string> text = cli_read_file(path);
    if (!text) {
        if (errno != ENOENT)
            report(text_format("cannot read %s: %s", CLI_STARTUP_CONFIG, std::strerror(errno)));
        keep_startup_as_loaded(server, {}, false, nullptr);
        return;
    }

    loader_c loader(server, text->find("\n ") != text->npos);
    refused_blocks_c blocks;
    bool all_taken = true;
    std::string last_change;
    for (config_lines_c lines(*text); lines.next();) {
        const int number = lines.number();
        const std::string whole = cli_take_whole_config_line(lines);
        // Blanks at the end may belong to a value.
        const std::string_view line =
            std::string_view(whole).substr(std::min(whole.find_first_not_of(" \t"), whole.size()));
        if (text_trim(line) == "end")
            break;
        if (last_change.empty() && line.starts_with("! Last Changed:"))
            last_change = std::string(line) + '\n';
        if (!blocks.takes(whole, false)) {
            loader.skip();
        } else if (whole.find('\0') != whole.npos ||
                   !loader.take(line, whole.find_first_not_of(" \t"))) {
            blocks.refused();
        } else {
            continue;
        }
        all_taken = false;
        // Nobody knows where the secrets of a line that does not parse are.
        report(cli_not_applied_report(CLI_STARTUP_CONFIG, number, cli_first_word(line)));
    }

    // Until it is read again, the start-up configuration stands for these records.
    keep_startup_as_loaded(server, *text, all_taken, known ? &before : nullptr);
    const write_guard_c guard = server.write();
    server.state.set_dirty(0);
    server.state.set_last_change(last_change.c_str());
}
