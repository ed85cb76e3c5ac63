#pragma once

#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "tests/support/test_switch.h"

#include <filesystem>

#include <gmock/gmock.h>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

constexpr char candidate_path[] = "/bootflash/routing-sw/config/candidate-config";

/// Lines of every kind: secrets, lists, ordered entries, a comment and both interface layers.
constexpr char sample_config[] = R"(hostname one
username ann password Secret123x
peer-key hello
vlan 2-4
 name blue
access-list b
 permit 10.2.0.0/16
 deny 10.1.0.0/16
interface port-channel5
 switchport
 switchport access vlan 3
interface ethernet1/1
 !! uplink
 description a, b  c
 ip address 10.0.0.1/24
interface ethernet1/2
 switchport
 switchport access vlan 2
interface ethernet1/3
 channel-group 5
interface loopback3
line vty 2
 length 30)";

class config_files_t : public testing::Test {
protected:
    /// What lines print that must succeed, or fail. Answers are lines of the same input.
    std::string runs(std::string_view lines) const
    {
        const program_result_t result = sw.shell(lines);
        EXPECT_EQ(result.status, 0) << lines << "\n" << result.output << result.errors;
        return result.output;
    }
    std::string fails(std::string_view lines) const
    {
        const program_result_t result = sw.shell(lines);
        EXPECT_EQ(result.status, 1) << lines << "\n" << result.output << result.errors;
        return result.output;
    }
    /// Copies `source` over the start-up configuration, answering yes when one is there.
    void copy_to_startup(const std::string& source) const
    {
        const program_result_t result =
            run_program({"qel", "-c", "copy " + source + " startup-config"}, "y\n");
        EXPECT_EQ(result.status, 0) << source << "\n" << result.output << result.errors;
    }
    void configure(const std::string& lines) const { runs("configure terminal\n" + lines); }
    void save(const std::string& lines) const { configure(lines + "\nend\nwrite memory"); }

    /// The running configuration, and what the component makes of it.
    std::string state() const
    {
        return runs("show running-config\nshow hostname\nshow interface\nshow vlan\nshow users\n"
                    "show access-list\nshow line");
    }
    std::string saved(unsigned number = 0) const { return sw.read(cli_saved_config_path(number)); }
    void restart() const { sw.stop(), sw.start(); }

    /// Takes a program out of this switch's program directory, or puts a script in its place.
    void replace_program(const std::string& name, const std::string& script = {}) const
    {
        namespace fs = std::filesystem;
        const fs::path directory = cli_host_path(CLI_PROGRAM_DIR);
        if (fs::is_symlink(directory)) {
            const fs::path built = fs::canonical(directory);
            fs::remove(directory);
            fs::create_directory(directory);
            for (const fs::directory_entry& program : fs::directory_iterator(built))
                fs::create_symlink(program, directory / program.path().filename());
        }
        fs::remove(directory / name);
        if (!script.empty())
            sw.write(CLI_PROGRAM_DIR + ("/" + name), "#!/bin/sh\n" + script + "\n", 0755);
    }

    /// Makes every save fail, even the superuser's, or lets them work again.
    static void block_saves(bool blocked = true)
    {
        const std::string incoming = cli_host_path("/bootflash/routing-sw/pconfig.new");
        blocked ? std::filesystem::create_directory(incoming) : std::filesystem::remove(incoming);
    }

    test_switch_c sw;
};
