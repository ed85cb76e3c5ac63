#pragma once

#include "platform/system/files.h"

#include <string>
#include <vector>

class clic_c;
class string_array_c;

/// The programs of a pipeline, in order.
using clic_pids_t = std::vector<pid_t>;

/// While it runs, what this process prints to standard output flows through filter programs to
/// where the standard output led before. Pipelines nest.
class output_pipeline_c {
public:
    /// False, with the standard output as it was, when no pipe can be made.
    bool start(const clic_c& session, const string_array_c& commands);
    /// Gives the standard output back and waits for the programs. False when one of them failed
    /// or could not start; true also when it was not running.
    bool finish();

    bool is_running() const { return static_cast<bool>(m_saved_output); }
    /// 0 when no program runs.
    pid_t last_pid() const { return m_pids.empty() ? 0 : m_pids.back(); }

private:
    unique_fd_c m_saved_output;
    clic_pids_t m_pids;
    std::vector<std::string> m_programs; ///< the names of all that were to run, in order
};
