#include "cli_private/running_config/nv_parsed_line.h"

#include "cli_private/common/config_lines.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"

bool nv_parsed_line_t::parse(const char* mode_name)
{
    const scoped_value_c loading(parse_context_c::m_is_loading, 1);
    // Whoever hands it over, a line is one record.
    if (cli_stray_line_feed(line) != line.npos) {
        command = nullptr;
        return false;
    }
    mode_c* mode = m_server && mode_name ? m_server->get_mode(mode_name, 1) : nullptr;
    args.reset(line.c_str());
    args.allow_shell = true;
    command = mode ? mode->get_command(args, line.c_str()) : nullptr;
    return command != nullptr;
}

std::string nv_parsed_line_t::for_log() const
{
    if (!command)
        return cli_first_word(line);
    std::string masked;
    cli_expand_command_line_log(masked, args, 1);
    return masked;
}

bool nv_parsed_line_t::encrypt_passwords()
{
    unsigned clear_left = 0;
    if (command->has(attribute::has_password))
        cli_expand_command_line(line, args, 1, clear_left);
    return !clear_left;
}

void nv_format_password_line(std::string& out, tlv_ptrs_c& args, unsigned mode)
{
    if (mode != NV_PASSWORDS_MASKED) {
        unsigned clear_left = 0;
        return cli_expand_command_line(out, args, mode, clear_left);
    }
    out.clear();
    for (const tlv_c* arg : args) {
        out += out.empty() ? "" : " ";
        out += arg->type == tlv_type::password ? "<type> <password>" : arg->to_string();
    }
}

std::optional<uint8_t> nv_layer_set_by(std::string_view line)
{
    if (line == "switchport")
        return iib_layer::switched;
    if (line == "no switchport")
        return iib_layer::routed;
    return std::nullopt;
}
