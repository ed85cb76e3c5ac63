#include "programs/clis/server.h"

#include "platform/transport/command_wire.h"

#include <csignal>
#include <list>
#include <thread>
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

void start_job(std::function<void()> work)
{
    std::thread([work = std::move(work)]() mutable {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);

        wrq_acquire_process_lock();
        std::exchange(work, nullptr)();
        wrq_release_process_lock();
    }).detach();
}

void start_job(server_t& server, request_t request, void (*work)(server_t&, const request_t&))
{
    start_job([&server, work, held = std::make_shared<request_t>(std::move(request))] {
        work(server, *held);
    });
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
