// Questions on the terminal, and small services for the built-in commands. File names are the
// switch's.
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

class clic_c;
class string_array_c;
class tlv_ptrs_c;

/// A line of standard input without its end; nothing at the end of input and on Ctrl-C.
std::optional<std::string> clic_read_answer();

/// The answers of clic_get_yes_no.
constexpr int CLIC_ANSWER_YES = 0;
constexpr int CLIC_ANSWER_NO = 1;
constexpr int CLIC_ANSWER_NONE = -1;

/// Asks until one of the choices is typed, in any case, and returns its index. CLIC_ANSWER_NONE at
/// the end of input, on Ctrl-C, and for a default (which may be null) that is no choice.
int clic_get_choice(const char* prompt, const char* default_choice, const string_array_c& choices);
/// The default is "y", "n" or null.
int clic_get_yes_no(const char* prompt, const char* default_choice);
/// For a command whose question went unanswered: says that it was not carried out, and fails.
int clic_canceled();

constexpr size_t CLIC_TMPNAM_SIZE = 16;
/// Creates an empty file, which the caller removes, and writes its name to `buffer`, or without one
/// to a buffer that the next call overwrites. Null on failure.
char* clic_tmpnam(char* buffer);

/// 1 when moved. On 0 both files are as they were.
int clic_file_move(const char* source, const char* destination);
/// CLI_OK or CLI_ERROR.
int clic_shell_copy(const clic_c* session, const char* source, const char* destination);

int clic_get_route_context();
/// The ids of the account that owns the configuration files: the setting "cli_account", by default
/// the root's owner. Both are -1 when there is no such account.
void clic_get_cli_tamber_uid(uid_t* uid, gid_t* gid);

/// Appends copies of `source`. Returns 0.
int add_args_to_tlv_ptrs(tlv_ptrs_c& destination, const tlv_ptrs_c& source);
