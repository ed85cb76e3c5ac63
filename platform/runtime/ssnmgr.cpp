#include "platform/runtime/ssnmgr.h"

#include "platform/aaa/static_role.h"
#include "platform/runtime/named_lines.h"
#include "platform/values/text.h"

char ssnmgr_gl_session_name[SSNMGR_NAME_SIZE];

namespace {

constexpr char session_directory[] = "/var/run/sessions";

} // namespace

int ssnmgr_set_session(const char* name)
{
    const std::string_view text = name ? name : "";
    if (!text.empty() && (text.size() >= SSNMGR_NAME_SIZE || !named_lines_is_name(text)))
        return -1;
    set_text_field(ssnmgr_gl_session_name, text);
    return 0;
}

int ssnmgr_is_session_command()
{
    return ssnmgr_gl_session_name[0] != '\0' && cli_permission_config_session();
}

int ssnmgr_add_sua_cmd_to_session(const char* line)
{
    return named_lines_append(session_directory, ssnmgr_gl_session_name, line) ? 0 : -1;
}

std::vector<std::string> ssnmgr_session_commands(const char* name)
{
    return named_lines_read(session_directory, name);
}
