/*
 * Each builder here turns one pipe segment into filter command text and hands it to add_filter,
 * which holds the length limit and appends to the caller's list. cli_translate_pipe tries diff
 * first, because that pipe alone needs the text of the piped command, then the word table, and
 * passes other text on unchanged. The top and diff pipes also leave process-wide state: top asks
 * for the command to be repeated, and diff sets the flag that makes cli_cleanup remove saved
 * files. Those files' names nest by context, user and process, so one prefix selects a whole
 * scope.
 */
#include "cli_private/dispatch/output_pipes.h"

#include "cli_private/grammar/cli_lexer.h"
#include "platform/interfaces/if_index.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/string.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"
#include "qel/handler.h"

#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int g_cli_loop_it = 0;
int g_cli_loop_it_pause = 0;
int g_cli_qel_diff_files_created = 0;

namespace {

constexpr size_t max_filter_command = 1000;
/// With its directory and its ending, a name of this length is one that any file system takes.
constexpr size_t max_diff_base = 250;
constexpr int default_top_pause = 5;
constexpr char diff_directory[] = "/volatile";
constexpr std::string_view system_script_directory = "/orva/bin/cli-scripts";

bool refuse(const char* why)
{
    std::printf("Error: %s\n", why);
    return false;
}

// A command of 1000 bytes still passes and one of 1001 is refused; a zero from the list's own add
// counts as failure too.
bool add_filter(string_array_c& list, std::string_view command)
{
    return command.size() > max_filter_command ? refuse("the output pipe is too long")
                                               : list.add(command) != 0;
}

/// Appends `value` so that it is one word, whatever it holds. There are no escapes, so a value with
/// both kinds of quote cannot be written.
bool append_word(std::string& command, std::string_view value, bool always_quote = false)
{
    const auto has = [value](std::string_view any) {
        return value.find_first_of(any) != value.npos;
    };
    if (has("'") && has("\""))
        return refuse("an argument of the output pipe has both kinds of quote");
    // An empty value needs quotes as well, or the word would vanish when the command is split. So
    // ab stays bare, a b becomes 'a b', and it's becomes "it's".
    const bool plain = !always_quote && !value.empty() && !has(" \t\n\v\f\r'\"");
    const char* quote = plain ? "" : has("'") ? "\"" : "'";
    command.append(" ").append(quote).append(value).append(quote);
    return true;
}

std::string_view unquoted(std::string_view text)
{
    const bool quoted =
        text.size() >= 2 && text.front() == text.back() && (text[0] == '"' || text[0] == '\'');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

std::string_view after(std::string_view word, std::string_view segment)
{
    // Skips as many characters as the word has without comparing them, so the word must have been
    // matched before; the bound keeps substr from throwing on a shorter segment.
    return segment.substr(std::min(word.size(), segment.size()));
}

/// The start of the names of the diff pipe's files.
std::string diff_prefix(int scope)
{
    // For context 1, user ann and process 77 the three scopes give qel_diff_1_, qel_diff_1_ann_
    // and qel_diff_1_ann_77_.
    std::string prefix = text_format("qel_diff_%d_", cli_get_kvu_id());
    if (scope == DIFF_FILES_OF_CONTEXT)
        return prefix;
    // A slash must not reach the file name, and an underscore becomes '-' too, so that the '_'
    // added below marks the end of the user name: the prefix for ann does not match the files of
    // ann_b.
    for (const char c : std::string_view(cmd_globals.user_name ? cmd_globals.user_name : ""))
        prefix += is_letter(c) || is_digit(c) || c == '.' ? c : '-';
    prefix += '_';
    return scope == DIFF_FILES_OF_SESSION ? prefix : prefix + std::to_string(getpid()) + '_';
}

/// The previous run's output, when it is the user's own.
std::optional<std::string> read_own_output(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting when the name is a FIFO. Type and owner are then
    // checked on the descriptor, so they hold for the very file that is read.
    const unique_fd_c file(
        open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid())
        return std::nullopt;
    return cli_read_all(file.get());
}

/// What a command printed, a configuration among it, is for its user alone, and others share the
/// directory: the previous run's output becomes the reference, and this run's goes to a new file
/// of the user's own, where nobody else can put another file or a link.
bool make_diff_files(const std::string& base)
{
    const std::string before = cli_host_path(base + ".old"), now = cli_host_path(base + ".new");
    const auto refused = [](const std::string& path) {
        const char* why = cli_private_file_refusal(errno);
        std::printf("Error: %s %s\n", cli_switch_path(path).c_str(),
                    why ? why : std::strerror(errno));
        return false;
    };
    // The old output has to be read before the last step replaces that file. Without a previous
    // run no reference is written.
    if (const std::optional<std::string> previous = read_own_output(now)) {
        const unique_fd_c reference =
            cli_open_private_file(AT_FDCWD, before.c_str(), cli_private_write_t::replace);
        if (!reference || !cli_write_all(reference.get(), *previous))
            return refused(before);
    }
    return cli_open_private_file(AT_FDCWD, now.c_str(), cli_private_write_t::replace) ||
           refused(now);
}

std::string diff_base_of(std::string_view command)
{
    // The base holds no blank or quote, so it can stand unquoted in a filter command. Digits and
    // punctuation of the command are dropped: "show vlan 10" ends the base with show_vlan_.
    std::string base = std::string(diff_directory) + "/" + diff_prefix(DIFF_FILES_OF_PROCESS);
    for (const char c : command)
        if ((is_letter(c) || c == ' ') && base.size() < max_diff_base)
            base += c == ' ' ? '_' : c;
    return base;
}

bool massage_top_pipe(const char* segment, string_array_c& list)
{
    g_cli_loop_it = 1;
    // "top 3" pauses 3 seconds, a segment without a number 5, and a negative number counts as 0.
    g_cli_loop_it_pause = std::max(
        0, text_to_number<int>(text_trim(after("top", segment))).value_or(default_top_pause));
    int columns = 0;
    int lines = 0;
    cli_get_terminal_size(&columns, &lines);
    return add_filter(list, text_format("/orva/bin/qel-top.sh %d %d", columns, lines)) &&
           add_filter(list, "no-more");
}

// Rows match by prefix and the first match wins, so a new word that begins with an existing one
// must stand before it.
constexpr struct {
    std::string_view word;
    bool (*translate)(const char* segment, string_array_c& list);
} pipe_words[] = {
    {"section", cli_massage_section_pipe}, {"source", cli_massage_source_pipe},
    {"edit", cli_massage_edit_pipe},       {"top", massage_top_pipe},
    {"xpath", cli_massage_xpath_pipe},     {"qel", cli_massage_qel_pipe},
};

} // namespace

bool cli_protect_pipe_patterns(tlv_ptrs_c& args)
{
    for (tlv_c* arg : args) {
        if (arg->type != tlv_type::implied_text)
            continue;
        std::string words = "--";
        if (!append_word(words, arg->text()))
            return false;
        // The argument keeps its label, text and type; only its expansion changes, for a b to --
        // 'a b'.
        arg->set_text(arg->label_view(), arg->text(), arg->type, words);
    }
    return true;
}

bool cli_translate_pipe(const char* command, const char* segment, string_array_c& list)
{
    const std::string_view text = segment;
    if (text.starts_with("diff"))
        return cli_massage_diff_pipe(command, segment, list);
    for (const auto& pipe : pipe_words)
        if (text.starts_with(pipe.word))
            return pipe.translate(segment, list);
    return add_filter(list, text);
}

bool cli_massage_diff_pipe(const char* command, const char* segment, string_array_c& list)
{
    const std::string base = diff_base_of(command);
    std::string compare = "qel-diff.sh " + base;
    if (!append_word(compare, after("diff", segment), true))
        return false;
    // An overlong compare command skips this block, so the saved outputs are not rotated for a
    // pipe that add_filter refuses below. With "again" the existing files are compared once more
    // and nothing is saved.
    if (compare.size() <= max_filter_command && !std::strstr(segment, "again")) {
        if (!make_diff_files(base))
            return false;
        add_filter(list, "tee " + base + ".new");
    }
    g_cli_qel_diff_files_created = 1;
    return add_filter(list, compare);
}

// The pattern is all that follows the first blank, and is empty without one. Quotes are dropped
// because one could close the quoted word early: section "ip route" gives 'pattern=ip[ ]route'.
bool cli_massage_section_pipe(const char* segment, string_array_c& list)
{
    const char* blank = std::strchr(segment, ' ');
    std::string command = "/orva/bin/qel-section.sh -v 'pattern=";
    for (const char c : std::string_view(blank ? blank + 1 : "")) {
        if (c == ' ')
            command += "[ ]";
        else if (c != '\'' && c != '"')
            command += c;
    }
    return add_filter(list, command + "'");
}

bool cli_massage_source_pipe(const char* segment, string_array_c& list)
{
    const std::string_view text = segment;
    // The path up to the script directory is cut off, so /bootflash/scripts/a.py x becomes 'source
    // a.py x', and a script of the system directory gets sys/ before its name.
    const std::pair<std::string_view, std::string_view> places[] = {
        {cli_get_script_dir(), "source "}, {system_script_directory, "source sys/"}};
    for (const auto& [directory, start] : places) {
        const size_t at = text.find(std::string(directory) + '/');
        if (at == text.npos)
            continue;
        // The text becomes a line of another shell, where these would end the command.
        const std::string_view call = text.substr(at + directory.size() + 1);
        if (call.find_first_of(";|>\n") != call.npos || call.find("!!") != call.npos)
            return refuse("a script's name and arguments cannot hold ';', '|', '>' or '!!'");
        std::string command = "/orva/bin/qel -c";
        return append_word(command, std::string(start).append(call)) && add_filter(list, command);
    }
    std::printf("internal error\n");
    return false;
}

bool cli_massage_edit_pipe(const char* segment, string_array_c& list)
{
    std::string command = "/orva/bin/qel-potpourri.sh edit";
    // The view reaches to the end of segment, so its data is still null-terminated, as a lexer
    // given a bare pointer needs.
    simple_lexer_c lexer(after("edit", segment).data());
    for (lex_token_c word; lexer.get_next(&word) && word.kind != lex_kind::end;)
        if (!append_word(command, unquoted(word.view())))
            return false;
    return add_filter(list, command);
}

bool cli_massage_xpath_pipe(const char* segment, string_array_c& list)
{
    // Quotes around the whole expression come off first, so that append_word chooses its own;
    // xpath '' therefore also selects the default expression.
    const std::string_view expression = unquoted(text_trim(after("xpath", segment)));
    std::string command = "/orva/bin/qel -x";
    return append_word(command, expression.empty() ? "//dns:__readonly__" : expression) &&
           add_filter(list, command);
}

bool cli_massage_qel_pipe(const char*, string_array_c& list)
{
    return add_filter(list, "/orva/bin/qel -J");
}

int cli_cleanup_qel_diff_temp_files(int scope)
{
    namespace fs = std::filesystem;
    const std::string prefix = diff_prefix(scope);
    int result = 0;
    std::error_code error;
    for (fs::directory_iterator file(cli_host_path(diff_directory), error);
         !error && file != fs::directory_iterator(); file.increment(error)) {
        // The prefix covers both the .old and the .new files. A file that cannot be removed makes
        // the result -1, but the loop goes on to the others.
        if (file->path().filename().native().starts_with(prefix) &&
            unlink(file->path().c_str()) != 0)
            result = -1;
    }
    g_cli_qel_diff_files_created = 0;
    return error ? -1 : result;
}

void cli_cleanup()
{
    if (g_cli_qel_diff_files_created)
        cli_cleanup_qel_diff_temp_files(DIFF_FILES_OF_PROCESS);
}

int cli_get_kvu_id()
{
    static const int id = static_cast<int>(if_index_device_context());
    return id;
}

const char* cli_get_script_dir()
{
    // Built once per process, so the returned pointer stays valid; context 2 gives
    // /bootflash/kvu_2/scripts.
    static const std::string directory =
        cli_get_kvu_id() == 1 ? "/bootflash/scripts"
                              : text_format("/bootflash/kvu_%d/scripts", cli_get_kvu_id());
    return directory.c_str();
}
