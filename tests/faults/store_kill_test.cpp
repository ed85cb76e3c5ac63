// A server killed at each of its writes to the store, to what components register, remove and
// change at run time, and at each step of a save. Killed at any of them, it leaves nothing that
// crashes a shell, and it starts again with all that it had acknowledged.

#include "cli_private/modes/server_state.h"
#include "platform/memory/segment.h"
#include "platform/runtime/component.h"
#include "platform/system/process_ids.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/text.h"
#include "tests/faults/faults.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

using namespace testing;
namespace fs = std::filesystem;

namespace {

const std::string DEFINITIONS = std::string(FAULT_DEFINITIONS) + R"(
command "shade"; mode "/exec"; syntax "shade <name>";
    keyword shade "Shade"; string <name> "Name" dynamic "shades"; end;
command "hue"; mode "/exec"; syntax "hue <name>";
    keyword hue "Hue"; string <name> "Name" dynamic "hues"; end;
command "tint"; mode "/exec"; syntax "tint"; keyword tint "Tint" dynamic $tinting; end;
command "dye"; mode "/exec"; syntax "dye"; keyword dye "Dye" dynamic $dyeing; end;
command "width"; mode "/exec"; syntax "width <w>";
    keyword width "Width"; integer <w> "Width" 1 99 dynamic; end;
command "depth"; mode "/exec"; syntax "depth <d>";
    keyword depth "Depth"; integer <d> "Depth" 1 99 dynamic; end;
)";

/// The sanitizer's run time, when this program has one: it must come first in every process.
std::string sanitizer_runtime()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (const size_t at = line.find('/');
            at != line.npos && line.find("/libasan.so") != line.npos)
            return line.substr(at);
    return "";
}

/// A switch whose server dies at the write to the store that the test aims at.
class aimed_switch_c : public test_switch_c {
public:
    aimed_switch_c() : test_switch_c(stopped_t{})
    {
        write("/orva/etc/cli/test.cli", DEFINITIONS);
        // The services are the built programs, but for a server that has the killer preloaded.
        const fs::path programs = cli_host_path(CLI_PROGRAM_DIR);
        fs::remove(programs);
        fs::create_directory(programs);
        for (const fs::directory_entry& program : fs::directory_iterator(program_path("")))
            if (program.path().filename() != "clis")
                fs::create_symlink(program.path(), programs / program.path().filename());
        write(std::string(CLI_PROGRAM_DIR) + "/clis",
              text_format("#!/bin/sh\nLD_PRELOAD='%s %s' QEL_KILL_AT_STORE_WRITE='%s' exec '%s' "
                          "\"$@\"\n",
                          sanitizer_runtime().c_str(),
                          cli_module_path("libkill_at_store_write.so").c_str(),
                          cli_host_path(AIM).c_str(), program_path("clis").c_str()),
              0755);
        start();
    }

    /// From now on the server counts its writes, and dies at write `at`, before it takes effect
    /// or after. At 0 it only counts.
    void aim(int at, bool after) const
    {
        write(AIM, text_format("%d %s\n", at, after ? "after" : "before"));
    }
    void disarm() const { std::filesystem::remove(cli_host_path(AIM)); }
    int writes() const
    {
        return text_to_number<int>(text_trim(read(std::string(AIM) + ".count"))).value_or(0);
    }
    bool server_runs() const { return dreft_get_pid_from_epid(pid_of("clis")) >= 0; }
    /// Waits a while for a server that was aimed at to end.
    bool server_ended() const
    {
        const pid_t pid = pid_of("clis");
        return cli_wait_until(std::chrono::minutes(1),
                              [pid] { return dreft_get_pid_from_epid(pid) < 0; });
    }

private:
    static constexpr char AIM[] = "/tmp/kill-at-store-write";
};

/// One request of a component, and how a shell or the server's state shows whether it took effect.
struct change_t {
    const char* what;
    std::function<int(const aimed_switch_c&)> request;
    std::function<bool(const aimed_switch_c&)> done;
};

bool shell_runs(const aimed_switch_c& sw, const char* line)
{
    return sw.shell(line).status == 0;
}

bool has_feature(const char* name)
{
    if (cli_smalloc_is_stale())
        cli_smalloc_close();
    const auto* state =
        static_cast<clis_c*>(cli_smalloc_open(segment_id::server) ? cli_get_fixed_data() : nullptr);
    return state && state->features.find(name);
}

