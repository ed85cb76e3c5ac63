#include "cli_tparser/help/help.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_aliases.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/grammar/cli_pnode_handler.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/peer.h"
#include "platform/aaa/role_check.h"
#include "platform/editor/editor.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/values/help_label.h"
#include "platform/values/text.h"

#include <cerrno>
#include <unordered_set>

#include <glib.h>
#include <unistd.h>

int g_raw_help = 0;
int g_remote_help = 0;
int (*cli_send_yelt_help_fn)(const char*, const char*, string_array_c*) = nullptr;

namespace {

constexpr char help_request = '?';
constexpr char completion_request = '\t';

/// The user's aliases are among the candidates of the running request, so it cannot come up empty.
bool alias_help = false;

const char* skip_blanks(const char* text)
{
    return text + std::strspn(text, " ");
}

/// A partial line after the user's aliases and variables.
class expanded_line_c {
public:
    explicit expanded_line_c(const char* typed) : m_typed(skip_blanks(typed))
    {
        cli_set_cmdline_substituted(0);
        cli_set_alias_expanded(0);
        const char* expansion = tirel_cmd_alias_name_list(m_typed, &m_aliases);
        if (!expansion)
            return;
        cli_set_cmdline_substituted(1);
        const bool is_virtual = clic_g.dispatcher().get_mode_stack().is_virtual();
        const bool substituted = !is_virtual && tirel_var_yyparse_cmd_line(expansion) == 1;
        m_expanded = substituted ? g_cli_var_cmd_line : expansion;
    }
    ~expanded_line_c() { tirel_cmd_alias_list_free(m_aliases); }
    expanded_line_c(const expanded_line_c&) = delete;
    expanded_line_c& operator=(const expanded_line_c&) = delete;

    const char* typed() const { return m_typed; }
    const char* to_complete() const
    {
        return m_expanded && g_cli_alias_found && g_cli_replace ? m_expanded->c_str() : m_typed;
    }

    /// Whether the user is to go on with another line; `*replaced` then gets it. Help offers it
    /// only when text followed the alias; completion replaces a lone word too.
    bool offer_replacement(char** replaced, bool even_a_lone_word) const
    {
        if (!m_expanded || (!g_cli_replace && !even_a_lone_word) ||
            m_expanded->starts_with(m_typed))
            return false;
        if (replaced)
            *replaced = strdup(m_expanded->c_str());
        return true;
    }

    bool has_aliases() const { return m_aliases != nullptr; }
    /// Calls `visit(name, expansion)` for each alias that the first word begins.
    template <typename Visit>
    void for_each_alias(Visit visit) const
    {
        for (const GSList* cell = m_aliases; cell; cell = cell->next) {
            const auto* swapped = static_cast<const tirel_cmd_alias_t*>(cell->data);
            visit(swapped->expansion, swapped->name);
        }
    }

private:
    const char* m_typed;
    std::optional<std::string> m_expanded;
    GSList* m_aliases = nullptr;
};

void collect(const expanded_line_c& line, const char* text, help_label_ptrs_c& labels, char kind)
{
    if (g_remote_help && g_send_to_yelt)
        get_remote_help(line.typed(), g_send_to_yelt, &labels);
    else
        clic_g.get_command_complete(text, labels, nullptr, kind);
}

void print_raw_help(const help_label_ptrs_c& labels)
{
    if (termios attributes{}; tcgetattr(STDOUT_FILENO, &attributes) == 0) {
        attributes.c_oflag &= ~static_cast<tcflag_t>(TABDLY);
        if (tcsetattr(STDOUT_FILENO, TCSADRAIN, &attributes) != 0)
            std::printf("troubles changing terminal to keep literal tabs %x\n", errno);
    }
    for (const help_label_c* label : labels)
        std::printf("%d%s\t%s\n", label->completable, label->name.c_str(), label->help.c_str());
}

/// Notes whether a command may end behind a node, and whether words may follow it.
class follows_c final : public adjacency_c {
public:
    void add_leaf(pnode_c& leaf) override
    {
        bits |= leaf.is_command_end() ? help_follows::end : help_follows::words;
    }
    unsigned bits = help_follows::nothing;
};

/// Whether every command that the candidate leads to prints a configuration.
bool leads_only_to_configuration(const help_label_c& label)
{
    /// The leaves that may follow one node.
    class following_c final : public adjacency_c {
    public:
        void add_leaf(pnode_c& leaf) override { leaves.push_back(&leaf); }
        std::vector<pnode_c*> leaves;
    };

    if (!label.node)
        return false;
    // The walk only reads the graph.
    std::vector<pnode_c*> pending{const_cast<pnode_c*>(label.node)};
    std::unordered_set<const pnode_c*> seen(pending.begin(), pending.end());
    bool any = false;
    while (!pending.empty()) {
        pnode_c* const node = pending.back();
        pending.pop_back();
        if (const command_token_data_c* command = node->command()) {
            if (!prints_configuration(*command))
                return false;
            any = true;
            continue;
        }
        following_c following;
        following.add_following(*node);
        for (pnode_c* leaf : following.leaves)
            if (seen.insert(leaf).second)
                pending.push_back(leaf);
    }
    return any;
}

/// What may follow a candidate, for the role check.
unsigned follows_of(const help_label_c& label)
{
    if (!label.node)
        return help_follows::any;
    if (label.node->is_command_end())
        return help_follows::nothing;
    follows_c follows;
    // The walk only reads the graph.
    follows.add_following(const_cast<pnode_c&>(*label.node));
    return follows.bits == help_follows::nothing ? help_follows::any : follows.bits;
}

// In the modes of this routing protocol only an inherited command can be set to its default.
bool is_default_without_inheritance(const clis_c& server, const char* fq, const tlv_ptrs_c& args)
{
    return args.count() > 0 && std::strstr(fq, "bgp") && !server.inherit_modes.has_mode(fq) &&
           args[0]->to_string() == "default";
}

} // namespace

