/*
 * Parses fully qualified commands, writes the result into messages and finds the instances that
 * should receive them. The parser walks down the modes in a command's parent, keeps the last place
 * reached, and parses the final line there. One context and one found definition are shared by all
 * parsing calls, so each call overwrites the last; parse copies what it needs into the caller's
 * command. That command then fills a message, from which the receivers are looked up.
 */
#include "programs/clis/commands.h"

#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/modes/mode_names.h"
#include "platform/values/fq.h"
#include "platform/values/result_codes.h"

namespace {

bool is_field(const tlv_c* tlv)
{
    return tlv->label_view().starts_with("_CLI_");
}

} // namespace

std::string full_fq(std::string_view fq)
{
    // Text under the exec root is returned as it is. Other text has its configuration part put
    // under CLI_FQ_CONFIG_ROOT, and text without such a part comes back unchanged.
    const bool is_full = fq.starts_with(std::string(CLI_FQ_EXEC_ROOT) + CLI_FQ_SEPARATOR);
    const auto conf = is_full ? std::nullopt : cli_fq_get_conf(fq);
    return conf ? std::string(CLI_FQ_CONFIG_ROOT).append(*conf) : std::string(fq);
}

void parsed_command_t::fill(msg_c& msg) const
{
    // Moves the fields to the front in their old order, then cuts off the rest, which drops the
    // arguments of an earlier command or of the sender.
    const auto fields_end = std::stable_partition(msg.begin(), msg.end(), is_field);
    msg.truncate(fields_end - msg.begin());

    // An empty text still removes the label, so a tag from an earlier command cannot linger on one
    // that has none.
    const auto set_or_drop = [&](std::string_view label, std::string_view text) {
        msg.del_label(label);
        if (!text.empty())
            msg.add(label, text);
    };
    // The definition holds the name of an argument; the tag is the value given for it.
    const auto value_of = [&](const string_c& label) {
        return label.empty() ? "" : args.string_or(label);
    };
    set_or_drop(field::fq_parent, parent);
    set_or_drop(field::fq_command, fq);
    set_or_drop(field::command_line, line);
    set_or_drop(field::mode, mode);
    set_or_drop(field::component, definition->component);
    set_or_drop(field::original_command, definition->command_name);
    set_or_drop(field::command_data, definition->cmd_data_text);
    set_or_drop(field::tag, value_of(definition->component_tag));
    set_or_drop(field::mode_tag, value_of(definition->chmode_tag));
    msg.set_cmd_args(mode_args);
    msg.set_cmd_args(args);
}

bool command_parser_c::parse_line(const char* mode_name, const char* line)
{
    // An unknown mode gives false, with the context already reset.
    mode_c* mode = m_state.get_mode(mode_name, 1);
    m_context.reset(line);
    m_context.clear_errors();
    m_context.init_attr_data();
    m_found = mode ? mode->get_command(m_context, line) : nullptr;
    return m_found != nullptr;
}

command_token_data_c* command_parser_c::definition_of(const char* mode, const char* line)
{
    return parse_line(mode, line) ? m_found : nullptr;
}

const char* command_parser_c::interface_mode(const std::string& name,
                                             std::optional<uint8_t> layer) const
{
    iib_rec_c block;
    if (!block.init(name.c_str()))
        return m_state.mode_tree.get_interface_mode_name(nullptr, name.c_str(), 1);
    // What is cached about the interface replaces the fresh block, and a given layer overrides
    // both. This lets a caller ask for the mode an interface would have after a change.
    if (const iib_rec_c* known = m_state.iib_cache.get_iib(name.c_str()))
        block = *known;
    block.layer_mode = layer.value_or(block.layer_mode);
    return m_state.mode_tree.get_interface_mode_name(&block, name.c_str(), 1);
}

