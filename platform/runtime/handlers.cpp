// The table of a component's handlers, and running one.

#include "platform/log/debug.h"
#include "platform/runtime/component.h"
#include "platform/runtime/debug_requests.h"
#include "platform/runtime/msg_que.h"
#include "platform/runtime/structured_output.h"
#include "platform/system/root.h"
#include "platform/transport/command_wire.h"

#include <map>
#include <set>

#include <unistd.h>

namespace {

struct binding_t {
    cli_handler_t handler = nullptr;
    void* context = nullptr;

    int operator()(_cli_data_t& data) const { return handler ? handler(&data, context) : CLI_OK; }
};

struct registry_t {
    std::map<std::string, binding_t, std::less<>> handlers;
    binding_t fallback;
    binding_t pre_hook;
    binding_t post_hook;
    std::set<std::string, std::less<>> hooked;
    std::map<std::string, int*, std::less<>> debug_flags;
};

registry_t& registry()
{
    static auto& instance = *new registry_t;
    return instance;
}

/// No reply travels for a process's own command, so its XML is printed here, between the hooks.
int run_for_xml(const binding_t& binding, _cli_data_t& data)
{
    std::string text;
    data.kept = &text;
    const int result = binding(data);
    data.kept = nullptr;
    // Otherwise the handler has written to standard output, past the runtime.
    if (!text.empty() || data.reply.count() > 0)
        cli_print_structured_reply(data.reply, result, text);
    return result;
}

int run(_cli_data_t& data)
{
    const registry_t& known = registry();
    const std::string_view name = data.args.string_or(field::command);
    if (cli_debug_requests)
        buginf("%s: request %s\n", cli_component_g.full_name.c_str(), name.data());
    const auto found = known.handlers.find(name);
    const binding_t binding = found != known.handlers.end() ? found->second : known.fallback;
    if (!binding.handler)
        return CLI_ERROR_COMMAND_NAME_NOT_FOUND;

    const bool hooked = known.hooked.contains(name);
    if (const int refusal = hooked ? known.pre_hook(data) : CLI_OK; refusal < 0)
        return refusal;
    const bool prints_xml = !data.request && !data.stopped && cli_output_is_structured(&data);
    int result = prints_xml ? run_for_xml(binding, data) : binding(data);
    cli_flush(&data);
    // Output cut short must not pass for all of it.
    if (data.output_lost && result >= 0)
        result = CLI_ERROR_NO_MEMORY;
    // The hook's failure is that of the output's filters, which have said what went wrong.
    if (const int ending = hooked ? known.post_hook(data) : CLI_OK; ending < 0 && result >= 0)
        return ending;
    return result;
}

uid_t vouched_uid(const tlv_ptrs_c& args, uid_t sender)
{
    return cli_is_service_user(sender) ? args.integer_or(field::sender_uid, sender) : sender;
}

/// Runs one command of a batch and gives its acknowledgement.
msg_c acknowledge(const tlv_c& entry)
{
    msg_c args;
    msg_c reply;
    int result = CLI_ERROR_MSG_FIELD;
    if (args.deserialize(entry.value(), entry.length())) {
        _cli_data_t data{args, reply, vouched_uid(args, cli_service_uid()), 0};
        data.stopped = true;
        result = run(data);
    }
    reply.set(field::result, result);
    for (const auto label :
         {field::command_line, field::fq_command, field::command_crypt, field::comment})
        if (const tlv_c* sent = args.find(label); sent && !reply.find(label))
            reply.add(*sent);
    return reply;
}

} // namespace

void cli_register_cmd(const char* name, cli_handler_t handler, void* context)
{
    registry().handlers[name] = {handler, context};
}

void cli_register_default_cmd(cli_handler_t handler, void* context)
{
    registry().fallback = {handler, context};
}

void cli_register_pre_hook(cli_handler_t hook, void* context)
{
    registry().pre_hook = {hook, context};
}

void cli_register_post_hook(cli_handler_t hook, void* context)
{
    registry().post_hook = {hook, context};
}

void cli_register_cmd_hook(const char* name)
{
    registry().hooked.emplace(name);
}

void cli_register_debug_boolean(const char* name, int* flag)
{
    registry().debug_flags[name] = flag;
}

int* cli_find_debug_boolean(std::string_view name)
{
    const auto found = registry().debug_flags.find(name);
    return found == registry().debug_flags.end() ? nullptr : found->second;
}

std::vector<std::pair<std::string, int*>> cli_debug_booleans()
{
    return {registry().debug_flags.begin(), registry().debug_flags.end()};
}

std::vector<std::string> cli_registered_cmds()
{
    std::vector<std::string> names;
    for (const auto& [name, binding] : registry().handlers)
        names.push_back(name);
    return names;
}

int command_context_c::call_command(const tlv_ptrs_c& args, msg_c* reply)
{
    msg_c unwanted;
    _cli_data_t data{args, reply ? *reply : unwanted, vouched_uid(args, geteuid()), getpid()};
    return run(data);
}

int cli_run_handler(zeq_ref_t request, const tlv_ptrs_c& args, msg_c& reply)
{
    _cli_data_t data{args, reply, vouched_uid(args, zeq_sender_uid(request)),
                     zeq_sender_pid(request), request};
    return run(data);
}

void cli_run_request(zeq_ref_t request, const tlv_ptrs_c& args)
{
    msg_c reply;
    const int result = cli_run_handler(request, args, reply);
    cli_wire_reply(cli_component_g.handle, request, result, reply);
}

int msg_que_c::process_batched_msg(const tlv_ptrs_c& batch, tlv_ptrs_c& acknowledgements)
{
    int count = 0;
    for (const tlv_c* entry : batch) {
        if (entry->type != tlv_type::batched_message)
            continue;
        std::string image;
        acknowledge(*entry).serialize(image);
        count += acknowledgements.add(tlv_type::batched_message, field::batched_message,
                                      image.data(), image.size());
    }
    return count;
}
