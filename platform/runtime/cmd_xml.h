// The XML output state of a shell process. The replies to one command form one document: a
// transaction, opened by the first reply that is printed and closed by cmd_xml_end_transaction.
#pragma once

#include <cstdint>

class tlv_ptrs_c;

/// Prints the fields of one reply as XML. Null asks it to close the document it has begun.
using cmd_xml_printer_t = int (*)(const tlv_ptrs_c* fields);

/// The road that the running command takes.
enum class cmd_send_path_t : int { none = 0, library = 1, access_point = 2, component = 3 };

/// In cmd_xml_info_t::flags: no further component instance will answer this command.
constexpr uint32_t CMD_XML_LAST_REPLY = 0x80000000;

struct cmd_xml_info_t {
    /// Asked after a command that left a follow-up command; non-zero drops the follow-up.
    int (*follow_up_callback)(const char* line, int result, void* user_data);
    /// Asked before a command is sent; non-zero refuses it.
    int (*intercept_callback)(const char* line, const char* next_line, int has_no_output,
                              void* user_data);
    /// The request of the management agent that this process is serving, null when none.
    void* request;
    cmd_send_path_t send_path;
    uint32_t flags;
    /// The printer that an output pipe or a terminal setting selected, null when none.
    cmd_xml_printer_t printer;
    /// The state of the validating printer.
    int validation[2];
    /// Non-zero when the agent's request runs under an execution filter.
    int filtered;
};

extern "C" {

extern cmd_xml_info_t g_cmd_xml_info;
/// Counts how often XML output was forced on since it was last off: 1, 2, 3, then 1 again.
extern int forced_output_format;
/// Handed to both callbacks.
extern void* g_user_data;

/// Starts a captured line for a management agent. Selector 1 asks for text, any other for XML.
void init_globals(void* request, int selector, void* user_data, int filtered);

/// Non-zero when an agent's request or a forced printer asks for XML.
int cmd_xml_is_requested();

void cmd_xml_init_transaction();
void cmd_xml_reset_cli_send_path();
/// Hands one reply to the selected printer and returns its result; -1 when none is selected.
int cmd_xml_print(const tlv_ptrs_c* fields);
/// Closes the document, if one was begun. Costs nothing otherwise.
void cmd_xml_end_transaction();
}
