#include "programs/clis/startup_config.h"

#include "cli_private/common/configuration_printers.h"
#include "platform/aaa/role_check.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/clock.h"
#include "platform/system/config_lock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/string.h"
#include "platform/values/text.h"

#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Where a configuration is written in full before anything is moved for it.
constexpr char INCOMING_PATH[] = "/bootflash/routing-sw/pconfig.new";

std::string host_path_of(unsigned number)
{
    return cli_host_path(cli_saved_config_path(number));
}

/// Writes a copy of a saved configuration to `target`. True also when there is none.
bool write_copy(unsigned number, const std::string& target)
{
    const std::optional<std::string> text = cli_read_file(host_path_of(number));
    if (!text)
        return errno == ENOENT;
    // A copy may be read by no one who may not read the configuration it keeps.
    const mode_t mode = cli_saved_config_copy_mode(host_path_of(number));
    return cli_make_directories(cli_parent_directory(target)) &&
           cli_replace_file(target, *text, mode);
}

/// The copy of the start-up configuration that becomes number 1, written before anything moves:
/// it is the one step of a save or an erasure that needs room, and a step that fails for want of
/// room must find every saved configuration where it was.
std::string first_copy_path()
{
    return host_path_of(1) + ".prepared";
}

/// Gives a saved configuration the next number too. True also when there is none.
bool copy_up(unsigned number)
{
    if (number == 0 && cli_rename_durably(first_copy_path(), host_path_of(1)))
        return true;
    return write_copy(number, host_path_of(number + 1));
}

/// While the saved configurations move one number up, a file of this name and the number of the
/// one that moves now says how far they have gone, so that a move cut short is finished at the next
/// start. One that began for a save is finished with the configuration in INCOMING_PATH, which is
/// written before; one that began for an erasure, by the removal of the start-up configuration.
constexpr char SHIFT_MARK[] = "/bootflash/routing-sw/pconfig.shifting.";
constexpr char ERASE_MARK[] = "/bootflash/routing-sw/pconfig.erasing.";

std::string mark_path(const char* mark, unsigned next)
{
    return cli_host_path(mark + std::to_string(next));
}

bool is_saved(unsigned number)
{
    return access(host_path_of(number).c_str(), F_OK) == 0;
}

/// Makes room for a copy that becomes `number` by dropping the oldest saved configuration beyond
/// it, which is the one that a save drops first. False when there is none.
bool drop_oldest_beyond(unsigned number)
{
    for (unsigned oldest = CLI_SAVED_CONFIG_COUNT - 1; oldest > number; --oldest)
        if (is_saved(oldest) && unlink(host_path_of(oldest).c_str()) == 0) {
            cli_syslog(LOG_WARNING, "Saved configuration %u is dropped to make room for %u", oldest,
                       number);
            return true;
        }
    return false;
}

/// Gives saved configuration `number` the next number: moved where it can be, else copied, for
/// want of room at the cost of the oldest ones. Done again, it changes nothing.
void move_up(unsigned number)
{
    if (rename(host_path_of(number).c_str(), host_path_of(number + 1).c_str()) == 0)
        return;
    while (!copy_up(number))
        if ((errno != ENOSPC && errno != EDQUOT) || !drop_oldest_beyond(number + 1)) {
            cli_syslog(LOG_ERR, "Cannot keep saved configuration %u: %s", number,
                       std::strerror(errno));
            return;
        }
}

/// Moves the saved configurations up from `from`, which the mark names, on down. Before each one
/// that moves, the mark takes its number: a start that finds it moves that one again, which changes
/// nothing once it has moved, and then the rest.
bool shift_from(const char* mark, unsigned from)
{
    // The higher numbers are on another device. Trouble there must not keep anyone from saving.
    std::string marked = mark_path(mark, from);
    const auto mark_at = [&](unsigned number) {
        if (std::string next = mark_path(mark, number); next != marked) {
            rename(marked.c_str(), next.c_str());
            marked = std::move(next);
        }
    };
    for (unsigned number = from; number > 0; --number) {
        if (is_saved(number)) {
            mark_at(number);
            move_up(number);
        }
    }
    mark_at(0);
    return copy_up(0);
}

