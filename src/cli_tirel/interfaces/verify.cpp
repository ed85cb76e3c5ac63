#include "cli_tirel/interfaces/ifindex.h"

#include "cli_private/common/switches.h"
#include "cli_tirel/handlers/libraries.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "cli_tirel/session/session.h"
#include "platform/aaa/static_role.h"
#include "platform/interfaces/verification.h"
#include "platform/log/debug.h"
#include "platform/system/syserr.h"
#include "platform/values/result_codes.h"
#include "qel/verify.h"

#include <map>
#include <string>

#define TRACE(...) CLI_TRACE(trace_bit::parsing, __VA_ARGS__)

namespace {

constexpr struct {
    int code;
    const char* message;
} refusals[] = {
    {QEL_INTF_INTERNAL_ERROR, "Interface verification internal error"},
    {QEL_INTF_INVALID_RANGE, intf_invalid_range_message},
    {QEL_INTF_PARTIAL_RANGE, "Partially valid range"},
    {QEL_INTF_PORT_MODE_DENIED, "Port mode denied"},
    {QEL_INTF_RESTRICTED_VSAN, "Restricted VSAN"},
    {QEL_INTF_GENERIC_ERROR, "Generic error"},
    {QEL_INTF_NOT_IN_STANDBY, "This interface is not supported in standby"},
    {QEL_INTF_SUBIF_ON_L2_PORT, "Sub-interface configuration not allowed on L2 port"},
    {QEL_INTF_VFC_CREATION_FAILED, "VFC interface creation failed"},
    {QEL_INTF_PW_FROM_MEMBER, "Cannot configure pseudowire[s] created using member command"},
    {QEL_INTF_PW_NOT_STATIC, "Configuration allowed only on static pseudowires"},
    {QEL_INTF_PW_SCALE, "Pseudowires in the system exceed scale limit"},
    {QEL_INTF_SUBIF_ON_XCONNECT,
     "Sub-interfaces are not allowed on ports which are part of xconnect"},
    {QEL_INTF_SUBIF_WITH_EFP_PUSH,
     "Sub-interfaces are not allowed as an EFP is configured with rewrite push tag"},
    {QEL_INTF_SUBIF_SCALE, "Number of Sub-Interfaces and EFPs exceed limit on the port"},
    {QEL_INTF_NVE_SCALE, "NVE interfaces in the system exceed scale limit"},
    {QEL_INTF_MGMT_NOT_DELETABLE, "mgmt 0 cannot be deleted"},
};

const char* refusal_message(int code)
{
    for (const auto& refusal : refusals)
        if (refusal.code == code)
            return refusal.message;
    return code == QEL_INTF_PLATFORM_ERROR ? syserr2str(code) : "Verify ID invalid";
}

// Why the session verifies nothing at present; null when it does.
const char* suspension()
{
    if (g_cli_verify_mode == 1)
        return "verify mode is enabled";
    if (g_cli_bootstrap_command_mode == 1)
        return "bootstrap mode on suppress verification";
    return g_cli_execution_filter != 0 ? "Execution filter on suppress verification" : nullptr;
}

// Owners' libraries stay open: every interface of a configuration comes this way.
void* owner_library(const char* module)
{
    static std::map<std::string, void*, std::less<>> libraries;
    if (const auto known = libraries.find(std::string_view(module)); known != libraries.end())
        return known->second;
    void* library = tirel_lib_open(tirel_module_file(module).c_str());
    if (library)
        libraries.emplace(module, library);
    return library;
}

qel_verify_function_t* owner_function(const interface_table_entry_& row)
{
    if (row.lib[0] == '\0') {
        TRACE("Intf library undefined, returning success...\n");
        return nullptr;
    }
    void* library = owner_library(row.lib);
    if (!library) {
        TRACE("Error opening interface lib...\n");
        return nullptr;
    }
    void* function = tirel_get_eol_symbol(library, row.verify_func);
    if (!function)
        TRACE("no verifincation func...\n");
    return reinterpret_cast<qel_verify_function_t*>(function);
}

int ask_owner(qel_verify_function_t& verify, uint64_t mask, qel_intf_range_t_& range, int no_form,
              const pnode_t& node)
{
    param_arg_ argument{};
    argument.tid = node.tid + (cli_permission_config_session() ? 1 : 0);
    argument.type = argument.subtype = QEL_ARG_INTERFACE_RANGE;
    argument.if_mask = mask;
    argument.value = &range;

    param_info_cpp_ block{};
    tirel_populate_session_info(&block);
    block.arg_count = 1;
    block.args[0] = &argument;
    block.no_form = static_cast<uint32_t>(no_form);
    block.command_id = node.cid;
    block.script_mode = g_cli_execution_mode != 0;
    block.zeq_handle = open_cli_zeq_handle();

    if (g_cli_lib_debug_filter & trace_bit::parsing) {
        TRACE("\n Invoking verification function \n");
        print_pinfo(&block);
    }
    const int code = verify(mask, &block);
    close_cli_zeq_handle(block.zeq_handle);
    return code;
}

} // namespace

int tirel_ifindex_verify(const interface_table_entry_* row, qel_intf_range_t_* range,
                         const char** message, int no_form, const pnode_t* node)
{
    if (const char* reason = suspension()) {
        TRACE("%s\n", reason);
        return 0;
    }
    if (!row || !range || range->count == 0) {
        TRACE("%s...\n", row && range ? "Range count zero" : "Intf table entry/intf range null");
        *message = intf_invalid_range_message;
        return CLI_ERROR;
    }
    qel_verify_function_t* verify = owner_function(*row);
    if (!verify)
        return 0;

    const int code = ask_owner(*verify, row->mask, *range, no_form, *node);
    if (code == QEL_INTF_VERIFIED) {
        TRACE("\n interface VERIFIED\n");
        return 0;
    }
    TRACE("Intf verification error [%d]\n", code);
    *message = refusal_message(code);
    return code < 0 ? code : CLI_ERROR;
}
