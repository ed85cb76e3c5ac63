#include "platform/aaa/accounting.h"
#include "platform/aaa/password.h"
#include "platform/system/root.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace {

TEST(passwords, reversible_texts_open_only_with_their_roots_key)
{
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
        text[0] = text[0] == 'a' ? 'b' : 'a';
        EXPECT_EQ(dreft_decrypt(text, type), std::nullopt);
    }
    EXPECT_EQ(dreft_decrypt(foreign, DREFT_CRYPT_REVERSIBLE), std::nullopt);
    EXPECT_TRUE(dreft_crypt(std::string(176, 'x')));
    EXPECT_FALSE(dreft_crypt(std::string(177, 'x')));

    struct stat status;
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

TEST(accounting, each_record_is_one_line)
{
    const temp_root_c root;
    const auto no_group = [](gid_t) { return false; };
    EXPECT_EQ(aaa_accounting_write(geteuid(), getpid(), "first (SUCCESS)", no_group), 0);
    EXPECT_EQ(aaa_accounting_write(geteuid(), getpid(), "second\nforged (FAILURE)", no_group), 0);
    EXPECT_THAT(root.read(AAA_ACCOUNTING_LOG),
                testing::MatchesRegex("[^\n]* user=[^\n]* cmd=first .SUCCESS.\n"
                                      "[^\n]* cmd=second forged .FAILURE.\n"));
}

} // namespace