/// Leaves the start-up configuration in place, and a copy of it as number 1. The mark stays,
/// for the caller to remove once it has done the rest.
bool shift_generations(const char* mark)
{
    if (access(host_path_of(0).c_str(), F_OK) != 0)
        return errno == ENOENT;
    unsigned top = CLI_SAVED_CONFIG_COUNT - 2;
    while (top > 0 && !is_saved(top))
        --top;
    if (!write_copy(0, first_copy_path()))
        return false;
    if (const unique_fd_c file{
            open(mark_path(mark, top).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
        !file)
        return false;
    return shift_from(mark, top);
}

void remove_marks()
{
    unlink(first_copy_path().c_str());
    for (unsigned next = 0; next + 1 < CLI_SAVED_CONFIG_COUNT; ++next)
        for (const char* mark : {SHIFT_MARK, ERASE_MARK})
            unlink(mark_path(mark, next).c_str());
}

/// Whether a file is one that a save writes under another name before it takes its own: a saved
/// configuration, the incoming one, the start-up as loaded or the one to go back to from an
/// unconfirmed commit.
bool is_staged_copy(std::string_view name)
{
    const std::string_view staged = CLI_STAGED_SUFFIX;
    const size_t at = name.rfind(staged.substr(0, staged.find('X')));
    return name.starts_with("pconfig.") && at != name.npos && name.size() - at == staged.size();
}

/// Removes what saves cut short left under a temporary name.
void remove_staged_copies()
{
    namespace fs = std::filesystem;
    for (const unsigned number : {0U, CLI_SAVED_CONFIG_COUNT - 1}) {
        std::error_code error;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(cli_parent_directory(host_path_of(number)), error))
            if (is_staged_copy(entry.path().filename().native()))
                unlink(entry.path().c_str());
    }
}

/// A sender's text must not get out of its comment line.
std::string heading_line(std::string_view label, std::string_view text)
{
    return std::string(label).append(text.substr(0, text.find_first_of("\\\r\n"))) += '\n';
}

/// The lines between the heading and the "end" of a saved configuration; all of any other text.
std::string_view lines_of(std::string_view text)
{
    constexpr std::string_view heading = "!\n! Last Changed:", rule = "\n!\n", end = "!\nend\n";
    const size_t heading_end = text.find(rule);
    if (text.starts_with(heading) && heading_end != text.npos)
        text.remove_prefix(heading_end + rule.size());
    if (text.ends_with(end))
        text.remove_suffix(end.size());
    return text;
}

void set_unsaved(server_t& server, bool unsaved)
{
    const write_guard_c guard = server.write();
    server.state.config_dirty = unsaved;
    server.state.config_dirty_2 = 0;
}

save_origin_t origin_of(const _cli_data_t* data, const char* usual_command)
{
    return {data->args.string_or(field::session_username, "?"),
            data->args.string_or(field::session_command, usual_command)};
}

int write_memory(server_t& server, _cli_data_t* data)
{
    if (!save_running(server, origin_of(data, "write memory")))
        return cli_cmd_error(data, "Cannot save the configuration: %s", std::strerror(errno));
    return CLI_OK;
}

int erase_startup(server_t& server, _cli_data_t* data)
{
    const bool erased =
        shift_generations(ERASE_MARK) && (unlink(host_path_of(0).c_str()) == 0 || errno == ENOENT);
    const int error = errno;
    remove_marks();
    if (!erased)
        return cli_cmd_error(data, "Cannot erase the startup configuration: %s",
                             std::strerror(error));
    drop_startup_as_loaded();
    set_unsaved(server, server.db.get_root().has_children());
    return CLI_OK;
}

/// We open no file for another user, whose shell sends the text along with the name.
std::optional<std::string> replacement_of(const _cli_data_t* data)
{
    if (const char* text = data->args.string_or(field::value, nullptr))
        return text;
    errno = EACCES;
    if (!cli_is_service_user(data->uid))
        return std::nullopt;
    return cli_read_file(cli_host_path(data->args.string_or(field::filename)));
}

int replace_startup(server_t& server, _cli_data_t* data)
{
    const std::optional<std::string> text = replacement_of(data);
    if (!text)
        return cli_cmd_error(data, "Cannot read %s: %s", data->args.string_or(field::filename),
                             std::strerror(errno));
    // No role is asked about the lines that run at start.
    const bool is_running = lines_of(*text) == running_listing(server);
    if (!is_running && !cli_is_service_user(data->uid) && !aaa_uid_is_admin(data->uid))
        return cli_cmd_error(data, "Only an administrator may store another configuration");
    if (!store_startup(*text, origin_of(data, "copy")))
        return cli_cmd_error(data, "Cannot save the configuration: %s", std::strerror(errno));
    set_unsaved(server, !is_running);
    return CLI_OK;
}

void write_text(_cli_data_t* data, std::string_view text)
{
    constexpr size_t piece = 16384;
    for (size_t at = 0; at < text.size() && cli_more_output(data); at += piece)
        cli_cmd_write(data, text.substr(at, piece));
}

int show_startup_config(server_t&, _cli_data_t* data)
{
    const std::optional<std::string> text = cli_read_file(host_path_of(0));
    if (!text && errno == ENOENT)
        return cli_cmd_error(data, "Startup configuration does not exist");
    if (!text)
        return cli_cmd_error(data, "Cannot read the startup configuration: %s",
                             std::strerror(errno));
    write_text(data, *text);
    return CLI_OK;
}

/// For a shell whose user may see the configuration, but not read the file.
int get_saved_config(server_t&, _cli_data_t* data)
{
    const int32_t number = data->args.integer_or(field::count, -1);
    const std::optional<std::string> text =
        number >= 0 && static_cast<unsigned>(number) < CLI_SAVED_CONFIG_COUNT
            ? cli_read_file(host_path_of(static_cast<unsigned>(number)))
            : std::nullopt;
    if (!text)
        return CLI_ERROR;
    write_text(data, *text);
    return CLI_OK;
}

/// For a shell whose user cannot open one of the owner's lock files: who holds it, if anyone does.
int get_lock_holder(server_t&, _cli_data_t* data)
{
    const std::string_view file = data->args.string_or(field::name);
    if (std::ranges::find(CLI_OWNERS_LOCK_FILES, file) == std::end(CLI_OWNERS_LOCK_FILES))
        return CLI_ERROR;
    fixed_string_c holder, since;
    if (cli_config_file_lock_held(std::string(file).c_str(), holder, since))
        cli_cmd_write(data, text_format("%s\n%s", holder.c_str(), since.c_str()));
    return CLI_OK;
}

constexpr server_command_t commands[] = {
    {server_request::write_memory, write_memory},
    {server_request::erase_startup, erase_startup},
    {server_request::replace_startup, replace_startup},
    {server_printer::show_startup_config, show_startup_config},
    {server_request::get_saved_config, get_saved_config},
    {server_request::get_lock_holder, get_lock_holder},
};

} // namespace

