#include "platform/values/fq.h"

#include <algorithm>
#include <charconv>

#include <strings.h>

namespace {

constexpr auto npos = std::string_view::npos;

// Whether `fq` is the mode `root` or lies below it.
bool is_under(std::string_view fq, std::string_view root)
{
    return fq.starts_with(root) &&
           (fq.size() == root.size() || fq[root.size()] == CLI_FQ_SEPARATOR);
}

std::string_view take_word(std::string_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    return word;
}

bool is_keyword(std::string_view word, std::string_view keyword)
{
    return word.size() == keyword.size() &&
           strncasecmp(word.data(), keyword.data(), word.size()) == 0;
}

bool has_digit(std::string_view word)
{
    return word.find_first_of("0123456789") != npos;
}

bool read_number(std::string_view word, unsigned& out)
{
    unsigned number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size())
        return false;
    out = number;
    return true;
}

// Whether `accept` takes one of the elements, which it is offered from the outermost on.
template <typename Accept>
bool any_element(std::string_view fq, Accept accept)
{
    while (!fq.empty()) {
        const std::string_view element = fq.substr(0, fq.find(CLI_FQ_SEPARATOR));
        if (!element.empty() && accept(element))
            return true;
        fq.remove_prefix(std::min(element.size() + 1, fq.size()));
    }
    return false;
}

} // namespace

void cli_fq_append_cmd(std::string_view parent, std::string_view command, std::string& out)
{
    out.reserve(parent.size() + 1 + command.size());
    out.assign(parent).append(1, CLI_FQ_SEPARATOR).append(command);
}

bool cli_fq_split(std::string_view fq, std::string_view& parent, std::string_view& command)
{
    const size_t last = fq.rfind(CLI_FQ_SEPARATOR);
    if (last == npos || last + 1 == fq.size())
        return false;
    parent = fq.substr(0, last);
    command = fq.substr(last + 1);
    return true;
}

std::string_view cli_fq_get_command(std::string_view fq)
{
    const size_t last = fq.rfind(CLI_FQ_SEPARATOR);
    return last == npos ? fq : fq.substr(last + 1);
}

const char* cli_fq_get_command(const char* fq)
{
    return fq ? cli_fq_get_command(std::string_view(fq)).data() : "";
}

std::optional<std::string_view> cli_fq_get_conf(std::string_view fq)
{
    if (is_under(fq, CLI_FQ_CONFIG_ROOT))
        return fq.substr(std::string_view(CLI_FQ_CONFIG_ROOT).size());
    if (is_under(fq, CLI_FQ_EXEC_ROOT))
        return std::nullopt;

    const size_t first = fq.find_first_not_of(CLI_FQ_SEPARATOR);
    if (first != npos && is_under(fq.substr(first), " "))
        return fq.substr(first + 1);
    if (first == 0)
        return std::nullopt;
    return fq;
}

const char* cli_fq_get_conf(const char* fq)
{
    const auto conf = fq ? cli_fq_get_conf(std::string_view(fq)) : std::nullopt;
    return conf ? conf->data() : nullptr;
}

bool cli_fq_is_multi(std::string_view fq)
{
    fq_lexer_c lexer(fq);
    fq_lexer_c::field_t field = lexer.get_next();
    if (field != fq_lexer_c::command)
        return false;
    while (field != fq_lexer_c::end && field != fq_lexer_c::invalid)
        field = lexer.get_next();
    return field == fq_lexer_c::end;
}

bool cli_fq_is_single(std::string_view fq)
{
    const auto conf = cli_fq_get_conf(fq);
    return conf && conf->find("\031\031") == npos && !conf->ends_with(CLI_FQ_SEPARATOR);
}

bool cli_fq_mult_to_single(std::string_view fq, std::string& out)
{
    std::vector<std::string> branches = cli_fq_mult_to_single_array(fq);
    if (branches.empty())
        return false;
    out = std::move(branches.back());
    return true;
}