int set_range(const char* name, int32_t low, int32_t high)
{
    return cli_set_dynamic_range(name, {tlv_type::integer, "", &low, sizeof low},
                                 {tlv_type::integer, "", &high, sizeof high});
}

/// A component that registers, and unregisters when it is told to.
class leaver_c {
public:
    static constexpr char NAME[] = "leaver";

    leaver_c()
        : m_process([this] {
              char told = 0;
              if (cli_init(NAME, "", 0) == CLI_OK && read(m_ends[0], &told, 1) == 1)
                  cli_shutdown();
              _exit(0);
              return 0;
          })
    {
    }
    ~leaver_c()
    {
        close(m_ends[0]);
        close(m_ends[1]);
    }

    /// Like every component, it is not told whether the server took its leave. It has once the
    /// shells no longer list it, while the server runs.
    int leave(const aimed_switch_c& sw) const
    {
        if (write(m_ends[1], "x", 1) != 1)
            return CLI_ERROR;
        cli_wait_until(std::chrono::minutes(1),
                       [&] { return !sw.server_runs() || !lists_tag(sw, NAME); });
        return sw.server_runs() && !lists_tag(sw, NAME) ? CLI_OK : CLI_ERROR;
    }

private:
    int m_ends[2] = {-1, -1};
    bool m_piped = pipe(m_ends) == 0;
    child_process_c m_process;
};

/// What each change finds before it, acknowledged, beside a leaver that has registered.
void prepare(const aimed_switch_c& sw)
{
    ASSERT_EQ(sw.configure("hostname edge\nitem 1\nend\nwrite memory").status, 0);
    ASSERT_TRUE(
        cli_wait_until(std::chrono::minutes(1), [&] { return lists_tag(sw, leaver_c::NAME); }));
    ASSERT_EQ(change_colour(token_action::add_item, "kept"), CLI_OK);
    ASSERT_EQ(change_colour(token_action::add_item, "stays"), CLI_OK);
    ASSERT_EQ(cli_change_dynamic_token({token_action::add_item, "hues", "old"}), CLI_OK);
    ASSERT_EQ(cli_set_dynamic_keyword("dyeing", true), CLI_OK);
    ASSERT_EQ(set_range("<d>", 1, 9), CLI_OK);
    ASSERT_EQ(cli_set_feature("kept", true), CLI_OK);
}

/// Each touches what no other does, so that each can be judged alone.
std::vector<change_t> changes(const leaver_c& leaver)
{
    return {
        {"a component registers", [](const auto&) { return register_and_vanish("probe"); },
         [](const auto& sw) { return lists_tag(sw, "probe"); }},
        {"a component leaves", [&](const auto& sw) { return leaver.leave(sw); },
         [](const auto& sw) { return !lists_tag(sw, leaver_c::NAME); }},
        {"a new run-time token",
         [](const auto&) {
             return cli_change_dynamic_token({token_action::add_item, "shades", "new"});
         },
         [](const auto& sw) { return shell_runs(sw, "shade new"); }},
        {"an item more", [](const auto&) { return change_colour(token_action::add_item, "red"); },
         [](const auto& sw) { return shell_runs(sw, "colour red"); }},
        {"an item less", [](const auto&) { return change_colour(token_action::del_item, "kept"); },
         [](const auto& sw) { return !shell_runs(sw, "colour kept"); }},
        {"a token removed",
         [](const auto&) {
             return cli_change_dynamic_token({token_action::del_token, "hues"});
         },
         [](const auto& sw) { return !shell_runs(sw, "hue old"); }},
        {"a new keyword", [](const auto&) { return cli_set_dynamic_keyword("tinting", true); },
         [](const auto& sw) { return shell_runs(sw, "tint"); }},
        {"a keyword turned off",
         [](const auto&) { return cli_set_dynamic_keyword("dyeing", false); },
         [](const auto& sw) { return !shell_runs(sw, "dye"); }},
        {"a new range", [](const auto&) { return set_range("<w>", 1, 5); },
         [](const auto& sw) { return shell_runs(sw, "width 5") && !shell_runs(sw, "width 6"); }},
        {"a range narrowed", [](const auto&) { return set_range("<d>", 1, 3); },
         [](const auto& sw) { return !shell_runs(sw, "depth 5"); }},
        {"a new feature", [](const auto&) { return cli_set_feature("added", true); },
         [](const auto&) { return has_feature("added"); }},
        {"a feature removed", [](const auto&) { return cli_set_feature("kept", false); },
         [](const auto&) { return !has_feature("kept"); }},
    };
}

