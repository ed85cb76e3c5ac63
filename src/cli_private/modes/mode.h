#pragma once

#include "cli_private/grammar/cli_parse_tree.h"
#include "platform/values/string.h"

#include <cstdint>
#include <cstdio>

class help_label_ptrs_c;
class mode_c;
class parse_context_c;

using mode_ptrs_c = array<mode_c*, ARRAY_BORROWS>;

/// What an interface must be like to enter a mode.
struct interface_traits_t {
    uint64_t media_mask = 0;    ///< bit m-1 for media type m
    uint8_t interface_type = 0; ///< the cast type; 0 accepts any
    uint16_t encap_type = 0;
    uint8_t layer_mode = 0; ///< 0 unless the mode was defined with a media type
    bool member = false;    ///< of a port channel
    bool is_sub = false;
};

/// One context of the command line, such as "/exec/configure": its commands, prompt and sub-modes.
/// It lives in the memory of its parent, and is never removed.
class mode_c : public malloc_c {
public:
    static constexpr int not_given = -1;

    mode_c(mode_c* parent, std::string_view name, std::string_view prompt);
    mode_c(const mode_c&) = delete;
    mode_c& operator=(const mode_c&) = delete;

    /// The last component of the path. This and the other texts are never null.
    const char* get_name() const { return m_name.c_str(); }
    /// The whole path; empty for the root.
    const char* get_fullname() const { return m_fullname.c_str(); }
    /// Builds the whole path in `out` and returns its text.
    const char* get_fullname(fixed_string_c& out) const;
    /// As defined: a leading "%s" stands for the host part.
    const char* get_prompt() const { return m_prompt.c_str(); }
    void set_prompt(std::string_view prompt) { m_prompt = prompt; }

    mode_c* get_parent() const { return m_parent; }
    /// In the order of their creation.
    const array<mode_c*, ARRAY_DELETES>& get_subs() const { return m_subs; }
    mode_c* find_sub(std::string_view name) const;
    /// Null when memory ran out.
    mode_c* add_sub(std::string_view name, std::string_view prompt);

    parse_tree_c* get_parse_tree() { return &m_parse_tree; }
    /// Readies the parse trees of this mode and those below it for the search, once their commands
    /// are all loaded (pnode_c::prepare_reach).
    void prepare_search();
    /// The command sets whose commands this mode offers too.
    const mode_ptrs_c& get_extra_modes() const { return m_extra_modes; }
    /// Whether the command was defined in this mode or in one of its command sets.
    bool cmd_in_mode(const command_token_data_c* command) const;

    /// The components that are told when a session leaves the mode.
    const string_array_c& get_change_notifiees() const { return m_change_notifiees; }
    void add_change_notifiee(const char* component);
    void del_change_notifiee(const char* component) { m_change_notifiees.del(component); }

    bool is_interface() const { return has(interface_flag); }
    bool is_sorted() const { return !has(dont_sort_flag); }
    bool is_cached() const { return has(cached_flag); }
    bool is_config() const { return has(config_flag); }
    /// Of the enclosing modes' commands, only those of "/exec" can be reached.
    bool is_confined() const { return has(confined_flag); }
    bool is_send_negate() const { return has(send_negate_flag); }
    void set_interface(bool on) { set(interface_flag, on); }
    void set_sorted(bool on) { set(dont_sort_flag, !on); }
    void set_cached(bool on) { set(cached_flag, on); }
    void set_config(bool on) { set(config_flag, on); }
    void set_confined(bool on) { set(confined_flag, on); }
    void set_send_negate(bool on) { set(send_negate_flag, on); }

    /// The layout of the mode in configuration text, or `not_given`.
    int get_space_before() const { return m_space_before; }
    int get_indent_offset() const { return m_indent_offset; }
    void set_space_before(int lines) { m_space_before = lines; }
    void set_indent_offset(int columns) { m_indent_offset = columns; }

    const interface_traits_t& get_interface_traits() const { return m_traits; }
    /// Media types run from 1 to 64; any other number leaves the mode without one.
    void set_media_type(uint8_t media);
    void set_interface_type(uint8_t cast_type) { m_traits.interface_type = cast_type; }
    void set_encap_type(uint16_t encap) { m_traits.encap_type = encap; }
    void set_layer_mode(uint8_t layer) { m_traits.layer_mode = layer; }
    void set_member(bool member) { m_traits.member = member; }
    void set_sub_interface(bool is_sub) { m_traits.is_sub = is_sub; }

    /// Parses the text up to `end` (null: all of it) among the commands of this mode and of its
    /// command sets. The arguments, or the reason for a null result, are left in `context`.
    command_token_data_c* get_command(parse_context_c& context, const char* line,
                                      const char* end = nullptr);
    /// Adds the candidates for the last word; the result is the number of labels afterwards.
    int get_command_complete(parse_context_c& context, help_label_ptrs_c& labels, const char* line,
                             const char* end);
    /// Writes every command line that begins with the text.
    void force_auto_complete(parse_context_c& context, help_label_ptrs_c& labels, FILE* stream,
                             const char* line, const char* end);
    /// Gives the keywords of a command, or of a command's beginning, and those of its negated form
    /// a privilege level. 0 when the mode has no such command.
    int set_command_privilege(parse_context_c& context, const char* line, int level);

private:
    friend class mode_tree_c;

    enum flag_t : uint64_t {
        interface_flag = 0x1,
        dont_sort_flag = 0x2,
        cached_flag = 0x4,
        config_flag = 0x8,
        confined_flag = 0x10,
        send_negate_flag = 0x20,
    };

    bool has(flag_t flag) const { return (m_flags & flag) != 0; }
    void set(flag_t flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }

    string_c m_name;
    string_c m_fullname;
    string_c m_prompt;
    mode_c* m_parent;
    array<mode_c*, ARRAY_DELETES> m_subs;
    parse_tree_c m_parse_tree;
    uint64_t m_flags = 0;
    string_array_c m_change_notifiees;
    int m_space_before = not_given;
    int m_indent_offset = not_given;
    interface_traits_t m_traits;
    mode_ptrs_c m_extra_modes;
};

/// Appends every mode below `mode`, each directly followed by those below it.
void get_all_sub(const mode_c* mode, mode_ptrs_c& list);
