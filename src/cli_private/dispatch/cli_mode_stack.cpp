/*
 * Keeps the stack of command modes that a session has entered, and moves along it as commands run.
 * The usual way in is switch_mode: it resolves the target's name, pops back if that mode is
 * already on the stack, and pushes it otherwise. An entry holds the mode's name, the path of
 * commands leading there and their arguments; its pointer into the server's mode tree is looked up
 * on demand. Entering and leaving notify interested components unless the stack is silent. Leaving
 * the VLAN mode also runs a batch, whose lines can change the stack in the middle of a pop.
 */
#include "cli_private/dispatch/cli_mode_stack.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/history_groups.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "cli_private/dispatch/match.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

constexpr char scheduler_mode[] = "/exec/scheduler";
constexpr std::string_view next_mode_field = "_CLI_NEXT_MODE_FIELD";

/// The target mode of the command that enters a port profile: the profile's type picks one.
constexpr std::string_view port_profile_modes =
    "/exec/configure/wpx-ethernet /exec/configure/wpx-ethernet-m /exec/configure/wpx-ethernet-p2p "
    "/exec/configure/wpx-ethernet-p2p-lacp /exec/configure/wpx-ethernet-switch "
    "/exec/configure/wpx-ethernet-switch-m /exec/configure/wpx-port-channel "
    "/exec/configure/wpx-port-channel-switch /exec/configure/wpx-svi "
    "/exec/configure/wpx-sat-ethernet /exec/configure/wpx-tunnel-te "
    "/exec/configure/wpx-ethernet-p2p-switch /exec/configure/wpx-pseudowire "
    "/exec/configure/wpx-nve /exec/configure/wpx-bdi";

// The two roots have fixed paths, whatever the caller gives. For other modes a missing path is
// logged and becomes empty text, so the result is not null.
const char* fq_of_mode(std::string_view mode, const char* given)
{
    if (mode == mode_path::exec)
        return CLI_FQ_EXEC_ROOT;
    if (mode == mode_path::configure)
        return CLI_FQ_CONFIG_ROOT;
    if (!given)
        cli_debug_history("api: Missing fq_cmd in push %s", std::string(mode).c_str());
    return given ? given : "";
}

} // namespace

bool mode_is_interface(std::string_view name)
{
    constexpr std::string_view prefix = mode_path::interface_prefix;
    const size_t at = name.find(prefix);
    // The prefix may stand anywhere in the name, but no slash may follow it: a mode nested below
    // an interface mode is not one itself.
    return at != name.npos && name.find('/', at + prefix.size()) == name.npos;
}

mode_stack_c::mode_stack_c(match_c& matcher, clis_c* server) : m_clis(server), m_matcher(matcher)
{
    // The exec entry goes in at once, and neither pop nor pop_to removes the lowest entry, so
    // get_top needs no test for an empty stack.
    push(mode_path::exec, nullptr, nullptr);
}

mode_stack_c::~mode_stack_c() = default;

void mode_stack_c::set_clis(clis_c* server, wrq_lock_t* lock)
{
    m_clis = server;
    m_lock = lock;
    // The cached pointers lead into the former server's mode tree. Clearing them makes get_mode
    // search the new one by name.
    for (const auto& entry : m_entries)
        entry->mode = nullptr;
}

// Fills the entry's pointer on first use. A failed search leaves it null and is repeated on the
// next call, so callers must expect null; the index must lie within the stack.
mode_c* mode_stack_c::get_mode(int index) const
{
    mode_fq_c& entry = *(*this)[index];
    if (!entry.mode && m_clis)
        entry.mode = m_clis->get_mode_tree()->find_mode(entry.mode_name);
    return entry.mode;
}

void mode_stack_c::set_mode_name(const char* name)
{
    get_top()->mode_name = name ? name : "";
    // The cached pointer belongs to the old name.
    get_top()->mode = nullptr;
}

void mode_stack_c::set_fq(const char* fq)
{
    get_top()->fq = fq ? fq : "";
}

int mode_stack_c::get_slot() const
{
    // The innermost entry with a slot wins. The loop stops above index 0, so the base entry is not
    // asked.
    for (int i = get_size() - 1; i > 0; --i)
        if (const int slot = (*this)[i]->slot)
            return slot;
    return 0;
}

void mode_stack_c::set_mode_cmd_token_data(command_token_data_c* command)
{
    get_top()->entering_command = command;
}

