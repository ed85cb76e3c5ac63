#pragma once

#include "cli_private/modes/mode.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/modes/mode_stack_view.h"

class alias_map_ptrs_c;
struct iib_rec_c;

extern "C" {
/// While set, modes are neither created nor changed. A process that maps a tree read-only behaves
/// so without it.
extern int g_cli_context_client;
void cli_set_context_client();
void cli_unset_context_client();

/// While set, a line is looked up only in the current mode and in "/global".
extern int g_cli_sticky_mode;

/// The layer mode that the "switchport" command in hand gives its interface; -1 without one.
extern int g_cmd_switchport;
/// While set, gigabit Ethernet ports enter the modes of plain Ethernet ports.
extern int g_cmd_eth;

/// Takes the place of every mode's prompt while a peer is managed; from malloc, or null.
extern char* g_remote_prompt;
/// Sets it to "%s" and the text, where "()" counts as empty. Gives its length, or -1.
int cli_set_remote_prompt(const char* text);
}

/// All modes, by path. It is itself the root mode.
class mode_tree_c : public mode_c {
public:
    mode_tree_c() : mode_c(nullptr, "", "") {}

    /// The mode at `path`, or null.
    mode_c* find_mode(std::string_view path) const;
    /// Unless `no_create` is set, a missing mode is made as a placeholder, as by `add_mode`.
    mode_c* get_mode(const char* path, unsigned no_create);
    /// Finds or creates the mode and gives it the prompt. A client cannot: for a missing mode it
    /// prints a complaint and gets "/exec/dummy". Null without that, or when memory ran out.
    mode_c* add_mode(const char* path, const char* prompt);
    /// Lets `mode` offer the commands of `extra` and of the sets that `extra` offers by now.
    int add_mode_extra(mode_c* mode, mode_c* extra, int depth = 0);
    /// Moves compiled commands, which must lie in shared memory, into a mode. 1 on success.
    int add_command(const char* path, parse_tree_c& commands);

    /// The interface modes that have a media type, in the order of their definition.
    mode_ptrs_c& get_interface_modes() { return m_interface_modes; }

    /// What command records point to and share; it lasts as long as the tree. Null without memory.
    command_info_c* make_command_info();
    uint32_t* make_number_list(size_t words);

    /// Reads modes.cfg and the .cli files of the directory "definitions" below the working
    /// directory, naming each on standard output. Defined with the definition reader.
    void load_command_files();

    /// Parses a whole line in the mode at `path`.
    command_token_data_c* get_command(parse_context_c& context, const char* path, const char* line);
    /// Collects the candidates for the last word of a line: from the current mode, or else the
    /// nearest enclosing one that has some (then `labels.found_mode` names it), and from "/global".
    /// After "do " they come from "/exec", after an output pipe from "/output".
    void get_command_complete(parse_context_c& context, mode_stack_view_c& stack, const char* line,
                              help_label_ptrs_c& labels);
    /// Writes every command line that begins with `line`: the current mode's or, when it has none,
    /// the enclosing modes'.
    void force_auto_complete(parse_context_c& context, mode_stack_view_c& stack, const char* line,
                             FILE* stream);
    /// Sets a command's privilege level in "/exec" or "/exec/configure", or else in every mode
    /// below the latter whose path contains `mode_text`. 1 when any of them has the command.
    int set_command_privilege(parse_context_c& context, const char* mode_text, const char* line,
                              int level);

    /// The path of the mode that an interface enters, or null. The server judges by `block`, a
    /// session by `name` and the interface manager, whose failures `quiet` keeps unreported.
    const char* get_interface_mode_name(const iib_rec_c* block, const char* name, int quiet);
    /// The path of the mode for the port profile that a line or fq names, or null.
    const char* get_port_profile_mode(const char* profile) const;

    /// Builds a mode's prompt, without the closing "#" or ">", in `out` and returns its text; null
    /// when there is no such mode. In a `format`, "\M" stands for the mode's part, and nothing else
    /// is added. `prefix` is the prompt of the mode around a virtual section. All four may be null.
    const char* get_prompt(string_c& out, const char* path, const char* format, const char* context,
                           const char* host, const char* prefix) const;

private:
    bool is_frozen() const;

    mode_ptrs_c m_interface_modes;
    array<command_info_c*, ARRAY_DELETES> m_command_infos;
    array<uint32_t*, ARRAY_FREES> m_number_lists;
};

/// Sets the privilege level of the alias that `line` names; -2 restores the default and -1 keeps
/// the level. 0 unless the line is just the name of an alias.
int set_alias_privilege(alias_map_ptrs_c* aliases, const char* line, int level);
