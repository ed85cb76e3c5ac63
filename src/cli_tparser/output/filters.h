// The client's output filters, and paging.
#pragma once

#include "cli_tparser/output/output_pipeline.h"
#include "platform/values/filter.h"

struct _cli_data_t;

/// Words of a filter command list with a meaning of their own.
namespace filter_word {
constexpr std::string_view no_more = "no-more"; ///< is removed, and switches the pager off
constexpr std::string_view more = "more";       ///< the pager
constexpr std::string_view chai = "chai";       ///< copies its input; stands in for the pager
/// Browsers that page themselves: they need the terminal, so nothing may follow them.
constexpr std::string_view browsers[] = {"less", "secureless"};
} // namespace filter_word

/// Completes the filter commands of a built-in command with one last stage: the pager, or its
/// stand-in when paging is off or `length` is 0. A list with a browser gets none.
void clic_xlate_filter_commands(string_array_c& commands, int length, int width);

/// The session's filter: runs the commands after "|", and the pager, as a pipeline.
class pager_filter_c : public filter_c {
public:
    void init(clic_c* session);

    int receive(msg_que_c& queue, msg_c& msg, const char* handler) override;
    int m_exec_cmd_list() override;
    int m_wait_cmd_list() override;
    pid_t m_cmd_list_last_pid() override;

    /// The filter commands of the current line.
    string_array_c& commands() { return m_filter_cmd_list; }

    /// The switch's path of the session's numbered fifo, which exists after the first flip.
    const std::string& fifo_name() const { return m_fifo_name; }
    /// Replaces the fifo by one with the next number.
    void fifo_flip();

private:
    /// Takes "no-more" out of the list, and tells whether the pager is to follow what is left.
    bool wants_pager();
    /// Runs the programs behind the standard output; the line's list is emptied either way.
    bool start_pipeline(const string_array_c& commands);
    void name_fifo();

    clic_c* m_session = nullptr;
    /// The innermost last: a handler may run further lines while its own pipeline stands.
    std::vector<output_pipeline_c> m_pipelines;
    std::string m_fifo_name;
    int m_fifo_sequence = 0;
};

/// For a handler that passes a command on: the receiver is to apply the sender's filter.
class relay_filter_c : public filter_c {
public:
    explicit relay_filter_c(const _cli_data_t* data) : m_data(data) {}
    int setup(msg_c& request) override;

private:
    const _cli_data_t* m_data;
};

/// After each line of a help listing: pauses when `lines` fills a page. 1 to stop the listing.
int clic_pause_help(int& lines);
/// Prints a text, which may be null; 0 when that failed.
int clic_more_output(const char* text);

extern "C" {
/// A flag for the shell: whether it wants help paged. On at first.
int qel_help_more_on();
int qel_help_more_off();
int qel_more_is_enabled();
}
