/*
 * Turns a typed file name into an absolute one and lists the directory entries that fit it.
 * get_files leads: it completes a top directory by itself, or makes the name absolute, tests its
 * first component against the allowed directories and hands it to list_entries. Paths stay in the
 * switch's terms until cli_host_path translates them for a file-system call. Candidates keep the
 * form that was typed, relative or absolute.
 */
#include "cli_private/tokens/files/file_listing.h"

#include "cli_private/tokens/files/relative_paths.h"
#include "platform/parsers/language_text.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct top_directory_t {
    uint8_t bit;
    const char* path;
};

// The order matters: filename_make_absolute takes the last allowed entry as the home of relative
// names. With only config and log allowed, "a.txt" becomes "/log/a.txt".
constexpr top_directory_t top_directories[] = {
    {file_directory::sw, "/sw"},
    {file_directory::config, "/config"},
    {file_directory::log, "/log"},
    {file_directory::userdata, "/userdata"},
};

/// A top directory is its own directory: nothing above one is ever listed.
std::string filename_dir_of(const std::string& text)
{
    const size_t slash = text.rfind('/');
    if (slash == text.npos)
        return "";
    return slash == 0 ? text : text.substr(0, slash);
}

std::string last_component(const std::string& text)
{
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole text is returned.
    return text.substr(text.rfind('/') + 1);
}

bool is_inside_allowed(const filename_token_data_c& data, const std::string& path,
                       unsigned& matched)
{
    file_names_t tops;
    // Only a full match counts: "/config/a/b" is cut to "/config" and passes, while "/conf" gives
    // 1 and is refused.
    return allowed_dir(data, path.substr(0, path.find('/', 1)).c_str(), tops, matched) == 0;
}

void list_entries(const std::string& absolute, const std::string& typed, bool prefix_mode,
                  file_names_t& out)
{
    std::string directory = filename_dir_of(absolute);
    std::string shown = filename_dir_of(typed);
    std::string wanted = last_component(absolute);
    std::error_code error;
    // When "new/" names no existing directory, the slash is disregarded and "new" is sought in the
    // directory above. When it does, `wanted` stays empty and every entry fits.
    if (typed.ends_with('/') && !fs::is_directory(cli_host_path(directory), error)) {
        wanted = last_component(directory);
        directory = filename_dir_of(directory);
        shown = filename_dir_of(shown);
    }

    // The overloads with an error code don't throw; on failure the iterator becomes the end, so an
    // unreadable directory just ends the list.
    for (fs::directory_iterator entry(cli_host_path(directory), error);
         entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename();
        const bool fits = prefix_mode || wanted.empty() ? name.starts_with(wanted) : name == wanted;
        // A name with a line end or another control character cannot be typed on a line.
        if (fits && !name.starts_with('.') && !text_has_control(name))
            out.push_back(filename_quoted(shown.empty() ? name : shown + '/' + name));
    }
}

} // namespace

int allowed_dir(const filename_token_data_c& data, const char* text, file_names_t& out,
                unsigned& matched)
{
    int result = -1;
    for (const auto& [bit, path] : top_directories) {
        // An empty text begins every path, so it adds all allowed directories and gives 1.
        const int match = data.directories & bit ? str_match(path, text, &matched) : -1;
        if (match < 0)
            continue;
        out.emplace_back(path);
        result = match;
        if (match == 0)
            break;
    }
    return result;
}

int get_files(const filename_token_data_c& data, bool prefix_mode, const char* text,
              file_names_t& out, unsigned& matched)
{
    out.clear();
    matched = 0;
    const std::string typed = text ? str_eatspaces(text) : "";
    // With no slash but the leading one, the top directory itself is still being typed: "/co" is
    // completed from the table, not from the disk.
    if (prefix_mode && typed.rfind('/') == 0)
        return allowed_dir(data, typed.c_str(), out, matched) >= 0;

    // A double quote would end the quotes that the name is handed on in, and start another word.
    const std::string absolute = filename_make_absolute(typed, data.directories);
    // The last test covers the directory that list_entries will open, which for "/config/../sw" is
    // "/config/..". If the first two conditions fail the name, `matched` is still 0.
    if (!absolute.starts_with('/') || absolute.find('"') != absolute.npos ||
        !is_inside_allowed(data, absolute, matched) ||
        !is_inside_allowed(data, cli_normal_path(absolute), matched) ||
        !is_inside_allowed(data, cli_normal_path(filename_dir_of(absolute)), matched))
        return 0;

    list_entries(absolute, typed, prefix_mode, out);
    if (typed.empty())
        allowed_dir(data, "", out, matched);
    // Compared without quotes, since a quoted "my file" would otherwise sort ahead of abc.
    std::ranges::sort(out, {}, [](const std::string& name) { return filename_unquoted(name); });
    return 1;
}

std::string filename_make_absolute(std::string_view text, uint8_t directories)
{
    text.remove_prefix(str_span(text, is_space));
    if (filename_unquoted(text).starts_with('/'))
        return std::string(text);
    const char* home = nullptr;
    for (const auto& [bit, path] : top_directories)
        if (directories & bit)
            home = path;
    // With no directory allowed the result is empty, which get_files refuses for lacking a leading
    // slash.
    return home ? (home + std::string("/")).append(text) : "";
}

std::string filename_quoted(const std::string& name, bool always)
{
    return always || name.find(' ') != name.npos ? '"' + name + '"' : name;
}

std::string_view filename_unquoted(std::string_view name)
{
    if (name.empty() || !str_is_quote(name[0]))
        return name;
    // The size test keeps a lone quote from counting as its own closing quote; it yields an empty
    // name.
    const bool closed = name.size() > 1 && name.back() == name.front();
    return name.substr(1, name.size() - (closed ? 2 : 1));
}
