#include "cli_tparser/builtins/program_template.h"

#include "cli_private/common/session_seam.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/log/debug.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

namespace {

struct string_map_item_c {
    std::string key;
    std::string value;
};
using string_map_t = std::vector<string_map_item_c>;

std::optional<string_map_t> read_template(const char* pairs)
{
    const auto words = clic_typed_words(pairs);
    if (!words) {
        cli_debug_history("dxc: Invalid cmd_data: %s", pairs);
        return std::nullopt;
    }
    string_map_t map;
    for (const std::string& word : *words) {
        const size_t colon = word.find(':');
        if (colon == word.npos) {
            CLI_SYSLOG(msg_error_CLIC_MISSING_COLON);
            return std::nullopt;
        }
        map.push_back({word.substr(0, colon), word.substr(colon + 1)});
    }
    return map;
}

void append(clic_argv_t& argv, const clic_argv_t& more)
{
    argv.insert(argv.end(), more.begin(), more.end());
}

/// The argument behind the keyword "vrf".
const char* cli_get_vrf_name(const _cli_data_t* data, const char* otherwise)
{
    uint32_t index = 0;
    if (!data->args.has_tlv(tlv_type::keyword, "vrf", &index) || ++index == data->args.count())
        return otherwise;
    return data->args.string_or(data->args[index]->label_view(), otherwise);
}

} // namespace

std::optional<clic_argv_t> clic_typed_words(const char* line)
{
    clic_argv_t words;
    simple_lexer_c lexer(line);
    for (lex_token_c token; lexer.get_next(&token);) {
        if (token.kind == lex_kind::end)
            return words;
        const std::string_view text = token.view();
        if (text != line_continuation)
            words.emplace_back(token.quoted ? text.substr(1, text.size() - 2) : text);
    }
    return std::nullopt;
}

int clic_exec_replace_build(const char* line, const char* pairs, clic_argv_t& argv)
{
    argv.clear();
    auto map = read_template(pairs);
    if (!map)
        return CLI_ERROR;
    const auto words = clic_typed_words(line);
    if (!words) {
        cli_debug_history("dxc: Invalid cmd line token: %s", line);
        return CLI_ERROR;
    }
    for (size_t i = 0; i < words->size(); ++i) {
        const std::string& word = (*words)[i];
        if (const auto item = std::ranges::find(*map, word, &string_map_item_c::key);
            item != map->end()) {
            append(argv, clic_split_args(item->value));
            map->erase(item);
        } else if (word == "vrf") {
            ++i;
        } else {
            argv.push_back(word);
        }
    }
    return CLI_OK;
}

int clic_exec_replace_build(const char* line, const char* pairs, fixed_string_c& out)
{
    clic_argv_t argv;
    const auto text =
        clic_exec_replace_build(line, pairs, argv) == CLI_OK ? clic_join_args(argv) : std::nullopt;
    out = text.value_or("").c_str();
    return text ? CLI_OK : CLI_ERROR;
}

std::optional<std::string> clic_join_args(const clic_argv_t& argv)
{
    std::string text;
    for (const std::string& word : argv) {
        if (!word.empty() && word[0] != '"' && word[0] != '\'' &&
            std::ranges::none_of(word, is_space)) {
            text += word + ' ';
            continue;
        }
        const char quote = word.find('"') == word.npos ? '"' : '\'';
        if (word.find(quote) != word.npos)
            return std::nullopt;
        text += quote + word + quote + ' ';
    }
    return text;
}

bool clic_has_template(const _cli_data_t* data)
{
    if (!cli_get_command_line(data))
        CLI_SYSLOG(msg_error_CLIC_NO_COMMAND_LINE);
    else if (!data->args.find(field::command_data))
        CLI_SYSLOG(msg_error_CLIC_NO_CMD_DATA);
    else
        return true;
    return false;
}

int clic_report_template_error(const _cli_data_t* data)
{
    std::printf("%% Error with exec replace of %s\n", data->args.string_or(field::command_data));
    return CLI_ERROR;
}

int clic_launch(_cli_data_t* data, clic_c& session, const char* literal_end)
{
    if (!clic_has_template(data))
        return CLI_ERROR;
    clic_vrf_name_to_id_to_env(cli_get_vrf_name(data, "default"));
    setenv("QEL_ROOT", cli_root().c_str(), 1);

    const char* pairs = data->args.string_or(field::command_data);
    if (*pairs == '$')
        return session.invoke_argv({"/bin/sh", "-c", pairs + 1}) == 0 ? CLI_OK : CLI_ERROR;

    const std::string line(text_trim(cli_get_command_line(data)));
    const std::string_view end = text_trim(literal_end);
    const auto literal_words = clic_typed_words(literal_end);
    clic_argv_t argv;
    if (!line.ends_with(end) || !literal_words ||
        clic_exec_replace_build(line.substr(0, line.size() - end.size()).c_str(), pairs, argv) !=
            CLI_OK)
        return clic_report_template_error(data);
    append(argv, *literal_words);
    session.invoke_argv(argv);
    return CLI_OK;
}
