#include "cli_private/common/switches.h"
#include "cli_private/tokens/callouts/callout_handlers.h"
#include "cli_private/tokens/callouts/path_arguments.h"
#include "cli_private/tokens/callouts/user_library_calls.h"
#include "cli_private/tokens/word_match.h"
#include "platform/values/token_values.h"

namespace {

/// Where no library is asked: the word itself is the value.
bool take_on_trust(const word_match_t& match, const userdef_token_data_c& data)
{
    const std::string_view word = match.text();
    // Each of these tokens stands for the one name that its label holds in angle brackets.
    const std::string_view label = match.node.name;
    if (userdef_takes_label(data.function, data.library) &&
        (label.size() < 2 || word != label.substr(1, label.size() - 2)))
        return false;

    const userdef_header_t header{.length = static_cast<uint32_t>(word.size())};
    std::string value(bytes_of(header));
    value.append(word).append(sizeof(uint32_t), '\0');
    return match.accept_bytes(tlv_type::userdef, value, word);
}

bool take_value(const word_match_t& match, const cmd_userdef_match_s& answer)
{
    const std::string_view bytes(static_cast<const char*>(answer.value ? answer.value : ""),
                                 answer.value ? answer.length : 0);
    userdef_header_t header{.length = static_cast<uint32_t>(bytes.size())};
    bytes.copy(reinterpret_cast<char*>(&header.first_word), sizeof header.first_word);
    if (answer.kind != CMD_USERDEF_VALUE_AS_IS)
        header.length += sizeof header;
    return match.accept_bytes(tlv_type::userdef, std::string(bytes_of(header)).append(bytes),
                              answer.text ? answer.text : match.text());
}

bool ask_library(const word_match_t& match, const userdef_token_data_c& data)
{
    const callout_handle_ptr handle = path_handle(match.ctx, "userdef token match");
    if (!handle)
        return false;
    const userdef_match_ptr answer =
        call_userdef_match(handle.get(), match.word.text, data.function.c_str(),
                           data.library.c_str(), match.ctx.last_word, match.node.name.c_str());
    if (!answer)
        return false;

    if (answer->status == CMD_USERDEF_MATCH)
        return take_value(match, *answer);
    if (match.ctx.last_word)
        return !answer->value || take_value(match, *answer);
    if (answer->status > CMD_USERDEF_MATCH)
        return match.refuse(answer->error_position, "%% Ambiguous token");
    return answer->error && match.refuse(answer->error_position, "%s", answer->error);
}

} // namespace

int userdef_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    if (!node.data || !ctx.current_step)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<userdef_token_data_c>();
    const bool trusted = g_cli_context_server || g_cli_verify_mode;
    if (!(trusted ? take_on_trust(match, data) : ask_library(match, data)))
        return 0;
    note_match_kind(ctx, data.weak_string ? match_kind_t::none : match_kind_t::tiebreaker);
    note_face_value(ctx, word.text);
    return 1;
}

void userdef_token_handler_c::add_help(token_data_c*, const char*, help_label_ptrs_c&) {}

void userdef_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c& node,
                                               const char* prefix, help_label_ptrs_c& labels)
{
    const auto& data = *node.data_as<userdef_token_data_c>();
    const callout_handle_ptr handle = path_handle(ctx, "userdef token help");
    if (!handle)
        return;
    const userdef_help_ptr list =
        call_userdef_help(handle.get(), prefix, data.function.c_str(), data.library.c_str(),
                          node.name.c_str(), data.help.c_str());
    for (const cmd_userdef_help_s* entry = list.get(); entry; entry = entry->next)
        labels.add(entry->help, entry->name, data.sort_help, !data.sort_help);
}
