#include "cli_tparser/session/clic_dispatcher.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/xml_input.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tparser/output/xml_output.h"
#include "cli_tparser/process/program_arguments.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/peer.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/component.h"
#include "platform/runtime/structured_output.h"
#include "platform/values/fq.h"

#include <unistd.h>

int cli_debug_parse_g = 0;
int cli_debug_parse_vb_g = 0;

namespace {

/// They exclude one another; the first that a line has counts.
constexpr struct {
    std::string_view word;
    xml_printer_t printer;
    const char* converter;
} format_words[] = {
    {"validate-xml", XML_PRINTER_VALIDATION, nullptr},
    {"xml", XML_PRINTER_SET_VERSION, nullptr},
    {"xmlout", XML_PRINTER_BUILD_VERSION, nullptr},
    {"json", XML_PRINTER_SET_VERSION, CLIC_JSON_CONVERTER},
};

using malloced_text_t = std::unique_ptr<char, decltype(&std::free)>;

malloced_text_t take_follow_up()
{
    return {std::exchange(g_next_command, nullptr), std::free};
}

void trace_parse(const command_token_data_c& command, const tlv_ptrs_c& args)
{
    buginf("cli: parsed %s in %s\n", command.command_name.c_str(), command.mode_name.c_str());
    if (cli_debug_parse_vb_g)
        for (const tlv_c* arg : args)
            buginf("cli:   %s = %s\n", arg->label(),
                   cli_is_secret(*arg) ? CLI_MASK.data() : arg->to_string().c_str());
}

} // namespace

int clic_command_dispatcher_c::handle_command(const char* line, filter_c* filter,
                                              fixed_string_c* out)
{
    if (m_session.is_interrupted())
        return CLI_ERROR_INTERRUPTED;
    if (!line)
        return CLI_OK;
    // A handler may run lines of its own while the rest of its line still waits.
    const scoped_value_c outer_follow_up(g_next_command, nullptr);

    int result = command_dispatcher_c::handle_command(line, filter, out);
    while (const malloced_text_t next = take_follow_up()) {
        const auto callback = g_cmd_xml_info.follow_up_callback;
        if (callback && callback(nullptr, result, g_user_data))
            break;
        if (m_session.is_interrupted())
            return CLI_ERROR_INTERRUPTED;
        if (m_session.is_exit_requested())
            break;
        const int next_result = is_in_range()
                                    ? m_session.handle_range_command(next.get(), out)
                                    : command_dispatcher_c::handle_command(next.get(), filter, out);
        // A later success must not make a failed line pass for a good one. (The status of a
        // handler that fails may be positive.)
        if (result == CLI_OK || next_result < CLI_OK)
            result = next_result;
    }
    return result;
}

/// Not so while a range runs a command for one of its members, in that member's mode.
bool clic_command_dispatcher_c::is_in_range()
{
    const mode_stack_c& stack = get_mode_stack();
    const char* range_mode = m_session.range.mode_name();
    const int entry = m_session.in_range_mode() ? stack.find(range_mode) : -1;
    return entry >= 0 && stack[entry]->mode_name == range_mode;
}

bool clic_command_dispatcher_c::take_pipe_word(filter_c* filter, std::string_view word)
{
    if (!filter || !filter->get_filter_cmd_list().del(word))
        return false;
    get_filter_cmd_list().del(word);
    return true;
}

bool clic_command_dispatcher_c::apply_format_words(filter_c* filter)
{
    if (!filter || filter->get_filter_cmd_list().count() == 0)
        return false;
    bool xml = false;
    for (const auto& [word, printer, converter] : format_words) {
        if (!take_pipe_word(filter, word))
            continue;
        // The other filters are to see what the user would see.
        if (converter) {
            filter->get_filter_cmd_list().push_front(converter);
            get_filter_cmd_list().push_front(converter);
        }
        cli_force_xml_2(1, printer);
        xml = true;
        break;
    }
    if (take_pipe_word(filter, "human"))
        cli_force_xml_2(0, XML_PRINTER_SET_VERSION);
    if (take_pipe_word(filter, "getnext"))
        g_cli_get_next = 1;
    return xml;
}

