#pragma once

#include "cli_private/dispatch/command_dispatcher.h"

class clic_c;

/// A session's dispatcher. It adds the pipe words that choose an output format, the commands that a
/// handler leaves to be run next, and the cache of a cached mode's configuration.
class clic_command_dispatcher_c : public command_dispatcher_c {
public:
    clic_command_dispatcher_c(clic_c& session, match_c& matcher, db_recorder_c& recorder,
                              unsigned interactive = 1)
        : command_dispatcher_c(matcher, recorder, interactive), m_session(session)
    {
    }

    int handle_command(const char* line, filter_c* filter = nullptr,
                       fixed_string_c* out = nullptr) override;
    int send_command(parse_context_c& context, const char* line, command_token_data_c& command,
                     int reason, filter_c* filter) override;
    void build_dispatch_msg(parse_context_c& context, command_token_data_c& command, msg_c& msg,
                            const char* fq_parent, const char* fq_command,
                            const char* line) override;
    void add_cache_commands(const char* command, const char* comment) override;
    void send_cached() override;
    std::string& lookup_full_name(std::string& full_name, command_token_data_c& command,
                                  int* index) override;

private:
    bool is_in_range();
    /// Takes a word out of the line's filter commands; false when it is not among them.
    bool take_pipe_word(filter_c* filter, std::string_view word);
    /// True when it has switched XML output on.
    bool apply_format_words(filter_c* filter);

    clic_c& m_session;
};
