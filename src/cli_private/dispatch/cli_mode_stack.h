// The modes that a session has entered, from "/exec" at the bottom to the current mode on top.
#pragma once

#include "cli_private/dispatch/vlan_batch.h"
#include "cli_private/modes/mode_stack_view.h"
#include "platform/values/tlv.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class clis_c;
class command_token_data_c;
class filter_c;
class iib_cache_c;
struct iib_rec_c;
class match_c;
class mode_c;
class parse_context_c;
struct wrq_lock_t_;

/// A line that is held back until its cached mode is left.
struct cached_command_c {
    std::string command;
    std::string comment;
};
using cached_command_ptrs_c = std::vector<cached_command_c>;

/// One entered mode.
struct mode_fq_c {
    std::string mode_name;
    /// The fully qualified form of the command that entered the mode.
    std::string fq;
    /// That command's arguments; each label is prefixed with the name of the mode below.
    tlv_ptrs_c args;
    int slot = 0;
    command_token_data_c* entering_command = nullptr;
    /// A virtual section begins at this entry.
    bool virtual_base = false;
    /// Entering this mode opened the VLAN batch.
    bool opened_batch = false;
    /// A word that the mode's component gave us, and gets back with every command.
    uint32_t mode_data = 0;
    bool mode_data_set = false;
    /// As the mode was named when it was entered.
    bool is_interface = false;
    /// The group of lines that the line editor recalls in the mode: as the command that entered
    /// it named the mode, or the mode's own name.
    std::string history_group;
    cached_command_ptrs_c cached_commands;
    /// The mode of that name, once it has been looked up.
    mode_c* mode = nullptr;
};

/// What a mode change did.
enum mode_change_t : int { MODE_UNCHANGED, MODE_PUSHED, MODE_POPPED, MODE_NOT_PERMITTED };

/// Whether a name is that of an interface mode directly below configuration mode.
bool mode_is_interface(std::string_view name);

/// Never empty: "/exec" stays at the bottom. While the stack is virtual, and in the verify-only and
/// profile modes, modes are entered and left without telling anyone.
class mode_stack_c : public mode_stack_view_c {
public:
    static constexpr uint64_t no_interface_key = ~uint64_t{0};

    /// Exit notifications leave through `matcher`.
    mode_stack_c(match_c& matcher, clis_c* server);
    virtual ~mode_stack_c();
    mode_stack_c(const mode_stack_c&) = delete;
    mode_stack_c& operator=(const mode_stack_c&) = delete;

    /// `lock` is this process's handle on the server state's lock, or null.
    void set_clis(clis_c* server, wrq_lock_t_* lock = nullptr);
    /// Runs the lines of a VLAN batch when its mode is left.
    void set_line_runner(vlan_line_runner_t run) { m_run_line = std::move(run); }
    /// The output filter of the current line.
    filter_c* get_filter() const { return m_filter; }
    void set_filter(filter_c* filter) { m_filter = filter; }
    bool exit_notifications() const { return m_exit_notifications; }
    void set_exit_notifications(bool on) { m_exit_notifications = on; }

    int get_size() const final { return static_cast<int>(m_entries.size()); }
    /// Index 0 is the bottom. An entry stays where it is until it is popped.
    mode_fq_c* operator[](int index) const { return m_entries[static_cast<size_t>(index)].get(); }
    /// The entry in whose mode the lookup is working, -1 for the top one.
    int get_current_mode_index() const { return m_current_index; }
    void set_current_mode_index(int index) final { m_current_index = index; }
    const char* mode_name_at(int index) const final { return (*this)[index]->mode_name.c_str(); }
    bool is_virtual_base_at(int index) const final { return (*this)[index]->virtual_base; }

    /// The mode of an entry; null when the server state has none for it.
    mode_c* get_mode(int index) const;