int clic_command_dispatcher_c::send_command(parse_context_c& context, const char* line,
                                            command_token_data_c& command, int reason,
                                            filter_c* filter)
{
    if (cli_debug_parse_g || cli_debug_parse_vb_g)
        trace_parse(command, context);
    // The lines of a file that is dispatched do not pass through the session's range handler.
    if (this != &m_session.send_dispatcher() && this != &m_session.edit_dispatcher() &&
        (command.chmode_mode == mode_path::if_range ||
         command.chmode_mode == mode_path::vty_range)) {
        std::printf("%% A range mode cannot be entered here\n");
        return CLI_ERROR;
    }
    // The "xml" of a configuration listing has been taken out of the pipe. A handler function finds
    // it in its parameter block; a component's listing goes to the printer.
    const bool lists_in_xml =
        g_show_config_in_xml && command.handler_kind == handler_kind_t::component;
    if (lists_in_xml)
        cli_force_xml_2(1, XML_PRINTER_SET_VERSION);
    const bool xml = apply_format_words(filter) || lists_in_xml;
    const scope_exit_c undo_format_words([xml] {
        if (xml) {
            cmd_xml_end_transaction();
            cli_force_xml_2(0, XML_PRINTER_SET_VERSION);
        }
        // The request that the printer has repeated must not pass for an open input document.
        if (g_xmlin_state == XMLIN_GET && !g_cmd_xml_info.request)
            reset_xmlin();
        g_cli_get_next = 0;
    });
    cmd_xml_init_transaction();
    cmd_xml_reset_cli_send_path();
    if (g_send_to_yelt_once) {
        std::printf("debug: this time only, dont exec\n");
        return CLI_OK;
    }
    const int result = proxy_command(context, line, command, reason, filter);
    return result == CLI_OK_DONT_RECORD ? CLI_OK : result;
}

void clic_command_dispatcher_c::build_dispatch_msg(parse_context_c& context,
                                                   command_token_data_c& command, msg_c& msg,
                                                   const char* fq_parent, const char* fq_command,
                                                   const char* line)
{
    if (command.component == CLIC_COMPONENT) {
        std::string pipes;
        for (const char* filter_command : get_filter_cmd_list())
            (pipes += "| ") += filter_command;
        msg.set("_CLI_FILTER_COMMAND_FIELD", pipes);
    }
    command_dispatcher_c::build_dispatch_msg(context, command, msg, fq_parent, fq_command, line);
    if (g_cmd_xml_info.printer && cmd_output_format == CMD_OUTPUT_XML &&
        command.has(attribute::can_filter))
        msg.set(field::structured_output, 1);
}

void clic_command_dispatcher_c::add_cache_commands(const char* command, const char* comment)
{
    if (!m_session.cache_db())
        m_session.populate_cache_db(this);
    if (nv_db_c* cache = m_session.cache_db()) {
        std::string fq;
        cli_fq_append_cmd(get_mode_fq_cmd(), command, fq);
        if (const char* configuration = cli_fq_get_conf(fq.c_str()))
            cache->handle_single_cmd(configuration, comment, 0, 0, 0);
    }
    command_dispatcher_c::add_cache_commands(command, comment);
}

void clic_command_dispatcher_c::send_cached()
{
    if (m_session.cache_db() && !m_session.is_cached_mode())
        m_session.drop_cache_db();
    command_dispatcher_c::send_cached();
}

std::string& clic_command_dispatcher_c::lookup_full_name(std::string& full_name,
                                                         command_token_data_c& command, int* index)
{
    if (command.component != CLIC_COMPONENT)
        return command_dispatcher_c::lookup_full_name(full_name, command, index);
    full_name.clear();
    if (index && *index == 0)
        full_name = cli_format_comp_tag_name(CLIC_COMPONENT, std::to_string(getpid()));
    return full_name;
}
