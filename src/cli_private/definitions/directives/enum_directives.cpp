// The token types whose values are named items.
#include "cli_private/common/scoped_value.h"
#include "cli_private/definitions/directives/token_processor.h"
#include "cli_private/definitions/reader_state.h"
#include "platform/system/wrq.h"

namespace {

constexpr uint32_t max_enum_items = 256;
constexpr uint32_t flag_bits = 32;
constexpr uint32_t has_snmp_value = 0x80000000;

struct item_t {
    const char* label;
    uint32_t value = 0;
    const char* help = "";
    bool hidden = false;
};

// The items of a statement: each begins at its label, and the words after that describe it.
std::vector<item_t> items_given(const tlv_ptrs_c& args)
{
    std::vector<item_t> items;
    for (const tlv_c* arg : args) {
        const auto label = arg->label_view();
        if (label == "<enum-label>" || label == "<flag-label>")
            items.push_back({arg->text()});
        else if (label == "<enum-value>" || label == "<flag-value>")
            items.back().value = *arg->as<uint32_t>();
        else if (label == "<snmp-value>")
            items.back().value += *arg->as<uint32_t>() << 16 | has_snmp_value;
        else if (label == "<enum-help>" || label == "<flag-help>")
            items.back().help = arg->text();
        else if (label == "hidden" || label == "_hidden")
            items.back().hidden = true;
        wrq_sched_may_yield();
    }
    return items;
}

bool add_item(enum_token_data_c& data, const item_t& item, const char* operation = "add_enum")
{
    const int value = static_cast<int>(item.value);
    if (data.add_enum(item.label, value, item.help, item.hidden))
        return true;
    cmdfile_error("Couldn't %s('%s', %d, '%s')\n", operation, item.label, value, item.help);
    return false;
}

bool enum_define_token_type(enum_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    if (args.has_keyword("_dont-sort-help"))
        data.sort_help = false;
    for (const item_t& item : items_given(args)) {
        if (data.items.count() == max_enum_items) {
            cmdfile_error("Too many enum lables. Max limit is %d.\n", int{max_enum_items});
            return false;
        }
        if (!add_item(data, item))
            return false;
    }
    data.allow_value = args.has_keyword("allow-value");
    data.dynamic_function = args.string_or("<function>");
    data.must_match_completely = args.has_keyword("must-match-completely");
    return true;
}

bool define_bool(enum_token_data_c& data, int subtype, const char* yes, const char* no)
{
    data.subtype = subtype;
    return add_item(data, {yes, 1}) && add_item(data, {no, 0});
}

bool read_bool(enum_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    if (args.has_keyword("inservice"))
        return define_bool(data, token_subtype::bool_inservice, "up", "down");
    if (args.has_keyword("true"))
        return define_bool(data, token_subtype::bool_true, "true", "false");
    return define_bool(data, token_subtype::bool_enabled, "enabled", "disabled");
}

// A flag's value is the number of its bit.
bool bit_exp_define_token_type(enum_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    return std::ranges::all_of(items_given(args), [&data](const item_t& flag) {
        return flag.value < flag_bits && data.items.count() < flag_bits &&
               add_item(data, flag, "add_flag");
    });
}

} // namespace

directive_processor_t& enum_processor =
    token_processor<token_type_t::enumeration, enum_define_token_type>;
directive_processor_t& bool_processor = token_processor<token_type_t::enumeration, read_bool>;
directive_processor_t& bit_exp_processor =
    token_processor<token_type_t::bit_exp, bit_exp_define_token_type>;

// Its option words begin with "_", so that any item can be named. It always keeps its help.
int _enum_processor(mode_tree_c& modes, parse_tree_c& graph, const tlv_ptrs_c& args,
                    cmd_data_c& command)
{
    const scoped_value_c with_help(g_merge_only_cfgmode_cmds, 0);
    return enum_processor(modes, graph, args, command);
}