void clic_c::get_command_complete(const char* line, help_label_ptrs_c& labels, char** expanded,
                                  char kind)
{
    const bool locked = m_server->acquire_lock(clis_c::read_side, m_lock);
    const scope_exit_c unlock([&] {
        if (locked)
            m_server->release_lock(clis_c::read_side, m_lock);
    });
    parse_context_c context(false, true, user.is_root);
    init_context(context);
    context.help_kind = kind;

    std::string text =
        m_pending_command.empty() ? m_dispatcher->get_pending_text() : m_pending_command;
    if (!text.empty())
        text += '\n';
    text += line;
    if (text.find(' ') != std::string::npos || text.find("\\\n") != std::string::npos) {
        string_array_c commands;
        if (cli_expand_cmd_alias(context, m_dispatcher, commands, text.c_str(), 0) > 0) {
            const bool word_is_finished = text.ends_with(' ');
            text = commands[0];
            if (word_is_finished && !text.ends_with(' '))
                text += ' ';
            if (expanded)
                *expanded = strdup(text.c_str());
        }
    }

    m_server->mode_tree.get_command_complete(context, m_dispatcher->get_mode_stack(), text.c_str(),
                                             labels);
    remove_forbidden_candidates(context, text.c_str(), labels);
    if (labels.count() == 0 && kind == help_request && !alias_help) {
        std::printf("?\n");
        m_dispatcher->print_error(context, text.c_str());
    }
    if (is_default_without_inheritance(*m_server, m_dispatcher->get_mode_fq_cmd(), context))
        labels.clear();
}

void clic_c::remove_forbidden_candidates(const parse_context_c& context, const char* line,
                                         help_label_ptrs_c& labels) const
{
    if (!g_cli_role_security_mode)
        return;
    // Where AAA decides, the local roles hide nothing.
    const unsigned roles = cli_user_static_role;
    const scope_exit_c restore_roles([roles] { cli_user_static_role = roles; });
    const bool aaa_decides =
        (g_cli_tacacs_authorization & (get_history_id() ? author_config : author_exec)) != 0;
    if (aaa_decides)
        cli_user_static_role_add(static_role::network_admin);
    cli_user_static_role_redundancy(g_cli_sup_state);
    // Whatever its words, a command that prints a configuration is refused to whom the roles keep
    // "show running-config" from, also among the commands of every mode.
    const bool configuration_kept = !aaa_decides && check_configuration_permission();

    const mode_stack_c& stack = m_dispatcher->get_mode_stack();
    const int found_in = context.mode_name ? stack.find(context.mode_name) : -1;
    const char* fq = found_in >= 0 ? stack[found_in]->fq.c_str() : stack.get_fq();
    // Behind a pipe the segment's words are not the command's: what goes there is the command's.
    const bool in_pipe = context.segment_start && context.segment_start != line;
    const std::optional<std::string>& piped = labels.piped_command;
    for (uint32_t i = 0; i < labels.count();) {
        // The words that the path has taken stand for what is typed, also for an abbreviation.
        const std::optional<std::string>& before = labels[i]->words_before;
        std::string words = line;
        if (in_pipe && piped)
            words = *piped + " | ";
        else if (!in_pipe && before)
            words = *before + " ";
        cli_role_parse_info_t info;
        set_cli_role_parse_info(info, words, fq, labels[i]->name, nullptr, labels[i]->static_role);
        set_cli_role_help_follows(info, follows_of(*labels[i]));
        // As when they run, the commands of every mode answer to no role.
        const bool permitted =
            (labels[i]->in_every_mode ? check_state_dep_static_role(labels[i]->static_role) == 1
                                      : check_help_entry_permission(info) == 1) &&
            !(configuration_kept && leads_only_to_configuration(*labels[i]));
        if (permitted)
            ++i;
        else
            labels.del(i);
    }
}

