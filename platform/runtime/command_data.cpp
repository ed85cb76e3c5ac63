// What a handler reads its arguments from, and prints to.

#include "platform/runtime/component.h"
#include "platform/transport/command_wire.h"
#include "platform/values/text.h"

#include <cerrno>

namespace {

/// Output is sent in pieces of about this size, and the rest with the reply.
constexpr size_t OUTPUT_PIECE = 32768;

bool step_past(bool found, uint32_t* index)
{
    *index += found;
    return found;
}

int (*more_output)(const char* text) = nullptr;

} // namespace

void cli_set_more_output(int (*print)(const char* text))
{
    more_output = print;
}

bool cli_is_set(const _cli_data_t* data, std::string_view label)
{
    return data->args.find(label) != nullptr;
}

bool cli_noed(const _cli_data_t* data)
{
    return data->args.has_keyword("no");
}

bool cli_get_string(const _cli_data_t* data, std::string_view label, const char** text)
{
    return data->args.get_string(label, text);
}

bool cli_get_integer(const _cli_data_t* data, std::string_view label, int32_t* number)
{
    return data->args.get_integer(label, number);
}

bool cli_get_uinteger(const _cli_data_t* data, std::string_view label, uint32_t* number)
{
    return data->args.get_uinteger(label, number);
}

bool cli_get_hex(const _cli_data_t* data, std::string_view label, uint32_t* number)
{
    return data->args.get_uinteger(label, number);
}

bool cli_iget_string(const _cli_data_t* data, std::string_view label, const char** text,
                     uint32_t* index)
{
    return step_past(data->args.get_string(label, text, index), index);
}

bool cli_iget_integer(const _cli_data_t* data, std::string_view label, int32_t* number,
                      uint32_t* index)
{
    return step_past(data->args.get_integer(label, number, index), index);
}

const char* cli_get_command_line(const _cli_data_t* data)
{
    return data->args.string_or(field::command_line, nullptr);
}

int cli_cmd_write(_cli_data_t* data, std::string_view text)
{
    if (data->stopped)
        return -1;
    if (data->kept)
        data->kept->append(text);
    else if (!data->request && more_output)
        data->stopped = !more_output(std::string(text).c_str());
    else if (!data->request)
        data->stopped = std::fwrite(text.data(), 1, text.size(), stdout) != text.size();
    else if (data->output.append(text).size() >= OUTPUT_PIECE)
        cli_flush(data);
    return data->stopped ? -1 : static_cast<int>(text.size());
}

int cli_cmd_printf(_cli_data_t* data, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = text_vformat(format, arguments);
    va_end(arguments);
    return cli_cmd_write(data, text);
}

int cli_flush(_cli_data_t* data)
{
    if (!data->stopped && data->request) {
        data->stopped = !cli_wire_output(cli_component_g.handle, data->request, data->output);
        data->output_lost = data->stopped && errno == ENOMEM;
    } else if (!data->stopped) {
        data->stopped = std::fflush(stdout) != 0;
    }
    data->output.clear();
    return data->stopped ? -1 : 0;
}

bool cli_more_output(const _cli_data_t* data)
{
    return !data->stopped;
}

int cli_cmd_error(_cli_data_t* data, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = text_vformat(format, arguments);
    va_end(arguments);
    data->reply.set(field::error_string, text);
    cli_cmd_printf(data, "%% %s\n", text.c_str());
    return CLI_ERROR;
}
