/*
 * Builds parameter blocks from lists of parsed tokens and checks what comes out. The fixture's
 * helpers append tokens to one list in command-line order, and create() turns that list, a command
 * description and an optional line and mode into a block. The list and the command stay in place
 * between calls, so a test can change either and call create() again. The last test leaves tokens
 * aside and checks that interface names, indexes and types agree.
 */
#include "cli_private/grammar/command_token_data.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "cli_tirel/session/session.h"
#include "platform/interfaces/if_index.h"
#include "platform/runtime/param_values.h"
#include "platform/values/address_values.h"
#include "platform/values/range_records.h"
#include "platform/values/tlv.h"
#include "tests/tirel/support.h"

namespace {

class ParameterBlock : public testing::Test {
protected:
    // With the default tid of 0 a keyword stays out of the block's arguments. With another tid,
    // such as 9, it becomes an argument whose value is null.
    tlv_c& keyword(const char* word, uint32_t tid = 0)
    {
        tlv_c& tlv = next(tid);
        tlv.set_keyword(word);
        return tlv;
    }
    // The default tid is 1 here, so that a value counts as an argument. Tests set flags or
    // command_id through the returned reference at once, before the next token is added.
    template <typename Record>
    tlv_c& value(tlv_type type, const Record& record, uint32_t tid = 1)
    {
        tlv_c& tlv = next(tid);
        tlv.set_record(type, "<value>", record);
        return tlv;
    }
    legacy_param_ptr create(const char* line = nullptr, const char* mode = nullptr)
    {
        return legacy_param_ptr(create_legacy_param(args, command, line, mode));
    }

