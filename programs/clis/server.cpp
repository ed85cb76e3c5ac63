#include "programs/clis/server.h"

#include "platform/log/syslog.h"
#include "platform/system/thread.h"
#include "platform/transport/command_wire.h"
#include "platform/values/text.h"

#include <cerrno>
#include <cstring>
#include <list>
#include <new>
#include <utility>

void request_t::print(std::string_view text) const
{
    cli_wire_output(cli_component_g.handle, message.get(), text);
}

void request_t::finish(int result) const
{
    msg_c reply;
    finish(result, reply);
}

void request_t::finish(int result, msg_c& reply) const
{
    cli_wire_reply(cli_component_g.handle, message.get(), result, reply);
}

int start_job(std::function<void()> work)
{
    try {
        const bool started = tamber_pthread_create("clis job", [work = std::move(work)]() mutable {
            wrq_acquire_process_lock();
            // The lock is given back whatever becomes of the work, or every other job would wait.
            try {
                std::exchange(work, nullptr)();
            } catch (const std::exception& fault) {
                cli_syslog(LOG_ERR, "A job of the CLI server was abandoned: %s", fault.what());
            }
            wrq_release_process_lock();
        });
        return started ? 0 : errno;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

void start_job(server_t& server, request_t request, void (*work)(server_t&, const request_t&))
{
    int error = ENOMEM;
    try {
        auto held = std::make_shared<request_t>(std::move(request));
        if (!(error = start_job([&server, work, held] { work(server, *held); })))
            return;
        request = std::move(*held);
    } catch (const std::bad_alloc&) {
    }
    refuse_job(request, error);
}

void refuse_job(const request_t& request, int error)
{
    request.print(
        text_format("%% Cannot start the work for this command: %s\n", std::strerror(error)));
    request.finish(CLI_ERROR);
}

void refuse_for_want_of_memory(const request_t& request)
{
    // Saying so may find no memory either: then the peer waits out its own time-out, and the
    // server goes on.
    try {
        cli_syslog(LOG_ERR, "A request to the CLI server failed: %s", std::strerror(ENOMEM));
        if (request.message)
            request.finish(CLI_ERROR_NO_MEMORY);
    } catch (const std::bad_alloc&) {
    }
}

void register_commands(server_t& server, std::span<const server_command_t> commands)
{
    struct binding_t {
        server_t& server;
        server_handler_t handler;
    };
    static std::list<binding_t> bindings;
    const auto call = [](_cli_data_t* data, void* context) {
        const auto* binding = static_cast<const binding_t*>(context);
        return binding->handler(binding->server, data);
    };
    for (const server_command_t& command : commands)
        cli_register_cmd(command.name, call,
                         &bindings.emplace_back(binding_t{server, command.handler}));
}
