// What the commands on configuration files share: the candidate configuration, and the difference
// between two configurations. Paths are the switch's.
#pragma once

#include "cli_tparser/process/program_arguments.h"
#include "cli_tparser/process/utilities.h"

#include <optional>

struct _cli_data_t;
class fixed_string_c;

constexpr char CLIC_CANDIDATE[] = "candidate-config";

std::string clic_config_path(std::string_view name);
/// Where a configuration file is kept as it was when it was last reset.
std::string clic_snapshot_path(std::string_view name);
/// Whether a name stays within the configuration directory.
bool clic_valid_config_filename(std::string_view name);
/// `access` for a path of the switch.
bool clic_can_access(const std::string& path, int mode);

/// The start-up configuration as the running configuration holds it, once it has been loaded.
std::optional<std::string> clic_read_startup();
/// Resets a configuration file and its snapshot from the start-up configuration; without one they
/// become empty.
bool clic_file_copy_startup(clic_c& session, const char* name);

/// Fills the file `path` with the running configuration, or with saved configuration `saved`, as
/// the server gives it. On a failure errno says why the file could not be filled, or is 0 where
/// the server gave nothing.
int clic_take_served_config(const char* path, std::optional<unsigned> saved = std::nullopt);
/// Follows the message of a failure with its cause, errno, on a line of its own; nothing where
/// errno is 0.
void clic_print_cause(int error);
/// Prints `message`, and the cause of the failure that errno holds.
void clic_print_failure(const std::string& message);

// These say why when they give false.

/// Takes the candidate's lock, until cli_unlock_config_file or the end of the session.
bool clic_lock_candidate(const clic_c& session);
/// Why cli_lock_config_file refused the candidate, given the texts that it filled in.
std::string clic_candidate_lock_refusal(const fixed_string_c& holder, const fixed_string_c& since);
/// Writes the file that is being edited, if there is one.
bool clic_save_edited_file(clic_c& session);

/// A temporary file, which is removed with this object. False when none could be made.
class clic_temp_file_c {
public:
    clic_temp_file_c() { clic_tmpnam(m_path); }
    ~clic_temp_file_c();
    clic_temp_file_c(const clic_temp_file_c&) = delete;
    clic_temp_file_c& operator=(const clic_temp_file_c&) = delete;

    explicit operator bool() const { return m_path[0] != '\0'; }
    const char* path() const { return m_path; }
    /// Fills it with the running configuration.
    bool take_running_config() const;

private:
    char m_path[CLIC_TMPNAM_SIZE] = "";
};

/// The number of a saved configuration's path, as cli_saved_config_path gives it.
std::optional<unsigned> clic_saved_config_number(const std::string& path);

/// A configuration as this user may read it: the file itself where the user can; else, for a saved
/// configuration, which its owner alone reads, a copy that the server gives to a user whose role
/// may see the configuration. The path is empty when neither can be had.
class clic_readable_config_c {
public:
    explicit clic_readable_config_c(const std::string& path);
    const std::string& path() const { return m_path; }

private:
    std::optional<clic_temp_file_c> m_copy;
    std::string m_path;
};

enum class clic_difference_t { found, none, failed };

/// Writes to `output` the commands that turn the configuration `from` into `to`.
clic_difference_t clic_write_difference(const std::string& from, const std::string& to,
                                        const clic_temp_file_c& output);
/// Prints them; `options` are cdiff's. CLI_ERROR, after a message, when they cannot be had.
int clic_print_difference(const std::string& from, const std::string& to,
                          const clic_argv_t& options = {});

/// The commit command.
int clic_file_commit(_cli_data_t* data, clic_c& session);
