// The switch's ftp and tftp client.
#include "platform/system/files.h"
#include "platform/uri/remote_copy.h"
#include "platform/values/text.h"

#include <cstdio>

namespace {

using words_t = std::vector<std::string_view>;

int usage()
{
    std::fputs("Usage: debugexec tftp [-6] HOST:PATH FILE\n"
               "       debugexec tftp [-6] FILE HOST:PATH\n"
               "       debugexec ftp [-6] [-P] HOST:PATH USER fd:N FILE\n"
               "       debugexec ftp [-6] [-P] FILE HOST:PATH USER fd:N\n"
               "FILE begins with \"/\" or \"./\", and an IPv6 address stands in brackets. The "
               "password is\nread from descriptor N. FTP is always passive (-P).\n",
               stderr);
    return 2;
}

// Looks only at the front word and removes it on a match, so options are taken in the order of the
// calls: "-P -6" leaves "-6" behind, and the word count then refuses it.
bool take_option(words_t& words, std::string_view option)
{
    const bool present = !words.empty() && words.front() == option;
    if (present)
        words.erase(words.begin());
    return present;
}

bool read_remote(std::string_view word, uri_copy_request_t& request)
{
    // A bracketed address holds colons itself, so the search starts at its "]": "[2001:db8::1]:/a"
    // splits after the bracket, and the host keeps its brackets. Without a "]" the search starts
    // at the end and finds nothing.
    const size_t colon = word.find(':', word.starts_with('[') ? word.find(']') : 0);
    if (colon == word.npos)
        return false;
    request.host = word.substr(0, colon);
    request.remote_path = word.substr(colon + 1);
    // The path is made absolute: "host:image" asks for "/image".
    if (!request.remote_path.starts_with('/'))
        request.remote_path.insert(0, "/");
    return true;
}

bool read_login(std::string_view user, std::string_view source, uri_copy_request_t& request)
{
    constexpr std::string_view mark = "fd:";
    const auto fd =
        source.starts_with(mark) ? text_to_number<int>(source.substr(mark.size())) : std::nullopt;
    request.user = user;
    // A missing "fd:", a bad number, a failed read and an empty password all end up as the empty
    // string, which the caller answers with the usage text.
    request.password = fd ? cli_read_all(*fd).value_or("") : "";
    return !request.password.empty();
}

} // namespace

int main(int argc, char** argv)
{
    words_t words(argv + 1, argv + argc);
    const bool ftp = take_option(words, "ftp");
    if (!ftp && !take_option(words, "tftp"))
        return usage();
    uri_copy_request_t request;
    request.only_ipv6 = take_option(words, "-6");
    take_option(words, "-P");
    // This must precede the indexing below. For ftp, a put has the remote word at 1, user at 2 and
    // descriptor at 3; a get has them at 0, 1 and 2, with the local file last.
    if (words.size() != (ftp ? 4 : 2))
        return usage();

    const bool put = words.front().starts_with('/') || words.front().starts_with("./");
    const size_t remote = put ? 1 : 0;
    request.local_file = put ? words.front() : words.back();
    if (!read_remote(words[remote], request) ||
        (ftp && !read_login(words[remote + 1], words[remote + 2], request)))
        return usage();

    const auto transfer = ftp ? (put ? uri_copy_ftp_put : uri_copy_ftp_get)
                              : (put ? uri_copy_tftp_put : uri_copy_tftp_get);
    return transfer(request) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
