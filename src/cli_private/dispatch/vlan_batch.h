// Lines typed in the VLAN mode are collected, and run together when the mode is left, under a
// semaphore that all shells share: the VLAN changes of two shells never interleave.
#pragma once

#include <functional>
#include <semaphore.h>
#include <string>
#include <vector>

extern "C" {
/// 1 from entering the mode until its lines have run.
extern int vlan_config_batch;
/// 1 while they run.
extern int vlan_config_run;
/// Set by the program that loads the library; free when its value is 1. Without it nothing runs.
extern sem_t* vlan_mutex;
/// The last failure of the batch, 0 when there was none.
extern int g_xml_vlan_ret;
/// How many lines of this process's batches have failed so far, wholly or for some VLANs, or could
/// not run. Such a line runs when its mode is left, so the result of no command tells; and unlike
/// the result, this outlasts the opening of the next batch, which the very line that ends a batch
/// may do.
unsigned cli_vlan_batch_failures();
}

extern std::vector<std::string> vlan_config_commands;

constexpr char CLI_VLAN_MODE[] = "/exec/configure/vlan";

int cli_is_vlan_command_batch();
/// 0 while lines are being collected, else 1.
int cli_is_vlan_command_run();

/// Opens a batch, dropping what an earlier one left. Returns 0.
int cli_process_vlan_config_entry();
/// Collects a line and returns 0; -1 when no batch is collecting, and the caller must execute it.
int cli_process_vlan_config_command(const char* line);
/// Runs one line in the VLAN mode and returns its result.
using vlan_line_runner_t = std::function<int(const char* line)>;
/// Runs the lines and closes the batch; -1 when none is open. When they cannot run, for want of a
/// runner or of the semaphore, the user is told.
int cli_process_vlan_config_exit(const vlan_line_runner_t& run);

/// Waits for the semaphore at most `tries` times; 0 when this process has it, else -1.
int cli_lock_vlan_exec(int timeout_seconds, int tries);
int cli_unlock_vlan_exec();
