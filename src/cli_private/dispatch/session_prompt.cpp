// The prompt: fixed for programs, standard, or from a user's template.
#include "cli_private/dispatch/command_dispatcher.h"

#include "cli_private/common/host_util.h"
#include "cli_private/dispatch/prompt_template.h"
#include "cli_private/modes/server_state.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

#include <unistd.h>

namespace {

/// A mode's own part of the prompt.
const char* own_prompt(const mode_c* mode)
{
    // A leading "%s" marks where the text before the mode's part goes, and is cut: "%s(config)"
    // gives "(config)". No mode gives an empty text.
    const char* text = mode ? mode->get_prompt() : "";
    return std::string_view(text).starts_with("%s") ? text + 2 : text;
}

std::string_view or_empty(const char* text)
{
    return text ? text : "";
}

const char* privilege_mark(int privilege)
{
    // Levels 0 and 1 show ">", and level 2 and above show "#".
    return privilege > 1 ? "#" : ">";
}

std::string host_name()
{
    // The zeroed buffer and the length of one less keep the name terminated even if gethostname
    // has to cut it.
    char name[255] = "";
    gethostname(name, sizeof name - 1);
    return name;
}

/// What the interface, line and router modes are about, the innermost first.
std::string mode_subjects(std::string_view fq)
{
    // The first match wins, so "interface range " must stand before "interface ". In the other
    // order "interface range eth1/1-2" would give "range eth1/1-2" and not "eth1/1-2".
    constexpr std::string_view prefixes[] = {"interface range ", "interface ", "line ", "router "};
    std::string subjects;
    // Each split takes one command off `fq` until none is left. The subjects are joined without a
    // separator.
    for (std::string_view command; cli_fq_split(std::string_view(fq), fq, command);) {
        const auto prefix = std::ranges::find_if(
            prefixes, [&](std::string_view start) { return command.starts_with(start); });
        if (prefix != std::end(prefixes))
            subjects += command.substr(prefix->size());
    }
    return subjects;
}

std::string time_text(char escape, std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    // Maps 0 to 12, 12 to 12 and 13 to 1: for 13, (13 + 11) % 12 is 0, plus 1.
    const int hour12 = (local.tm_hour + 11) % 12 + 1;
    switch (escape) {
    case 't':
        return text_format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    case 'T':
        return text_format("%02d:%02d:%02d", hour12, local.tm_min, local.tm_sec);
    case '@':
        return text_format("%02d:%02d%s", hour12, local.tm_min, local.tm_hour < 12 ? "am" : "pm");
    default:
        // asctime_r writes a fixed layout, such as "Sun Sep 16 01:03:52 1973" and a newline; the
        // first ten characters are the date. It needs 26 bytes, which the buffer has.
        constexpr size_t date_length = sizeof "Www Mmm dd" - 1;
        char text[32] = "";
        asctime_r(&local, text);
        return std::string(text).substr(0, date_length);
    }
}

std::string escape_text(char escape, const prompt_request_t& request, std::string_view fq,
                        std::time_t now)
{
    // A string_view must not be built from a null pointer, hence or_empty() for the fields that
    // may be missing.
    const std::string_view version = or_empty(request.version);
    const std::string_view tty = or_empty(request.tty);
    switch (escape) {
    case '!':
        // The number that the line about to be typed will get in the history: base 1 with four
        // entries gives 5.
        return std::to_string(history_base + history_length);
    case '#':
        return std::to_string(request.command_number);
    case '$':
        return privilege_mark(request.privilege);
    case 'd':
    case 't':
    case 'T':
    case '@':
        return time_text(escape, now);
    case 'C':
        return cli_get_full_route_context_str();
    case 'c':
        return cli_get_route_context_str();
    case 'H':
        return host_name();
    case 'h': {
        const std::string name = host_name();
        return name.substr(0, name.find('.'));
    }
    case 'I':
        return mode_subjects(fq);
    case 'S':
        return cli_is_rp_standby() ? "Standby" : "Active";
    case 's':
        return cli_is_rp_standby() ? "Standby:" : "";
    case 'V':
        return std::string(version);
    case 'v':
        // Keeps what precedes the second dot: "9.3.5" gives "9.3". With fewer dots the inner or
        // outer find returns npos, and the version stays whole.
        return std::string(version.substr(0, version.find('.', version.find('.') + 1)));
    case '[':
        return "\001\001";
    case ']':
        return "\001\002";
    case 'a':
        return "\a";
    case 'e':
        return "\033";
    case 'l':
        // "/dev/pts/3" gives "3", and a name without a slash is kept whole.
        return std::string(tty.substr(tty.rfind('/') + 1));
    case 'n':
        return "\n";
    case 'r':
        return "\r";
    case 'u':
        return std::string(or_empty(request.user));
    default:
        // An unknown escape stands for its own character, which is also how a doubled backslash
        // yields a single one.
        return {escape};
    }
}

} // namespace

