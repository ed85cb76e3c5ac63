// What a record says, and how records are ordered and found.

#include "cli_private/running_config/nv_rec.h"

#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "platform/log/debug.h"
#include "platform/runtime/component_index.h"
#include "platform/values/fq.h"
#include "platform/values/range_records.h"

namespace {

unsigned find_cmp_mode_g;

constexpr uint32_t interface_manager_component = 132;
constexpr int first_late_nvgen_index = 960;

uint32_t first_of_list(const nv_keys_c& keys, tlv_type type, std::string_view label)
{
    const tlv_ptrs_c args = keys.args();
    const tlv_c* arg = args.find(type, label);
    const auto* list = arg ? arg->as<qel_int_multi_range_>() : nullptr;
    return list ? list->pairs[0].low : 0;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// The component and the definition file, which `file_index` counts in.
std::pair<int, std::string_view> file_of(const command_token_data_c& command)
{
    return {command.command_index >> 16,
            command.cmd_info ? command.cmd_info->file_name.view() : ""};
}

} // namespace

int nv_cmp_keys(const nv_keys_c& a, const nv_keys_c& b)
{
    const command_token_data_c& first = *a.command();
    const command_token_data_c& second = *b.command();
    if (const int order = first.nvgen_index - second.nvgen_index)
        return order;
    if (first.group_index != 0 && first.group_index == second.group_index)
        if (const int order = key_compare(a, b))
            return order;
    if (const int order = first.file_index - second.file_index)
        return order;
    // Commands that merely have the same place in two files must not replace each other.
    if (&first != &second && file_of(first) != file_of(second))
        return file_of(first) < file_of(second) ? -1 : 1;
    return key_compare(a, b);
}

int nv_cmp_rec_ptr(const nv_rec_c* a, const nv_rec_c* b)
{
    if (!find_cmp_mode_g && a->get_ordinal() != 0 && b->get_ordinal() != 0 &&
        a->get_cmd_data()->nvgen_index == b->get_cmd_data()->nvgen_index)
        return (a->get_ordinal() > b->get_ordinal()) - (a->get_ordinal() < b->get_ordinal());
    return nv_cmp_keys(a->get_keys(), b->get_keys());
}

int nv_rollback_cmp_keys(const nv_keys_c& a, const nv_keys_c& b)
{
    const command_token_data_c* first = a.command();
    const command_token_data_c* second = b.command();
    if (!first || !second)
        return -1;
    const bool are_fragments = first->has(attribute::rollback_fragmented_cmd) &&
                               second->has(attribute::rollback_fragmented_cmd) &&
                               first->mode_name == second->mode_name &&
                               first->component == second->component;
    // Each form of a command, and each mode that it is defined in, has a record of its own.
    const bool is_one_command = first->command_index == second->command_index;
    return first->command_name == second->command_name && (is_one_command || are_fragments)
               ? key_compare(a, b)
               : -1;
}

int nv_rollback_cmp_rec_ptr(const nv_rec_c* a, const nv_rec_c* b)
{
    return nv_rollback_cmp_keys(a->get_keys(), b->get_keys());
}

void nv_set_find_cmp_mode(unsigned on)
{
    find_cmp_mode_g = on;
}

nv_rec_c::~nv_rec_c()
{
    if (stored)
        m_db.flush_updated_entry(this, 1);
    m_db.decr_ref_count(get_cmd_data());
}

uint32_t nv_rec_c::get_component_uuid() const
{
    return get_cmd_data() ? dreft_get_uuid_from_name(get_cmd_data()->component) : 0;
}

const char* nv_rec_c::chmode_name() const
{
    if (!get_cmd_data())
        return nullptr;
    return m_chmode.empty() ? get_cmd_data()->chmode_mode.c_str() : m_chmode.c_str();
}

std::string nv_rec_c::get_cli_fq_cmd() const
{
    return m_parent ? m_parent->get_cli_fq_cmd() + CLI_FQ_SEPARATOR + m_line : CLI_FQ_CONFIG_ROOT;
}

std::string nv_rec_c::get_fq_cmd() const
{
    return m_parent ? CLI_FQ_SEPARATOR + m_parent->get_fq_cmd() + CLI_FQ_SEPARATOR + m_line : " ";
}

bool nv_rec_c::is_vlan() const
{
    return m_keys.args().has_tlv(tlv_type::integer_list, "<vlan-id-create-delete>");
}

uint32_t nv_rec_c::get_vlan_id() const
{
    return first_of_list(m_keys, tlv_type::integer_list, "<vlan-id-create-delete>");
}

uint32_t nv_rec_c::get_bd_id() const
{
    return first_of_list(m_keys, tlv_type::bridge_domain_list, "<id>");
}

uint32_t nv_rec_c::get_tpg_id() const
{
    return m_keys.args().integer_or("<tpg-id>", -1);
}

uint32_t nv_rec_c::get_gax_id() const
{
    unsigned id = 0;
    cli_fq_get_gax_id(get_cli_fq_cmd(), id);
    return id;
}

std::optional<std::string> nv_rec_c::get_vrf_name() const
{
    const tlv_ptrs_c args = m_keys.args();
    if (const char* name = cli_tlv_get_vrf_name(args))
        return name;
    return contains(m_line, "management") ? std::optional<std::string>("management") : std::nullopt;
}

nv_element nv_rec_c::get_config_element(bool is_interface_walk, bool is_vlan_walk,
                                        nv_element inherited) const
{
    const command_token_data_c& command = *get_cmd_data();
    constexpr char gax_domain[] = "/exec/configure/gax-domain";
    const std::pair<bool, nv_element> rules[] = {
        {inherited != nv_element::none, inherited},
        {is_interface_walk, nv_element::interface},
        {is_vlan_walk, nv_element::vlan},
        {command.cid == interface_manager_component, nv_element::interface},
        {command.command_name == "launcher_enable_cmd", nv_element::feature},
        {command.command_name == "bd_create_delete", nv_element::bridge_domain},
        {contains(m_line, "hostname") || contains(m_line, "switchname"), nv_element::host_name},
        {contains(command.syntax, "logging") && contains(command.syntax, "level"),
         nv_element::logging_level},
        {contains(m_line, "snmp-server enable traps"), nv_element::snmp_traps},
        {command.chmode_mode == gax_domain || command.mode_name == gax_domain,
         nv_element::gax_domain},
        {command.command_name == "clis_nvdb_cmd", nv_element::database},
        {contains(m_line, "qar site-vlan"), nv_element::site_vlan},
        {command.nvgen_index >= first_late_nvgen_index, nv_element::late},
    };
    for (const auto& [applies, element] : rules)
        if (applies)
            return element;
    return nv_element::general;
}

nv_rec_c* nv_rec_c::find_rec(command_token_data_c* command, const tlv_ptrs_c& args) const
{
    return has_children() ? find_rec(nv_keys_c(command, args)) : nullptr;
}

nv_rec_c* nv_rec_c::find_rec(const nv_keys_c& keys) const
{
    return m_db.m_index.find(this, keys);
}

bool nv_rec_c::parse_sub_cmd(nv_parsed_line_t& parsed, bool follow_layer) const
{
    const char* mode = chmode_name();
    if (parsed.parse(mode))
        return true;
    std::string interface;
    if (follow_layer)
        cli_get_interface_name(m_line, interface);
    return mode && m_db.get_cmd_for_if_mode_change(mode, parsed, interface);
}

nv_rec_c* nv_rec_c::find_sub_cmd(std::string_view line)
{
    if (nv_rec_c* known = m_db.m_index.find_mode(this, line))
        return known;
    nv_parsed_line_t parsed(m_db.m_clis, line);
    if (parse_sub_cmd(parsed, false))
        return find_rec(parsed.command, parsed.args);
    log_unparsed("load_file", parsed);
    return nullptr;
}

void nv_rec_c::log_unparsed(const char* function, const nv_parsed_line_t& parsed) const
{
    cli_debug_history("nv:  %s: Couldn't add command <%s> to mode <%s>", function,
                      parsed.for_log().c_str(), chmode_name() ? chmode_name() : "");
}

bool nv_rec_c::find_command(const char* name, const char* parent_name, const char* vrf, bool inside)
{
    const auto records = children();
    for (auto child = records.rbegin(); child != records.rend(); ++child) {
        const string_c& child_name = (*child)->get_cmd_data()->command_name;
        if (name && child_name == name && (!parent_name || inside == (vrf != nullptr)))
            return true;
        if (parent_name && child_name == parent_name) {
            if (!vrf || (*child)->get_vrf_name() != vrf)
                return false;
            inside = true;
        }
        if ((*child)->find_command(name, parent_name, vrf, inside))
            return true;
    }
    return false;
}

bool nv_rec_c::any_descendant(const std::function<bool(const nv_rec_c&)>& wanted) const
{
    return std::ranges::any_of(m_children.snapshot(), [&](const nv_rec_c* child) {
        return wanted(*child) || child->any_descendant(wanted);
    });
}

bool nv_rec_c::has_component_id(unsigned id) const
{
    const auto belongs = [id](const nv_rec_c& rec) {
        const command_token_data_c* command = rec.get_cmd_data();
        const uint32_t* more = command ? command->show_run_ids : nullptr;
        return command &&
               (command->cid == id || (more && std::count(more + 1, more + 1 + more[0], id) > 0));
    };
    return belongs(*this) || any_descendant(belongs);
}

bool nv_rec_c::child_has_command(const char* component) const
{
    return component && *component && any_descendant([&](const nv_rec_c& rec) {
               return rec.get_cmd_data()->is_target(component);
           });
}

bool nv_rec_c::child_has_delete_mark() const
{
    return any_descendant(&nv_rec_c::delete_mark);
}
