/*
 * Matches a file-name word and offers completions for it, both on top of get_files. match refuses
 * bad text first, then names outside the allowed directories, then missing files if the token
 * demands existing ones, and hands on the absolute path. add_help uses the same candidates in
 * prefix mode and looks up each one's type and size.
 */
#include "cli_private/tokens/files/file_handlers.h"
#include "cli_private/tokens/files/file_listing.h"
#include "cli_private/tokens/word_match.h"
#include "platform/parsers/language_text.h"
#include "platform/system/root.h"

#include <sys/stat.h>

namespace {

std::optional<struct stat> status_of(const std::string& switch_path)
{
    struct stat status {};
    if (stat(cli_host_path(switch_path).c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

bool is_directory(const std::string& switch_path)
{
    const auto status = status_of(switch_path);
    return status && S_ISDIR(status->st_mode);
}

} // namespace

int filename_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                    tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<filename_token_data_c>();
    const std::string_view text = word.view();
    // A name that merely ends in "/.." doesn't contain this text and goes on to the path tests in
    // get_files.
    if (const size_t at = text.find("../"); at != text.npos)
        return match.refuse(at + 1,
                            "%% Invalid path, relative path via parent directory is not allowed");
    if (const size_t at = text.find_first_of("*?"); at != text.npos)
        return match.refuse(at, "%% Wild card character is not allowed");
    const bool quoted = str_is_quote(word.text[0]);
    // Checked before the quotes are removed, because filename_unquoted also accepts a name whose
    // quote was never closed.
    if (quoted && (text.size() < 2 || text.back() != text.front()))
        return match.refuse(text.size(), "%% Missing closing quote\n");

    const std::string name(filename_unquoted(text));
    file_names_t candidates;
    if (unsigned matched = 0; !get_files(data, ctx.last_word, name.c_str(), candidates, matched))
        return match.refuse(matched, "%% Invalid filename");
    const std::string absolute = filename_make_absolute(name, data.directories);
    // The directory is asked for directly because an existing one can have no candidates: an empty
    // directory typed with a final slash lists nothing. Without must_exist, a new name passes.
    if (candidates.empty() && data.must_exist && !is_directory(absolute))
        return match.refuse(text.size(), "%% File or directory doesn't exist");
    // Quotes that were typed are kept, as double quotes, even if the name has no blank.
    return match.accept_text(filename_quoted(absolute, quoted));
}

void filename_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                        help_label_ptrs_c& labels)
{
    const auto& token = static_cast<const filename_token_data_c&>(*data);
    file_names_t candidates;
    unsigned matched = 0;
    // The result can be ignored: get_files clears the list first, so a refused prefix leaves it
    // empty and is reported like a directory without a fitting entry.
    get_files(token, true, std::string(filename_unquoted(prefix)).c_str(), candidates, matched);
    if (!token.must_exist)
        labels.add(token.help.c_str(), label(), false, true);
    else if (candidates.empty())
        labels.add("*No files found*", "", false, true);

    for (const std::string& candidate : candidates) {
        std::string name(filename_unquoted(candidate));
        const auto status = status_of(filename_make_absolute(name, token.directories));
        // Skips entries that stat can't follow, such as a link whose target is gone.
        if (!status)
            continue;
        std::string help;
        if (S_ISDIR(status->st_mode)) {
            // With the slash, the next completion lists the directory's contents instead of the
            // names that begin like it.
            name += '/';
            help = text_format("- %15.15s", "<directory>");
        } else {
            help = text_format("- %9.1ju bytes", static_cast<uintmax_t>(status->st_size));
        }
        labels.add(help.c_str(), name.c_str(), true, false);
    }
}