std::string expand_prompt_template(std::string_view text, const prompt_request_t& request,
                                   std::string_view fq, std::time_t now)
{
    constexpr size_t octal_digits = 3;
    std::string prompt;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            prompt += text[i];
            continue;
        }
        // A lone backslash at the end of the template is dropped.
        if (++i == text.size())
            break;
        const std::string_view digits = text.substr(i, octal_digits);
        // Exactly three octal digits make a character: "\101" is 65, the letter A. A shorter rest
        // such as "\12" at the end is no octal code, so "1" goes through escape_text() and "2" is
        // copied as plain text.
        if (const auto code = text_to_number<unsigned>(digits, 8);
            code && digits.size() == octal_digits) {
            prompt += static_cast<char>(*code);
            // Skips two digits; the loop's own increment skips the third.
            i += octal_digits - 1;
        } else {
            prompt += escape_text(text[i], request, fq, now);
        }
    }
    return prompt;
}

/// In a virtual section, the prompt of the mode around it; else null.
const char* command_dispatcher_c::real_prompt() const
{
    // The search runs from the innermost mode outwards and stops above index 0, so that i - 1 is
    // always a valid mode.
    for (int i = m_mode_stack.get_size() - 1; m_mode_stack.is_virtual() && i > 0; --i) {
        if (m_mode_stack.is_virtual_base_at(i)) {
            const char* text = own_prompt(m_mode_stack.get_mode(i - 1));
            CLI_TRACE(trace_bit::general, "in virtual mode real prompt:%s", text);
            return text;
        }
    }
    return nullptr;
}

// The result points into m_prompt and holds only until the next call changes it.
const char* command_dispatcher_c::get_prompt(const prompt_request_t& request)
{
    // The fixed prompt takes precedence over everything below. It carries the last return code,
    // and after a machine error the mode too, with "()" where the mode has no text, so that the
    // field is never empty.
    if (fix_prompt_name) {
        m_prompt = text_format("%s %d", fix_prompt_name, g_ret_code);
        if (g_cli_machine_error) {
            const char* mode = own_prompt(m_mode_stack.get_mode(m_mode_stack.get_size() - 1));
            m_prompt.append(" ").append(*mode ? mode : "()");
        }
        return m_prompt.c_str();
    }
    if (m_mode_hold)
        return m_prompt.assign("> ").c_str();

    const char* format = request.prompt_template;
    // A template has its own escapes for the route context, so the context is added only to the
    // standard prompt, and only if it is not the default one.
    const bool shows_context = !format && or_empty(request.route_context) != "default";
    string_c text;
    // Without m_clis the text stays empty, and the standard prompt is just the mark and a space.
    if (m_clis)
        m_clis->mode_tree.get_prompt(text, get_mode_name(), format,
                                     shows_context ? request.route_context : nullptr,
                                     request.host_name, real_prompt());
    // A template places the privilege mark itself with "\$", so none is appended. The time is read
    // once, which makes all time escapes in one prompt agree.
    if (format)
        m_prompt = expand_prompt_template(text, request, get_mode_fq_cmd(), std::time(nullptr));
    else
        m_prompt.assign(text.view()).append(privilege_mark(request.privilege)).append(" ");
    return m_prompt.c_str();
}
