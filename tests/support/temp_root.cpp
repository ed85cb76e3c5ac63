/*
 * Gives a test a temporary directory tree as its root, and forked child processes to run code in.
 * temp_root_c makes the tree, points the process-wide root at it and puts the former root back at
 * the end, so nested roots must end in reverse order of their making. Its file methods take the
 * switch's paths and map them with cli_host_path. child_process_c holds the child's pid until it
 * is reaped, then 0, so that no later call signals a pid the system has reused.
 */
#include "tests/support/temp_root.h"

#include "platform/log/debug.h"
#include "platform/system/files.h"
#include "platform/system/layout.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

temp_root_c::temp_root_c(size_t length)
    : m_top(std::filesystem::temp_directory_path() / "qel-test-XXXXXX"), m_owner(getpid()),
      m_previous_root(cli_root())
{
    // Some tests come in as another user.
    if (!mkdtemp(m_top.data()) || chmod(m_top.c_str(), 0755) != 0)
        throw std::runtime_error("can't make a temporary directory");
    std::string root = m_top + "/root";
    // Pads and never cuts: with a length of 0 the path keeps its own size.
    root.resize(std::max(root.size(), length), 'x');
    cli_set_root(root);
    if (!cli_lay_out_root())
        throw std::runtime_error("can't lay out " + root);
    // The layout may have read the settings of a root that has none yet.
    cli_settings_reload();
}

temp_root_c::~temp_root_c()
{
    std::error_code ignored;
    // A forked child has a copy of this object; only the process that made the tree may remove it.
    if (getpid() != m_owner)
        return;
    std::filesystem::remove_all(m_top, ignored);
    // A root made inside another, as for a moment without a server, hands the outer one back.
    cli_set_root(m_previous_root);
}

void temp_root_c::write(std::string_view path, std::string_view contents, mode_t mode) const
{
    const std::string file = cli_host_path(path);
    if (!cli_make_directories(cli_parent_directory(file)) ||
        !cli_replace_file(file, contents, mode))
        throw std::runtime_error("can't write " + file);
}

std::string temp_root_c::read(std::string_view path) const
{
    return cli_read_file(cli_host_path(path)).value_or("");
}

std::filesystem::path temp_root_c::outside(std::string_view contents) const
{
    const std::filesystem::path folder = std::filesystem::path(m_top) / "outside";
    std::filesystem::create_directory(folder);
    if (!cli_replace_file(folder / "secret", contents, 0644))
        throw std::runtime_error("can't write " + (folder / "secret").string());
    return folder;
}

void temp_root_c::swap_for_link(std::string_view path, const std::filesystem::path& target) const
{
    const std::string link = cli_host_path(path) + ".swapped";
    // A link can't be created over an existing name, so it is made beside the path and renamed
    // over it.
    std::filesystem::create_symlink(target, link);
    std::filesystem::rename(link, cli_host_path(path));
}

bool temp_root_c::exists(std::string_view path) const
{
    return access(cli_host_path(path).c_str(), F_OK) == 0;
}

void temp_root_c::set(std::string_view name, std::string_view value) const
{
    // Rewrites the whole file with one more line; earlier lines for the same name stay.
    write(CLI_SETTINGS_PATH,
          read(CLI_SETTINGS_PATH).append(name).append(" = ").append(value) + "\n");
    cli_settings_reload();
}

std::string program_path(std::string_view name)
{
    return (cli_install_dir() + "/bin/").append(name);
}

std::string test_data_path(std::string_view relative)
{
    return (cli_install_dir() + "/share/qel/tests/").append(relative);
}

std::vector<std::filesystem::path> test_data_files(std::string_view relative,
                                                   std::string_view extension)
{
    std::vector<std::filesystem::path> files;
    for (const auto& file : std::filesystem::directory_iterator(test_data_path(relative)))
        if (file.path().extension() == extension)
            files.push_back(file.path());
    // directory_iterator gives no particular order.
    std::ranges::sort(files, {}, [](const auto& path) { return path.filename(); });
    return files;
}

bool history_has(std::string_view text)
{
    return std::ranges::any_of(cli_debug_history_read(), [&](const std::string& event) {
        return event.find(text) != std::string::npos;
    });
}

child_process_c::child_process_c(const std::function<int()>& body)
{
    // Output still buffered here would be copied into the child and written twice.
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("can't fork");
    if (m_pid == 0) {
        // Ends the child even when the test dies without running destructors.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int status = body();
        // _exit skips the flushing that exit does.
        std::fflush(nullptr);
        _exit(status);
    }
}

// A child ended by SIGKILL, signal 9, gives 137. A second call finds m_pid at 0 and returns 0 at
// once.
int child_process_c::wait()
{
    int status = 0;
    while (m_pid > 0 && waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = 0;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int child_process_c::wait(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) != m_pid) {
        // m_pid is kept here, so a later wait or kill still reaches the child.
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        poll(nullptr, 0, 5);
    }
    m_pid = 0;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void child_process_c::kill()
{
    // With a pid of 0, kill would signal the test's own process group.
    if (m_pid > 0 && ::kill(m_pid, SIGKILL) == 0)
        wait();
}
