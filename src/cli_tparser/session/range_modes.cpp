// The range modes: a command typed in one is run for each interface or terminal line in turn, just
// as if the user had entered that member's mode, and so with all of a line's checks.
#include "cli_private/common/comment_lines.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/history_groups.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tparser/session/clic.h"
#include "platform/editor/editor.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_args.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/system/wrq.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

#include <unistd.h>

/// A line that was typed in a range mode, and what it was taken for.
struct range_line_t {
    range_line_t(clic_c& session, const char* typed)
        : context(session.server()->get_dns_lookup() && session.settings.domain_lookup,
                  session.dispatcher().get_typed_input(), session.user.is_root),
          whole(typed)
    {
    }

    parse_context_c context;
    const char* whole;
    std::string first;               ///< its first command
    std::optional<std::string> rest; ///< what follows that command's ";"
    command_token_data_c* command = nullptr;
    const mode_c* mode = nullptr; ///< on the stack, that knew the command
};

namespace {

/// The console and the auxiliary line have no access class.
constexpr char access_class_command[] = "_cli_line_access_class_cmd";

const char* plural(int count)
{
    return count >= 2 ? "s" : "";
}

void print_summary(int errors, int dispatched)
{
    std::printf("\r  Dispatched %d msg%s", dispatched, plural(dispatched));
    if (errors > 0)
        std::printf(", with %d error%s", errors, plural(errors));
    std::printf("%50.50s\n", " ");
}

/// Counts the result of one member. False when the other members are not to be tried.
bool count_result(int result, int& errors, int& dispatched)
{
    ++dispatched;
    wrq_sched_yield();
    if (result == CLI_ERROR_INTERRUPTED)
        return false;
    errors += result < 0;
    return true;
}

std::vector<std::string> member_names(const if_range_t& range)
{
    const uint64_t type = range.media > 0 ? media_to_mask(static_cast<unsigned>(range.media)) : 0;
    std::vector<std::string> names;
    for (const uint32_t ifindex : if_range_members(range))
        names.push_back(if_index_name(ifindex, type));
    return names;
}

std::string line_mode_command(int line)
{
    if (line >= CLIC_FIRST_VTY)
        return text_format("line vty %d", line - CLIC_FIRST_VTY);
    return line == CLIC_CONSOLE_LINE ? "line console" : "line aux";
}

/// The index of the mode's own entry, or -1. The stack's search would take any interface mode.
int entry_of(const mode_stack_c& stack, std::string_view mode)
{
    int index = stack.get_size() - 1;
    while (index >= 0 && mode != stack.mode_name_at(index))
        --index;
    return index;
}

} // namespace

/// Sends the output of all the members of one typed line through one pager: a pager of its own
/// for each would start a program per member. A line with filters of its own keeps them per
/// member.
class shared_pager_c {
public:
    explicit shared_pager_c(clic_c& session)
        : m_session(session), m_started(session.dispatcher().get_filter_cmd_list().count() == 0 &&
                                        session.pager.get_filter_cmd_list().count() == 0 &&
                                        session.pager.m_exec_cmd_list() == 1)
    {
        m_session.m_members_share_pager = m_started;
    }
    ~shared_pager_c()
    {
        m_session.m_members_share_pager = false;
        if (m_started)
            m_session.pager.m_wait_cmd_list();
    }
    shared_pager_c(const shared_pager_c&) = delete;
    shared_pager_c& operator=(const shared_pager_c&) = delete;

private:
    clic_c& m_session;
    bool m_started;
};

int clic_c::handle_range_command(const char* command, fixed_string_c* out)
{
    const std::string_view text = text_trim(command);
    // Only where no command waits to go on is a line a comment of its own.
    if (m_pending_command.empty() &&
        (cli_take_comment_line(range.comments, text) || text.starts_with('!')))
        return CLI_OK;

    // Only a whole command can be repeated for the members. Its lines are joined as every line is:
    // by newlines behind their backslashes, and a blank line ends it without its last backslash.
    std::string line = std::exchange(m_pending_command, {});
    if (line.empty())
        line = command;
    else if (text.empty())
        line.pop_back();
    else
        line.append("\n").append(command);
    const bool goes_on = !text.empty() && line.ends_with('\\') && !m_dispatcher->line_ends();
    m_dispatcher->set_mode_hold(goes_on);
    if (goes_on) {
        m_pending_command = std::move(line);
        return CLI_OK_COMMAND_CONTINUE;
    }

    follow_mode_stack();
    const int result = in_range_mode() && range.handler
                           ? (this->*range.handler)(line.c_str(), out)
                           : handle_command_internal(line.c_str(), &pager, out);
    range.comments.clear();
    follow_mode_stack();
    return result;
}

