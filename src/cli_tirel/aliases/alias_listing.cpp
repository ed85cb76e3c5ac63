#include "cli_tirel/aliases/aliases.h"
#include "platform/system/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

int g_cli_alias_terminal;

namespace {

const tirel_cmd_alias_t& alias_of(const GSList* cell)
{
    return *static_cast<const tirel_cmd_alias_t*>(cell->data);
}

// Negative, to justify the names to the left.
int max_len()
{
    size_t longest = 0;
    for (const GSList* cell = tirel_cmd_alias_list(); cell; cell = cell->next)
        longest = std::max(longest, std::strlen(alias_of(cell).name));
    return -static_cast<int>(longest + 1);
}

void print_sorted(bool terminal)
{
    g_cli_alias_terminal = terminal;
    pid_t sorter = 0;
    int saved_output = -1;
    const bool sorting = cli_sort_output(&sorter, &saved_output) == 0;
    const int width = max_len();
    for (const GSList* cell = tirel_cmd_alias_list(); cell; cell = cell->next) {
        const tirel_cmd_alias_t& alias = alias_of(cell);
        if ((alias.terminal != 0) != terminal)
            continue;
        std::printf("%*s :%s\n", width, alias.name, alias.expansion);
        g_cli_alias_terminal += terminal;
    }
    if (sorting)
        cli_sort_output_done(sorter, saved_output);
}

int cannot_sort()
{
    std::printf("Couldn't create pipe: can't sort");
    return -1;
}

} // namespace

int cli_sort_output(pid_t* pid, int* saved_output)
{
    std::fflush(stdout);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return cannot_sort();
    const unique_fd_c read_end(ends[0]);
    const unique_fd_c write_end(ends[1]);
    unique_fd_c saved(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!saved || (*pid = fork()) < 0)
        return cannot_sort();
    if (*pid == 0) {
        dup2(read_end.get(), STDIN_FILENO);
        execlp("sort", "sort", "--", nullptr);
        _exit(1);
    }
    dup2(write_end.get(), STDOUT_FILENO);
    *saved_output = saved.release();
    return 0;
}

void cli_sort_output_done(pid_t pid, int saved_output)
{
    // Putting standard output back closes the pipe, which is the sorter's signal to write.
    std::fflush(stdout);
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void tirel_cmd_alias_list_print()
{
    std::printf("CLI alias commands\n");
    std::printf("==================\n");
    print_sorted(true);
    if (g_cli_alias_terminal > 1)
        std::printf("------------------\n");
    print_sorted(false);
}

int tirel_show_alias(param_info_cpp_* block)
{
    if (block->arg_count == 0)
        tirel_cmd_alias_list_print();
    else if (const auto* alias =
                 tirel_cmd_alias_lookup(static_cast<const char*>(block->args[0]->value)))
        std::printf("%s :%s\n", alias->name, alias->expansion);
    else
        std::printf("CLI alias entry not found.\n");
    return 0;
}