void mode_stack_c::set_mode_data(uint32_t data)
{
    get_top()->mode_data = data;
    // The flag tells data that was set to 0 from data that was never set.
    get_top()->mode_data_set = true;
}

bool mode_stack_c::get_mode_data(uint32_t* data) const
{
    *data = get_top()->mode_data;
    return get_top()->mode_data_set;
}

void mode_stack_c::add_cache_commands(const char* command, const char* comment)
{
    if (command)
        get_cache()->push_back({command, comment ? comment : ""});
}

iib_rec_c* mode_stack_c::get_iib(const char* ifname)
{
    return m_iib_cache ? m_iib_cache->get_iib(ifname) : nullptr;
}

iib_rec_c* mode_stack_c::get_iib(uint64_t key)
{
    return m_iib_cache ? m_iib_cache->get_iib(key) : nullptr;
}

void mode_stack_c::create_iib(uint64_t key, tlv_ptrs_c& args)
{
    if (may_change_iib())
        m_iib_cache->create_iib(key, args);
}

uint64_t mode_stack_c::set_iib(uint64_t key, tlv_ptrs_c& args)
{
    return may_change_iib() ? m_iib_cache->update_iib(key, args) : 0;
}

// Blocks are changed just where there is a cache and the process is not the frontend; elsewhere
// create_iib does nothing and set_iib gives 0.
bool mode_stack_c::may_change_iib() const
{
    return m_iib_cache && !cmd_context_is_frontend();
}

const char* mode_stack_c::get_interface_mode_name(const char* fq)
{
    std::string name;
    if (!m_clis || !cli_fq_get_interface(fq, name)) {
        cli_debug_history("api: Couldn't find interface name %s",
                          cli_first_word(cli_fq_get_command(fq)).c_str());
        return nullptr;
    }
    const iib_rec_c* block = get_iib(name.c_str());
    mode_tree_c& modes = m_clis->mode_tree;
    iib_rec_c own;
    // With no cache, with the server's own cache, or with a name that cannot be set up as a block,
    // the mode tree answers from what was found. The rest of the method is for a separate cache.
    if (!m_iib_cache || m_iib_cache == &m_clis->iib_cache || !own.init(name.c_str()))
        return modes.get_interface_mode_name(block, name.c_str(), m_virtual);

    // A cache of our own describes a file's interfaces, whatever the switch's ports are now.
    if (block)
        own = *block;
    else if (iib_rec_c* added = m_iib_cache->create_iib(name.c_str()))
        own.layer_mode = added->layer_mode = iib_layer::routed;
    // The value -1 means no override. It changes just the local copy, so a block that was already
    // in the cache keeps its own layer mode.
    if (g_cmd_switchport != -1)
        own.layer_mode = static_cast<uint8_t>(g_cmd_switchport);
    // The server flag is raised for this one lookup and restored on return.
    const scoped_value_c by_block(g_cli_context_server, true);
    return modes.get_interface_mode_name(&own, name.c_str(), 1);
}

const char* mode_stack_c::cli_get_port_profile_mode_name(const char* fq)
{
    return m_clis ? m_clis->get_mode_tree()->get_port_profile_mode(cli_fq_get_command(fq))
                  : nullptr;
}

// Searches from the top down and gives -1 if nothing fits. An interface mode also matches an entry
// of another interface mode, so going from one interface to the next replaces the entry instead of
// nesting a second one.
int mode_stack_c::find(std::string_view mode) const
{
    int index = get_size() - 1;
    if (is_in(mode))
        return index;
    const bool interface = mode_is_interface(mode);
    while (index >= 0 && (*this)[index]->mode_name != mode &&
           !(interface && (*this)[index]->is_interface))
        --index;
    return index;
}

const char* mode_stack_c::get_fq_command(const char* mode, std::string& out,
                                         const char* command) const
{
    const std::string_view name = mode ? mode : "";
    // The global mode has no entry of its own and stands for the top. If the mode is not on the
    // stack, `out` stays as it was. The returned pointer is into `out` and is valid as long as
    // that string is unchanged.
    const int index = name == mode_path::global ? get_size() - 1 : find(name);
    if (index >= 0)
        cli_fq_append_cmd((*this)[index]->fq, command, out);
    return out.c_str();
}

