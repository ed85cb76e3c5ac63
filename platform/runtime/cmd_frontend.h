// The command front end: what a shell process tells the platform about its session and about the
// command that is running. Everything here belongs to the main thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum cmd_output_format_t { CMD_OUTPUT_TEXT = 0, CMD_OUTPUT_XML = 1 } cmd_output_format_t;

/// Who uses this process. The texts are not owned; each is "" until the session starts.
typedef struct cmd_globals_t {
    const char* user_name;
    const char* terminal;
    const char* session_id;
} cmd_globals_t;

extern cmd_globals_t cmd_globals;
/// The session's transport handle, -1 before cmd_frontend_init.
extern int cmd_q;
extern cmd_output_format_t cmd_output_format;
extern uint32_t cmd_debug_flags;
/// Non-zero when the handler of the latest parameter block runs in the shell's own process.
extern uint32_t cmd_dont_fork;
/// The last program of the pipeline that a library handler writes to, 0 when there is none.
extern int cmd_last_filter_pid;
/// The command id of the command that is running.
extern int g_cmd_cid;
/// The one of its command's target modes that a handler chose; from malloc, or null.
extern char* g_forced_chmode;

/// The prompt for programs that drive the shell; from malloc, or null for the usual prompt.
extern char* fix_prompt_name;
/// Non-zero ends the fixed prompt with a line end, for programs that read by lines.
extern int g_end_prompt_with_cr;
/// The result of the last command, as the fixed prompt shows it.
extern int g_ret_code;
/// Non-zero adds the mode to the fixed prompt.
extern int g_cli_machine_error;
/// The number of the oldest line in the editor's history, and how many lines it holds.
extern unsigned history_base;
extern unsigned history_length;

/// Makes this process a shell session. Copies the texts and points cmd_globals at the copies.
void cmd_frontend_init(int handle, cmd_output_format_t format, const char* user_name,
                       const char* session_id, const char* terminal);
/// Non-zero once cmd_frontend_init has run: this is a shell, not the server or a component.
int cmd_context_is_frontend(void);
int cmd_get_zeq_q(void);

void cmd_output_format_set(int format);
int cmd_output_format_get(void);

/// The index of the component that defines the running command, 0 for none.
void cmd_set_comp_index(int index);
int cmd_get_comp_index(void);
/// Writes that component's name, "" when the index names none.
void get_component_name(char* name, size_t size);

const char* cmd_get_sw_version(void);

/// The slot that commands without a slot of their own go to, 0 for none.
int cmd_global_slot_get(void);
void cmd_global_slot_set(int slot);

/// Whether the line being run differs from what was typed, and whether an alias made it so.
void cli_set_cmdline_substituted(int substituted);
int cli_is_cmdline_substituted(void);
void cli_set_alias_expanded(int expanded);
int cli_is_alias_expanded(void);

/// Non-zero for a routing protocol, which runs one process for each configured instance.
int cli_is_router_component(const char* name);

/// Keeps the debug commands in force for a terminal (null: none): "debug X" is added to its list,
/// "no debug X" and "undebug X" take it out, and their "all" forms empty the list.
void cli_save_debug_cmd(const char* line, const char* terminal);
/// Calls `visit` with each debug command in force for a terminal, oldest first.
void cli_for_each_debug_cmd(const char* terminal, void (*visit)(const char* line, void* context),
                            void* context);

#ifdef __cplusplus
}
#endif
