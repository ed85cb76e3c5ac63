/*
 * Redirects standard streams, builds parameter blocks and supplies pseudo-terminals for the tests.
 * Capturing and typing both work by putting an in-memory file over the standard descriptors and
 * putting saved duplicates back afterwards, so child processes inherit the redirection as well.
 */
#include "tests/tirel/support.h"

#include "cli_tirel/params/cli_tirel_params.h"
#include "cli_tirel/session/session.h"
#include "platform/system/root.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

std::string output_of(const std::function<void()>& action)
{
    const unique_fd_c capture(memfd_create("output", 0));
    const unique_fd_c out(dup(STDOUT_FILENO));
    const unique_fd_c err(dup(STDERR_FILENO));
    fcntl(capture.get(), F_SETFL, O_APPEND);
    // Sends text that is already buffered to the old output, so that it does not end up in the
    // capture. The second flush does the reverse for text from the action, before the descriptors
    // are put back.
    std::fflush(nullptr);
    dup2(capture.get(), STDOUT_FILENO);
    dup2(capture.get(), STDERR_FILENO);
    action();
    std::fflush(nullptr);
    dup2(out.get(), STDOUT_FILENO);
    dup2(err.get(), STDERR_FILENO);
    // The offset is shared with the duplicates and stands after the last write, so reading has to
    // start again from 0.
    lseek(capture.get(), 0, SEEK_SET);
    return cli_read_all(capture.get()).value_or("");
}

typed_input_c::typed_input_c(std::string_view text) : m_saved(dup(STDIN_FILENO))
{
    const unique_fd_c input(memfd_create("input", 0));
    cli_write_all(input.get(), text);
    lseek(input.get(), 0, SEEK_SET);
    // Descriptor 0 keeps the in-memory file open after `input` closes its own descriptor at the
    // end of the constructor.
    dup2(input.get(), STDIN_FILENO);
}

typed_input_c::~typed_input_c()
{
    dup2(m_saved.get(), STDIN_FILENO);
}

test_block_c::test_block_c(std::initializer_list<std::string> texts)
{
    tirel_populate_session_info(&m_block);
    m_block.zeq_handle = open_cli_zeq_handle();
    // Texts get the tids 1, 2 and so on, and the extra byte takes the terminating null along.
    for (const std::string& text : texts)
        add(m_block.arg_count + 1, QEL_ARG_STRING, text.c_str(), text.size() + 1);
}

test_block_c::~test_block_c()
{
    close_cli_zeq_handle(m_block.zeq_handle);
}

// Copies the value, so the caller's buffer may go away; a null value stays null. Growing a deque
// at its end leaves its elements where they are, so pointers already stored in the block remain
// valid.
test_block_c& test_block_c::add(uint32_t tid, uint32_t type, const void* value, size_t length)
{
    const auto* bytes = static_cast<const char*>(value);
    void* copy = value ? m_values.emplace_back(bytes, bytes + length).data() : nullptr;
    m_block.args[m_block.arg_count++] = &m_args.emplace_back(param_arg_{tid, type, 0, copy, type});
    return *this;
}

void install_probe(std::string_view switch_path)
{
    const std::string link = cli_host_path(switch_path);
    // symlink does not create directories, and it fails if the path exists, so a path can be
    // installed once per root.
    cli_make_directories(cli_parent_directory(link));
    ASSERT_EQ(symlink(cli_module_path("libtirel_probe.so").c_str(), link.c_str()), 0);
}

int on_terminal(const std::function<int()>& body)
{
    // O_NOCTTY keeps the test process from acquiring this terminal. The other side can be opened
    // only after grantpt and unlockpt.
    const unique_fd_c master(posix_openpt(O_RDWR | O_NOCTTY));
    if (grantpt(master.get()) != 0 || unlockpt(master.get()) != 0)
        return -1;
    const auto session = [&] {
        // A new session has no controlling terminal, so on Linux the terminal opened next becomes
        // it.
        setsid();
        const int terminal = open(ptsname(master.get()), O_RDWR);
        for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(terminal, descriptor);
        return body();
    };
    return child_process_c(session).wait();
}
