// From a command text to a program's arguments. No shell is involved: a word ends at white space,
// or is enclosed in single or double quotes, and there is no escape character.
#pragma once

#include "platform/system/files.h"

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

constexpr size_t CLI_MAX_ARGS = 256;

/// A program and its arguments.
using clic_argv_t = std::vector<std::string>;

/// A command that is ready to be started.
struct clic_command_t {
    clic_argv_t argv;
    /// A secret that the program inherits; one of its arguments is "fd:" and the number.
    unique_fd_c secret = {};
    /// Why there is nothing to run, when the user is to be told.
    std::string refusal = {};
};

/// The filter of the "json" pipe word. The shell's own converter does its work, so that a switch
/// needs no interpreter.
constexpr char CLIC_JSON_CONVERTER[] = "/orva/bin/python /orva/bin/cli-scripts/pipejson.py";

/// Terminates the next word of `text` in place and returns where the search goes on; null when no
/// word is left or a quote is not closed.
char* clic_get_next(char* text, char** word);
void clic_swap(std::string& first, std::string& second);

/// The words of a text, at most CLI_MAX_ARGS.
clic_argv_t clic_split_args(std::string_view text);

/// The words of a text, with grep's "--" pair moved to the end and the pipe words "sscp", "scp" and
/// "source" turned into the programs that carry them out. False, with no words, when there is
/// nothing to run.
bool clic_parse_args(std::string_view text, clic_command_t& command);

/// A text as one word of a POSIX shell.
std::string clic_shell_quote(std::string_view text);

/// The host's path of the control socket of one of this user's named connections.
std::string clic_ssh_control_path(std::string_view connection);
/// The "ControlPath=..." option with which ssh finds one of this user's named connections.
std::string clic_ssh_control_option(std::string_view connection);
/// Whether a socket of that owner stands at the path, itself and not by a link.
bool clic_is_socket_of(const std::string& path, uid_t owner);
