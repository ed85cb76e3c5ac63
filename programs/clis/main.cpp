// clis [DIRECTORY...]: the CLI server. It compiles the switch's definitions, and those of the
// directories given, into the shared segment, and serves until SIGTERM.

#include "cli_private/common/switches.h"
#include "cli_private/definitions/alias_file.h"
#include "cli_private/definitions/loader.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_tirel/session/matching.h"
#include "platform/log/syslog.h"
#include "platform/memory/segment.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/system/settings.h"
#include "platform/transport/command_wire.h"
#include "programs/clis/confirmed_commit.h"
#include "programs/clis/proxy.h"
#include "programs/clis/startup_config.h"

#include <csignal>
#include <cstring>
#include <new>

#include <unistd.h>

namespace {

constexpr char ALIAS_FILE[] = "/orva/etc/cli/aliases.cfg";
constexpr char STORE_NAME[] = "clis";

[[noreturn]] void refuse(const std::string& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "clis: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

clis_c& build_state(const std::vector<std::string>& directories)
{
    const long capacity = cli_setting_number("segment-size", CLI_SEGMENT_SPAN);
    clis_c* state = cli_smalloc_create(capacity) ? clis_c::create() : nullptr;
    if (!state)
        refuse(std::string("cannot create the shared segment: ") + std::strerror(errno));

    tirel_prepare_matching();
    if (clis_load_command_files(*state, directories) + clis_load_feature_set_cli(*state) != 0)
        refuse("the command definitions have errors");

    const std::string aliases = cli_host_path(ALIAS_FILE);
    if (access(aliases.c_str(), F_OK) == 0 &&
        !process_alias_file(aliases.c_str(), &state->alias_maps))
        refuse(std::string(ALIAS_FILE) + ":" + std::to_string(src_line_g) + ": incomplete alias");

    state->sup_state = cli_setting_flag("standby-supervisor", false) ? 2 : 1;
    state->runtime_store_name = STORE_NAME;
    if (!state->initialise_rvd())
        refuse(std::string("cannot open the store: ") + std::strerror(errno));
    return *state;
}

void serve_command(server_t& server, proxy_c& proxy, request_t& request);

void serve(server_t& server, proxy_c& proxy, zeq_message_ptr message)
{
    if (zeq_is_response(message.get()))
        return proxy.on_response(message.get());
    if (zeq_opc_get(message.get()) != CLI_OPCODE_COMMAND)
        return cli_serve(message.get());

    request_t request{std::move(message), {}};
    // A request that finds no memory fails alone, and says so when it has not been passed on.
    try {
        serve_command(server, proxy, request);
    } catch (const std::bad_alloc&) {
        refuse_for_want_of_memory(request);
    }
}

void serve_command(server_t& server, proxy_c& proxy, request_t& request)
{
    const std::string_view image = zeq_payload(request.message.get());
    if (!request.msg.deserialize(image.data(), image.size()))
        return request.finish(CLI_ERROR_MSG_FIELD);
    if (!admit(server, request)) {
        request.print("% Permission denied\n");
        return request.finish(CLI_ERROR_PERMISSION);
    }

    const std::string_view handler = request.handler();
    if (handler == CLI_PROXY_HANDLER)
        proxy.configure(std::move(request));
    else if (handler == CLI_RELAY_HANDLER)
        proxy.relay(std::move(request));
    else if (handler == server_request::db_dispatch_negate)
        start_job(server, std::move(request), dispatch_negations);
    else
        cli_run_request(request.message.get(), request.msg);
}

} // namespace

int main(int argc, char** argv)
{
    g_cli_context_server = true;
    std::signal(SIGPIPE, SIG_IGN);
    wrq_acquire_process_lock();

    // First, so that a second server stops before it replaces the segment of the first.
    if (cli_init(CLI_SERVER_COMPONENT, "", CLI_INIT_SERVER) != CLI_OK)
        refuse(std::string("cannot take the server's access point: ") +
               std::strerror(zeq_errno_get()));

    clis_c& state = build_state({argv + 1, argv + argc});
    wrq_lock_t* lock = nullptr;
    if (!state.create_lock(0, &lock))
        refuse(std::string("cannot create the lock: ") + std::strerror(errno));

    // Never destroyed: jobs may still be waiting when we end.
    static server_t& server = *new server_t(state, lock);
    static proxy_c& proxy = *new proxy_c(server);
    if (!server.db.init(&state))
        refuse("the definitions lack the command \"configure terminal\"");
    open_registry(server);
    register_registry_commands(server);
    register_config_commands(server);
    register_named_range_commands(server);
    register_startup_commands(server);
    register_confirmed_commit_commands(server);
    finish_cut_short_save();
    cli_narrow_kept_configurations();
    undo_unconfirmed_commit();
    load_startup(server);
    {
        const write_guard_c guard = server.write();
        state.parse_tree_ready = 1;
    }

    for (zeq_message_ptr message; cli_wait_for_message(message);) {
        if (message)
            serve(server, proxy, std::move(message));
        watch_confirmed_commit(server);
        watch_startup_as_loaded();
        replay_to_waiting_components(server);
    }

    const write_guard_c guard = server.write();
    state.parse_tree_ready = 0;
    // A new shell is to learn at once that there is no server.
    unlink(cli_host_path(CLI_SERVER_SEGMENT_PATH).c_str());
    cli_shutdown();
    return EXIT_SUCCESS;
}
