// What the replay of a configuration file needs of a command dispatcher.
#pragma once

class command_dispatcher_c;

/// For its lifetime the dispatcher is in configuration mode, sends no exit notifications and does
/// not take its lines for typed ones.
class dispatcher_replay_c {
public:
    explicit dispatcher_replay_c(command_dispatcher_c& dispatcher);
    ~dispatcher_replay_c();
    dispatcher_replay_c(const dispatcher_replay_c&) = delete;
    dispatcher_replay_c& operator=(const dispatcher_replay_c&) = delete;

    /// Runs a line. True when it was a command that is safe to log: it holds no secret.
    bool run(const char* line);
    unsigned refused_lines() const { return m_refused_lines; }

private:
    command_dispatcher_c& m_dispatcher;
    unsigned m_typed_input;
    unsigned m_refused_lines = 0;
};
