#pragma once

#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/match.h"
#include "cli_tirel/session/session.h"
#include "tests/support/definitions_fixture.h"

#include <gmock/gmock.h>

using lines_t = std::vector<std::string>;

/// An fq with "|" for its separator.
std::string readable(std::string_view fq);

/// Stands where the components would: notes each message, and answers as a test tells it.
class fake_components_c : public match_c {
public:
    struct message_t {
        std::string full_name;
        std::string handler;
        int reason;
        msg_c fields;
    };

    using match_c::match_send;
    using match_c::set_name;
    int match_send(const char* full_name, const char* handler, int reason, msg_c& msg, int wait,
                   zeq_sap_t sap, filter_c* filter) override;

    /// Each message since the last call, as "FULL NAME: LINE", or the handler without a line.
    lines_t take();

    std::vector<message_t> sent;
    /// Turns the message into the reply, and gives the result.
    std::function<int(const message_t& message, msg_c& reply)> answer;
};

class fake_recorder_c : public db_recorder_c {
public:
    int add_command(const char* fq, const char* comment, unsigned flags) override;

    /// Each is "FQ", then " [COMMENT]" and " (clear)" where they apply.
    lines_t lines;
};

/// A dispatcher for a small grammar whose component "demo" is registered and ready.
class dispatcher_fixture_c : public testing::Test, public definitions_fixture_c {
protected:
    dispatcher_fixture_c();

    /// A command of a component, by default "demo".
    void command(std::string_view syntax, std::string_view directives = {},
                 std::string_view mode = mode_path::exec, std::string_view component = "demo");
    void configuration(std::string_view syntax, std::string_view directives = {})
    {
        command(syntax, directives, mode_path::configure);
    }
    comp_tag_c* add_instance(const char* name, const char* tag = "", uint32_t data = 0,
                             pid_t process = 0);

    /// Runs a line; `output` is what it printed.
    int run(const std::string& line);
    /// Runs lines that must succeed, and forgets what they sent, recorded and accounted.
    void prepare(const lines_t& lines);
    /// What `action` prints.
    static std::string printed_by(const std::function<void()>& action);
    /// What the user types in answer to the next questions.
    void answer_with(std::string_view text);

    std::string mode() const { return dispatcher.get_mode_name(); }
    lines_t pipes();

    fake_components_c components;
    fake_recorder_c recorder;
    filter_c filter;
    command_dispatcher_c dispatcher{components, recorder, true};
    std::string output;
    static inline lines_t accounted;

private:
    unsigned m_commands = 0;
};

/// A program of the build, or a function, that serves an access point while this lives.
class served_sap_c {
public:
    served_sap_c(zeq_sap_t sap, const char* program);
    served_sap_c(zeq_sap_t sap, const std::function<int()>& serve);

private:
    child_process_c m_process;
};
