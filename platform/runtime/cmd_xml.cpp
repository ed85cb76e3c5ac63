#include "platform/runtime/cmd_xml.h"

#include <cstdio>
#include <utility>

cmd_xml_info_t g_cmd_xml_info = {};
int forced_output_format = 0;
void* g_user_data = nullptr;

namespace {

constexpr int text_selector = 1;

// XML may be switched off before the transaction ends: who began the document must close it.
cmd_xml_printer_t document_printer = nullptr;

} // namespace

void init_globals(void* request, int selector, void* user_data, int filtered)
{
    g_cmd_xml_info.request = selector == text_selector ? nullptr : request;
    g_cmd_xml_info.filtered = filtered;
    g_user_data = user_data;
}

int cmd_xml_is_requested()
{
    return g_cmd_xml_info.request || (forced_output_format == 1 && g_cmd_xml_info.printer);
}

void cmd_xml_init_transaction()
{
    cmd_xml_end_transaction();
    g_cmd_xml_info.flags = 0;
}

void cmd_xml_reset_cli_send_path()
{
    g_cmd_xml_info.send_path = cmd_send_path_t::none;
}

int cmd_xml_print(const tlv_ptrs_c* fields)
{
    if (!g_cmd_xml_info.printer || !fields)
        return -1;
    document_printer = g_cmd_xml_info.printer;
    return document_printer(fields);
}

void cmd_xml_end_transaction()
{
    if (const cmd_xml_printer_t printer = std::exchange(document_printer, nullptr)) {
        printer(nullptr);
        std::fflush(stdout);
    }
}
