// What a candidate of a help search contributes to the help list.
#pragma once

#include <string>

class help_label_ptrs_c;
class parse_context_c;
class pnode_c;
class pnode_ptrs_c;
class pnode_ref_c;

/// 0 for ordinary help. Otherwise help prints every command that can be reached: its definition's
/// syntax for deep_help_by_syntax, else each of its forms.
extern int g_deep_help;
inline constexpr int deep_help_by_syntax = 2;

/// Adds what `step` offers for `text`, the word being typed: nothing on a hidden path, or when the
/// argument has reached its repeat limit.
void add_help_entry(parse_context_c& ctx, pnode_ref_c* step, const char* text,
                    help_label_ptrs_c& help);

/// Whether the repeat limit of the step's node lets it be offered once more.
bool online_help_count_ok(const pnode_ref_c* step);

/// Deep help prints to standard output, and leaves one empty entry in an empty `help` so that the
/// caller does not report a failure.
void add_deep_help_list(pnode_c& node, const char* text, help_label_ptrs_c& help);
void add_deep_help_syntax(pnode_c& node, const char* text, help_label_ptrs_c& help);

/// How a leaf reads in a list of command forms: "mtu", "<int:576-9216>", "<on|off>".
std::string signature_of(const pnode_c& node);

/// Prints each form of each command through `node`, the last of `stack`. False when the user asked
/// to stop.
bool print_command_signatures(pnode_c& node, pnode_ptrs_c& stack, help_label_ptrs_c& help);