bool command_parser_c::enter(std::string_view parent)
{
    // Successive commands under one parent take this path and need no parsing of the parent again.
    if (m_place && m_place->fq == parent) {
        // The place stays, but an interface's mode follows its layer.
        if (const char* mode =
                m_place->interface.empty() ? nullptr : interface_mode(m_place->interface))
            m_place->mode = mode;
        return true;
    }
    if (parent == CLI_FQ_EXEC_ROOT || parent == CLI_FQ_CONFIG_ROOT) {
        const char* mode = parent == CLI_FQ_EXEC_ROOT ? mode_path::exec : mode_path::configure;
        m_place = place_t{std::string(parent), mode, {}, {}};
        return true;
    }

    std::string_view outer;
    std::string_view line;
    // The outer place is entered first, as the line is parsed in its mode. If the line then fails,
    // `m_place` is left at the outer place, which is still a consistent one to start from.
    if (!cli_fq_split(parent, outer, line) || !enter(outer) ||
        !parse_line(m_place->mode.c_str(), std::string(line).c_str()))
        return false;

    place_t& place = *m_place;
    // Labels the arguments with the mode the line was given in, so it must come before
    // `place.mode` changes.
    m_context.prepend_label(place.mode);
    place.args.add(m_context);
    place.fq = parent;
    place.interface.clear();
    const std::string_view target = m_found->chmode_mode;
    // Only the text up to the first space is the mode: "a b" gives "a", and without a space the
    // whole is taken.
    place.mode = target.substr(0, target.find(' '));
    // `place.fq` now equals the parent, so this call goes no deeper: it takes the first branch
    // above and sets the mode from the interface's layer.
    if (target == mode_path::interface_autochange && cli_get_interface_name(line, place.interface))
        return enter(parent);
    return true;
}

bool command_parser_c::parse(std::string_view fq, parsed_command_t& command, const char* mode)
{
    // Enough for any nesting of modes, and it bounds the recursion for a hostile fq.
    constexpr int max_depth = 32;
    std::string_view parent;
    std::string_view line;
    if (std::ranges::count(fq, CLI_FQ_SEPARATOR) > max_depth || !cli_fq_split(fq, parent, line) ||
        !enter(parent))
        return false;

    command.fq = fq;
    command.parent = parent;
    command.line = line;
    command.mode = mode ? mode : m_place->mode;
    // The global mode is tried only after the command's own mode, which therefore wins if both
    // know the line.
    if (!parse_line(command.mode.c_str(), command.line.c_str()) &&
        !parse_line(mode_path::global, command.line.c_str()))
        return false;
    // What follows a pipe or a ";" is not part of the command, and has not been parsed.
    if (m_context.result == CLI_FILTER_COMMAND || m_context.result == CLI_SEMICOLON_COMMAND)
        return false;
    command.definition = m_found;
    // Copies, because the next parse changes both the place and the context.
    command.mode_args = m_place->args;
    command.args = m_context;
    command.touched = m_context.role_attributes;
    return true;
}

std::vector<std::string> command_parser_c::members_of(std::string_view fq)
{
    return cli_list_members(m_state, m_context, fq);
}

std::vector<receiver_t> command_parser_c::receivers_of(const command_token_data_c& definition,
                                                       const msg_c& msg)
{
    const std::string tag_value = component_tag_value(msg, definition);
    // Component "x" with tag "3" is looked up as "x-3", and without a tag as "x".
    std::string wanted = definition.component.c_str();
    if (!tag_value.empty())
        wanted.append("-").append(tag_value);

    std::vector<receiver_t> receivers;
    std::string full_name;
    for (int index = 0;; ++index) {
        const comp_tag_c* tag = lookup_tag(wanted, full_name, msg.string_or(field::fq_parent),
                                           definition, &index, &m_state);
        // A full name seen before means the lookup has come round again, so it ends the loop as a
        // missing tag does.
        if (!tag || std::ranges::count(receivers, full_name, &receiver_t::full_name) > 0)
            break;
        receivers.push_back(
            {tag->get_name().c_str(), tag->get_tag().c_str(), full_name, tag->get_sap()});
        if (!send_command_has_next_target(tag_value, full_name, definition.component))
            break;
    }
    return receivers;
}