std::string running_listing(server_t& server)
{
    std::string text;
    server.db.write_db([&](std::string_view lines) { return text += lines, true; });
    return text;
}

bool store_startup(std::string_view lines, const save_origin_t& origin)
{
    const std::time_t now = std::time(nullptr);
    char time_text[32];
    std::string text = "!\n" + heading_line("! Last Changed: ", ctime_r(&now, time_text)) +
                       heading_line("! By user: ", origin.user) +
                       heading_line("! Command: ", origin.command) + "!\n";
    text += lines_of(lines);
    text += text.ends_with('\n') ? "!\nend\n" : "\n!\nend\n";

    const std::string incoming = cli_host_path(INCOMING_PATH);
    // Rights that the start-up configuration has been narrowed to stay narrowed.
    const mode_t mode = cli_saved_config_copy_mode(host_path_of(0)) | S_IRUSR | S_IWUSR;
    if (!cli_replace_file(incoming, text, mode))
        return false;
    if (shift_generations(SHIFT_MARK) && cli_rename_durably(incoming, host_path_of(0))) {
        remove_marks();
        drop_startup_as_loaded();
        return true;
    }
    const int error = errno;
    unlink(incoming.c_str());
    remove_marks();
    errno = error;
    return false;
}

void finish_cut_short_save()
{
    const std::string incoming = cli_host_path(INCOMING_PATH);
    for (unsigned next = 0; next + 1 < CLI_SAVED_CONFIG_COUNT; ++next) {
        const bool saving = access(mark_path(SHIFT_MARK, next).c_str(), F_OK) == 0;
        if (!saving && access(mark_path(ERASE_MARK, next).c_str(), F_OK) != 0)
            continue;
        // Without the incoming configuration, the save had put it in place already.
        if (saving && access(incoming.c_str(), F_OK) != 0)
            break;
        cli_syslog(LOG_NOTICE, "Finishing the %s of the startup configuration that was cut short",
                   saving ? "save" : "erasure");
        const bool shifted = shift_from(saving ? SHIFT_MARK : ERASE_MARK, next);
        if (!shifted || (saving ? !cli_rename_durably(incoming, host_path_of(0))
                                : unlink(host_path_of(0).c_str()) != 0 && errno != ENOENT))
            cli_syslog(LOG_ERR, "Cannot finish the %s of the startup configuration: %s",
                       saving ? "save" : "erasure", std::strerror(errno));
        drop_startup_as_loaded();
        break;
    }
    remove_marks();
    // A save cut short before it moved anything never happened.
    unlink(incoming.c_str());
    remove_staged_copies();
}

