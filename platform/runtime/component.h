#pragma once

// The component runtime: what a process that owns commands is written against. A component names
// itself, registers its handlers, says that it is ready, and serves. See examples/demo.

#include "platform/transport/zeq.h"
#include "platform/values/msg.h"
#include "platform/values/result_codes.h"

/// The command that a handler is called for.
struct _cli_data_t {
    const tlv_ptrs_c& args; ///< its arguments, those of the modes around it, and the fields
    msg_c& reply;           ///< fields for the sender; the runtime adds the result
    uid_t uid;              ///< the sender, as the kernel says, or whom the CLI server vouches for
    pid_t pid;
    zeq_ref_t request = nullptr; ///< null when the sender is this process
    std::string output = {};     ///< printed and not yet sent
    std::string* kept = nullptr; ///< takes the text of an own command that is to be shown as XML
    bool stopped = false;        ///< nobody reads the output any more
    bool output_lost = false;    ///< some of it found no memory to be sent in
};

using cli_handler_t = int (*)(_cli_data_t* data, void* context);

/// This process as a component.
struct cli_component_t {
    std::string name;
    std::string tag;       ///< tells instances apart; often empty
    std::string full_name; ///< "NAME-TAG", or the name alone
    zeq_handle_t handle = -1;
};
extern cli_component_t cli_component_g;

/// For `cli_init`: the component has the CLI server's access point, being the server.
constexpr unsigned CLI_INIT_SERVER = 0x1;
/// For `cli_init`: other instances of this name get only the commands that name their tag.
constexpr unsigned CLI_INIT_BY_NAME_ONLY = 0x2;

std::string cli_format_comp_tag_name(std::string_view name, std::string_view tag);

/// Makes this process reachable as a component and registers it with the CLI server. It is a
/// component even when that fails, so it can call its own handlers.
int cli_init(const char* name, const char* tag, unsigned flags);
/// Tells the server that the handlers are in place; it then sends the component's configuration.
int cli_ready(const char* name, const char* tag);
/// Takes the registration back.
void cli_shutdown();

/// A second registration of a name replaces the first.
void cli_register_cmd(const char* name, cli_handler_t handler, void* context);
/// Serves the commands for which no handler is registered.
void cli_register_default_cmd(cli_handler_t handler, void* context);
/// The hooks run around the handlers named to `cli_register_cmd_hook`; a pre-hook's failure is the
/// command's.
void cli_register_pre_hook(cli_handler_t hook, void* context);
void cli_register_post_hook(cli_handler_t hook, void* context);
void cli_register_cmd_hook(const char* name);
/// Makes a flag known to the debug requests.
void cli_register_debug_boolean(const char* name, int* flag);
/// The flag registered under that name, or null.
int* cli_find_debug_boolean(std::string_view name);
std::vector<std::pair<std::string, int*>> cli_debug_booleans();
std::vector<std::string> cli_registered_cmds();

/// Serves the requests that have come; for a loop that polls `cli_component_g.handle`.
void cli_serve_pending();
/// Serves one request, if it is from the switch's service user.
void cli_serve(zeq_ref_t request);
/// Runs a request whose fields are `args`, whoever sent it, and replies.
void cli_run_request(zeq_ref_t request, const tlv_ptrs_c& args);
/// The same, but it only sends the output, and leaves the reply to the caller.
int cli_run_handler(zeq_ref_t request, const tlv_ptrs_c& args, msg_c& reply);
/// Waits a while, at most `timeout`, for a message; it is null when none came. SIGTERM and SIGINT
/// end this wait and every later one: then the result is false.
bool cli_wait_for_message(zeq_message_ptr& message, std::optional<cli_duration_t> timeout = {});
/// Serves until SIGTERM or SIGINT.
void cli_main_loop();

class command_context_c {
public:
    /// Runs the handler that the command field of `args` names, in this process, printing to
    /// standard output. The handler's fields go to `reply` when given.
    static int call_command(const tlv_ptrs_c& args, msg_c* reply = nullptr);
};

// Arguments by label; true when present. The `iget` forms walk repeated ones: `*index` starts at 0.
bool cli_is_set(const _cli_data_t* data, std::string_view label);
bool cli_noed(const _cli_data_t* data);
bool cli_get_string(const _cli_data_t* data, std::string_view label, const char** text);
bool cli_get_integer(const _cli_data_t* data, std::string_view label, int32_t* number);
bool cli_get_uinteger(const _cli_data_t* data, std::string_view label, uint32_t* number);
bool cli_iget_string(const _cli_data_t* data, std::string_view label, const char** text,
                     uint32_t* index);
bool cli_iget_integer(const _cli_data_t* data, std::string_view label, int32_t* number,
                      uint32_t* index);
bool cli_get_hex(const _cli_data_t* data, std::string_view label, uint32_t* number);
/// The line as it was executed; null when the request has none.
const char* cli_get_command_line(const _cli_data_t* data);

/// Gives the runtime the function that prints the text of this process's own commands, and says
/// whether that worked.
void cli_set_more_output(int (*print)(const char* text));

/// Prints to the user who gave the command. Negative once nobody is listening.
int cli_cmd_printf(_cli_data_t* data, const char* format, ...) CLI_PRINTF(2, 3);
int cli_cmd_write(_cli_data_t* data, std::string_view text);
int cli_flush(_cli_data_t* data);
/// False once the user has stopped the output.
bool cli_more_output(const _cli_data_t* data);
/// Prints "% TEXT", makes TEXT the reply's error text, and gives CLI_ERROR for the handler to
/// return.
int cli_cmd_error(_cli_data_t* data, const char* format, ...) CLI_PRINTF(2, 3);