    // The top entry.
    mode_fq_c* get_top() const { return m_entries.back().get(); }
    const char* get_mode_name() const { return get_top()->mode_name.c_str(); }
    const char* get_fq() const { return get_top()->fq.c_str(); }
    bool is_in(std::string_view mode) const { return get_top()->mode_name == mode; }
    void set_mode_name(const char* name);
    void set_fq(const char* fq);
    void set_slot(int slot) { get_top()->slot = slot; }
    /// The slot of the highest entry that has one, else 0.
    int get_slot() const;
    void set_mode_cmd_token_data(command_token_data_c* command);
    command_token_data_c* get_mode_cmd_token_data() const { return get_top()->entering_command; }
    void set_mode_data(uint32_t data);
    /// Always writes `data`; true when it was set.
    bool get_mode_data(uint32_t* data) const;
    cached_command_ptrs_c* get_cache() const { return &get_top()->cached_commands; }
    void add_cache_commands(const char* command, const char* comment);

    // A virtual section: its lines are collected, and run as one when it is left.
    bool is_virtual() const final { return m_virtual; }
    void clear_virtual() { m_virtual = false; }
    std::string& virtual_commands() { return m_virtual_commands; }

    // Interface information. Without a cache every block is null; only the server changes blocks.
    iib_cache_c* get_iib_cache() const { return m_iib_cache; }
    void set_iib_cache(iib_cache_c* cache) { m_iib_cache = cache; }
    uint64_t& interface_key() { return m_interface_key; }
    iib_rec_c* get_iib(const char* ifname);
    iib_rec_c* get_iib(uint64_t key);
    void create_iib(uint64_t key, tlv_ptrs_c& args);
    /// The key of the block of the interface in `args`; 0 when nothing was done.
    uint64_t set_iib(uint64_t key, tlv_ptrs_c& args);
    /// The mode for the interface or port profile that `fq` enters; null when there is none.
    const char* get_interface_mode_name(const char* fq);
    const char* cli_get_port_profile_mode_name(const char* fq);

    /// The entry of a mode, or for an interface mode the nearest entry of any; -1 when none.
    int find(std::string_view mode) const;
    /// Sets `out` to the fully qualified form of a command typed in `mode` and returns its text.
    /// `out` stays as it is when that mode is not on the stack.
    const char* get_fq_command(const char* mode, std::string& out, const char* command) const;
    /// A line that leads from "/exec" to the current mode, from malloc; null when there is none.
    char* get_commands() const;
    /// Adds the arguments of every entered mode to a message, outermost first.
    void add_stack_commands(tlv_ptrs_c& msg) const;
    /// Enters the modes that the commands of `fq` enter. `context` keeps the last one's arguments.
    void populate_from_fqcmd(const char* fq, parse_context_c& context);

    void push(const char* mode, const char* fq, tlv_ptrs_c* args, bool virtual_base = false);
    void pop();
    /// 1 when the mode is on top afterwards; 0 when it is not on the stack or is out of reach below
    /// a virtual section.
    int pop_to(const char* mode);
    /// Applies the mode change that a definition names.
    mode_change_t switch_mode(const char* mode, const char* fq, tlv_ptrs_c* args);
    void set_config_mode();
    /// The history group of the current mode.
    const std::string& history_group() const { return get_top()->history_group; }
    /// Tells the notifiees of `from` that the session goes on in `to`.
    void call_exit_handlers(const mode_fq_c* from, const mode_fq_c* to);

    void print_stack() const;

private:
    bool is_silent() const;
    bool top_has_commands() const;
    /// Takes off the top entry, with or without telling those who care.
    void leave(bool select_history);
    void leave_silently();
    void announce_leaving();
    void run_vlan_batch();
    bool may_change_iib() const;
    /// The real mode behind a name that stands for several; empty when there is none.
    std::string resolve_mode(const char* mode, const char* fq, tlv_ptrs_c* args);
    mode_change_t enter_scheduler(const char* fq, tlv_ptrs_c* args);

    std::vector<std::unique_ptr<mode_fq_c>> m_entries;
    filter_c* m_filter = nullptr;
    clis_c* m_clis;
    wrq_lock_t_* m_lock = nullptr;
    match_c& m_matcher;
    vlan_line_runner_t m_run_line;
    bool m_exit_notifications = true;
    uint64_t m_interface_key = 0;
    iib_cache_c* m_iib_cache = nullptr;
    bool m_virtual = false;
    std::string m_virtual_commands;
    int m_current_index = -1;
};