char* mode_stack_c::get_commands() const
{
    constexpr std::string_view root = "ex";
    const std::string_view fq = get_top()->fq;
    const size_t at = fq.find(root);
    if (at == fq.npos)
        return nullptr;
    std::string line;
    // Elements a and b after the root become "a ; b", and a bare root becomes "end". The caller
    // frees the result, which is null when the path has no root.
    for (const auto command : text_split(fq.substr(at + root.size()), {&CLI_FQ_SEPARATOR, 1}))
        line.append(line.empty() ? "" : " ; ").append(command);
    return strdup(line.empty() ? "end" : line.c_str());
}

void mode_stack_c::add_stack_commands(tlv_ptrs_c& msg) const
{
    for (int i = 1; i < get_size(); ++i)
        msg.add((*this)[i]->args);
}

void mode_stack_c::populate_from_fqcmd(const char* fq, parse_context_c& context)
{
    std::string_view parent;
    std::string_view last;
    if (!fq || !cli_fq_split(fq, parent, last))
        return;
    if (!parent.empty()) {
        parse_context_c outer(m_clis);
        // The parents are entered first, outermost to innermost, each with a context of its own,
        // so `context` ends up with the arguments of the last command alone.
        populate_from_fqcmd(std::string(parent).c_str(), outer);
    }

    // The two roots are names rather than commands: a grammar need not know them.
    if (std::string_view(fq) == CLI_FQ_EXEC_ROOT)
        return;
    if (std::string_view(fq) == CLI_FQ_CONFIG_ROOT)
        return set_config_mode();

    mode_c* mode = get_mode(get_size() - 1);
    const command_token_data_c* command = nullptr;
    if (mode && m_clis) {
        // The lock covers just the grammar lookup. It is released before switch_mode, whose exit
        // handlers take the lock themselves.
        const server_read_lock_c lock(*m_clis, m_lock);
        // The last element runs to the end of `fq`, so it is terminated.
        command = mode->get_command(context, last.data());
    }
    // An element that the grammar does not know leaves the stack where its parents brought it.
    if (!command)
        return;
    std::string entered;
    cli_fq_append_cmd(get_fq(), last, entered);
    switch_mode(command->chmode_mode.c_str(), entered.c_str(), &context);
}

bool mode_stack_c::is_silent() const
{
    return m_virtual || g_cli_verify_mode || g_config_profile_mode || g_maintenance_profile_mode;
}

void mode_stack_c::push(const char* mode, const char* fq, tlv_ptrs_c* args, bool virtual_base)
{
    // Set before the first is_silent test, so entering the virtual base is itself silent.
    m_virtual = m_virtual || virtual_base;
    // Entries are allocated one by one, so this pointer still holds after the new entry has been
    // added.
    const mode_fq_c* previous = m_entries.empty() ? nullptr : get_top();

    auto entry = std::make_unique<mode_fq_c>();
    entry->mode_name = mode;
    entry->history_group = mode;
    entry->fq = fq_of_mode(mode, fq);
    entry->virtual_base = virtual_base;
    entry->is_interface = mode_is_interface(mode);
    if (args)
        entry->args = *args;
    // The arguments are labelled with the mode in which they were typed, that is, the one below.
    if (previous)
        entry->args.prepend_label(previous->mode_name);

    // A silent stack executes nothing, so it has nothing to collect.
    if (!g_cli_config_batch_exec_bypass && entry->mode_name == CLI_VLAN_MODE && !is_silent()) {
        cli_process_vlan_config_entry();
        entry->opened_batch = true;
    }
    // The entry is on the stack before the handlers are called, so their message includes its
    // arguments.
    m_entries.push_back(std::move(entry));
    if (!is_silent())
        call_exit_handlers(previous, get_top());
}

void mode_stack_c::pop()
{
    // The base entry stays, whatever the caller asks for.
    if (get_size() > 1 && is_silent())
        return leave_silently();
    if (get_size() > 1)
        leave(true);
    m_interface_key = no_interface_key;
}

int mode_stack_c::pop_to(const char* mode)
{
    const int target = find(mode);
    if (target < 0)
        return 0;
    // A virtual base above the target blocks the way. With exec, configure, scheduler and a
    // virtual exec on the stack, asking for configure finds index 1, but the base at 3 gives 0,
    // and switch_mode then pushes a new configure on top.
    for (int i = target + 1; m_virtual && i < get_size(); ++i)
        if ((*this)[i]->virtual_base)
            return 0;

    // The size is read anew each time, because leaving a mode can run a batch that pops further
    // entries. If the target is already on top, nothing is popped and the result is still 1.
    while (get_size() > target + 1) {
        if (is_silent())
            leave_silently();
        else
            leave(false);
    }
    return 1;
}

