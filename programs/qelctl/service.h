#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

/// One of the switch's long-running programs. While it runs it holds a lock on its pid file, so a
/// file that is left behind never makes us signal a stranger.
class service_c {
public:
    explicit service_c(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    bool is_running() const;
    pid_t pid() const;

    /// Starts it in a session of its own, with its output going to its log.
    bool start(const std::vector<std::string>& arguments) const;
    /// Asks it to end, and kills it if it does not.
    bool stop() const;
    /// What it has printed since it was started.
    std::string log() const;
    /// How it ended, where it has ended since we started it ("Segmentation fault", "exit status
    /// 1"); empty while it runs, and for one that we did not start.
    std::string ending() const;

private:
    std::string pid_path() const;
    std::string log_path() const;

    std::string m_name;
    mutable pid_t m_child = 0;
    mutable std::string m_ending;
};
