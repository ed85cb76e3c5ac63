#pragma once

#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "platform/memory/segment.h"
#include "platform/values/help_label.h"
#include "tests/support/temp_root.h"

#include <memory>
#include <string>
#include <vector>

/// A stack of entered modes, without a session around it.
class test_mode_stack_c final : public mode_stack_view_c {
public:
    /// The modes of a path: "/exec/configure" stands on "/exec".
    explicit test_mode_stack_c(std::string_view path);

    int get_size() const override { return static_cast<int>(modes.size()); }
    const char* mode_name_at(int index) const override { return modes.at(index).c_str(); }
    bool is_virtual() const override { return virtual_base.has_value(); }
    bool is_virtual_base_at(int index) const override { return virtual_base == index; }
    void set_current_mode_index(int index) override { current_index = index; }

    std::vector<std::string> modes;
    std::optional<int> virtual_base;
    int current_index = top_entry;
};

/// A server state in the segment of a temporary root, with the shipped modes. It compiles
/// definition text, and matches, helps and completes lines. A test class may derive from it.
class definitions_fixture_c {
public:
    explicit definitions_fixture_c(size_t segment_size = CLI_SEGMENT_SPAN);
    ~definitions_fixture_c();
    definitions_fixture_c(const definitions_fixture_c&) = delete;
    definitions_fixture_c& operator=(const definitions_fixture_c&) = delete;

    /// Compiles the text as /orva/etc/cli/NAME, by default under a name of its own. False when the
    /// file failed; `errors` then says why.
    bool try_load(std::string_view text, std::string name = {});
    /// The same, but a failure fails the test.
    void load(std::string_view text, std::string name = {});
    /// Loads a file of the project's definitions/ folder.
    void load_shipped(const std::string& name);
    /// Loads one command, whose keywords need no directives. `directives` defines the arguments,
    /// and whatever else it has: define("mtu <n>", R"(integer <n> "Bytes" 576 9216;)").
    void define(std::string_view syntax, std::string_view directives = {},
                std::string_view mode = mode_path::exec);
    /// The text that `define` loads; the command is named after the first word of its syntax.
    static std::string definition(std::string_view syntax, std::string_view directives = {},
                                  std::string_view mode = mode_path::exec);

    /// Parses a line in one mode and its command sets, as an interactive session does.
    command_token_data_c* match(std::string_view line, const char* mode = mode_path::exec);
    /// The name of the command that `match` finds; empty for none.
    std::string name_of(std::string_view line, const char* mode = mode_path::exec);
    /// Of the last request: its context, an argument as text (empty when absent), the message of
    /// its first error, and the offset of the caret.
    parse_context_c& context() { return *m_context; }
    std::string arg(std::string_view label) const;
    std::string error() const;
    size_t caret() const;

    /// The sorted names of the candidates for the last word, from the modes of the path. `labels`
    /// keeps the candidates in full.
    std::vector<std::string> help(std::string_view line, const char* mode = mode_path::exec);
    std::vector<std::string> help(std::string_view line, mode_stack_view_c& stack);
    /// Those that Tab can complete.
    std::vector<std::string> complete(std::string_view line, const char* mode = mode_path::exec);

    temp_root_c root;
    clis_c& server;
    mode_tree_c& modes;
    std::string errors; ///< of the last load, a line each
    help_label_ptrs_c labels;
    int privilege = parse_context_c::full_privilege; ///< of the user who types the lines

private:
    void begin_request(std::string_view line, char help_kind);
    void collect_labels(mode_stack_view_c& stack);

    std::string m_line;
    std::unique_ptr<parse_context_c> m_context;
    unsigned m_files = 0;
};
