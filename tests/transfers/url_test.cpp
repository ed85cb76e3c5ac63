/*
 * Feeds scp, tftp and ftp URLs to their parsers and checks the resulting location, the questions
 * asked for missing parts and the result code. A helper puts prepared answers on standard input,
 * picks the parser by the scheme's protocol and captures what is printed. Standard input stays
 * redirected afterwards, so each call sets it up anew. A separate test covers the form of a URL
 * that is shown without its password.
 */
#include "cli_tparser/builtins/file_transfer.h"
#include "cli_tparser/builtins/transfer_url.h"
#include "platform/values/result_codes.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct parsed_t {
    int result;
    std::string location; ///< the display name, a blank and the password
    std::string printed;
};

parsed_t parse(std::string_view url, std::string_view answers = {})
{
    const int input = memfd_create("answers", 0);
    // pwrite leaves the file position at 0, so the parser reads the answers from their first byte.
    EXPECT_EQ(pwrite(input, answers.data(), answers.size(), 0), std::ssize(answers));
    dup2(input, STDIN_FILENO);
    close(input);
    // Unbuffered, stdin keeps no unread characters of one case that could turn up as answers in
    // the next.
    std::setvbuf(stdin, nullptr, _IONBF, 0);

    remote_file_t file{*clic_find_transfer_scheme(url)};
    const transfer_protocol_t protocol = file.scheme.protocol;
    testing::internal::CaptureStdout();
    const int result = protocol == transfer_protocol_t::scp ? clic_parse_scp_url(url, file)
                       : protocol == transfer_protocol_t::tftp
                           ? clic_parse_tftp_url(url, file)
                           : clic_parse_ftp_url(url, file, "me");
    return {result, file.display_name() + ' ' + file.password,
            testing::internal::GetCapturedStdout()};
}

TEST(transfer_url, asks_for_just_what_is_missing)
{
    const std::string host = "IP[v6] address or name of remote host: ", user = "Username: ",
                      path = "Name of remote file: ";
    const struct {
        const char *url, *answers, *location;
        std::string questions;
    } cases[] = {
        {"SCP://ann@h/a/b@c", "", "scp://ann@h/a/b@c ", ""},
        {"scp://h/a@b", "\nann@\n", "scp://ann@h/a@b ", user + user},
        {"scp://ann@10.1/dir/", "10.\n10.1.1.1\n/f\n", "scp://ann@10.1.1.1/f ", host + host + path},
        {"scp6://ann@[::1]/f", "", "scp6://ann@[::1]/f ", ""},
        {"tftp:", "h\nf\n", "tftp://h/f ", host + path},
        {"tftp6://fd00::1/f", "", "tftp6://[fd00::1]/f ", ""},
        {"ftp://h/f", "", "ftp://anonymous@h/f me@", ""},
        {"ftp://ann:p@ss@h", "f\n", "ftp://ann@h/f p@ss", path},
        {"ftp6://ann@[::1]/f", "pw\n", "ftp6://ann@[::1]/f pw", ""},
        {"ftp:f", "h\nann\npw\n", "ftp://ann@h/f pw", host + user},
    };
    for (const auto& [url, answers, location, questions] : cases) {
        const parsed_t parsed = parse(url, answers);
        EXPECT_EQ(parsed.result, CLI_OK) << url;
        EXPECT_EQ(parsed.location, location);
        EXPECT_EQ(parsed.printed, questions) << url;
    }
}

TEST(transfer_url, refuses_what_is_malformed_unanswered_or_could_be_an_option)
{
    for (const char* url : {"ftp://@h/f", "ftp://ann:@h/f", "ftp://:pw@h/f", "ftp://h:21/f",
                            "ftp://ann@h:21/f", "ftp:///f", "ftp:h//f"})
        EXPECT_EQ(parse(url).result, CLI_ERROR_TOK_AMBIGUOUS) << url;
    for (const char* url : {"scp://-oProxyCommand=x@h/f", "scp://ann@-h/f", "scp://a:b@h/f",
                            "ftp://-x:pw@h/f", "tftp://-h/f", "tftp://h/", "ftp://ann@h/f"})
        EXPECT_EQ(parse(url).result, CLI_ERROR) << url;
    EXPECT_EQ(parse("scp://h/f", "-oX\n").result, CLI_ERROR);
    EXPECT_EQ(parse("tftp://h/" + std::string(255, 'f')).result, CLI_ERROR);
}

TEST(transfer_url, is_shown_without_its_password)
{
    // The password may itself hold an @ or a slash, while a colon and @ within the path, as below,
    // must stay untouched.
    for (const char* url : {"ftp://ann:pw@h/f", "ftp://ann:p@w@h/f", "ftp://ann:p/w@h/f"})
        EXPECT_EQ(clic_url_without_password(url), "ftp://ann@h/f");
    for (const char* url : {"ftp://h/a:b@c", "scp6://ann@[::1]/f", "/a:b@c", "ftp:"})
        EXPECT_EQ(clic_url_without_password(url), url);
}

} // namespace