// There are many ways out of a mode; the range lasts exactly as long as its mode is on the stack.
void clic_c::follow_mode_stack()
{
    const mode_stack_c& stack = m_dispatcher->get_mode_stack();
    const int entry = entry_of(stack, range.mode_name());
    if (entry < 0)
        return range.leave();
    range.path = stack[entry]->fq;
    while (std::ssize(range.submodes) > stack.get_size() - 1 - entry)
        range.submodes.pop_back();
}

int clic_c::look_up_in_range(range_line_t& line)
{
    init_context(line.context);
    m_dispatcher->get_comment() = range.comments;
    const scoped_value_c follow_up(g_next_command, nullptr);
    if (m_dispatcher->parse_command(line.context, line.whole) != CLI_OK) {
        m_dispatcher->get_comment().clear();
        const char* word = line.context.error_position;
        return word && *word ? CLI_ERROR_INVALID_COMMAND : CLI_ERROR_INCOMPLETE_COMMAND;
    }

    line.first = line.whole;
    if (g_next_command) {
        line.rest = g_next_command;
        std::free(g_next_command);
        line.first.resize(line.first.rfind(';', line.first.size() - line.rest->size() - 1));
    }
    line.command = m_dispatcher->get_found_command();
    if (line.command)
        line.mode = m_server->mode_tree.find_mode(found_mode(line.context, *line.command));
    return CLI_OK;
}

int clic_c::run_outside_range(const range_line_t& line, fixed_string_c* out)
{
    if (line.mode && line.mode->is_config())
        range.leave();
    return handle_command_internal(line.whole, &pager, out);
}

int clic_c::enter_member_mode(const std::string& command)
{
    // The user did not type this line: the one that they did keeps its place in the history.
    const scoped_value_c editor(gl_in_lib, nullptr);
    m_dispatcher->get_comment().clear();
    return handle_command_internal(command.c_str(), member_output(), nullptr);
}

int clic_c::run_for_member(const char* command)
{
    m_dispatcher->get_comment() = range.comments;
    const int result = handle_command_internal(command, member_output(), nullptr);
    m_dispatcher->get_comment().clear();
    return result;
}

// No command is run for this, since after Ctrl-C it would be refused.
int clic_c::return_to_range(const range_line_t& line, int errors, int dispatched,
                            fixed_string_c* out)
{
    m_dispatcher->pop_to(mode_path::configure);
    m_dispatcher->get_mode_stack().push(range.mode_name(), range.path.c_str(), nullptr);
    push_range_mode_stack(range.path);
    cli_history_set_group(get_mode_name());
    print_summary(errors, dispatched);

    range.comments.clear();
    return line.rest && !is_interrupted() ? handle_range_command(line.rest->c_str(), out) : CLI_OK;
}

int clic_c::handle_if_range_command(const char* command, fixed_string_c* out)
{
    range_line_t line(*this, command);
    if (const int result = look_up_in_range(line); result != CLI_OK)
        return result;
    const auto is_its_mode = [&](const clic_range_mode_c& submode) {
        return submode.mode_name == line.mode->get_fullname();
    };
    if (!line.mode ||
        !(line.mode->is_interface() || std::ranges::any_of(range.submodes, is_its_mode)))
        return run_outside_range(line, out);

    pop_range_mode_stack(line.mode);
    int errors = 0;
    int dispatched = 0;
    {
        const shared_pager_c output(*this);
        for (const if_range_c* member : if_range_ptrs_c(range.interfaces))
            dispatch_if_range(*member, line.first.c_str(), errors, dispatched);
    }

    bool noted = true;
    const string_c& target = line.command->chmode_mode;
    if (leaves_mode(*line.command)) {
        if (!range.submodes.empty())
            range.submodes.pop_back();
    } else if (!target.empty() && errors < dispatched &&
               !line.context.has_tlv(tlv_type::keyword, "no")) {
        noted = add_new_range_mode(target.c_str(), line.first.c_str(), line.context) != nullptr;
    }
    const int result = return_to_range(line, errors, dispatched, out);
    return noted ? result : CLI_ERROR_NO_MEMORY;
}

