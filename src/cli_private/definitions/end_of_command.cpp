#include "cli_private/definitions/end_of_command.h"

#include "cli_private/common/configuration_printers.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/definitions/cli_read_commands_file.h"
#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/command_graph.h"
#include "cli_private/definitions/syntax_text.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/token_id.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

#include <cstdlib>

namespace {

constexpr uint32_t many_keys_threshold = 5;
constexpr int default_device_context = 1;

int device_context()
{
    const char* id = std::getenv("SYSMGR_KVU_ID");
    return id ? text_to_number<int>(text_trim(id)).value_or(0) : default_device_context;
}

// One command on its way from its file's graph into its mode.
class command_compiler_c {
public:
    command_compiler_c(mode_tree_c& modes, parse_tree_c& graph, cmd_data_c& command)
        : m_modes(modes), m_graph(graph), m_command(command)
    {
    }

    bool compile()
    {
        const unsigned failures_before = cli_allocation_failures();
        if (!check_definition())
            return false;
        copy_values();
        copy_handler();
        copy_lists();
        derive_key_attributes();
        derive_mode_attributes();
        stamp_nodes();
        const bool complete =
            !m_command.lacks_memory && cli_allocation_failures() == failures_before;
        if (complete && merge())
            return true;
        cli_out_of_shmem_msg();
        return false;
    }

private:
    bool check_definition()
    {
        if (!m_graph.command_is_fully_defined(nullptr))
            return false;
        if (m_command.mode.empty()) {
            cmdfile_error("You must specify a mode for the command\n");
            return false;
        }
        m_mode = m_modes.get_mode(m_command.mode.c_str(), 0);
        if (!m_mode) {
            cmdfile_error("Invalid mode '%s'\n", m_command.mode.c_str());
            return false;
        }
        m_graph.get_all_nodes(m_leaves);
        const pnode_c* end = first_leaf(pnode_name::command_end);
        if (!end)
            cli_debug_history("mtr: Couldn't find <CR> node %s", "");
        m_record = end ? end->command() : nullptr;
        return m_record != nullptr;
    }

    void copy_values()
    {
        command_token_data_c& to = *m_record;
        const cmd_data_c& from = m_command;
        to.command_name = m_graph.name;
        to.component = from.component;
        to.cid = static_cast<uint32_t>(from.feature_id);
        to.attributes = from.attributes;
        to.mode_name = from.mode;
        to.mode = m_mode;
        to.chmode_mode = from.chmode_mode;
        to.chmode_tag = from.chmode_tag;
        to.verify_mode = from.verify_mode;
        to.component_tag = from.component_tag;
        to.cmd_data_text = from.cmd_data_text;
        to.nvgen_index = static_cast<int16_t>(from.nvgen_index);
        to.group_index = static_cast<int16_t>(from.group_index);
        to.file_index = static_cast<int16_t>(from.file_index);
        to.command_id = from.command_id;
        to.command_index = static_cast<int>(static_cast<uint32_t>(from.file_index) +
                                            (static_cast<uint32_t>(cli_get_comp_index()) << 16));
        to.xml_suffix = from.xml_suffix;
        to.timeout = from.timeout;
        to.proceed_question = from.proceed_question;
        to.sync_feature_id = from.sync_feature_id;
        std::ranges::copy(from.sync_dep_feature_ids, to.sync_dep_feature_ids);
        to.cmd_info = command_info();
    }

    void copy_handler()
    {
        command_token_data_c& to = *m_record;
        const cmd_data_c& from = m_command;
        to.handler_kind = from.trap ? handler_kind_t::function : from.handler_kind;
        to.handler_function = from.trap ? "cmd_snmp_trap" : from.handler_function.c_str();
        to.handler_library = from.trap ? "cmd" : from.handler_library.c_str();
        to.handler_sap = from.handler_sap;
        to.args_legacy = from.args_legacy;
        to.prints_configuration = cli_is_configuration_printer(m_graph.name.view());
        to.show_function = from.show_function;
        to.show_library = from.show_function_library;
        to.show_feature_sap = from.show_feature_sap;
        to.show_feature_index = from.show_feature_index;
        to.slot_token = from.slot_token;
        to.slot_parser = from.slot_parser;
        to.validate_handler = from.validate_handler;
        to.legacy_action = from.legacy_action;
        to.legacy_cmi_msg_type = from.legacy_cmi_msg_type;
        to.legacy_internal_func_id = from.legacy_internal_func_id;
    }

