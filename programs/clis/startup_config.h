#pragma once

// The start-up configuration and the earlier ones that are kept behind it.

#include "programs/clis/server.h"

#include <sys/stat.h>

/// Who saves a configuration, and by which command; the file's heading says so.
struct save_origin_t {
    std::string_view user;
    std::string_view command;
};

/// Makes `lines` the start-up configuration and moves the earlier ones one number up. On false
/// errno says why, and the start-up configuration is as it was.
bool store_startup(std::string_view lines, const save_origin_t& origin);
/// Finishes a save or an erasure of the start-up configuration that was cut short once it had begun
/// to move the earlier ones; one that had not, never happened. Before the start-up is loaded.
void finish_cut_short_save();
/// Whether the start-up configuration holds just `lines`, as `store_startup` would have it.
bool startup_holds(std::string_view lines);
/// The same for the running configuration, which then counts as saved.
bool save_running(server_t& server, const save_origin_t& origin);

std::string running_listing(server_t& server);

/// Records the lines of the start-up configuration; the components get them when they register.
/// Each line that is no command is reported, on standard error and in the syslog.
void load_startup(server_t& server);

/// Keeps the records that the start-up configuration `text` has just become, where the listing of
/// them differs from it: a candidate configuration starts from them, and a rollback goes back to
/// them. A start-up configuration of which a line was refused (not `all_taken`) stands for itself,
/// and so does one that is no longer the file `before` describes, as it was before it was read.
void keep_startup_as_loaded(server_t& server, std::string_view text, bool all_taken,
                            const struct stat* before);

/// Removes the records kept for a start-up configuration that has been replaced.
void drop_startup_as_loaded();
/// Removes them, now and then, once the start-up configuration has changed by other means.
void watch_startup_as_loaded();

void register_startup_commands(server_t& server);
