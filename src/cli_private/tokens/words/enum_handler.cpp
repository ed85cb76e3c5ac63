#include "cli_private/tokens/words/enum_handler.h"

#include "cli_private/common/switches.h"
#include "cli_private/common/text_util.h"
#include "cli_private/tokens/callouts/dynamic_values.h"
#include "cli_private/tokens/word_match.h"

namespace {

/// What a dynamic enumeration is taken to hold while lines are only verified.
constexpr int32_t unchecked_value = 123;

/// `items` is the definition's record, or those of its items that its library allows now.
int match_items(const word_match_t& match, const enum_token_data_c& definition,
                const enum_token_data_c& items)
{
    const enum_item_c* item = nullptr;
    if (match.ctx.last_word) {
        item = enum_first_begun(items, match.word.text);
    } else {
        const enum_search_t search = enum_search(items, match.word.text);
        if (search.ambiguous())
            return match.refuse_ambiguous(search.agreeing, "%% Ambiguous command");
        item = search.item;
    }
    if (!item)
        return 0;

    // The face value has to outlast a list that was made for this call.
    if (&items != &definition)
        item = *std::ranges::find_if(definition.items, [&](const enum_item_c* defined) {
            return defined->label == item->label;
        });
    const bool exact = item->label.length() == match.text().size();
    note_match_kind(match.ctx, exact ? match_kind_t::exact : match_kind_t::abbreviation);
    note_face_value(match.ctx, item->label.c_str());
    return match.accept(tlv_type::integer, int32_t{item->value}, item->label);
}

void offer_unused_items(const enum_token_data_c& items, const token_data_c& data,
                        const char* prefix, help_label_ptrs_c& labels)
{
    enum_offer_items(items, data, prefix, labels, [&](const enum_item_c& item) {
        const tlv_c value(tlv_type::integer, helped_label(data, labels), &item.value,
                          sizeof item.value);
        return labels.step && labels.step->arg_count_in_path(value) > 0;
    });
}

bool asks_library(const enum_token_data_c& data)
{
    return !data.dynamic_function.empty() && !g_cli_verify_mode;
}

} // namespace

enum_search_t enum_search(const enum_token_data_c& items, const char* word)
{
    enum_search_t search;
    for (const enum_item_c* item : items.items) {
        unsigned agreeing = 0;
        const bool begins = tok_strstri(item->label.c_str(), word, &agreeing);
        const bool exact = begins && !item->label.c_str()[agreeing];
        if (begins && !exact && items.must_match_completely)
            continue;
        search.agreeing = std::max(search.agreeing, agreeing);
        if (!begins)
            continue;
        search.item = item;
        search.exact = exact;
        ++search.candidates;
        if (exact)
            break;
    }
    return search;
}

const enum_item_c* enum_first_begun(const enum_token_data_c& items, const char* word)
{
    for (const enum_item_c* item : items.items)
        if (tok_strstri(item->label.c_str(), word, nullptr))
            return item;
    return nullptr;
}

void enum_offer_items(const enum_token_data_c& items, const token_data_c& data, const char* prefix,
                      help_label_ptrs_c& labels,
                      const std::function<bool(const enum_item_c&)>& is_used)
{
    for (const enum_item_c* item : items.items) {
        if (item->hidden || !tok_strstri(item->label.c_str(), prefix, nullptr) ||
            (data.count && is_used(*item)))
            continue;
        const bool shows_default = data.has_default && item == items.items.back();
        labels.add(item->help.c_str(), item->label.c_str(), true, data.sort_help,
                   shows_default ? data.default_value.c_str() : nullptr);
    }
}

std::string_view helped_label(const token_data_c& data, const help_label_ptrs_c& labels)
{
    const pnode_c* node = labels.step && labels.step->node ? labels.step->node : data.node;
    return node ? node->name.view() : std::string_view("");
}

int enum_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<enum_token_data_c>();
    if (data.dynamic_function.empty())
        return match_items(match, data, data);

    if (g_cli_verify_mode) {
        note_match_kind(ctx, match_kind_t::tiebreaker);
        note_face_value(ctx, word.text);
        return match.accept(tlv_type::integer, unchecked_value, word.view());
    }
    enum_token_data_c allowed;
    allowed.must_match_completely = data.must_match_completely;
    return match_items(match, data,
                       enum_dynamic_range_get(ctx, word.text, data, allowed) ? allowed : data);
}

void enum_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                    help_label_ptrs_c& labels)
{
    const auto& items = static_cast<const enum_token_data_c&>(*data);
    if (!asks_library(items))
        offer_unused_items(items, items, prefix, labels);
}

void enum_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                                            help_label_ptrs_c& labels)
{
    const auto& data = *node.data_as<enum_token_data_c>();
    enum_token_data_c allowed;
    if (asks_library(data) && enum_dynamic_range_get(ctx, prefix, data, allowed))
        offer_unused_items(allowed, data, prefix, labels);
}

int enum_match(tlv_type type, const enum_token_data_c* items, parse_context_c& ctx, pnode_c& node,
               lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    constexpr char no_match[] = "%% Couldn't find matching value";
    if (!items)
        return match.refuse(0, no_match);
    if (ctx.last_word) {
        const enum_item_c* item = enum_first_begun(*items, word.text);
        return item ? match.accept(type, int32_t{item->value}) : match.refuse(0, no_match);
    }

    enum_search_t search = enum_search(*items, word.text);
    if (search.ambiguous()) {
        search.item = nullptr;
        for (const enum_item_c* item : items->items) {
            if (!tok_strstri(item->label.c_str(), word.text, nullptr))
                continue;
            if (!search.item)
                search.item = item;
            else if (item->label.length() <= search.item->label.length())
                return match.refuse(search.agreeing, "%% Ambiguous value");
        }
    }
    if (!search.item)
        return match.refuse(search.agreeing, no_match);
    return match.accept(type, int32_t{search.item->value}, search.item->label);
}

void enum_add_help(tlv_type type, const enum_token_data_c* items, token_data_c* data,
                   const char* prefix, help_label_ptrs_c& labels)
{
    if (!items || !data)
        return;
    enum_offer_items(*items, *data, prefix, labels, [&](const enum_item_c& item) {
        const tlv_c value(type, helped_label(*data, labels), &item.value, sizeof item.value);
        return labels.args() && labels.args()->count(value) > 0;
    });
}