std::vector<std::string> cli_fq_mult_to_single_array(std::string_view fq)
{
    std::vector<std::string> branches;
    std::string path;
    const auto leave = [&path] { path.erase(path.rfind(CLI_FQ_SEPARATOR)); };

    fq_lexer_c lexer(fq);
    for (fq_lexer_c::field_t previous = fq_lexer_c::down;;) {
        const fq_lexer_c::field_t field = lexer.get_next();
        if (field == fq_lexer_c::invalid)
            return {};
        if (previous == fq_lexer_c::command && field != fq_lexer_c::down)
            branches.push_back(path);
        if (field == fq_lexer_c::end)
            return branches;
        if (field != fq_lexer_c::down && previous != fq_lexer_c::down)
            leave();
        if (field == fq_lexer_c::command)
            path.append(1, CLI_FQ_SEPARATOR).append(lexer.text());
        previous = field;
    }
}

bool cli_get_interface_name(std::string_view line, std::string& name)
{
    constexpr std::string_view keyword = "interface ";
    constexpr size_t max_number_length = 99;
    if (!is_keyword(line.substr(0, keyword.size()), keyword))
        return false;

    std::string_view rest = line.substr(0, line.find(CLI_FQ_SEPARATOR)).substr(keyword.size());
    name = take_word(rest);
    if (!has_digit(name) && rest.size() > 1 && has_digit(rest.substr(1, 1))) {
        const std::string_view number = take_word(rest);
        if (number.size() <= max_number_length)
            name += number;
    }
    return true;
}

bool cli_fq_get_interface(std::string_view fq, std::string& out)
{
    return any_element(fq, [&out](std::string_view element) {
        std::string name;
        if (!cli_get_interface_name(element, name) || !has_digit(name))
            return false;
        out = std::move(name);
        return true;
    });
}

bool cli_fq_get_vlan_id(std::string_view fq, unsigned& out)
{
    return any_element(fq, [&out](std::string_view element) {
        return is_keyword(take_word(element), "vlan") && read_number(take_word(element), out);
    });
}

bool cli_fq_get_gax_id(std::string_view fq, unsigned& out)
{
    return any_element(fq, [&out](std::string_view element) {
        return is_keyword(take_word(element), "gax") && is_keyword(take_word(element), "domain") &&
               read_number(take_word(element), out);
    });
}

bool cli_fq_get_router_fullname(std::string_view fq, std::string& out)
{
    return any_element(fq, [&out](std::string_view element) {
        if (!is_keyword(take_word(element), "router"))
            return false;
        const std::string_view protocol = take_word(element);
        const std::string_view tag = take_word(element);
        if (protocol.empty())
            return false;
        out = protocol;
        if (!tag.empty())
            out.append("-").append(tag);
        return true;
    });
}

bool cli_fq_get_profile_type(std::string_view fq, std::string& out)
{
    return any_element(fq, [&out](std::string_view element) {
        if (!is_keyword(take_word(element), "port-profile"))
            return false;
        const bool typed = is_keyword(take_word(element), "type");
        const std::string_view type = take_word(element);
        out = typed && !type.empty() ? type : "ethernet";
        return true;
    });
}

fq_lexer_c::fq_lexer_c(std::string_view fq)
{
    const auto conf = cli_fq_get_conf(fq);
    m_valid = conf.has_value();
    m_rest = conf.value_or("");
}

fq_lexer_c::field_t fq_lexer_c::get_next()
{
    if (!m_valid)
        return invalid;
    if (!m_at_command) {
        if (m_rest.empty())
            return end;
        const size_t separators = m_rest.find_first_not_of(CLI_FQ_SEPARATOR);
        if (separators == npos || separators > m_depth + 1) {
            m_valid = false;
            return invalid;
        }
        m_rest.remove_prefix(separators);
        m_at_command = true;
        if (separators > 1)
            m_ups_due = static_cast<unsigned>(separators) - 2;
        else if (m_depth++ > 0)
            return down;
    }
    if (m_ups_due > 0) {
        --m_ups_due;
        --m_depth;
        return up;
    }
    m_text = m_rest.substr(0, m_rest.find(CLI_FQ_SEPARATOR));
    m_rest.remove_prefix(m_text.size());
    m_at_command = false;
    return command;
}
