#include "cli_private/dispatch/component_lookup.h"

#include "cli_private/common/host_util.h"
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/match.h"
#include "cli_private/dispatch/server_gone.h"
#include "cli_private/modes/server_state.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/memory/segment.h"
#include "platform/system/control_c.h"
#include "platform/system/process_ids.h"
#include "platform/values/fq.h"

#include <utility>

#include <glib.h>

#define TRACE_WAIT(format, ...)                                                                    \
    do {                                                                                           \
        if (g_cli_lib_debug_filter & trace_bit::component_wait)                                    \
            cli_debug_history("[%u] %s: cli: " format, unsigned(dreft_get_thread_pid()),           \
                              __func__ __VA_OPT__(, ) __VA_ARGS__);                                \
    } while (false)

namespace {

constexpr std::string_view router_modes = "/exec/configure/router";
constexpr int ready_tries = 10;
constexpr cli_duration_t ready_pause = std::chrono::seconds(3);

struct choice_t {
    comp_tag_c* tag = nullptr;
    /// Whether further instances may want the command too.
    bool others_may_follow = false;
};

im_iod_t interface_of(const char* fq, const command_token_data_c& command)
{
    std::string name;
    return is_interface_command(command) && cli_fq_get_interface(fq, name)
               ? im_get_if_by_name(name.c_str())
               : 0;
}

/// Whether an instance of the command's component takes a command about an interface.
choice_t choose_by_interface(comp_tag_c* tag, im_iod_t interface, const std::string& current,
                             const command_token_data_c& command)
{
    const bool names_instance = !command.component_tag.empty();
    const bool named =
        tag->get_display_name() == (names_instance ? current : command.component.view());
    if (names_instance && (tag->get_options() & COMP_TAG_BY_NAME_ONLY))
        return {named ? tag : nullptr, false};
    if (named || im_is_extension_set(interface, tag->get_data()))
        return {tag, names_instance};
    return {};
}

bool is_up(const std::optional<component_instance_t>& instance, const command_token_data_c& command)
{
    return instance && (instance->ready || command.mode_name == mode_path::exec) &&
           instance->is_alive();
}

} // namespace

server_read_lock_c::server_read_lock_c(const clis_c& server, wrq_lock_t* lock)
    : m_server(server),
      m_held(lock && server.acquire_lock(clis_c::read_side, lock) ? lock : nullptr)
{
}

server_read_lock_c::~server_read_lock_c()
{
    if (m_held)
        m_server.release_lock(clis_c::read_side, m_held);
}

bool component_instance_t::is_alive() const
{
    return !cli_is_proc_dead(epid);
}

std::optional<component_instance_t> find_component_instance(clis_c& server, wrq_lock_t* lock,
                                                            const char* full_name)
{
    const server_read_lock_c held(server, lock);
    const comp_tag_c* tag = server.comp_tags.find(full_name);
    if (!tag)
        return std::nullopt;
    return component_instance_t{tag->get_sap(), tag->get_epid(), tag->is_ready()};
}

std::string component_tag_value(const tlv_ptrs_c& args, const command_token_data_c& command)
{
    const tlv_c* arg = command.component_tag.empty() ? nullptr : args.find(command.component_tag);
    return arg ? arg->to_string() : std::string();
}

comp_tag_c* lookup_tag(const std::string& current, std::string& out, const char* fq,
                       const command_token_data_c& command, int* index, clis_c* server)
{
    comp_tag_ptrs_c& tags = server->comp_tags;
    const int count = static_cast<int>(tags.count());
    int position = index ? *index : 0;
    const auto answer = [&](comp_tag_c* tag, int resume_at) {
        out = tag ? tag->get_display_name().c_str() : "";
        if (index)
            *index = resume_at;
        return tag;
    };
    if (index && position >= count)
        return answer(nullptr, position);

    if (std::string router; command.mode_name.view().starts_with(router_modes)) {
        cli_fq_get_router_fullname(fq, router);
        comp_tag_c* tag = answer(tags.find(router.c_str()), count);
        out = router;
        return tag;
    }

    const im_iod_t interface = interface_of(fq, command);
    if (!interface && !current.empty() && command.component != std::string_view(current))
        return answer(tags.find(current.c_str()), count);

    for (; position < count; ++position) {
        comp_tag_c* tag = tags[static_cast<uint32_t>(position)];
        if (tag->get_name() != command.component)
            continue;
        const choice_t choice =
            interface ? choose_by_interface(tag, interface, current, command)
                      : choice_t{tag, tag->get_display_name() != command.component};
        if (choice.tag)
            return answer(tag, choice.others_may_follow ? position : count);
    }
    return answer(nullptr, count);
}

