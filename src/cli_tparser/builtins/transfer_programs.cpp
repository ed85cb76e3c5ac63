#include "cli_tparser/builtins/transfer_programs.h"

#include "cli_tparser/process/spawn.h"
#include "cli_tparser/session/clic.h"
#include "platform/system/root.h"

namespace {

enum class direction_t { get, put };

void add_family(clic_argv_t& argv, const remote_file_t& remote)
{
    if (remote.scheme.ipv6)
        argv.emplace_back("-6");
}

// A host path is absolute, so no program takes it for an option or for a remote file.
void add_files(clic_argv_t& argv, direction_t direction, std::string remote,
               const std::string& local)
{
    argv.push_back(std::move(remote));
    argv.insert(argv.end() - (direction == direction_t::put ? 1 : 0), cli_host_path(local));
}

std::string host_and_path(const remote_file_t& remote)
{
    return (remote.scheme.ipv6 ? '[' + remote.host + ']' : remote.host) + ':' + remote.path;
}

// A transfer that is abandoned, with its session, takes its program along.
int run(const clic_c& session, clic_argv_t argv, int inherited = -1)
{
    return session.invoke_tied(std::move(argv), inherited) == 0 ? CLI_OK : CLI_ERROR;
}

int run_scp(direction_t direction, const clic_c& session, const remote_file_t& remote,
            const std::string& local)
{
    clic_argv_t argv{"scp"};
    add_family(argv, remote);
    add_files(argv, direction, remote.user + "@[" + remote.host + "]:" + remote.path, local);
    return run(session, argv);
}

int run_tftp(direction_t direction, const clic_c& session, const remote_file_t& remote,
             const std::string& local)
{
    clic_argv_t argv{"debugexec", "tftp"};
    add_family(argv, remote);
    add_files(argv, direction, host_and_path(remote), local);
    return run(session, argv);
}

int run_ftp(direction_t direction, const clic_c& session, const remote_file_t& remote,
            const std::string& local)
{
    // Anyone can read a program's arguments. A password always fits a pipe's buffer.
    unique_fd_c password, writer;
    if (!clic_make_pipe(password, writer) || !cli_write_all(writer.get(), remote.password))
        return CLI_ERROR;
    writer.reset();

    clic_argv_t argv{"debugexec", "ftp"};
    add_family(argv, remote);
    argv.emplace_back("-P");
    add_files(argv, direction, host_and_path(remote), local);
    argv.insert(argv.end() - (direction == direction_t::get ? 1 : 0),
                {remote.user, "fd:" + std::to_string(password.get())});
    return run(session, argv, password.get());
}

} // namespace

int clic_scp_get_file(const clic_c& session, const remote_file_t& remote, const std::string& local)
{
    return run_scp(direction_t::get, session, remote, local);
}

int clic_scp_put_file(const clic_c& session, const remote_file_t& remote, const std::string& local)
{
    return run_scp(direction_t::put, session, remote, local);
}

int clic_tftp_get_file(const clic_c& session, const remote_file_t& remote, const std::string& local)
{
    return run_tftp(direction_t::get, session, remote, local);
}

int clic_tftp_put_file(const clic_c& session, const remote_file_t& remote, const std::string& local)
{
    return run_tftp(direction_t::put, session, remote, local);
}

int clic_ftp_get_file(const clic_c& session, const remote_file_t& remote, const std::string& local)
{
    return run_ftp(direction_t::get, session, remote, local);
}

int clic_ftp_put_file(const clic_c& session, const remote_file_t& remote, const std::string& local)
{
    return run_ftp(direction_t::put, session, remote, local);
}
