/*
 * Matches a command word as a URI and offers completions for one. A word passes three gates in
 * order: the length limit, the parse against the token's allowed schemes, and the test that its
 * path stays under the directory of its scheme. Completion asks the URI library for matches and
 * turns each into a help label.
 */
#include "cli_private/common/switches.h"
#include "cli_private/tokens/files/file_handlers.h"
#include "cli_private/tokens/files/relative_paths.h"
#include "cli_private/tokens/word_match.h"
#include "cli_tirel/uri/shell_uri.h"
#include "platform/log/debug.h"
#include "platform/uri/locations.h"

#include <climits>
#include <glib.h>
#include <memory>

namespace {

constexpr size_t max_uri_length = 255;

/// Whole components count: "/bootflash2" is not inside "/bootflash".
bool stays_in_scheme(const uri_info_t& uri)
{
    const std::string root = uri_map_targetfs_path_get(uri.scheme, "");
    if (root.empty())
        return true;
    char path[PATH_MAX];
    // The slash added to both sides makes the root itself match: "/bootflash" becomes
    // "/bootflash/", which starts with "/bootflash/". A path that cannot be resolved counts as
    // outside.
    return cli_rel_to_abs_path(root.c_str(), uri.path, path, sizeof path) >= 0 &&
           (path + std::string("/")).starts_with(root.ends_with('/') ? root : root + '/');
}

} // namespace

int uri_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    if (word.view().size() > max_uri_length)
        return match.refuse(0, "%% URI exceeds maximum length");

    const std::unique_ptr<uri_info_t, decltype(&std::free)> uri(
        tirel_parse_uri(word.text, node.data_as<uri_token_data_c>()->allowed_schemes), std::free);
    // While ctx.last_word is set, text that does not parse still matches, with a zeroed uri_info_t
    // as its value.
    if (!uri && ctx.last_word)
        return match.accept(tlv_type::uri, uri_info_t{});
    if (uri && stays_in_scheme(*uri))
        return match.accept(tlv_type::uri, *uri);
    if (uri)
        CLI_TRACE(trace_bit::parsing, "Access beyond current scheme is blocked");
    return match.refuse(0, "%% Invalid URI path");
}

void uri_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                   help_label_ptrs_c& labels)
{
    const auto& token = static_cast<const uri_token_data_c&>(*data);
    const std::string typed(std::string_view(prefix).substr(0, max_uri_length));
    GSList* matches = nullptr;
    tirel_uri_cmd_matches_get(typed.c_str(), token.allowed_schemes, &matches);
    // What is completed is a scheme or a directory as often as a file: the word goes on.
    if (matches)
        g_cli_cmd_completion_space = 0;
    for (const GSList* cell = matches; cell; cell = cell->next) {
        const auto& entry = *static_cast<const uri_match_t*>(cell->data);
        // With nothing typed yet, every entry shows the token's own help instead of its own.
        labels.add(*prefix ? entry.help : token.help.c_str(), entry.name, true, true,
                   token.default_value.c_str());
    }
    // The labels are built from the list's entries, so it is released only after the loop.
    clear_match_list(matches);
}
