#include "platform/runtime/server_requests.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/string.h"
#include "platform/values/text.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

/// Requests that go through every line of a large configuration, or wait for other components.
constexpr int LONG_TIMEOUT = 120;

int ask(const char* component, const char* handler, msg_c& msg)
{
    return cli_send_command(component, handler, CLI_REASON_EXECUTE, msg, 1, nullptr);
}

void set_if_given(msg_c& msg, std::string_view label, const char* text)
{
    if (text && *text)
        msg.set(label, text);
}

int set_switch(const char* handler, const char* name, bool on)
{
    msg_c msg;
    msg.set(field::name, name);
    msg.set(field::value, int32_t{on});
    return ask(CLI_SERVER_COMPONENT, handler, msg);
}

} // namespace

int cli_db_handle_command_line(const char* database, const char* fq, const char* comment,
                               unsigned crypt)
{
    msg_c msg;
    msg.set(field::fq_command, fq);
    set_if_given(msg, field::comment, comment);
    msg.set(field::command_crypt, int32_t{crypt != 0});
    return ask(database, server_request::db_handle_command, msg) == CLI_OK;
}

int cli_db_del_command_line(const char* database, const char* fq)
{
    msg_c msg;
    msg.set(field::fq_command, fq);
    return ask(database, server_request::db_del_command_line, msg);
}

int cli_db_del_command_name(const char* database, const char* parent_fq, const char* name,
                            const char* key, const char* key_value)
{
    msg_c msg;
    msg.set(field::fq_parent, parent_fq);
    msg.set(field::command_name, name);
    set_if_given(msg, field::key, key);
    set_if_given(msg, field::key_value, key_value);
    return ask(database, server_request::db_del_command_name, msg);
}

int cli_db_dispatch_negate_commands(const char* database, const char* fq, const char* mode,
                                    int whole_mode)
{
    msg_c msg;
    msg.set_timeout(LONG_TIMEOUT);
    msg.set(field::fq_command, fq);
    set_if_given(msg, field::mode, mode);
    msg.set(field::options, whole_mode);
    const int result = ask(database, server_request::db_dispatch_negate, msg);
    return result < 0 ? result : msg.integer_or(field::count);
}

namespace {

/// Asks for a text that comes back as output, a piece at a time.
int get_text(const char* request, msg_c& msg, std::string& text)
{
    msg.set_timeout(LONG_TIMEOUT);
    text.clear();
    msg_que_c queue;
    const int result = queue.send(ZEQ_SAP_CLI_SERVER, request, CLI_REASON_EXECUTE, msg, true);
    if (result != CLI_OK)
        return result;
    return queue.receive(msg, [&](std::string_view piece) { text += piece; });
}

int write_text(int result, const char* path, std::string_view text)
{
    if (result != CLI_OK)
        return result;
    unique_fd_c file(open(cli_host_path(path).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    return file && cli_write_all(file.get(), text) && close(file.release()) == 0 ? CLI_OK
                                                                                 : CLI_ERROR;
}

} // namespace

int cli_get_running_config(std::string& text, const char* fq, bool as_dump)
{
    msg_c msg;
    set_if_given(msg, field::fq_parent, fq);
    msg.set(field::options, int32_t{as_dump});
    return get_text(server_request::get_running_config, msg, text);
}

int cli_get_running_config(const char* path, const char* fq, bool as_dump)
{
    std::string text;
    const int result = cli_get_running_config(text, fq, as_dump);
    return write_text(result, path, text);
}

int cli_get_saved_config(unsigned number, std::string& text)
{
    msg_c msg;
    msg.set(field::count, static_cast<int32_t>(number));
    return get_text(server_request::get_saved_config, msg, text);
}

int cli_get_saved_config(unsigned number, const char* path)
{
    std::string text;
    const int result = cli_get_saved_config(number, text);
    return write_text(result, path, text);
}

int cli_get_owners_lock_holder(const char* file, fixed_string_c& holder, fixed_string_c& since)
{
    msg_c msg;
    msg.set(field::name, file);
    std::string text;
    const int result = get_text(server_request::get_lock_holder, msg, text);
    const std::vector<std::string_view> lines = text_split(text, "\n");
    const bool held = lines.size() == 2;
    holder = held ? lines[0] : std::string_view();
    since = held ? lines[1] : std::string_view();
    return result;
}

int cli_set_feature(const char* name, bool present)
{
    return set_switch(server_request::set_feature, name, present);
}

int cli_set_dynamic_keyword(const char* name, bool available)
{
    return set_switch(server_request::set_keyword, name, available);
}

int cli_set_dynamic_range(const char* name, tlv_c lower, tlv_c upper)
{
    lower.set_label(field::value);
    upper.set_label(field::upper);
    msg_c msg;
    msg.set(field::name, name);
    msg.add(lower);
    msg.add(upper);
    return ask(CLI_SERVER_COMPONENT, server_request::set_range, msg);
}

int cli_change_dynamic_token(const token_change_t& change)
{
    msg_c msg;
    msg.set(field::action, static_cast<int32_t>(change.action));
    msg.set(field::name, change.token);
    set_if_given(msg, field::value, change.keyword);
    set_if_given(msg, field::help, change.help);
    set_if_given(msg, field::session, change.session);
    msg.set(field::options, int32_t{change.case_sensitive});
    return ask(CLI_SERVER_COMPONENT, server_request::change_token, msg);
}