bool startup_holds(std::string_view lines)
{
    const std::optional<std::string> text = cli_read_file(host_path_of(0));
    std::string wanted(lines_of(lines));
    if (!wanted.empty() && !wanted.ends_with('\n'))
        wanted += '\n';
    return text && lines_of(*text) == wanted;
}

bool save_running(server_t& server, const save_origin_t& origin)
{
    if (!store_startup(running_listing(server), origin))
        return false;
    set_unsaved(server, false);
    return true;
}

namespace {

bool same_file(const struct stat& a, const struct stat& b)
{
    const auto same_time = [](const timespec& x, const timespec& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           same_time(a.st_mtim, b.st_mtim) && same_time(a.st_ctim, b.st_ctim);
}

} // namespace

void keep_startup_as_loaded(server_t& server, std::string_view text, bool all_taken,
                            const struct stat* before)
{
    const std::string path = cli_host_path(CLI_STARTUP_AS_LOADED);
    const std::string listing = all_taken ? running_listing(server) : std::string();
    struct stat startup;
    // A start-up configuration changed while it was loaded is not what these records came from.
    if (!all_taken || before == nullptr || listing == lines_of(text) ||
        lstat(host_path_of(0).c_str(), &startup) != 0 || !S_ISREG(startup.st_mode) ||
        !same_file(*before, startup)) {
        unlink(path.c_str());
        return;
    }
    // No one may read it who may not read the start-up configuration: it has that file's owner
    // and group, or else only ours, and no more rights than that file. It is as old as the
    // start-up configuration before it takes its name, so that nobody takes it for out of date.
    const mode_t mode = CLI_SAVED_CONFIG_MODE & startup.st_mode;
    const timespec times[] = {startup.st_mtim, startup.st_mtim};
    std::string staged = path + CLI_STAGED_SUFFIX;
    const unique_fd_c file(mkostemp(staged.data(), O_CLOEXEC));
    const bool given = file && fchown(file.get(), startup.st_uid, startup.st_gid) == 0;
    if (!file || fchmod(file.get(), given ? mode : mode & S_IRWXU) != 0 ||
        !cli_write_all(file.get(), listing) || futimens(file.get(), times) != 0 ||
        fsync(file.get()) != 0 || !cli_rename_durably(staged, path)) {
        cli_syslog(LOG_ERR, "Cannot keep the start-up configuration as loaded: %s",
                   std::strerror(errno));
        if (file)
            unlink(staged.c_str());
        unlink(path.c_str());
    }
}

void drop_startup_as_loaded()
{
    unlink(cli_host_path(CLI_STARTUP_AS_LOADED).c_str());
}

void watch_startup_as_loaded()
{
    static cli_duration_t next;
    if (const cli_duration_t now = cli_clock_now(); now >= next) {
        next = now + std::chrono::seconds(1);
        cli_startup_config_as_loaded();
    }
}

void register_startup_commands(server_t& server)
{
    register_commands(server, commands);
}
