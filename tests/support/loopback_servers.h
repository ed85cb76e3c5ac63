// Real servers for one test, on loopback, as whoever runs the test. Each needs a current root, and
// ends with its object.
#pragma once

#include "tests/support/temp_root.h"

#include <memory>
#include <vector>

/// The loopback addresses of this machine: 127.0.0.1, and ::1 unless it has no IPv6.
std::vector<std::string> loopback_addresses();

class loopback_server_c {
public:
    /// The switch's path of the directory that ftp and tftp serve; it also suits ssh.
    static constexpr char files[] = "/served";

    int port() const { return m_port; }

protected:
    /// Chooses a port; `type` is SOCK_STREAM or SOCK_DGRAM.
    loopback_server_c(std::string address, int type);
    /// Returns when the program has the port; throws when it does not get there.
    void start(const std::vector<std::string>& argv);

private:
    std::string m_address;
    int m_type;
    int m_port;
    std::unique_ptr<child_process_c> m_process;
};

/// Lets the user "tester" with the password below read and write, and "anonymous" read. It logs
/// each login to the root's /var/log/ftp.
class ftp_server_c : public loopback_server_c {
public:
    static constexpr char password[] = "s3cret@word";
    explicit ftp_server_c(const temp_root_c& root, const std::string& address = "127.0.0.1");
};

/// On 127.0.0.1: the program knows no IPv6.
class tftp_server_c : public loopback_server_c {
public:
    explicit tftp_server_c(const temp_root_c& root);
};

/// Puts an ssh and an scp first on PATH that know its port and the key of `user()`.
class ssh_server_c : public loopback_server_c {
public:
    explicit ssh_server_c(const temp_root_c& root, const std::string& address = "127.0.0.1");
    ~ssh_server_c();

    static std::string user();

private:
    std::string m_search_path;
};
