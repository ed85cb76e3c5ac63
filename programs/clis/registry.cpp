// What components register: themselves, features, and run-time tokens, ranges and keywords.

#include "cli_private/common/host_util.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "platform/log/syslog.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/process_ids.h"
#include "platform/transport/command_wire.h"
#include "platform/values/fq.h"
#include "programs/clis/server.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

bool is_shell(const comp_tag_c& tag)
{
    return tag.get_name() == CLI_CLIENT_COMPONENT;
}

/// A shell's registration is not worth a write to the store: it would only slow its start.
[[nodiscard]] auto unstored_if(bool unstored, comp_tag_ptrs_c& tags)
{
    const bool persistent = tags.is_persistent();
    tags.set_persistent(persistent && !unstored);
    return scope_exit_c([&tags, persistent] { tags.set_persistent(persistent); });
}

void remove_tag(comp_tag_ptrs_c& tags, const comp_tag_c* tag)
{
    for (uint32_t index = 0; tag && index < tags.count(); ++index) {
        if (tags[index] == tag) {
            const auto unstored = unstored_if(is_shell(*tag), tags);
            return tags.rvd_array::del(index);
        }
    }
}

void remove_dead_shells(comp_tag_ptrs_c& tags)
{
    for (uint32_t index = tags.count(); index-- > 0;)
        if (is_shell(*tags[index]) && cli_is_proc_dead(tags[index]->get_epid()))
            remove_tag(tags, tags[index]);
}

/// The tag that the request names, if its sender registered it.
comp_tag_c* own_tag(server_t& server, const _cli_data_t* data)
{
    comp_tag_c* tag = server.state.comp_tags.find(data->args.string_or(field::component),
                                                  data->args.string_or(field::tag));
    return tag && tag->get_epid() == static_cast<uint32_t>(data->pid) ? tag : nullptr;
}

int outcome(bool done)
{
    return done ? CLI_OK : CLI_ERROR_NO_MEMORY;
}

int register_component(server_t& server, _cli_data_t* data)
{
    const char* name = data->args.string_or(field::component);
    const char* tag_text = data->args.string_or(field::tag);
    if (!*name || std::string_view(name) == CLI_SERVER_COMPONENT)
        return CLI_ERROR_INVALID_COMPONENT_NAME;
    const zeq_sap_t sap = data->args.integer_or(field::sender_sap);
    if (!zeq_sap_belongs_to(sap, data->pid))
        return CLI_ERROR_PERMISSION;
    const bool by_name = data->args.integer_or(field::options) & CLI_INIT_BY_NAME_ONLY;

    const write_guard_c guard = server.write();
    comp_tag_ptrs_c& tags = server.state.comp_tags;
    remove_dead_shells(tags);
    const auto unstored = unstored_if(name == CLI_CLIENT_COMPONENT, tags);
    // A component that registers again replaces its tag; it is told so once the store has that.
    comp_tag_c* tag = nullptr;
    return outcome(
        tags.replace(name, tag_text, data->pid, 0, sap, tag, by_name ? COMP_TAG_BY_NAME_ONLY : 0));
}

void set_ready(server_t& server, const comp_tag_c& tag)
{
    const write_guard_c guard = server.write();
    const auto unstored = unstored_if(is_shell(tag), server.state.comp_tags);
    server.state.comp_tags.set_ready(&tag);
}

/// The recorded prompt, found without a look at the other records: a configuration may hold
/// hundreds of thousands, and a shell starts for each file that it runs.
const nv_rec_c* configured_prompt(server_t& server, const char* handler)
{
    // Every prompt line has the same key, so any of them finds the one that is recorded.
    nv_parsed_line_t parsed(server.db.get_clis(), "prompt any");
    if (!parsed.parse(mode_path::configure) || parsed.command->command_name != handler)
        return nullptr;
    return server.db.get_root().find_rec(parsed.command, parsed.args);
}

/// The one recorded command that a shell takes, and only while it starts.
void send_configured_prompt(server_t& server, zeq_sap_t shell)
{
    constexpr char handler[] = "clic_prompt";
    const nv_rec_c* record = configured_prompt(server, handler);
    if (!record)
        return;
    const std::string fq =
        std::string(CLI_FQ_CONFIG_ROOT) + CLI_FQ_SEPARATOR + record->get_cmd_line();
    if (parsed_command_t command; server.parser.parse(fq, command)) {
        msg_c msg;
        command.fill(msg);
        cli_wire_send(cli_component_g.handle, shell, handler, CLI_REASON_EXECUTE, msg, nullptr,
                      {.never_block = true});
    }
}

/// Components that are to get their recorded commands, when a thread can be had for it.
std::vector<receiver_t> g_unreplayed;
std::optional<cli_duration_t> g_next_replay;

int component_ready(server_t& server, _cli_data_t* data)
{
    const comp_tag_c* tag = own_tag(server, data);
    if (!tag)
        return CLI_ERROR_INVALID_COMPONENT_NAME;
    if (is_shell(*tag)) {
        set_ready(server, *tag);
        send_configured_prompt(server, tag->get_sap());
        msg_c msg;
        return cli_wire_send(cli_component_g.handle, tag->get_sap(), "_cli_done_command",
                             CLI_REASON_EXECUTE, msg, nullptr, {.never_block = true});
    }

    // Sessions wait for readiness, so no new command overtakes the recorded ones.
    g_unreplayed.push_back({tag->get_name().c_str(), tag->get_tag().c_str(),
                            tag->get_display_name().c_str(), tag->get_sap()});
    replay_to_waiting_components(server);
    return CLI_OK;
}