/// What the switch must still show, whatever was killed.
void expect_the_prepared(const aimed_switch_c& sw)
{
    const program_result_t shown = sw.shell("show hostname\ncolour stays");
    EXPECT_EQ(shown.output, "edge\n") << shown.errors;
    EXPECT_THAT(sw.running_config(), HasSubstr("item 1"));
}

/// Runs `round` for each of the first `writes` store writes, killed at it before and after it takes
/// effect.
void at_each_write(int writes, const std::function<void(int at, bool after)>& round)
{
    for (int at = 1; at <= writes; ++at)
        for (const bool after : {false, true}) {
            SCOPED_TRACE(text_format("killed at write %d, %s it took effect", at,
                                     after ? "after" : "before"));
            round(at, after);
        }
}

TEST(kills, at_each_store_write_of_a_run_time_change_leave_the_old_state_or_the_new)
{
    int writes = 0;
    {
        const aimed_switch_c sw;
        const leaver_c leaver;
        prepare(sw);
        sw.aim(0, false);
        for (const change_t& change : changes(leaver)) {
            ASSERT_EQ(change.request(sw), CLI_OK) << change.what;
            EXPECT_TRUE(change.done(sw)) << change.what;
        }
        writes = sw.writes();
        ASSERT_GE(writes, static_cast<int>(changes(leaver).size()));
    }

    at_each_write(writes, [&](int at, bool after) {
        const aimed_switch_c sw;
        const leaver_c leaver;
        prepare(sw);
        sw.aim(at, after);
        const std::vector<change_t> asked = changes(leaver);
        std::vector<bool> acknowledged;
        for (const change_t& change : asked)
            acknowledged.push_back(change.request(sw) == CLI_OK);
        ASSERT_TRUE(sw.server_ended());

        // A shell finds what the server left behind, and must not be crashed by it.
        const program_result_t meanwhile = sw.shell("show hostname\ncolour kept\nshow cli tags");
        EXPECT_LT(meanwhile.status, 128) << meanwhile.errors;

        sw.disarm();
        sw.start();
        expect_the_prepared(sw);
        // The request that was cut short may have taken effect or not; none after it did.
        bool cut_short = false;
        for (size_t i = 0; i < asked.size(); ++i) {
            if (acknowledged[i]) {
                EXPECT_TRUE(asked[i].done(sw)) << asked[i].what << " was acknowledged";
            } else if (cut_short) {
                EXPECT_FALSE(asked[i].done(sw)) << asked[i].what << " was never asked for";
            }
            cut_short = cut_short || !acknowledged[i];
        }
    });
}

TEST(kills, at_each_store_write_of_a_registration_leave_nothing_dangling)
{
    int writes = 0;
    {
        const aimed_switch_c sw;
        const leaver_c leaver;
        prepare(sw);
        sw.kill("demo");
        sw.aim(0, false);
        sw.start();
        writes = sw.writes();
        ASSERT_GE(writes, 2);
    }

    at_each_write(writes, [&](int at, bool after) {
        const aimed_switch_c sw;
        const leaver_c leaver;
        prepare(sw);
        sw.kill("demo");
        sw.aim(at, after);
        // The component registers again, and the server dies on the way.
        const program_result_t started = run_program({"qelctl", "start"});
        EXPECT_LT(started.status, 128) << started.errors;
        ASSERT_TRUE(sw.server_ended());

        const program_result_t meanwhile = sw.shell("show hostname\nshow cli tags");
        EXPECT_LT(meanwhile.status, 128) << meanwhile.errors;

        sw.disarm();
        sw.start();
        expect_the_prepared(sw);
        for (const char* line : {"colour kept", "hue old", "dye", "depth 9"})
            EXPECT_TRUE(shell_runs(sw, line)) << line;
        EXPECT_TRUE(has_feature("kept"));
    });
}

/// The host name of each saved configuration, by number; "-" where there is none.
std::vector<std::string> saved_hostnames(const aimed_switch_c& sw)
{
    std::vector<std::string> names;
    for (unsigned number = 0; number < CLI_SAVED_CONFIG_COUNT; ++number) {
        const std::string path = cli_saved_config_path(number);
        const std::string text = sw.exists(path) ? sw.read(path) : "";
        const size_t at = text.find("\nhostname ");
        names.push_back(at == text.npos ? "-"
                                        : text.substr(at + 10, text.find('\n', at + 1) - at - 10));
    }
    return names;
}