void mode_stack_c::leave_silently()
{
    // The batch has to be closed here too, but it gets no function for running lines.
    if (get_top()->opened_batch)
        cli_process_vlan_config_exit(nullptr);
    m_entries.pop_back();
}

void mode_stack_c::leave(bool select_history)
{
    // Kept for comparison after the batch. With a size of 3, a batch that ends at 5 has two modes
    // to leave first, while one that ends at 2 has already removed this entry, and nothing more
    // may be popped.
    const int size = get_size();
    if (get_top()->opened_batch || (!g_cli_config_batch_exec_bypass && is_in(CLI_VLAN_MODE)))
        run_vlan_batch();
    // The lines of the batch may have entered further modes, or left this one.
    while (get_size() > size)
        leave(false);
    if (get_size() < size)
        return;

    if (top_has_commands()) {
        const command_token_data_c* command = get_mode_cmd_token_data();
        // The history changes for a plain pop. During pop_to the flag is false, since switch_mode
        // has already chosen the group.
        if (select_history && command)
            cli_history_set_group(command->mode_name.c_str());
        // Must come before the entry is removed: the announcement reads the top, its data and the
        // entry below.
        announce_leaving();
    }
    m_entries.pop_back();
}

void mode_stack_c::run_vlan_batch()
{
    // A batch that cannot run gives a message, but the mode is left all the same.
    if (cli_process_vlan_config_exit(m_run_line) < 0)
        std::printf("Cannot run commands in the mode at this moment. Please try again.\n");
}

bool mode_stack_c::top_has_commands() const
{
    mode_c* mode = get_mode(get_size() - 1);
    // A mode that cannot be found counts as having commands, so its leaving is still announced.
    // Just a known mode with neither commands nor extra modes is left without a word.
    if (!mode || mode->get_parse_tree()->root.next.count() > 0 ||
        mode->get_extra_modes().count() > 0)
        return true;
    CLI_TRACE(trace_bit::general, "Empty parse tree for mode=%s", get_mode_name());
    return false;
}

void mode_stack_c::announce_leaving()
{
    if (!m_exit_notifications)
        return;
    const mode_fq_c& top = *get_top();
    // Needs at least two entries, which holds because pop and pop_to leave a mode only while
    // another one lies below it.
    call_exit_handlers(&top, (*this)[get_size() - 2]);

    tlv_ptrs_c args;
    // For a mode entered by a component's command, the arguments stay empty.
    if (top.entering_command && top.entering_command->handler_kind != handler_kind_t::component)
        add_stack_commands(args);
    tirel_submode_exit_notify(top.entering_command, args, nullptr, top.mode_name.c_str(),
                              top.mode_data);
}

void mode_stack_c::call_exit_handlers(const mode_fq_c* from, const mode_fq_c* to)
{
    // There is no mode to leave when the constructor pushes the first entry.
    if (!from || !m_exit_notifications || !m_clis)
        return;
    const mode_c* mode = from->mode ? from->mode : m_clis->mode_tree.find_mode(from->mode_name);
    if (!mode)
        return cli_debug_history("mod: Couldn't find mode %s", from->mode_name.c_str());
    if (mode->get_change_notifiees().count() == 0)
        return;

    msg_c message;
    message.add(field::mode, from->mode_name);
    message.add(field::fq_parent, from->fq);
    message.add(next_mode_field, to ? to->mode_name : "");
    if (uint32_t data = 0; get_mode_data(&data))
        message.add(tlv_type::opaque, field::mode_session_data, &data, sizeof data);
    add_stack_commands(message);

    // The mode's name goes in whole, slashes included: "/exec/scheduler" gives
    // "_exit_/exec/scheduler_cmd".
    const std::string handler = "_exit_" + from->mode_name + "_cmd";
    string_array_c notifiees;
    {
        // The names are copied under the lock, so it is not held while the messages below are
        // sent.
        const server_read_lock_c lock(*m_clis, m_lock);
        notifiees = mode->get_change_notifiees();
    }
    for (const char* notifiee : notifiees) {
        if (is_client_component(notifiee))
            continue;
        wrq_sched_may_yield();
        if (const auto instance = find_component_instance(*m_clis, m_lock, notifiee)) {
            msg_c copy = message; // a send turns its message into the reply
            m_matcher.match_send(notifiee, handler.c_str(), CLI_REASON_EXECUTE, copy,
                                 m_filter != nullptr, instance->sap, m_filter);
        }
    }
}