    void copy_lists()
    {
        for (const std::string& component : m_command.notifiees)
            m_record->notifiees.add(component);
        // A command that is being taken out needs no copies, which would stay with the tree.
        if (!g_merge_in)
            return;
        m_record->sap_list = copy_list(m_command.sap_list.size() + 1, m_command.sap_list);
        m_record->show_run_ids = copy_list(m_command.show_run_ids.size(), m_command.show_run_ids);
    }

    // A length word and the numbers; null for an empty list.
    uint32_t* copy_list(size_t length_word, const std::vector<uint32_t>& numbers) const
    {
        if (numbers.empty())
            return nullptr;
        uint32_t* words = m_modes.make_number_list(numbers.size() + 1);
        if (!words) {
            cli_syslog(LOG_CRIT, "no memory");
            return nullptr;
        }
        words[0] = static_cast<uint32_t>(length_word);
        std::ranges::copy(numbers, words + 1);
        return words;
    }

    // The commands of a file share one, until a "cmd-info" directive gives another.
    command_info_c* command_info()
    {
        command_info_c*& info = m_command.cmd_info;
        if (info || !g_merge_in)
            return info;
        info = m_modes.make_command_info();
        if (info) {
            info->email = info->issue_tracker = "Not available";
            info->file_name = m_command.file_name;
        }
        return info;
    }

    void derive_key_attributes()
    {
        const auto any_first_leaf = [this](const string_array_c& labels, auto fits) {
            return std::ranges::any_of(labels, [&](const char* label) {
                const pnode_c* leaf = first_leaf(label);
                return leaf && fits(*leaf);
            });
        };
        attribute_set_t& attributes = m_record->attributes;
        attributes.set(attribute::can_no, first_leaf(pnode_name::negation) != nullptr);
        attributes.set(attribute::additive_once,
                       any_first_leaf(m_record->additive,
                                      [](const pnode_c& leaf) { return leaf.data->count == 1; }));
        attributes.set(attribute::password_key,
                       any_first_leaf(m_record->keys, [](const pnode_c& leaf) {
                           return leaf.token_type == token_type_t::password;
                       }));
        const bool keeps_order = attributes.has(attribute::dont_sort) || !m_mode->is_sorted();
        attributes.set(attribute::many_keys, keeps_order &&
                                                 !attributes.has(attribute::password_key) &&
                                                 m_record->keys.count() > many_keys_threshold);
    }

    void derive_mode_attributes()
    {
        attribute_set_t& attributes = m_record->attributes;
        if (in_configuration()) {
            if (m_command.session_aware != awareness_t::unaware)
                attributes.set(attribute::session_aware);
            const awareness_t profile = m_command.config_profile_aware;
            attributes.set(attribute::config_profile_aware, profile == awareness_t::aware);
            attributes.set(attribute::config_profile_only, profile == awareness_t::only);
        } else {
            attributes.clear(attribute::session_aware);
        }
        if (m_command.pp_aware)
            attributes.set(attribute::pp_aware);
        attributes.set(attribute::pp_redirect, m_command.pp_redirect);
        attributes.set(attribute::sync_feature, m_command.sync_feature);
        attributes.set(attribute::enters_interface_mode, g_merge_in && enters_interface_mode());
    }

    bool enters_interface_mode() const
    {
        // The target may be a list of modes, of which a session enters the first.
        const std::string target = m_command.chmode_mode.substr(0, m_command.chmode_mode.find(' '));
        const mode_c* mode = target.empty() ? nullptr : m_modes.get_mode(target.c_str(), 0);
        return mode && mode->is_interface();
    }