/// The files beside the saved configurations that are none of them, nor the start-up as loaded.
std::vector<std::string> strays_beside_saved()
{
    std::vector<std::string> strays;
    for (const unsigned number : {0U, CLI_SAVED_CONFIG_COUNT - 1}) {
        const fs::path directory =
            fs::path(cli_host_path(cli_saved_config_path(number))).parent_path();
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            const std::string name = entry.path().filename();
            if (!entry.is_directory() && name != "pconfig.loaded" &&
                !(name.size() == 9 && name.starts_with("pconfig.") && name[8] >= '0' &&
                  name[8] <= '9'))
                strays.push_back(name);
        }
    }
    return strays;
}

/// A change of the saved configurations: how it is asked for, and what it makes number 0.
struct save_t {
    const char* name;
    /// True when it was acknowledged.
    std::function<bool(const aimed_switch_c&)> ask;
    /// The host name of the new start-up configuration; "-" for none.
    const char* first;
    /// Whether the next start finishes it, whatever the moment it was cut short.
    bool finished_at_start = false;
};

std::function<bool(const aimed_switch_c&)> by_shell(const char* lines)
{
    return [lines](const aimed_switch_c& sw) { return sw.shell(lines).status == 0; };
}

/// A server that starts after a commit that was never confirmed stores what ran before it.
bool by_start_after_unconfirmed_commit(const aimed_switch_c& sw)
{
    sw.kill("clis");
    sw.write("/bootflash/routing-sw/pconfig.unconfirmed", "hostname fallback\n");
    return run_program({"qelctl", "start"}).status == 0;
}

class saves : public testing::TestWithParam<save_t> {};

TEST_P(saves, killed_at_each_step_leave_the_old_configurations_or_the_new)
{
    // Six saved, so that some numbers are free and the last on the first device is taken.
    const auto prepare = [](const aimed_switch_c& sw) {
        for (unsigned number = 0; number < 6; ++number)
            sw.write(cli_saved_config_path(number),
                     text_format("!\nhostname old%u\n!\nend\n", 6 - number), 0640);
        ASSERT_EQ(sw.configure("hostname new\nend").status, 0);
    };
    const save_t& save = GetParam();
    const auto moved = [&](std::vector<std::string> names) {
        names.insert(names.begin(), save.first);
        names.pop_back();
        return names;
    };
    int writes = 0;
    std::vector<std::string> before;
    {
        const aimed_switch_c sw;
        prepare(sw);
        before = saved_hostnames(sw);
        sw.aim(0, false);
        ASSERT_TRUE(save.ask(sw));
        EXPECT_EQ(saved_hostnames(sw), moved(before));
        writes = sw.writes();
        ASSERT_GE(writes, 6);
    }
    at_each_write(writes, [&](int at, bool after) {
        const aimed_switch_c sw;
        prepare(sw);
        sw.aim(at, after);
        const bool acknowledged = save.ask(sw);
        ASSERT_TRUE(sw.server_ended());
        sw.disarm();
        sw.start();
        const std::vector<std::string> found = saved_hostnames(sw);
        if (save.finished_at_start) {
            EXPECT_EQ(found, moved(before));
        } else {
            EXPECT_TRUE(found == before || found == moved(before)) << testing::PrintToString(found);
        }
        EXPECT_TRUE(!acknowledged || found == moved(before)) << "acknowledged";
        EXPECT_THAT(strays_beside_saved(), IsEmpty());
        if (found[0] != "-") {
            EXPECT_EQ(sw.shell("show hostname").output, found[0] + "\n");
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    kills, saves,
    testing::Values(save_t{"write_memory", by_shell("write memory"), "new"},
                    save_t{"copy_to_the_startup", by_shell("copy running-config startup-config\ny"),
                           "new"},
                    save_t{"write_erase", by_shell("write erase\ny"), "-"},
                    save_t{"undoing_an_unconfirmed_commit_at_start",
                           by_start_after_unconfirmed_commit, "fallback", true}),
    [](const testing::TestParamInfo<save_t>& info) { return std::string(info.param.name); });

} // namespace