bool send_command_has_next_target(std::string_view tag_value, std::string_view next_full_name,
                                  std::string_view component)
{
    return tag_value.empty() && !next_full_name.empty() && next_full_name != component;
}

int copy_comp_tag(comp_tag_ptrs_c& tags, comp_tag_s** list)
{
    for (uint32_t i = 0; i < tags.count(); ++i) {
        const comp_tag_c& tag = *tags[i];
        auto* node = new (std::nothrow) comp_tag_s;
        if (!node)
            return -1;
        *node = {tag.get_sap(),
                 tag.get_epid(),
                 tag.get_data(),
                 g_string_new(tag.get_name().c_str()),
                 g_string_new(tag.get_display_name().c_str()),
                 *list};
        *list = node;
    }
    return 0;
}

void cleanup_comp_tag_list(comp_tag_s* list)
{
    while (list) {
        g_string_free(list->name, TRUE);
        g_string_free(list->display_name, TRUE);
        delete std::exchange(list, list->next);
    }
}

std::string& command_dispatcher_c::lookup_full_name(std::string& full_name,
                                                    command_token_data_c& command, int* index)
{
    const std::string current = full_name;
    const server_read_lock_c lock(*m_clis, m_lock);
    lookup_tag(current, full_name, m_mode_stack.get_fq(), command, index, m_clis);
    return full_name;
}

/// Resolves `full_name` to the command's first instance and waits for it. The usual case, that it
/// is up, takes the lock once.
bool command_dispatcher_c::await_first_instance(std::string& full_name,
                                                command_token_data_c& command)
{
    {
        const server_read_lock_c lock(*m_clis, m_lock);
        int index = 0;
        lookup_full_name(full_name, command, &index);
        if (is_up(find_component_instance(*m_clis, m_lock, full_name.c_str()), command))
            return true;
    }
    return wait_for_component(full_name, command);
}

int command_dispatcher_c::wait_for_component(std::string& full_name, command_token_data_c& command)
{
    const std::string_view only_target = m_matcher.get_name();
    if (!m_component_wait || (!only_target.empty() && only_target != full_name)) {
        TRACE_WAIT(" never wait, true anyway");
        return 1;
    }

    TRACE_WAIT("waiting for (%s)", full_name.c_str());
    for (int tries = 0; tries < ready_tries; ++tries) {
        const auto instance = find_component_instance(*m_clis, m_lock, full_name.c_str());
        TRACE_WAIT("  is_alive %d found_tag %d", instance && instance->is_alive(), !!instance);
        if (is_up(instance, command)) {
            TRACE_WAIT(" found alive and in ctags");
            return 1;
        }
        // No component registers in the segment of a server that has gone.
        if (cli_server_has_gone(false)) {
            if (cli_first_to_tell_server_gone())
                error_print("%s", CLI_SERVER_GONE_TEXT);
            return 0;
        }
        if (!is_config_command(command)) {
            TRACE_WAIT(" not waiting cause it's not a config command");
            return 0;
        }
        if (!instance)
            return 1;

        TRACE_WAIT(" usleep(%d)...", static_cast<int>(ready_pause.count()));
        wrq_before_yield();
        cli_wait_until(ready_pause, [&] {
            return cmd_control_c_check() ||
                   is_up(find_component_instance(*m_clis, m_lock, full_name.c_str()), command);
        });
        wrq_after_yield();
        if (cmd_control_c_check())
            return 0;
        lookup_full_name(full_name, command, nullptr);
    }
    TRACE_WAIT("FAILED: waiting for (%s)", full_name.c_str());
    return 0;
}
