#pragma once

// The CLI server. Its main thread takes each request and never waits for a peer; work that has to
// wait is a job on a thread of its own. The threads take turns by the process lock, which they give
// up only while they wait, so nothing here needs any other.

#include "platform/runtime/component.h"
#include "programs/clis/commands.h"
#include "programs/clis/running_db.h"

struct server_t {
    server_t(clis_c& shared_state, wrq_lock_t* state_lock) : state(shared_state), lock(state_lock)
    {
    }

    clis_c& state;
    wrq_lock_t* lock;
    running_db_c db{lock};
    command_parser_c parser{state};

    [[nodiscard]] write_guard_c write() const { return {state, lock}; }
};

/// A request that has been read, and not yet answered.
struct request_t {
    zeq_message_ptr message;
    msg_c msg;

    uid_t uid() const { return zeq_sender_uid(message.get()); }
    std::string_view handler() const { return msg.string_or(field::command); }

    void print(std::string_view text) const;
    void finish(int result) const;
    void finish(int result, msg_c& reply) const;
};

/// Runs `work` on a new thread, in its turn. Gives 0, or the error that kept the thread from being
/// made: then `work` does not run.
[[nodiscard]] int start_job(std::function<void()> work);
/// The same for work that answers a request; where no thread can be had, the request is refused.
void start_job(server_t& server, request_t request, void (*work)(server_t&, const request_t&));
/// Answers a request whose work could not start, saying why.
void refuse_job(const request_t& request, int error);
/// Answers a request whose work found no memory, if memory can be had to say so; else the sender
/// waits out its own time-out, and the server goes on.
void refuse_for_want_of_memory(const request_t& request);

/// A handler of the server's own.
using server_handler_t = int (*)(server_t& server, _cli_data_t* data);
struct server_command_t {
    const char* name;
    server_handler_t handler;
};
void register_commands(server_t& server, std::span<const server_command_t> commands);

void register_registry_commands(server_t& server);
void register_config_commands(server_t& server);
void register_named_range_commands(server_t& server);

/// Enters the server itself among the components.
void open_registry(server_t& server);

/// Whether the sender may make the request. A command from anyone but an administrator is taken
/// from its fq alone: the message is rebuilt from that.
bool admit(server_t& server, request_t& request);

/// Starts giving the components that have said they are ready their recorded commands, as far as
/// threads can be had; the others are tried again later.
void replay_to_waiting_components(server_t& server);
/// Gives a component its recorded commands. It waits, so it is for a job.
void replay_to_component(server_t& server, const receiver_t& receiver);
/// The job that serves a request to dispatch negations.
void dispatch_negations(server_t& server, const request_t& request);
