#include "platform/runtime/error_text.h"

#include "platform/values/result_codes.h"
#include "platform/values/string.h"
#include "platform/values/text.h"
#include "platform/values/text_columns.h"

namespace {

struct explanation_t {
    int code;
    const char* text;
};

constexpr explanation_t explanations[] = {
    {CLI_ERROR_NO_MEMORY, "failed: out of memory"},
    {CLI_ERROR_INVALID_COMPONENT_NAME, "names no known component"},
    {CLI_ERROR_INVALID_CMD_TYPE, "has a handler of an unknown kind"},
    {CLI_ERROR_COULDNT_SPAWN_COMPONENT, "failed: its component could not be started"},
    {CLI_ERROR_CLI_SERVER_COMMUNICATION, "failed: the CLI server cannot be reached"},
    {CLI_ERROR_INVALID_ARG, "has an invalid argument"},
    {CLI_ERROR_COMMAND_NAME_NOT_FOUND, "has no handler in its component"},
    {CLI_ERROR_NO_RETURN_FIELD, "got a reply without a result"},
    {CLI_ERROR_MSG_QUE, "failed: its component cannot be reached"},
    {CLI_ERROR_CANT_OPEN_MSG_QUE, "failed: its component is not enabled"},
    {CLI_ERROR_MODE_ERROR, "cannot be used in this mode"},
    {CLI_ERROR_MODE_NO_EXIST, "names a mode that does not exist"},
    {CLI_ERROR_MSG_FIELD, "failed: a message field is missing or bad"},
    {CLI_ERROR_CANT_OPEN_FILTER, "failed: the output filter could not be started"},
    {CLI_ERROR_TOK_AMBIGUOUS, "has an ambiguous word"},
    {CLI_ERROR_TOK_NO_MATCH, "has an unknown word"},
    {CLI_ERROR_TOK_OUT_OF_RANGE, "has a value that is out of range"},
    {CLI_ERROR_DEAD_COMPONENT, "failed: its component has died"},
    {CLI_ERROR_INCOMPLETE_COMMAND, "is incomplete"},
    {CLI_ERROR_INVALID_COMMAND, "is not a valid command"},
    {CLI_ERROR_EXP_ERROR, "has an invalid expression"},
    {CLI_ERROR_LINE_TOO_LONG, "is too long"},
    {CLI_ERROR_INVALID_SOURCE, "has an invalid source file"},
    {CLI_ERROR_TIMEOUT, "timed out"},
    {CLI_ERROR_INTERRUPTED, "was canceled"},
    {CLI_ERROR_AMBIGUOUS_COMMAND, "is ambiguous"},
    {CLI_ERROR_PERMISSION, "is not permitted"},
    {CLI_ERROR_POLICY_BLOCKED, "is blocked by a policy"},
    {CLI_ERROR_BAD_BATCH_ACK, "got an unreadable acknowledgement"},
    {CLI_ERROR_PARTIAL_BATCH, "was applied only in part"},
    {CLI_ERROR_INTERCEPTED, "was refused by the management agent"},
    {CLI_ERROR_CAPTURE, "failed: its output cannot be captured"},
};

/// The columns that a text takes on a terminal: neither control characters nor escape sequences
/// take any, a character two columns wide takes two.
size_t width_of(std::string_view text)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\033') {
            while (i < text.size() && !is_letter(text[i]))
                ++i;
            ++i;
            continue;
        }
        const text_character_t character = text_first_character(text.substr(i));
        if (c == '\n' || c == '\r')
            width = 0;
        else if (c == '\t')
            width += 8 - width % 8;
        else
            width += character.columns;
        i += character.bytes;
    }
    return width;
}

} // namespace

const char* cli_get_error_string(int code)
{
    const auto found = std::ranges::find(explanations, code, &explanation_t::code);
    if (found != std::end(explanations))
        return found->text;
    return code < 0 ? "failed" : "succeeded";
}

void cli_get_error2(string_c& out, const char* prefix, const char* line, const char* position,
                    const char* text)
{
    const std::string_view whole = line ? line : "";
    const bool inside = std::greater_equal<>()(position, whole.data()) &&
                        std::less_equal<>()(position, whole.data() + whole.size());
    size_t offset = inside ? static_cast<size_t>(position - whole.data()) : whole.size();
    while (offset < whole.size() && is_space(whole[offset]))
        ++offset;

    std::string message;
    std::string before = prefix ? prefix : "";
    if (before.empty())
        message.append(whole.substr(0, whole.find('\n', offset))).append("\n");
    before.append(whole.substr(0, offset));
    message.append(width_of(before), ' ').append("^\n");

    const std::string_view reason = text_trim(text ? text : "");
    message.append(reason.empty() ? "% Invalid command" : reason).append(" at '^' marker.");
    out.assign(message);
}
