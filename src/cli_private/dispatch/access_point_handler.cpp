// Commands that go to an access point, on one card or on all of them.
#include "cli_private/dispatch/legacy_handlers.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_tirel/daemon/announcements.h"
#include "cli_tirel/jobs/execute.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/shell_syslog.h"
#include "platform/interfaces/if_index.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_request.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/slots.h"
#include "platform/values/range_records.h"

#include <algorithm>

namespace {

/// The values of g_cli_user_mode during which software is being replaced on the cards.
constexpr int upgrade_states[] = {2, 4, 5, 6, 7};

// Callers use the null to leave out the library together with the function.
const char* text_or_null(const string_c& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// Gives 0 when the argument is no Ethernet interface or its index cannot be decoded; otherwise the
// first number of the decoded index is the slot.
int slot_of_interface(const tlv_c& arg)
{
    const auto* interface = arg.as<qel_intf_t_>();
    if (!interface || if_index_get_type(interface->ifindex) != if_type::ethernet) {
        std::printf("invalid interface\n");
        return 0;
    }
    const auto id = if_index_decode(interface->ifindex);
    return id ? static_cast<int>(id->numbers[0]) : 0;
}

/// Asks the function that a definition names as LIBRARY/FUNCTION, or as a function of the process.
std::optional<cmd_destination_t> ask_for_destination(const param_info_cpp_& block,
                                                     const command_token_data_c& command)
{
    // The library comes first here, the other way round from validate_handler. "lib/f" splits at 3
    // into "f" and "lib"; without a slash, npos + 1 wraps to 0, so the whole name is the function
    // and the library is empty.
    const std::string_view name = command.slot_parser;
    const size_t slash = name.find('/');
    void* symbol = find_named_function(std::string(name.substr(slash + 1)),
                                       std::string(name.substr(0, slash == name.npos ? 0 : slash)));
    if (!symbol) {
        std::printf("cant get get function %s addr to resolve sap\n", name.data());
        return std::nullopt;
    }
    // Starts as the local node with SAP 0, which is what remains if the function fills in nothing.
    cmd_destination_t destination{cmd_node::local, 0};
    void* handle = cmd_paraminfo_to_rxhandle(&block);
    if (!handle)
        return std::nullopt;
    reinterpret_cast<cli_destination_function_t>(symbol)(&destination, handle);
    // The handle lives just for the call above, so a destination function must not keep it.
    cmd_paraminfo_to_rxhandle_free(handle);
    return destination;
}

/// Where a command without a slot goes; nothing, after a message, when that cannot be told.
std::optional<cmd_destination_t> single_destination(const param_info_cpp_& block,
                                                    const command_token_data_c& command)
{
    const auto sap = static_cast<uint32_t>(command.handler_sap);
    // The order of the cases decides: a global slot that is set wins, then the active supervisor,
    // then the command's own SAP. The slot parser is asked last, when the SAP is 0 and a parser is
    // named. A global slot of 0 means that none is set, and the later cases apply.
    if (command.has(attribute::use_global_slot) && cmd_global_slot_get() != 0)
        return {{cmd_node::in_slot(cmd_global_slot_get(), cmd_node::line_card), sap}};
    if (command.has(attribute::send_to_global_kvu)) {
        int active = 0;
        if (const int error = get_active_sup_slot_num(&active)) {
            std::printf("Error while getting active slot number. err: 0x%x\n", error);
            return std::nullopt;
        }
        // The active supervisor is counted from 0 and slots from 1, so an active number of 4 is
        // addressed as slot 5. node_of_slot makes the same shift when it compares.
        return {{cmd_node::in_slot(active + 1, cmd_node::supervisor_card), sap}};
    }
    if (sap != 0 || command.slot_parser.empty())
        return {{cmd_node::local, sap}};
    return ask_for_destination(block, command);
}

// A slot missing from the platform's supervisor list is taken as a line card. Listed slots go on
// to the supervisor addressing below.
uint32_t node_of_slot(int slot)
{
    platform_info_t info{};
    if (const int error = get_platform_info(&info))
        std::printf("Error while getting module info, err: 0x%x\n", error);
    else if (std::ranges::count(info.supervisor_slots, slot) == 0)
        return cmd_node::in_slot(slot, cmd_node::line_card);

    // When the active supervisor is known, the address says whether this slot is the active one:
    // with active 4, slot 5 gives true and slot 6 false. When it is not known, the slot number
    // itself is the address.
    int active = 0;
    return get_active_sup_slot_num(&active) == 0
               ? cmd_node::supervisor(slot == active + 1, cli_get_kvu_id())
               : cmd_node::in_slot(slot, cmd_node::supervisor_card);
}

/// The sends of one command.
class transaction_c {
public:
    // Gathers in one descriptor what stays the same for each slot, so that a send varies just the
    // destination and the header. The block and the command are held by reference and must outlive
    // the transaction.
    transaction_c(const param_info_cpp_& block, const command_token_data_c& command,
                  cmd_mode_data_t* mode_data)
        : m_block(block),
          m_command(command), m_descriptor{.mode_data = mode_data,
                                           .timeout = command.timeout,
                                           .ha_sync = command.has(attribute::ha_sync),
                                           .always_show =
                                               command.has(attribute::show_func_run_always),
                                           .sap_list = command.sap_list,
                                           .attributes = {command.attributes.words[0],
                                                          command.attributes.words[1],
                                                          command.attributes.words[2]}}
    {
    }

    int send(const cmd_destination_t& destination, int slot_header)
    {
        const bool shows = std::string_view(m_block.command_line).starts_with("show");
        // The slot header is a global that the send reads, so it is set through a scoped value and
        // does not leak into the next command. Lines that do not start with "show" get 0, whatever
        // the caller asked for.
        const scoped_value_c header(g_cli_print_slot_header, shows ? slot_header : 0);
        const char* function = text_or_null(m_command.show_function);
        return cmd_send_paraminfo_as_tlv(&m_block, &destination, function,
                                         function ? m_command.show_library.c_str() : nullptr,
                                         &m_descriptor);
    }

    // Passes the slot a second time as the header number; 0 stands for no header.
    int send_to_slot(int slot, bool with_header)
    {
        return send({node_of_slot(slot), static_cast<uint32_t>(m_command.handler_sap)},
                    with_header ? slot : 0);
    }

    /// A slot that has nothing to say is no failure; one that failed is not forgotten.
    int send_to_all_slots()
    {
        // Errors are silenced during the loop, since many slots may be empty; the outcome is told
        // by the status alone.
        const scoped_value_c quiet(g_cli_silence_errors, 1);
        int outcome = CMD_STATUS_OK;
        for (int slot = 1; slot <= pdb_get_max_slot(); ++slot) {
            const int status = send_to_slot(slot, true);
            // An absent module or service is skipped. Of the other statuses the highest is kept,
            // so a lower one from a later slot cannot cover it.
            if (status != CMD_STATUS_NO_MODULE && status != CMD_STATUS_NO_SERVICE)
                outcome = std::max(outcome, status);
        }
        return outcome;
    }

private:
    const param_info_cpp_& m_block;
    const command_token_data_c& m_command;
    const cmd_send_descriptor_t m_descriptor;
};

// The result is empty when no block can be built, which is why the flag is set under a test.
// Commands run for leaving a mode are marked to go without accounting.
legacy_param_ptr block_of(tlv_ptrs_c& args, const char* line, command_token_data_c& command,
                          bool leaving_mode)
{
    legacy_param_ptr block(create_legacy_param(args, command, line, nullptr));
    if (block)
        block->no_accounting = leaving_mode;
    return block;
}

} // namespace

// Considers just the arguments labelled with the command's slot token. An interface decides at
// once, while numbers and texts are remembered, so the last one wins. Text goes through strtol:
// "7" gives 7, and a word without digits gives 0. With a slot token, send_tirel_command takes 0 as
// all slots.
int cli_get_slot_nb(tlv_ptrs_c& args, command_token_data_c& command)
{
    int slot = 0;
    for (const tlv_c* arg : args) {
        if (command.slot_token.empty() || command.slot_token != arg->label_view())
            continue;
        if (arg->type == tlv_type::interface)
            return slot_of_interface(*arg);
        if (arg->type == tlv_type::integer && arg->as<int32_t>())
            slot = *arg->as<int32_t>();
        else if (arg->type == tlv_type::text)
            slot = static_cast<int>(std::strtol(arg->text(), nullptr, 10));
    }
    return slot;
}

int send_tirel_command(tlv_ptrs_c& args, const char* line, command_token_data_c& command, int slot,
                       cmd_mode_data_t* mode_data, bool leaving_mode)
{
    const legacy_param_ptr block = block_of(args, line, command, leaving_mode);
    if (!block || !perform_runtime_cmd_arg_check(block.get(), command, args))
        return CLI_ERROR;

    // Set up after the argument check, so a refused command ends no XML document, while each way
    // out below does.
    const scope_exit_c end_document(cmd_xml_end_transaction);
    transaction_c transaction(*block, command, mode_data);
    // Branches that just print a message leave this value, and so report an error.
    int status = CMD_STATUS_ERROR;
    // Without a slot and without a slot token the command is not tied to cards, so one destination
    // is worked out. This comes before the upgrade test, which therefore does not stop such
    // commands.
    if (slot == 0 && command.slot_token.empty()) {
        if (const auto destination = single_destination(*block, command))
            status = transaction.send(*destination, 0);
    } else if (std::ranges::count(upgrade_states, g_cli_user_mode) > 0) {
        std::printf("%% not allowed during upgrade, use 'slot <nb> <cmd>' or 'attach module <nb>' "
                    "command\n");
    } else if (slot == 0) {
        // Slot 0 with a slot token means that the user named no slot, so each one from 1 to the
        // maximum is tried.
        status = transaction.send_to_all_slots();
    } else if (slot < 0 || slot > pdb_get_max_slot()) {
        std::printf("%% No module in slot %d\n", slot);
    } else {
        // A single slot gets its header just in XML output, whereas the loop over all slots asks
        // for one each time.
        status = transaction.send_to_slot(slot, cmd_output_format == CMD_OUTPUT_XML);
    }

    // A partial failure keeps a result of its own; any other status becomes a plain error.
    if (status == CMD_STATUS_OK)
        return CLI_OK;
    return status == CMD_STATUS_SOME_FAILED ? CLI_OK_SOME_FAILED : CLI_ERROR;
}

cmd_txh_t* args_to_txh(tlv_ptrs_c& args, const char* line, command_token_data_c& command,
                       bool leaving_mode)
{
    const char* function = text_or_null(command.show_function);
    // The block is a temporary that goes away once this call has returned. The handle belongs to
    // the caller, who gives it back through args_to_txh_cleanup.
    return cmd_get_paraminfo_as_tlv(block_of(args, line, command, leaving_mode).get(), function,
                                    function ? command.show_library.c_str() : nullptr);
}

void args_to_txh_cleanup(cmd_txh_t* handle)
{
    // The contents go before the structure that holds them. A null handle is accepted, as free
    // ignores it.
    if (handle)
        cmd_get_paraminfo_as_tlv_cleanup(handle);
    std::free(handle);
}

int tirel_submode_exit_notify(command_token_data_c* command, tlv_ptrs_c& args, const char* text,
                              const char* mode, uint32_t mode_data)
{
    // A command that leads to no mode has nothing to announce. A null command still goes on,
    // because leaving the configure mode has work of its own below; `mode` must therefore not be
    // null.
    if (command && command->chmode_mode.empty())
        return 0;
    if (command && command->handler_kind == handler_kind_t::function) {
        if (const legacy_param_ptr block = block_of(args, text, *command, true))
            tirel_execute_command(&g_eol_node, block.get(), 0, mode);
    } else if (command && command->handler_kind == handler_kind_t::sap) {
        // The mode data travels with a flag that is set when it is not zero. The outcome of the
        // send is not passed on, so a failing handler does not keep the mode from being left.
        cmd_mode_data_t data{mode_data, mode_data != 0, 0};
        send_tirel_command(args, text, *command, 0, &data, true);
    }

    if (std::string_view(mode) == mode_path::configure) {
        if (g_cli_do_logging)
            tirel_generate_syslog(QELD_SYSLOG_CONFIG_I, g_cli_user_name, g_cli_session_id, 0);
        tirel_fast_copy_config();
    }
    return 0;
}
