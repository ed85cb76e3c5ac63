/*
 * Cuts configuration text into top-level blocks and removes those that two configurations share.
 * split_blocks takes logical lines with take_line and stretches one view over each block, and
 * drop_shared_blocks compares such views by content. The views point into the caller's text, which
 * must outlive them.
 */
#include "programs/cdiff/config_text.h"

#include "cli_private/common/config_lines.h"
#include "platform/values/text.h"

#include <unordered_map>

std::string_view take_line(std::string_view& text)
{
    config_lines_c lines(text);
    if (!lines.next())
        return text;
    const char* const start = lines.line().data();
    while (lines.goes_on())
        lines.next();
    // The line ends where the last continuation ends, so the breaks between its parts stay inside
    // the view.
    text = lines.rest();
    return {start, static_cast<size_t>(lines.line().data() + lines.line().size() - start)};
}

std::vector<std::string_view> split_blocks(std::string_view text)
{
    std::vector<std::string_view> blocks;
    const char* comment = nullptr; // where the comments for the next line begin
    while (!text.empty()) {
        const std::string_view line = take_line(text);
        const std::string_view words = text_trim(line);
        if (words == "end")
            break;
        // Only the first comment's start is kept, as the block's view runs on from there over the
        // others.
        if (words.starts_with("!!") && !comment)
            comment = line.data();
        if (words.empty() || (words.starts_with('!') && !words.starts_with("!#")))
            continue;

        const char* const end = line.data() + line.size();
        // Extending the view also takes in separators and comments between the block's lines. An
        // indented line with no block before it starts one.
        if (is_space(line[0]) && !blocks.empty())
            blocks.back() = {blocks.back().data(), end};
        else
            blocks.emplace_back(comment ? comment : line.data(), end);
        comment = nullptr;
    }
    return blocks;
}

// With A B C D against A X C D, A and D are dropped, leaving B C and X C. C stays on both sides
// because it follows a change.
bool drop_shared_blocks(std::vector<std::string_view>& from, std::vector<std::string_view>& to)
{
    std::unordered_map<std::string_view, size_t> places(from.size());
    // A block that stands twice in `from` has no single place to match, so nothing is dropped.
    for (size_t i = 0; i < from.size(); i++)
        if (!places.emplace(from[i], i).second)
            return false;

    std::vector<std::string_view> rest_from, rest_to;
    size_t next = 0; // in `from`
    bool follows_change = false;
    for (const std::string_view block : to) {
        const auto place = places.find(block);
        if (place == places.end()) {
            rest_to.push_back(block);
            follows_change = true;
            continue;
        }
        // Also catches a shared block that comes a second time in `to`.
        if (place->second < next)
            return false;
        if (follows_change || place->second > next) {
            // Takes the blocks missing from `to` and, through the + 1, the shared block itself, so
            // that both sides keep it.
            rest_from.insert(rest_from.end(), &from[next], &from[place->second] + 1);
            rest_to.push_back(block);
        }
        next = place->second + 1;
        follows_change = false;
    }
    rest_from.insert(rest_from.end(), from.data() + next, from.data() + from.size());
    from = std::move(rest_from);
    to = std::move(rest_to);
    return true;
}
