#include "cli_private/tokens/callouts/callout_handlers.h"
#include "cli_private/tokens/callouts/path_arguments.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/enum_handler.h"
#include "cli_tirel/handlers/completion_hooks.h"
#include "cli_tirel/params/cli_tirel_params.h"

namespace {

struct fixed_list_t : enum_token_data_c {
    fixed_list_t()
    {
        add_enum("enum1", 1, "enum1 help");
        add_enum("enum2", 2, "enum2 help");
    }
};

} // namespace

void tirel_get_dynamic_strings(enum_token_data_c& out, const char* prefix, int id, tlv_ptrs_c& args)
{
    command_token_data_c no_command;
    const legacy_param_ptr block(create_legacy_param(args, no_command, nullptr, nullptr));
    const completions_ptr list(block ? tirel_dynamic_str_get_entries(block.get(), prefix, id)
                                     : nullptr);
    for (uint32_t i = 0; list && i < list->count; ++i)
        out.add_enum(list->completions[i]->value, static_cast<int>(i), list->completions[i]->help);
}

int tirel_dynamic_str_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                             tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    constexpr char no_match[] = "%% Invalid parameter detected";
    enum_token_data_c entries;
    tlv_ptrs_c arguments = path_arguments(ctx);
    tirel_get_dynamic_strings(entries, word.text, node.data_as<dynamic_str_token_data_c>()->source,
                              arguments);

    note_match_kind(ctx, match_kind_t::exact);
    if (ctx.last_word) {
        const enum_item_c* entry = enum_first_begun(entries, word.text);
        return entry ? match.accept(tlv_type::integer, int32_t{entry->value})
                     : match.refuse(0, no_match);
    }

    const enum_search_t search = enum_search(entries, word.text);
    if (search.ambiguous())
        return match.refuse_ambiguous(search.agreeing, "%% Ambiguous parameter");
    if (!search.item)
        return match.refuse(search.agreeing, no_match);
    if (!search.exact)
        note_match_kind(ctx, match_kind_t::abbreviation);
    match.accept_text(search.item->label);
    note_face_value(ctx, tlv ? tlv->text() : word.text);
    return 1;
}

void tirel_dynamic_str_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                                 help_label_ptrs_c& labels)
{
    enum_token_data_c entries;
    tlv_ptrs_c no_arguments;
    tirel_get_dynamic_strings(entries, prefix, static_cast<dynamic_str_token_data_c*>(data)->source,
                              no_arguments);
    enum_offer_items(entries, *data, prefix, labels, [&](const enum_item_c& entry) {
        tlv_c value;
        value.set_text(helped_label(*data, labels), entry.label);
        return (labels.args() && labels.args()->count(value) > 0) ||
               (labels.step && labels.step->arg_count_in_path(value) > 0);
    });
}

int fixed_list_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                      tlv_c* tlv)
{
    const fixed_list_t items;
    return enum_match(tlv_type::legacy_text, &items, ctx, node, word, tlv);
}

void fixed_list_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                          help_label_ptrs_c& labels)
{
    const fixed_list_t items;
    enum_add_help(tlv_type::legacy_text, &items, data, prefix, labels);
}