    // For whom and where the command is available.
    unsigned scope_word() const
    {
        unsigned word = m_command.file_scope;
        if (m_command.scope & static_role::scope_bits)
            word &= ~static_role::scope_bits;
        word |= m_command.scope | m_command.redundancy;
        if (!(word & static_role::scope_bits))
            word |= static_role::local;
        if (!(word & static_role::user_bits))
            word |= static_role::admin;
        if (m_command.pp_aware)
            word |= static_role::port_profile;
        if (in_configuration())
            word |= configuration_kinds();
        if (g_merge_in && m_command.mode.find(mode_path::interface_prefix) != std::string::npos)
            word |= static_role::merged_in;
        return word;
    }

    // The kinds of configuration mode in which it is.
    unsigned configuration_kinds() const
    {
        if (m_command.config_profile_aware == awareness_t::only)
            return static_role::config_profile;
        unsigned kinds = 0;
        if (m_command.config_profile_aware == awareness_t::aware)
            kinds |= static_role::config_profile;
        if (m_command.session_aware != awareness_t::only)
            kinds |= static_role::config_terminal;
        if (m_command.session_aware != awareness_t::unaware)
            kinds |= static_role::config_session;
        return kinds;
    }

    void stamp_nodes()
    {
        const unsigned scope = scope_word();
        for (pnode_c* leaf : m_leaves) {
            token_data_c& data = *leaf->data;
            data.scope = scope;
            if (leaf->is_keyword() || leaf->token_type == token_type_t::enumeration)
                data.privilege = data.defined_privilege = static_cast<uint8_t>(m_command.privilege);
        }
        clic_stamp_tid(&m_graph.root);
    }

    // From here on the record and the leaves may be gone. False when memory ran out.
    bool merge()
    {
        const bool is_local = m_record->scope & static_role::local;
        remove_hidden_tokens(m_graph);
        if (m_graph.root.next.empty())
            return true;
        parse_tree_c& target = *m_mode->get_parse_tree();

        // A schema has the positive form alone, with a mark where the command may end.
        if (pnode_c& first = *m_graph.root.next[0]; g_xsd && is_optional_negation(first)) {
            const scoped_value_c marking(g_merge_yns, 1);
            return merge_command(first.next, target);
        }
        if (!is_local && device_context() != default_device_context)
            return true;
        return merge_command(m_graph.root.next, target);
    }

    static bool is_optional_negation(const pnode_c& node)
    {
        return node.type == pnode_type_t::optional && node.sub.count() == 1 &&
               node.sub[0]->is_named(pnode_name::negation);
    }

    const pnode_c* first_leaf(const char* label) const
    {
        const auto* leaf = std::ranges::find_if(
            m_leaves, [label](const pnode_c* candidate) { return candidate->is_named(label); });
        return leaf == m_leaves.end() ? nullptr : *leaf;
    }

    bool in_configuration() const { return m_command.mode.starts_with(mode_path::configure); }

    mode_tree_c& m_modes;
    parse_tree_c& m_graph;
    cmd_data_c& m_command;
    mode_c* m_mode = nullptr;
    pnode_ptrs_c m_leaves;
    command_token_data_c* m_record = nullptr;
};

// The current file's base name without its extension; empty when it has none.
std::string file_label()
{
    const std::string name = g_dot_cli_filename.substr(g_dot_cli_filename.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(0, dot);
}

bool list_command(parse_tree_c& graph, const cmd_data_c& command)
{
    const pnode_c* end = graph.root.find_first(pnode_name::command_end);
    if (!end || !end->command())
        return false;
    if (g_xmlify_publish)
        std::printf("%s:%s:%s:", file_label().c_str(), command.mode.c_str(), graph.name.c_str());
    else
        std::printf("#cmd %s (file %s)\n#mode %s\n", graph.name.c_str(), file_label().c_str(),
                    command.mode.c_str());
    std::printf("%s\n", lay_out_syntax(end->command()->syntax, g_xmlify_publish).c_str());
    return true;
}

} // namespace

int end_processor(mode_tree_c& modes, parse_tree_c& graph, const tlv_ptrs_c&, cmd_data_c& command)
{
    const scope_exit_c start_clean([&] {
        graph.root.reset();
        graph.set_name("");
        command.reset();
    });
    if (g_xmlify_list)
        return list_command(graph, command);
    if (!command_compiler_c(modes, graph, command).compile())
        return 0;
    return command.further_modes.empty() || replay_command_for_modes(modes, graph, command);
}