void clic_c::dispatch_if_range(const if_range_t& members, const char* command, int& errors,
                               int& dispatched)
{
    const auto configure = [&](const std::string& name) {
        m_dispatcher->pop_to(mode_path::configure);
        if (const int result = enter_member_mode("interface " + name); result < 0)
            return result;
        // Else the line might be taken for a command of an enclosing mode.
        if (!valid_command_for_iod(command, im_get_if_by_name(name.c_str()))) {
            std::printf("%% The command is not valid for %s\n", name.c_str());
            return int{CLI_ERROR_INVALID_COMMAND};
        }
        for (const clic_range_mode_c& submode : range.submodes)
            if (const int result = enter_member_mode(submode.command_line); result < 0)
                return result;
        return run_for_member(command);
    };
    for (const std::string& name : member_names(members))
        if (is_interrupted() || !count_result(configure(name), errors, dispatched))
            break;
}

void clic_c::delete_if_range(const if_range_t& members, int& errors, int& dispatched)
{
    for (const std::string& name : member_names(members))
        if (is_interrupted() ||
            !count_result(enter_member_mode("no interface " + name), errors, dispatched))
            break;
    print_summary(errors, dispatched);
}

int clic_c::valid_command_for_iod(const char* command, im_iod_t iod)
{
    const char* known = im_get_if_name(iod);
    const std::string name = known ? known : "";
    const server_read_lock_c lock(*m_server, m_lock);
    const char* mode_name =
        known ? m_server->mode_tree.get_interface_mode_name(nullptr, name.c_str(), 1) : nullptr;
    if (!mode_name) {
        cli_debug_history("mod: Couldn't get mode name for interface %s", name.c_str());
        return 0;
    }
    mode_c* mode = m_server->get_mode(mode_name, 1);
    if (!mode) {
        cli_debug_history("mod: Couldn't get mode %s", mode_name);
        return 0;
    }

    parse_context_c context(false, m_dispatcher->get_typed_input(), user.is_root);
    init_context(context);
    const scoped_value_c follow_up(g_next_command, nullptr);
    const bool valid = mode->get_command(
        context, range.submodes.empty() ? command : range.submodes.front().command_line.c_str());
    std::free(g_next_command);
    return valid;
}

clic_range_mode_c* clic_c::add_new_range_mode(const char* mode_name, const char* command,
                                              const tlv_ptrs_c& args)
try {
    range.submodes.push_back({mode_name, std::string(text_trim(command)), args});
    return &range.submodes.back();
} catch (const std::bad_alloc&) {
    CLI_ERROR_NO_MEMORY_LEFT();
    return nullptr;
}

void clic_c::pop_range_mode_stack(const mode_c* target)
{
    while (!range.submodes.empty() && range.submodes.back().mode_name != target->get_fullname()) {
        m_dispatcher->get_mode_stack().pop_to(range.submodes.back().mode_name.c_str());
        range.submodes.pop_back();
    }
}

void clic_c::push_range_mode_stack(std::string path)
{
    for (clic_range_mode_c& submode : range.submodes) {
        (path += CLI_FQ_SEPARATOR) += submode.command_line;
        m_dispatcher->get_mode_stack().switch_mode(submode.mode_name.c_str(), path.c_str(),
                                                   &submode.args);
    }
}

int clic_c::handle_vty_range_command(const char* command, fixed_string_c* out)
{
    range_line_t line(*this, command);
    if (const int result = look_up_in_range(line); result != CLI_OK)
        return result;
    if (!line.mode || std::string_view(line.mode->get_fullname()) != mode_path::vty_range)
        return run_outside_range(line, out);

    int errors = 0;
    int dispatched = 0;
    const int lowest = line.command->command_name == access_class_command ? CLIC_FIRST_VTY : 0;
    {
        const shared_pager_c output(*this);
        for (int n = std::max(range.first_line, lowest); n <= range.last_line && !is_interrupted();
             ++n) {
            const std::string entering = line_mode_command(n);
            m_dispatcher->pop_to(mode_path::configure);
            int result = enter_member_mode(entering);
            if (result >= 0)
                result = run_for_member(line.first.c_str());
            // The rest of the line may hold a secret.
            if (result < 0 && cmd_debug_flags)
                cli_debug_history("%d: cli: Error dispatching %s:%s", getpid(), entering.c_str(),
                                  cli_first_word(line.first).c_str());
            if (!count_result(result, errors, dispatched))
                break;
        }
    }
    return return_to_range(line, errors, dispatched, out);
}
