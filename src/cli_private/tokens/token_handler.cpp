#include "cli_private/tokens/token_handler.h"

#include "cli_private/tokens/word_match.h"
#include "platform/values/text.h"

int token_handler_c::match(parse_context_c&, pnode_c&, lex_token_c&, tlv_c*)
{
    return 0;
}

void token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    labels.add(data->help.c_str(), label(), false, data->sort_help);
}

void token_handler_c::add_dynamic_help(parse_context_c&, pnode_c&, const char*, help_label_ptrs_c&)
{
}

void token_handler_c::add_alias_map_help(parse_context_c&, pnode_c&, const char*,
                                         help_label_ptrs_c&)
{
}

void token_handler_c::free_data(token_data_c* data)
{
    delete data;
}

std::string help_with_max_size(const token_data_c& data, int max_size)
{
    if (max_size == no_length_limit)
        return data.help.c_str();
    return text_format("%s (Max Size %d)", data.help.c_str(), max_size);
}