// Turns the name in a command's definition into one mode's name. The two special names depend on
// the interface or on the profile's type; other names are taken as they are. Empty text means that
// no mode was found, and switch_mode then changes nothing.
std::string mode_stack_c::resolve_mode(const char* mode, const char* fq, tlv_ptrs_c* args)
{
    const std::string_view name = mode;
    const char* resolved = nullptr;
    if (name == mode_path::interface_autochange) {
        // The interface's block is updated first, because the mode is chosen by what the block
        // says.
        if (args)
            m_interface_key = set_iib(m_interface_key, *args);
        resolved = get_interface_mode_name(fq);
        if (!resolved)
            cli_debug_history("api: Invalid mode name for autochange %s", fq);
    } else if (g_cli_context_server && name == port_profile_modes) {
        resolved = cli_get_port_profile_mode_name(fq);
        if (!resolved)
            cli_debug_history("api: Invalid mode name for portprofile %s", fq);
    } else {
        // In the server's context a list of modes stands for its first one: "/a /b" gives "/a".
        // Without a blank, find gives npos and the whole name is kept.
        return std::string(g_cli_context_server ? name.substr(0, name.find(' ')) : name);
    }
    return resolved ? resolved : "";
}

mode_change_t mode_stack_c::switch_mode(const char* mode, const char* fq, tlv_ptrs_c* args)
{
    if (!mode || !*mode) {
        CLI_TRACE(trace_bit::general, "no mode name");
        return MODE_UNCHANGED;
    }
    if (std::string_view(mode) == mode_path::pop) {
        pop();
        return MODE_POPPED;
    }

    // Every interface mode that "/if-autochange" leads to recalls the same lines, so a port that
    // changes its kind keeps what was typed for it.
    cli_history_set_group(mode);
    const std::string target = resolve_mode(mode, fq ? fq : "", args);
    if (target.empty())
        return MODE_UNCHANGED;
    // A mode already on the stack is never pushed twice, unless a virtual base lies in between.
    // The result is the same if the target is on top already.
    if (pop_to(target.c_str())) {
        get_top()->history_group = mode;
        return MODE_POPPED;
    }

    // Comes after pop_to, so going back to a configure mode already entered is not stopped. Just a
    // fresh entry is refused.
    if (target == mode_path::configure && !g_cli_config_mode && !g_cli_term_lock) {
        if (!g_cli_execution_mode)
            std::printf("Configuration mode is currently disabled\n");
        return MODE_UNCHANGED;
    }
    mode_change_t change = MODE_PUSHED;
    if (target == scheduler_mode)
        change = enter_scheduler(fq, args);
    else
        push(target.c_str(), fq, args);
    // The group is the name from the definition rather than the resolved one, which push has
    // stored by default.
    if (change == MODE_PUSHED)
        get_top()->history_group = mode;
    return change;
}

mode_change_t mode_stack_c::enter_scheduler(const char* fq, tlv_ptrs_c* args)
{
    // A scheduler cannot be opened inside a virtual stack, so two are never nested.
    if (m_virtual) {
        std::printf("ERROR: This mode is not permitted.\n");
        return MODE_NOT_PERMITTED;
    }
    push(scheduler_mode, fq, args);
    // A second exec entry on top lets lines be parsed as if from the start. Marked as virtual
    // base, it silences the stack and keeps pop_to from going below it.
    push(mode_path::exec, fq, args, true);
    m_virtual_commands.clear();
    return MODE_PUSHED;
}

void mode_stack_c::set_config_mode()
{
    // Goes straight to push, past the test in switch_mode for a disabled configuration mode, and
    // leaves the history group alone.
    if (!pop_to(mode_path::configure))
        push(mode_path::configure, nullptr, nullptr);
}

void mode_stack_c::print_stack() const
{
    std::printf("==== Mode names ====\n");
    for (int i = 0; i < get_size(); ++i)
        std::printf("i=%d, mode_name=%s\n", i, mode_name_at(i));
    std::printf("====================\n");
}
