#include "platform/runtime/cmd_request.h"

#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_wire.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/runtime/param_values.h"
#include "platform/runtime/slots.h"
#include "platform/system/root.h"
#include "platform/transport/zeq.h"
#include "platform/values/msg.h"

#include <cerrno>
#include <cstdlib>

#include <dlfcn.h>

cmd_txh_t* g_cmd_txh = nullptr;
int g_cli_print_slot_header = 0;
int g_cli_silence_errors = 0;

namespace {

std::string image_of(const param_info_cpp_& block, uint32_t node,
                     const cmd_send_descriptor_t& descriptor)
{
    const cmd_mode_data_t* mode_data = descriptor.mode_data;
    const cmd_wire::request_t request{.command_id = block.command_id,
                                      .no_form = block.no_form,
                                      .leaving_mode = block.no_accounting,
                                      .output_format = cmd_output_format,
                                      .node = node,
                                      .owner_sap = descriptor.sap_list ? descriptor.sap_list[1] : 0,
                                      .mode_data = mode_data ? mode_data->value : 0,
                                      .mode_data_set = mode_data && mode_data->is_set,
                                      .ha_sync = descriptor.ha_sync != 0,
                                      .attributes = {descriptor.attributes[0],
                                                     descriptor.attributes[1],
                                                     descriptor.attributes[2]}};

    tlv_ptrs_c fields;
    fields.add(tlv_type::opaque, cmd_wire::request, &request, sizeof request);
    fields.add(cmd_wire::line, block.command_line);
    for (const param_arg_* arg : std::span(block.args, block.arg_count)) {
        std::string bytes(
            zeq_bytes(cmd_wire::argument_t{arg->tid, arg->type, arg->subtype, 0, arg->if_mask}));
        bytes.append(static_cast<const char*>(arg->value), param_arg_value_size(*arg));
        fields.add(tlv_type::opaque, cmd_wire::argument, bytes.data(), bytes.size());
    }
    std::string image;
    fields.serialize(image);
    return image;
}

/// Asks one access point. Unless that gives CMD_STATUS_OK, the failure has been reported.
int ask(zeq_sap_t sap, std::string_view image, int timeout, msg_c& reply)
{
    const zeq_binding_c handle(ZEQ_SAP_ANY, "cli_request");
    const zeq_message_ptr response =
        zeq_request(handle.get(), sap, CMD_REQUEST_OPCODE, image,
                    std::chrono::seconds(timeout > 0 ? timeout : msg_c::DEFAULT_TIMEOUT));
    if (response && reply.deserialize(zeq_payload_get(response.get()), //
                                      zeq_payload_size(response.get())))
        return CMD_STATUS_OK;

    const int error = response ? EBADMSG : zeq_errno_get();
    if (error != ECONNREFUSED) {
        std::printf("%% No answer from the service: %s\n", std::strerror(error));
        return CMD_STATUS_ERROR;
    }
    if (!g_cli_silence_errors)
        std::printf("%% Service not running\n");
    return CMD_STATUS_NO_SERVICE;
}

bool show(const char* function, const char* library, const param_info_cpp_& block,
          const tlv_c& data)
{
    const std::string file = std::string("lib") + (library ? library : "") + ".so";
    const std::unique_ptr<void, int (*)(void*)> module(
        dlopen(cli_module_path(file).c_str(), RTLD_LAZY), dlclose);
    void* symbol = module ? dlsym(module.get(), function) : nullptr;
    if (!symbol) {
        std::printf("%% Cannot find the show function %s in %s\n", function, file.c_str());
        return false;
    }
    return reinterpret_cast<cmd_show_function_t>(symbol)(&block, data.value(), data.length()) == 0;
}

int take_reply(const msg_c& reply, const param_info_cpp_& block, const char* show_function,
               const char* show_library, const cmd_send_descriptor_t& descriptor)
{
    const int status = reply.integer_or(cmd_wire::status, CMD_STATUS_ERROR);
    cmd_failed_ranges_take(reply);
    uint32_t mode_data = 0;
    if (descriptor.mode_data && reply.get_uinteger(cmd_wire::mode_data, &mode_data))
        *descriptor.mode_data = {mode_data, 1, 1};

    const char* output = reply.string_or(cmd_wire::output);
    const tlv_c* data = show_function ? reply.find(cmd_wire::data) : nullptr;
    const bool shows =
        data && (descriptor.always_show || (status == CMD_STATUS_OK && data->length() > 0));
    if (g_cli_print_slot_header && (*output || shows))
        std::printf(cmd_output_format == CMD_OUTPUT_XML ? "<slot>%d</slot>\n"
                                                        : "\nslot %d\n=======\n",
                    g_cli_print_slot_header);
    std::fputs(output, stdout);
    if (shows && !show(show_function, show_library, block, *data))
        return CMD_STATUS_SHOW_FAILED;
    return status;
}

char* copy_of(const char* text)
{
    return text ? strdup(text) : nullptr;
}

} // namespace

cmd_txh_t* cmd_get_paraminfo_as_tlv(const param_info_cpp_* block, const char* show_function,
                                    const char* show_library)
{
    auto* handle = block ? static_cast<cmd_txh_t*>(std::malloc(sizeof(cmd_txh_t))) : nullptr;
    if (!handle)
        return nullptr;
    *handle = {cmd_paraminfo_to_rxhandle(block), copy_of(show_function), copy_of(show_library)};
    return g_cmd_txh = handle;
}

void cmd_get_paraminfo_as_tlv_cleanup(cmd_txh_t* handle)
{
    cmd_paraminfo_to_rxhandle_free(handle->request);
    std::free(handle->show_function);
    std::free(handle->show_library);
    *handle = {};
    if (g_cmd_txh == handle)
        g_cmd_txh = nullptr;
}

void cmd_free_g_cmd_txh()
{
    if (cmd_txh_t* handle = g_cmd_txh) {
        cmd_get_paraminfo_as_tlv_cleanup(handle);
        std::free(handle);
    }
}

int cmd_send_paraminfo_as_tlv(const param_info_cpp_* block, const cmd_destination_t* destination,
                              const char* show_function, const char* show_library,
                              const cmd_send_descriptor_t* descriptor)
{
    const int slot = cmd_node::slot_of(destination->node);
    if (slot != 0 && platform_slot_is_empty(slot)) {
        if (!g_cli_silence_errors)
            std::printf("%% No module in slot %d\n", slot);
        return CMD_STATUS_NO_MODULE;
    }

    const uint32_t* list = descriptor->sap_list;
    const std::span<const uint32_t> saps =
        list && list[0] > 2 ? std::span(list + 2, list[0] - 2) : std::span(&destination->sap, 1);
    const std::string image = image_of(*block, destination->node, *descriptor);
    int worst = CMD_STATUS_OK;
    for (const uint32_t sap : saps) {
        msg_c reply;
        int status = ask(static_cast<zeq_sap_t>(sap), image, descriptor->timeout, reply);
        if (status == CMD_STATUS_OK)
            status = take_reply(reply, *block, show_function, show_library, *descriptor);
        if (worst == CMD_STATUS_OK || status > CMD_STATUS_SOME_FAILED)
            worst = status;
    }
    return worst;
}