    // Declared first, so the temporary root exists before the token list and the command and is
    // removed after them.
    temp_root_c root;
    tlv_ptrs_c args;
    command_token_data_c command;

private:
    tlv_c& next(uint32_t tid)
    {
        args.add(tlv_c());
        args.back()->token_id = tid;
        return *args.back();
    }
};

// The cast is unchecked: Record must be the type that the block holds for this argument, and the
// value must not be null, as it is for a keyword.
template <typename Record>
const Record& value_of(const param_arg_* arg)
{
    return *static_cast<const Record*>(arg->value);
}

TEST_F(ParameterBlock, DescribesTheCommandTheSessionAndTheHandler)
{
    tirel_init_session_defaults();
    tirel_set_generic_option(7);
    command.handler_function = std::string(60, 'f');
    command.handler_library = "demo";
    command.attributes.set(attribute::dont_fork);
    keyword("show").command_id = 5;
    keyword("brief", 9);
    value(tlv_type::integer, int32_t{-7}).command_id = 6;

    // Three tokens give two arguments, because "show" has tid 0. The last token's command_id of 6
    // wins over the 5 set on "show".
    const auto block = create("show brief -7");
    EXPECT_EQ(block->mode, QEL_MODE_SHOW);
    EXPECT_EQ(block->command_id, 6u);
    // The session's options are 7, or 4 + 2 + 1, and the block gets 5: the bit worth 2 is not
    // passed on.
    EXPECT_EQ(block->generic_options, 5u);
    EXPECT_GT(block->zeq_handle, 0);
    EXPECT_STREQ(block->user_name, "none");
    EXPECT_STREQ(block->command_line, "show brief -7");
    ASSERT_EQ(block->arg_count, 2);
    EXPECT_EQ(block->args[0]->tid, 9u);
    EXPECT_EQ(block->args[0]->value, nullptr);
    EXPECT_EQ(block->args[1]->type, QEL_ARG_INTEGER);
    EXPECT_EQ(value_of<int32_t>(block->args[1]), -7);
    // The handler is looked up in the global g_eol_node, where the 60 characters of its name are
    // cut to 47.
    EXPECT_EQ(g_eol_node.funcid, std::string(47, 'f'));
    EXPECT_TRUE(g_eol_node.has(attribute::dont_fork));

    // An id on the command itself takes precedence over the ids of the tokens, which are still in
    // the list.
    command.command_id = 77;
    EXPECT_EQ(create()->command_id, 77u);
}

TEST_F(ParameterBlock, KnowsANegatedDebugCommand)
{
    // The leading "no" shows up twice: in no_form, and in the mode, which has a value of its own
    // for a negated debug command.
    keyword("no");
    keyword("debug");
    const auto block = create();
    EXPECT_EQ(block->no_form, 1u);
    EXPECT_EQ(block->mode, QEL_MODE_NO_DEBUG);
}

TEST_F(ParameterBlock, AnExecCommandInConfigurationModeLeavesOutTheModesArguments)
{
    // The first keyword and the 1 belong to entering the mode; the command proper starts at
    // "show". In "/exec" the 1 is dropped and one argument is left, while in "/exec/configure"
    // both are kept.
    keyword("/exec:configure");
    value(tlv_type::integer, int32_t{1});
    keyword("show");
    value(tlv_type::integer, int32_t{2});
    const auto block = create("show 2", "/exec");
    ASSERT_EQ(block->arg_count, 1);
    EXPECT_EQ(value_of<int32_t>(block->args[0]), 2);
    EXPECT_EQ(block->mode, QEL_MODE_OTHER);
    EXPECT_EQ(create("show 2", "/exec/configure")->arg_count, 2);
}

TEST_F(ParameterBlock, TooManyArgumentsAreRefusedNotCut)
{
    // Exactly QEL_MAX_ARGS arguments still fit. One more makes create() print a message and return
    // null.
    for (int32_t i = 0; i < QEL_MAX_ARGS; ++i)
        value(tlv_type::integer, i);
    EXPECT_EQ(create()->arg_count, QEL_MAX_ARGS);
    value(tlv_type::integer, int32_t{0});
    legacy_param_ptr block;
    EXPECT_THAT(output_of([&] { block = create(); }), HasSubstr("Too many arguments"));
    EXPECT_EQ(block, nullptr);
}

TEST_F(ParameterBlock, ReshapesAddressesHostsAndCommunities)
{
    value(tlv_type::ipv4_prefix, ipv4_prefix_t{{{10, 1, 0, 0}}, 16});
    value(tlv_type::ipv6_prefix, ipv6_prefix_t{{{0x20, 0x01}}, 48});
    value(tlv_type::ipv4_address, ipv4_address_t{{1, 2, 3, 4}}).flags = 0x80000000;
    value(tlv_type::name_or_address, host_value_t{host_value_t::kind_ipv4, {10, 0, 0, 9}});
    value(tlv_type::text, "9lives").flags = 1;
    value(tlv_type::community, community_value_t{1, 65000, 2, 42});
    const auto block = create();

    // Both kinds of prefix end up in the same structure and are told apart by family: 1 for IPv4
    // and 2 for IPv6.
    const auto& prefix = value_of<qel_address_t>(block->args[0]);
    EXPECT_EQ(std::tuple(prefix.family, prefix.address[1], prefix.prefix_length),
              std::tuple(1u, 1, 16u));
    const auto& prefix6 = value_of<qel_address_t>(block->args[1]);
    EXPECT_EQ(std::tuple(prefix6.family, prefix6.address[0], prefix6.prefix_length),
              std::tuple(2u, 0x20, 48u));
    EXPECT_EQ(block->args[2]->type, QEL_ARG_IPV4);
    // A single address uses the prefix structure too, with a prefix_length of 0.
    const auto& address = value_of<qel_address_t>(block->args[2]);
    EXPECT_EQ(std::tuple(address.family, address.address[3], address.prefix_length),
              std::tuple(1u, 4, 0u));
    EXPECT_EQ(param_arg_value_size(*block->args[2]), 20u);
    EXPECT_EQ(param_arg_value_size(*block->args[0]), sizeof(qel_address_t));
    // The four bytes of the host become text, and the subtype still tells that it was an IPv4
    // address.
    EXPECT_STREQ(static_cast<char*>(block->args[3]->value), "10.0.0.9");
    EXPECT_EQ(block->args[3]->subtype, QEL_ARG_IPV4);
    EXPECT_EQ(block->args[4]->type, QEL_ARG_HOST);
    EXPECT_EQ(block->args[4]->subtype, QEL_ARG_IPV4);
    // The numbers change places: 1, 65000, 2, 42 comes out with its second and fourth numbers
    // first.
    EXPECT_THAT(value_of<uint32_t[4]>(block->args[5]), ElementsAre(65000, 42, 1, 2));
}

TEST_F(ParameterBlock, AnInterfaceIsItsIndexOrARangeOfOne)
{
    const uint32_t ifindex = if_index_from_name("ethernet1/2");
    const qel_intf_t_ interface {
        "ethernet1/2", ifindex, 0, if_mask::ethernet
    };
    value(tlv_type::interface, interface);
    // Both tokens carry the same type and record, so the tid alone makes the second one a range.
    value(tlv_type::interface, interface, 0x0D030001);
    const auto block = create();

    EXPECT_EQ(block->args[0]->type, QEL_ARG_INTERFACE);
    EXPECT_EQ(block->args[0]->if_mask, if_mask::ethernet);
    EXPECT_EQ(value_of<uint32_t>(block->args[0]), ifindex);
    EXPECT_EQ(block->args[1]->type, QEL_ARG_INTERFACE_RANGE);
    // One interface fills one pair, with its index at both ends.
    const auto& range = value_of<qel_intf_range_t_>(block->args[1]);
    EXPECT_EQ(std::tuple(range.count, range.pairs[0].low, range.pairs[0].high),
              std::tuple(1u, ifindex, ifindex));
}

TEST(InterfaceKinds, AnIndexGivesBackTheTypeThatMadeIt)
{
    for (const char* name : {"ethernet1/1", "port-channel5", "loopback0", "vlan10", "mgmt0",
                             "vsan3", "nve1", "tunnel-te2", "san-port-channel4"}) {
        const uint32_t ifindex = if_index_from_name(name);
        // Stops before the next line, which dereferences the decoded index without a check.
        ASSERT_NE(ifindex, 0u) << name;
        EXPECT_EQ(get_cliIfMask_from_ifIndex(ifindex), if_index_decode(ifindex)->mask) << name;
    }
    // A dash or a comma between ports makes a range; the dash inside "port-channel5" does not.
    EXPECT_EQ(get_cli_is_range("ethernet1/1-4"), 1);
    EXPECT_EQ(get_cli_is_range("ethernet1/1,1/3"), 1);
    EXPECT_EQ(get_cli_is_range("port-channel5"), 0);
}

} // namespace
