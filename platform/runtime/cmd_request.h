// The shell's side of a command that travels as a parameter block: sending it to an access point,
// and printing on its behalf.
#pragma once

#include "qel/params.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// The opcode under which a request travels to an access point.
enum { CMD_REQUEST_OPCODE = 7700 };

/// What an access-point handler answers.
enum {
    CMD_STATUS_OK = 0,
    CMD_STATUS_SOME_FAILED = 1, ///< done, but for the members named in the failed ranges
    CMD_STATUS_ERROR = 2,
    CMD_STATUS_NO_MODULE = 5,  ///< the slot is empty
    CMD_STATUS_NO_SERVICE = 6, ///< nobody serves the access point there
    CMD_STATUS_SHOW_FAILED = 7 ///< the show function could not render the reply
};

/// The command whose replies are being printed as XML.
typedef struct cmd_txh_t {
    void* request;       ///< a parameter handle
    char* show_function; ///< null when the command has none
    char* show_library;
} cmd_txh_t;

/// The handle made last and not yet cleaned up, for the XML printers to read; or null.
extern cmd_txh_t* g_cmd_txh;

/// A new handle from malloc, which becomes g_cmd_txh; null without a block or memory.
cmd_txh_t* cmd_get_paraminfo_as_tlv(const param_info_cpp_* block, const char* show_function,
                                    const char* show_library);
/// Releases what the handle holds. The caller frees the handle itself.
void cmd_get_paraminfo_as_tlv_cleanup(cmd_txh_t* handle);
/// Releases a handle that an earlier command left behind.
void cmd_free_g_cmd_txh(void);

typedef struct cmd_destination_t {
    uint32_t node;
    uint32_t sap;
} cmd_destination_t;

/// The opaque word that a component keeps with the mode that its command entered.
typedef struct cmd_mode_data_t {
    uint32_t value;
    int is_set;
    int returned; ///< set when a reply brought the word
} cmd_mode_data_t;

typedef struct cmd_send_descriptor_t {
    cmd_mode_data_t* mode_data; ///< sent when set, and replaced by the reply's; may be null
    int timeout;                ///< seconds, 0 for the default
    int ha_sync;
    int always_show;          ///< run the show function also for a reply that failed or has no data
    const uint32_t* sap_list; ///< null, or: number of words, the owner, every access point to ask
    uint32_t attributes[3];
} cmd_send_descriptor_t;

/// Renders the data of a reply; non-zero when it cannot.
typedef int (*cmd_show_function_t)(const param_info_cpp_* block, const void* data, size_t size);

/// The slot whose heading is printed above a reply's output, 0 for none.
extern int g_cli_print_slot_header;
/// Non-zero keeps quiet about slots that are empty or do not run the service.
extern int g_cli_silence_errors;

/// Sends a command to an access point and prints the reply, through the show function when one is
/// named. The members that the handler rejected are added to the failed ranges. Returns a status.
int cmd_send_paraminfo_as_tlv(const param_info_cpp_* block, const cmd_destination_t* destination,
                              const char* show_function, const char* show_library,
                              const cmd_send_descriptor_t* descriptor);

/// Structured output of a handler that runs in the shell: captions appear only in text, values in
/// text and, under their tags, in XML.
typedef struct cmd_prt_arg_t {
    uint32_t tag;
    const char* text;
} cmd_prt_arg_t;

cmd_prt_arg_t cmd_prt_arg_make(uint32_t tag, const char* text);
/// Collects a caption and then a value; either may be null. Non-zero without a handle.
int cmd_prt(void* handle, const char* caption, const cmd_prt_arg_t* value);
/// Prints what was collected. Non-zero when it could not be written.
int cmd_prt_send(void* handle);

#ifdef __cplusplus
}
#endif