int unregister_component(server_t& server, _cli_data_t* data)
{
    const write_guard_c guard = server.write();
    remove_tag(server.state.comp_tags, own_tag(server, data));
    return CLI_OK;
}

int find_component(server_t&, _cli_data_t* data)
{
    data->reply.set(field::target_sap, cli_get_comp_sap(data->args.string_or(field::component)));
    return CLI_OK;
}

int set_feature(server_t& server, _cli_data_t* data)
{
    const char* name = data->args.string_or(field::name);
    const write_guard_c guard = server.write();
    feature_ptrs_c& features = server.state.features;
    feature_c* feature = features.find(name);
    if (!data->args.integer_or(field::value))
        return outcome(!feature || features.del(name));
    return outcome(feature || features.add(name, feature));
}

int set_keyword(server_t& server, _cli_data_t* data)
{
    const write_guard_c guard = server.write();
    return outcome(server.state.dynamic_keywords.add_dynamic_keyword(
        data->args.string_or(field::name), data->args.integer_or(field::value)));
}

int set_range(server_t& server, _cli_data_t* data)
{
    const tlv_c* lower = data->args.find(field::value);
    const tlv_c* upper = data->args.find(field::upper);
    const write_guard_c guard = server.write();
    return lower && upper &&
                   server.state.dynamic_ranges.set_range(data->args.string_or(field::name), *lower,
                                                         *upper)
               ? CLI_OK
               : CLI_ERROR_INVALID_ARG;
}

int change_token(server_t& server, _cli_data_t* data)
{
    const tlv_ptrs_c& args = data->args;
    const char* name = args.string_or(field::name);
    const char* keyword = args.string_or(field::value);
    const char* session = args.string_or(field::session, nullptr);

    const write_guard_c guard = server.write();
    dynamic_token_ptrs_c& tokens = server.state.dynamic_tokens;
    // Items belong to no process, so that a component finds its own again after a restart.
    constexpr unsigned any_process = 0;
    switch (static_cast<token_action>(args.integer_or(field::action, -1))) {
    case token_action::add_item:
        return outcome(tokens.add_token_item(name, keyword, any_process,
                                             args.string_or(field::help, nullptr), session,
                                             args.integer_or(field::options)));
    case token_action::del_item:
        return outcome(tokens.del_token_item(name, keyword, any_process, session));
    case token_action::commit:
        return outcome(tokens.commit_token_items(name, session));
    case token_action::abort:
        return outcome(tokens.abort_token_items(name, session));
    case token_action::del_token:
        return outcome(tokens.del_token(name));
    }
    return CLI_ERROR_INVALID_ARG;
}

constexpr server_command_t commands[] = {
    {server_request::register_component, register_component},
    {server_request::component_ready, component_ready},
    {server_request::unregister_component, unregister_component},
    {server_request::find_component, find_component},
    {server_request::set_feature, set_feature},
    {server_request::set_keyword, set_keyword},
    {server_request::set_range, set_range},
    {server_request::change_token, change_token},
};

} // namespace

void register_registry_commands(server_t& server)
{
    register_commands(server, commands);
}

void open_registry(server_t& server)
{
    cli_set_comp_sap_resolver([](const char* full_name) {
        const comp_tag_c* tag = cli_get_server()->comp_tags.find(full_name);
        return tag ? tag->get_sap() : 0;
    });

    const write_guard_c guard = server.write();
    comp_tag_ptrs_c& tags = server.state.comp_tags;
    const auto unstored = unstored_if(true, tags);
    comp_tag_c* own = nullptr;
    if (tags.add(CLI_SERVER_COMPONENT, "", dreft_get_epid(), 0, ZEQ_SAP_CLI_SERVER, own))
        tags.set_ready(own);
}

void replay_to_waiting_components(server_t& server)
{
    // Tried again a while after a failure, so that the server keeps serving meanwhile.
    if (g_unreplayed.empty() || (g_next_replay && cli_clock_now() < *g_next_replay))
        return;
    g_next_replay.reset();
    while (!g_unreplayed.empty()) {
        const receiver_t& receiver = g_unreplayed.front();
        // Those who wait for the component to be ready can see why it is not.
        const auto mark_deferred = [&](bool deferred) {
            const write_guard_c guard = server.write();
            comp_tag_ptrs_c& tags = server.state.comp_tags;
            const comp_tag_c* current = tags.find(receiver.full_name.c_str());
            if (current && current->get_sap() == receiver.sap && current->is_deferred() != deferred)
                deferred ? tags.set_deferred(current) : tags.clear_deferred(current);
        };
        const int error = start_job([&server, receiver] {
            replay_to_component(server, receiver);
            const comp_tag_c* current = server.state.comp_tags.find(receiver.full_name.c_str());
            if (current && current->get_sap() == receiver.sap)
                set_ready(server, *current);
        });
        static bool told = false;
        if (error != 0) {
            if (!std::exchange(told, true))
                cli_syslog(LOG_ERR, "Cannot give %s its configuration yet: %s",
                           receiver.full_name.c_str(), std::strerror(error));
            g_next_replay = cli_clock_now() + std::chrono::seconds(1);
            mark_deferred(true);
            return;
        }
        told = false;
        mark_deferred(false);
        g_unreplayed.erase(g_unreplayed.begin());
    }
}
