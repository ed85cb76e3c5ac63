// A parse tree: the graph of one command while it is defined, or of all the commands of a mode.
//
// The syntax notation:
//   word  'any text'  @    a keyword          <name>    a placeholder
//   a b                    a sequence         a b | c   alternatives; "|" binds loosest
//   [ x ]                  an optional part   { x }     a group
//   x +                    x, once or more
#pragma once

#include <cstdio>

#include "cli_private/grammar/pnode.h"

class help_label_ptrs_c;
class parse_context_c;

/// Levels of set_command_privilege with a meaning of their own.
inline constexpr int privilege_keep = -1;
inline constexpr int privilege_restore = -2;

class parse_tree_c : public malloc_c {
public:
    using error_procedure_t = int (*)(const char* format, ...);

    parse_tree_c() = default;
    ~parse_tree_c() { root.reset(); }

    void set_name(const char* text) { name = text; }

    // Defining a command. Failures are reported through `error_procedure`.

    /// Replaces the tree's graph by that of `syntax`, ended by a "<cr>" node with a new command
    /// record. `processor` is kept in that record.
    bool parse_syntax(const char* syntax, void* processor = nullptr);

    /// Binds the leaves named `label` to a token type and record. A label's second definition takes
    /// over all but its first leaf, the third all but two, and so on. When nothing is bound it
    /// warns on standard error, sets command_file_error_is_warning, and leaves the record to the
    /// caller.
    bool define_token_data(const char* label, token_type_t type, token_data_c* data);

    /// Whether every leaf is bound, there is one command end, and every key names a leaf. Stores
    /// the last component id that a token has in `*cid` (null allowed).
    bool command_is_fully_defined(int* cid);

    /// Merges the graph of `other` into this tree (pnode_c::merge) and leaves `other` empty.
    void merge(parse_tree_c& other);

    /// Adds the leaves named `label`; returns the length of `out` afterwards.
    int get_node_by_label(const char* label, pnode_ptrs_c& out);
    /// Adds every leaf.
    void get_all_nodes(pnode_ptrs_c& out);

    // Using the tree. The search changes neither the tree nor the line. `end` is where the
    // command's own text stops, before an output pipe; null for the end of the line.

    /// The command that `line` stands for, with its nodes and TLVs in `ctx`; or null, with the
    /// reason in the result code and the error table of `ctx`.
    command_token_data_c* get_command(parse_context_c& ctx, const char* line,
                                      const char* end = nullptr);

    /// Adds the candidates for the word being typed; returns the length of `help` afterwards.
    int get_command_complete(parse_context_c& ctx, help_label_ptrs_c& help, const char* line,
                             const char* end);

    /// Writes every complete command that begins with `line` (empty, or ending in a blank) and can
    /// be reached through keywords. force_auto_complete leaves out `line` itself, and keeps the
    /// candidates for its next word in `help`.
    void recursive_complete(parse_context_c& ctx, const char* line, const char* end, FILE* stream);
    void force_auto_complete(parse_context_c& ctx, help_label_ptrs_c& help, FILE* stream,
                             const char* line, const char* end);

    /// Gives the keywords and enumerations on the way of `text`, a command or its beginning, the
    /// privilege `level`, and appends the words' TLVs to `ctx`. False, with no privilege changed,
    /// when the text leads nowhere.
    bool set_command_privilege(parse_context_c& ctx, const char* text, int level);

    pnode_c root{pnode_type_t::root, pnode_name::root};
    string_c name; ///< the command's name while it is defined
    /// Null stands for printf, so that a shared tree holds no address of one process.
    error_procedure_t error_procedure = nullptr;
    /// New nodes go to the memory that this lies in; null for the tree's own. A graph that is to be
    /// merged into a shared tree must be made in that tree's memory.
    const void* node_memory = nullptr;
};
