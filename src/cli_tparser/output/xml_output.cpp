#include "cli_tparser/output/xml_output.h"

#include "cli_tparser/session/clic.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/system/root.h"

#include <dlfcn.h>

char g_xml_bld_version[32];
char g_xml_old_version[32] = "1.0";
char g_xml_set_version[32];

namespace {

constexpr char printer_library[] = "libkostrel.so";
constexpr int announced_text = 1;
constexpr int announced_xml = 2;

cmd_xml_printer_t load_printer(const char* name)
{
    // It stays loaded.
    void* library = dlopen(cli_module_path(printer_library).c_str(), RTLD_LAZY);
    if (!library) {
        std::printf("\nERROR: Internal: library %s could not be opened\n", printer_library);
        std::printf("dlerror: %s\n\n", dlerror());
        return nullptr;
    }
    void* function = dlsym(library, name);
    if (!function) {
        const char* error = dlerror();
        std::printf("\nERROR: Internal: can't locate function %s\n", name);
        std::printf("dlerror: %s\n", error ? error : "");
    }
    return reinterpret_cast<cmd_xml_printer_t>(function);
}

} // namespace

void cli_force_xml_2(int on, int printer)
{
    if (!on) {
        cmd_output_format_set(CMD_OUTPUT_TEXT);
        g_cmd_xml_info.printer = nullptr;
        forced_output_format = 0;
        return;
    }
    const bool validating =
        printer != XML_PRINTER_SET_VERSION && printer != XML_PRINTER_BUILD_VERSION;
    const cmd_xml_printer_t function =
        load_printer(validating                           ? "print_tlv_in_xml_4_validation"
                     : printer == XML_PRINTER_SET_VERSION ? "print_tlv_in_set_ver_xml"
                                                          : "print_tlv_in_bld_ver_xml");
    if (!function)
        return;
    if (validating)
        std::ranges::fill(g_cmd_xml_info.validation, 0);
    g_cmd_xml_info.printer = function;
    if (forced_output_format >= 0 && forced_output_format <= 3)
        forced_output_format = forced_output_format % 3 + 1;
    cmd_output_format_set(CMD_OUTPUT_XML);
}

void clic_announce_output_format(clic_c& session, bool xml)
{
    session.set_msg_xtra_int("_CLI_OUTPUT_FORMAT_FIELD", xml ? announced_xml : announced_text);
}

int clic_force_xml_1(clic_c* session, int on, int printer)
{
    clic_announce_output_format(*session, on != 0);
    cli_force_xml_2(on != 0, printer);
    return 0;
}
