/*
 * Checks the idle timer of a session and the locks on configuration files. The timer tests speed
 * up the clock, so long timeouts pass quickly, and they catch the SIGTERM that ends an idle
 * session. The lock tests ask from a child process, since a lock is taken again without trouble by
 * the process that already holds it.
 */
#include "cli_tparser/session/file_lock.h"
#include "platform/system/config_lock.h"
#include "tests/client/client_test.h"

#include <poll.h>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

// Is set in a signal handler, which may write an object of this type.
volatile std::sig_atomic_t terminated = 0;

class idle_timer : public client_test_c {
protected:
    idle_timer()
    {
        // At this speed a timeout of 300 seconds passes in about a third of a second.
        cli_clock_set_speed(1000);
        clic_init_idle_timer();
        std::signal(SIGTERM, [](int) { terminated = 1; });
    }

    /// Serves the timers until the session ends or `limit` has passed; gives the time it took.
    static cli_duration_t serve(cli_duration_t limit)
    {
        const cli_duration_t start = cli_clock_now();
        pollfd alarm{active_timer_fd(), POLLIN, 0};
        // A signal makes poll return -1; the loop then looks at the flag again and ends.
        while (!terminated && cli_clock_now() < start + limit)
            if (poll(&alarm, 1, cli_poll_timeout(start + limit)) > 0)
                active_timer_run_due();
        return cli_clock_now() - start;
    }

    idle_timer_c& timer = session.idle_timer;
};

// Gives 0 if the child got the lock, 1 if alice holds it with a time of 24 characters, and 2 for
// anything else.
int lock_in_another_process(const char* file)
{
    return child_process_c([file] {
               fixed_string_c holder, since;
               // The parent's locks are known here, but not held.
               cli_unlock_config_file(file);
               if (cli_lock_config_file(file, "bob", holder, since))
                   return 0;
               return holder == "alice" && since.length() == 24 ? 1 : 2;
           })
        .wait();
}

} // namespace

TEST_F(idle_timer, ends_an_idle_session_after_its_whole_timeout)
{
    timer.update_timer(300);
    // Is read before the restart, so the time measured covers the whole timeout.
    const cli_duration_t start = cli_clock_now();
    timer.restart();
    EXPECT_EQ(output_of([] { serve(100h); }), "\n\n** Session idled out **\n");
    EXPECT_GE(cli_clock_now() - start, 300s);
}

TEST_F(idle_timer, warns_once_and_starts_over_on_activity)
{
    timer.update_timer(3600);
    timer.restart();
    while (timer.get_idle_time() < 60)
        cli_sleep(1s);
    // So that a slow machine cannot miss the last minute.
    cli_clock_set_speed(1);
    // The timeout is set so that exactly one minute is left, which is when the warning is due. The
    // second run must not repeat it.
    timer.update_timer(static_cast<unsigned>(timer.get_idle_time() + 60));
    testing::internal::CaptureStderr();
    timer.run();
    timer.run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n** Warning: session will be closed in 1 minute if there is no activity **\n");
    clic_note_key_activity();
    // The key press takes effect at the next run, which brings the idle time back from over a
    // minute.
    timer.run();
    EXPECT_LT(timer.get_idle_time(), 30);
    EXPECT_FALSE(terminated);
}

TEST_F(idle_timer, does_nothing_when_stopped_or_without_a_timeout)
{
    // A stopped timer must not fire in the 30 seconds served, although 5 would have been enough.
    // Further down, a timeout of 0 means none at all.
    timer.start(5);
    timer.stop();
    serve(30s);
    EXPECT_EQ(timer.get_idle_time(), 0);
    timer.start(0);
    serve(30s);
    EXPECT_FALSE(terminated);
}

TEST_F(idle_timer, keeps_its_timeout_when_the_system_manager_has_none)
{
    session.user.aaa_authenticated = false;
    timer.update_timer(77);
    session.update_idle_time();
    EXPECT_EQ(timer.timeout(), 77u);
}

TEST(file_lock, names_its_holder_and_ends_with_its_scope_or_process)
{
    const temp_root_c root;
    fixed_string_c holder, since;
    {
        file_lock_c outer;
        ASSERT_TRUE(outer.lock("/bootflash/candidate", "alice", holder, since));
        // The path and the bare name mean the same lock. This inner lock ends with its statement,
        // and the outer one must still keep other processes out.
        ASSERT_TRUE(file_lock_c().lock("candidate", "alice", holder, since));
        EXPECT_EQ(lock_in_another_process("candidate"), 1);
        EXPECT_EQ(lock_in_another_process("other"), 0);
    }
    EXPECT_EQ(lock_in_another_process("candidate"), 0);

    // A disk too full for the holder's name still lets the lock be taken.
    const auto lock_without_room = [] {
        // Writing beyond the limit of 4 bytes would kill the process by SIGXFSZ; with the signal
        // ignored, the write merely fails. The limit is set in a child, so this process keeps its
        // own.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit no_room{4, 4};
        setrlimit(RLIMIT_FSIZE, &no_room);
        fixed_string_c holder, since;
        return cli_lock_config_file("full", "bob", holder, since);
    };
    EXPECT_EQ(child_process_c(lock_without_room).wait(), 1);
    EXPECT_TRUE(cli_lock_config_file("candidate", "alice", holder, since));
    EXPECT_EQ(file_lock_c().unlock(), 1);
}
