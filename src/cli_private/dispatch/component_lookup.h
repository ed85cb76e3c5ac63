// Which of a component's registered instances gets a command.
#pragma once

#include "platform/transport/zeq.h"

#include <optional>
#include <string>
#include <string_view>

class clis_c;
class command_token_data_c;
class comp_tag_c;
class comp_tag_ptrs_c;
class tlv_ptrs_c;
struct _GString;
struct wrq_lock_t_;

/// The component whose handlers run in the shell itself.
constexpr std::string_view CLI_CLIENT_COMPONENT = "clic";

inline bool is_client_component(std::string_view full_name)
{
    return full_name.starts_with(CLI_CLIENT_COMPONENT);
}

/// Holds the read side of the server state's lock, when there is a handle on it.
class server_read_lock_c {
public:
    server_read_lock_c(const clis_c& server, wrq_lock_t_* lock);
    ~server_read_lock_c();
    server_read_lock_c(const server_read_lock_c&) = delete;
    server_read_lock_c& operator=(const server_read_lock_c&) = delete;

private:
    const clis_c& m_server;
    wrq_lock_t_* m_held;
};

/// What a registration said at one moment; the server may change or drop the tag itself any time.
struct component_instance_t {
    zeq_sap_t sap;
    uint32_t epid;
    bool ready;

    bool is_alive() const;
};

std::optional<component_instance_t> find_component_instance(clis_c& server, wrq_lock_t_* lock,
                                                            const char* full_name);

/// The value of the argument that names the command's instance; empty when the line has none.
std::string component_tag_value(const tlv_ptrs_c& args, const command_token_data_c& command);

/// Chooses the instance for a command typed in the mode `fq`, searching from `*index` (null: 0).
/// `current` is the component's name, with the tag that the line gave. Writes the full name, or "",
/// and leaves in `*index` the position of the instance, or the number of tags when no other can
/// follow. The caller holds the read lock for as long as it uses the result.
comp_tag_c* lookup_tag(const std::string& current, std::string& out, const char* fq,
                       const command_token_data_c& command, int* index, clis_c* server);

/// Whether a command goes on to the instance `next_full_name`.
bool send_command_has_next_target(std::string_view tag_value, std::string_view next_full_name,
                                  std::string_view component);

/// A copy of a registration, in a list.
struct comp_tag_s {
    zeq_sap_t sap;
    uint32_t epid;
    uint32_t data;
    _GString* name;
    _GString* display_name;
    comp_tag_s* next;
};

/// Puts a copy of each tag in front of `*list`. -1 when memory ran out; the copies so far remain.
int copy_comp_tag(comp_tag_ptrs_c& tags, comp_tag_s** list);
void cleanup_comp_tag_list(comp_tag_s* list);
