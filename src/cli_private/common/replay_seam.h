// What the replay of a configuration file needs of a command dispatcher. Defined in
// cli_private/dispatch/.
#pragma once

#include <optional>
#include <string_view>

class command_dispatcher_c;

/// For its lifetime the dispatcher is in configuration mode, sends no exit notifications and does
/// not take its lines for typed ones. No line goes on into the file, or out of it. The file keeps a
/// configuration, so its lines are shown only to whom may see one.
class dispatcher_replay_c {
public:
    explicit dispatcher_replay_c(command_dispatcher_c& dispatcher);
    ~dispatcher_replay_c();
    dispatcher_replay_c(const dispatcher_replay_c&) = delete;
    dispatcher_replay_c& operator=(const dispatcher_replay_c&) = delete;

    /// Runs a line, which the reader of the file has found to go on in the next one, or not. False
    /// when it was refused.
    bool run(const char* line, bool goes_on);
    /// Runs what still goes on at the end of the file. False when it was refused.
    bool finish();
    /// Whether the line last run was a command that is safe to log: it holds no secret.
    bool was_harmless() const { return m_harmless; }
    /// Names a line of a file that is not applied, and drops the comment that was meant for it and
    /// the lines that it would continue.
    void report_not_applied(const char* file, int line_number, std::string_view line);

private:
    command_dispatcher_c& m_dispatcher;
    unsigned m_typed_input;
    bool m_of_configuration;
    std::optional<bool> m_hides_lines;
    bool m_harmless = false;
};
