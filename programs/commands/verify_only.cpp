/*
 * Four handlers that each set or clear one of two global switches, verify mode and XML input. They
 * ignore their parameter block and return 0.
 */
#include "cli_private/common/switches.h"
#include "qel/handler.h"

// terminal verify-only
extern "C" int qel_terminal_verify_only(param_info_cpp_*)
{
    g_cli_verify_mode = 1;
    return 0;
}

// terminal no verify-only
extern "C" int qel_terminal_no_verify_only(param_info_cpp_*)
{
    g_cli_verify_mode = 0;
    return 0;
}

// terminal xml-input
extern "C" int qel_terminal_xml_input(param_info_cpp_*)
{
    g_xmlin_mode = 1;
    return 0;
}

// terminal no xml-input
extern "C" int qel_terminal_no_xml_input(param_info_cpp_*)
{
    g_xmlin_mode = 0;
    return 0;
}
