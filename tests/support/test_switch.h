#pragma once

#include "tests/support/temp_root.h"

#include <vector>

struct program_result_t {
    int status; ///< the exit code, or 128 plus the signal
    std::string output;
    std::string errors;
};

/// Runs a built program, or one of the host's given by its path, to its end.
program_result_t run_program(const std::vector<std::string>& argv, std::string_view input = {});

/// A switch of its own for one test: a temporary root with the services running.
class test_switch_c : public temp_root_c {
public:
    struct stopped_t {};

    /// `definitions` is the text of a further definition file.
    explicit test_switch_c(std::string_view definitions = {});
    /// Leaves the start to the test, which can first write files and settings.
    explicit test_switch_c(stopped_t) {}
    /// Also fails the test when a service has reported a sanitizer's finding.
    ~test_switch_c();

    /// Starts the services that are not running; throws when one fails.
    void start() const;
    void stop() const;

    pid_t pid_of(const std::string& service) const;
    /// Kills a service outright and waits until it is gone.
    void kill(const std::string& service) const;

    /// Gives lines to a new shell on its standard input.
    program_result_t shell(std::string_view lines) const;
    /// The same in configuration mode.
    program_result_t configure(std::string_view lines) const;
    std::string running_config() const;
};
