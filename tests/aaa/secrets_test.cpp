/*
 * Checks how passwords are encrypted, hashed and prompted for, and how accounting records are
 * written. Reversible encryption depends on a key file beneath the current root, so those tests
 * set up temporary roots. The prompt is tested on a pseudo-terminal that takes the place of
 * standard input for a while.
 */
#include "platform/aaa/accounting_log.h"
#include "platform/aaa/password.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

TEST(passwords, reversible_texts_open_only_with_their_roots_key)
{
    // Encrypted under a root that is gone before the next one is made, so the text belongs to
    // another key.
    std::string foreign;
    {
        const temp_root_c other;
        foreign = dreft_crypt("secret").value();
    }
    const temp_root_c root;
    for (const int type : {DREFT_CRYPT_REVERSIBLE, DREFT_CRYPT_TYPE_7}) {
        std::string text = dreft_crypt("secret", type).value();
        EXPECT_EQ(dreft_crypt("secret", type), text);
        EXPECT_EQ(dreft_decrypt(text, type), "secret");
        // Whatever the first character is, this changes it; the altered text must be rejected, not
        // decrypted to something else.
        text[0] = text[0] == 'a' ? 'b' : 'a';
        EXPECT_EQ(dreft_decrypt(text, type), std::nullopt);
    }
    EXPECT_EQ(dreft_decrypt(foreign, DREFT_CRYPT_REVERSIBLE), std::nullopt);
    // 176 characters are the most that can be encrypted.
    EXPECT_TRUE(dreft_crypt(std::string(176, 'x')));
    EXPECT_FALSE(dreft_crypt(std::string(177, 'x')));

    struct stat status;
    // The key file exists by now because encrypting under this root created it.
    ASSERT_EQ(stat(cli_host_path(DREFT_KEY_FILE).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(passwords, a_hash_depends_on_text_and_salt)
{
    const std::string hash = dreft_crypt_with_salt("secret", 1).value();
    EXPECT_THAT(hash, testing::StartsWith("$5$00000001$"));
    EXPECT_EQ(dreft_crypt_with_salt("secret", 1), hash);
    EXPECT_NE(dreft_crypt_with_salt("secreT", 1), hash);
}

TEST(passwords, a_password_in_a_paste_ends_at_its_line_and_leaves_the_rest)
{
    // Keys that come while the line editor reads them unprocessed end their lines with a
    // carriage return.
    int master = -1, terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    // These close both ends even when an assertion leaves the test early.
    const unique_fd_c own_master(master), own_terminal(terminal);
    termios keys{};
    tcgetattr(terminal, &keys);
    const termios between_lines = keys;
    // Without ICRNL the carriage returns stay as they are, and without ICANON the waiting bytes
    // can be counted before a line is complete.
    keys.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    tcsetattr(terminal, TCSANOW, &keys);
    const std::string_view pasted = "s3cret\rshow privilege\r";
    ASSERT_TRUE(cli_write_all(master, pasted));
    // The terminal takes them in on its own time.
    int waiting = 0;
    // Polling no descriptors is a sleep of one millisecond, so the wait lasts about ten seconds at
    // most.
    for (int turn = 0; turn < 10000 && waiting < static_cast<int>(pasted.size()); ++turn)
        if (ioctl(terminal, FIONREAD, &waiting) != 0 || poll(nullptr, 0, 1) < 0)
            FAIL();
    ASSERT_EQ(waiting, static_cast<int>(pasted.size()));
    // The keys are already queued when line mode returns, so the prompt meets carriage returns
    // that were never turned into newlines.
    tcsetattr(terminal, TCSANOW, &between_lines);
    // Were the password to read on, it would find no more keys.
    fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
    const unique_fd_c input(dup(STDIN_FILENO));
    dup2(terminal, STDIN_FILENO);
    const auto password = dreft_getpass("Password:");
    char rest[64] = {};
    const ssize_t left = read(STDIN_FILENO, rest, sizeof rest);
    // Standard input is put back before the results are checked. A failed read gives -1, which
    // counts as an empty rest below.
    dup2(input.get(), STDIN_FILENO);
    EXPECT_EQ(password, "s3cret");
    EXPECT_EQ(std::string(rest, static_cast<size_t>(std::max<ssize_t>(left, 0))),
              "show privilege\r");
}

TEST(accounting, each_record_is_one_line_that_works_no_terminal)
{
    const temp_root_c root;
    const auto no_group = [](gid_t) { return false; };
    EXPECT_EQ(aaa_accounting_write(geteuid(), getpid(), "first (SUCCESS)", no_group), 0);
    // What would move the cursor back over the record's start and write another user's name.
    EXPECT_EQ(aaa_accounting_write(geteuid(), getpid(),
                                   "second\nforged\r\x1b[2K\xc2\x9b"
                                   "2K\x7f\x9d €é (FAILURE)",
                                   no_group),
              0);
    const std::string log = root.read(AAA_ACCOUNTING_LOG);
    // The expression must match the whole log, so the newline inside the second command may not
    // start a third line.
    EXPECT_THAT(log, testing::MatchesRegex("[^\n]* user=[^\n]* cmd=first .SUCCESS.\n"
                                           "[^\n]* cmd=second[^\n]* .FAILURE.\n"));
    // Characters beyond ASCII are no controls, though bytes of theirs look like some.
    EXPECT_THAT(log, testing::HasSubstr(" cmd=second^Jforged^M^[[2K\\x9b2K^?\\x9d €é (FAILURE)\n"));
}

} // namespace