void clic_c::force_auto_complete(const char* prefix, FILE* out)
{
    parse_context_c context(false, true, user.is_root);
    init_context(context);
    context.help_kind = help_request;
    m_server->mode_tree.force_auto_complete(context, m_dispatcher->get_mode_stack(), prefix, out);
}

void qel_get_command_list(const char* prefix, FILE* out)
{
    clic_g.force_auto_complete(prefix, out);
}

int get_remote_help(const char* line, const char* peer, help_label_ptrs_c* labels)
{
    string_array_c help_lines;
    if (!cli_send_yelt_help_fn || cli_send_yelt_help_fn(line, peer, &help_lines) < 0)
        return -1;
    for (char* help_line : help_lines) {
        char* tab = std::strchr(help_line, '\t');
        if (!tab || tab == help_line)
            continue;
        *tab = '\0';
        labels->add(tab + 1, help_line + 1, help_line[0] == '1', true);
    }
    return 0;
}

int qel_tamber_command_help(const char* typed, char** replaced)
{
    const expanded_line_c line(typed);
    line.offer_replacement(replaced, false);
    const scoped_value_c with_aliases(alias_help,
                                      line.has_aliases() && (!g_cli_replace || g_cli_alias_found));
    help_label_ptrs_c labels;
    const scoped_value_c on_screen(g_cli_screen_line, typed);
    collect(line, line.to_complete(), labels, help_request);
    if (alias_help)
        line.for_each_alias([&](const char* name, const char* expansion) {
            labels.add(text_format("Aliased to '%.242s'", expansion).c_str(),
                       text_format("%.254s ", name).c_str(), false, true);
        });

    if (labels.count() > 0 && g_raw_help) {
        labels.drop_repeats();
        print_raw_help(labels);
    } else if (labels.count() > 0) {
        std::printf("?\n");
        clic_print_token_help(labels);
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

int qel_tamber_command_completion(WordCompletion* completions, const char* typed, int cursor,
                                  char** replaced)
{
    constexpr size_t longest_completion = 510;
    g_cli_cmd_completion_space = 1;
    const std::string_view whole = typed;
    if (static_cast<int>(whole.size()) > cursor)
        return 1;
    const size_t word_start = whole.find_last_of(" |") + 1;
    const std::string_view word = whole.substr(word_start);

    const expanded_line_c line(typed);
    if (line.offer_replacement(replaced, true))
        return 0;
    help_label_ptrs_c labels;
    collect(line, line.typed(), labels, completion_request);
    if (!g_cli_alias_found && !g_cli_replace)
        line.for_each_alias([&](const char* name, const char* expansion) {
            labels.add(expansion, name, true, true);
        });

    for (const help_label_c* label : labels) {
        if (!label->completable || label->name.starts_with('<') ||
            !starts_with_ignoring_case(label->name, word))
            continue;
        std::string rest = label->name.substr(word.size(), longest_completion);
        rest.erase(std::min(rest.find(' '), rest.size()));
        if (g_cli_cmd_completion_space)
            rest += ' ';
        cpl_add_completion(completions, typed, static_cast<int>(word_start),
                           static_cast<int>(whole.size()), rest.c_str(), "", "");
    }
    return 0;
}

int qel_vrf_token_completion(GetLine* editor)
{
    constexpr size_t longest_name = 124;
    const std::string_view typed = gl_get_buffer(editor);
    dynamic_token_c* token = nullptr;
    if (typed.empty() || !clic_g.server()->dynamic_tokens.find_tokens("<vrf-known-name>", token))
        return 0;
    std::optional<std::string_view> common;
    for (const auto* entry : token->items) {
        const std::string_view name = entry->keyword;
        if (name.size() <= typed.size() || !name.starts_with(typed))
            continue;
        if (!common)
            common = name.substr(0, longest_name);
        common = std::string_view(common->begin(), std::ranges::mismatch(*common, name).in1);
    }
    if (common)
        gl_replace_line(editor, std::string(*common).c_str());
    return 0;
}
