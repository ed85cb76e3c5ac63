// Reload, reboot and halt. Their programs are taken from the switch's program directory alone: the
// host has some of the same names.
#include "cli_private/common/switches.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/candidate.h"
#include "cli_tparser/builtins/saving.h"
#include "cli_tparser/process/utilities.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/system/root.h"

namespace {

/// The package test's exit code when a reload cannot bring the packages up.
constexpr int needs_reboot = 1;

// Returns CLI_OK, so a refusal by the user ends the command without counting as a failure.
int canceled(const std::string& what)
{
    std::printf("Canceled %s\n", what.c_str());
    return CLI_OK;
}

int without_command_line()
{
    std::printf("Couldn't get command line\n");
    return CLI_ERROR;
}

// Nothing but CLIC_ANSWER_YES agrees: a question left without an answer counts as a refusal, just
// like a no.
bool agrees(const std::string& question)
{
    return clic_get_yes_no(question.c_str(), "n") == CLIC_ANSWER_YES;
}

/// Returns only when the session cannot be replaced by the program.
int become(clic_c& session, const std::string& command)
{
    // Comes before anything is torn down, so when the save fails the session keeps its background
    // work and its terminal.
    if (!clic_save_edited_file(session))
        return CLI_ERROR;
    clic_pt_unnotify();
    session.stop_background_work();
    // Remembered so that the terminal is opened again after a failed exec just when it was closed
    // here.
    const bool on_terminal = g_cli_execution_mode == QEL_EXEC_INTERACTIVE;
    if (on_terminal)
        qel_tamber_close_terminal();
    const int result = session.exec(command);
    if (on_terminal)
        qel_tamber_open_terminal();
    std::printf("exec failed with %d\n", result);
    return CLI_ERROR;
}

int clic_reload(_cli_data_t* data, clic_c& session)
{
    // A no to saving comes back as CLI_OK and the reload goes on. A question without an answer
    // cancels it, and a failed save ends it with an error.
    if (const int saved = clic_offer_to_save(data, session); saved != CLI_OK)
        return saved == CLI_ERROR_INTERRUPTED ? canceled("reload") : CLI_ERROR;
    if (!agrees("Are you sure you want to reload?"))
        return canceled("reload");
    if (!cli_get_command_line(data))
        return without_command_line();

    const std::string packages = data->args.string_or("<full-pkgs>");
    clic_argv_t test = clic_split_args(packages);
    // The packages become separate arguments after the option: "a b" runs reload.sh with
    // -testonly, a and b.
    test.insert(test.begin(), {cli_host_path(CLI_PROGRAM_DIR) + "/reload.sh", "-testonly"});
    // The second question is asked for exit code 1 alone; with other results the reload goes
    // ahead.
    if (session.invoke_argv(test) == needs_reboot && !agrees("Do you want to reboot instead?"))
        return canceled("reload");

    // These leave the environment of this very process, so they stay unset if become() fails and
    // the session lives on.
    unsetenv("CLIC_LEVEL");
    unsetenv("SHLVL");
    std::printf("Reloading the system...\n");
    return become(session, "reload -autoreboot " + packages);
}

int clic_reboot_or_halt(_cli_data_t* data, clic_c& session)
{
    if (!cli_get_command_line(data))
        return without_command_line();
    // The line is both the text of the messages and the command that become() runs. For "reboot"
    // the question ends in "reboot ?" and the notice reads "rebooting........".
    const std::string line = cli_get_command_line(data);
    if (const int saved = clic_offer_to_save(data, session); saved != CLI_OK)
        return saved == CLI_ERROR_INTERRUPTED ? canceled(line) : CLI_ERROR;
    if (!agrees("Are you sure you want to " + line + " ?"))
        return canceled(line);
    std::printf("%sing........\n\n", line.c_str());
    return become(session, line);
}

constexpr builtin_t table[] = {
    {"clic_reload", with_session<clic_reload>},
    {"clic_reboot_or_halt", with_session<clic_reboot_or_halt>},
};

} // namespace

builtin_table_t restart_builtins()
{
    return table;
}
