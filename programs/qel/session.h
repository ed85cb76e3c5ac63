#pragma once

#include "cli_tparser/shell_api/shell_api.h"
#include "platform/transport/zeq.h"

#include <chrono>

enum class session_kind_t { supervisor, line_card, private_tree };

/// The library's session, from start-up to clean-up, with all that the library leaves to its host.
class session_c {
public:
    /// `editor` is null unless the mode is the interactive one.
    session_c(session_kind_t kind, qel_exec_mode_ mode, int options, GetLine* editor);
    ~session_c();
    session_c(const session_c&) = delete;
    session_c& operator=(const session_c&) = delete;

    bool started() const { return m_started; }
    /// Where the shell daemon's notifications arrive, and the server's requests.
    int notification_fd() const { return m_handle.get(); }
    static int request_fd();

    /// Handles what has arrived on both.
    void serve() const;
    /// The same before a line of a script: only an answer to what the shell sent may be owed to
    /// the next line, and the rest, which may come at any time, is looked for every millisecond.
    void serve_before_line() const;
    /// Runs a line and returns its result.
    int run(const char* line) const;
    /// Runs a line of a file, whose reader has said whether it goes on in the next one.
    int run_file_line(const char* line, bool goes_on) const;
    /// Ends the session. False when what it still held could not be applied or saved.
    bool close();

private:
    zeq_binding_c m_handle{ZEQ_SAP_ANY, "qel"};
    bool m_started = false;
    bool m_interactive = false;
    mutable uint64_t m_sent_when_served = ~uint64_t{0};
    mutable std::chrono::steady_clock::time_point m_served_at;
};
