// The interface manager, and the cache of information blocks over it.
#include "cli_private/modes/cli_iib_cache.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/values/ranges.h"
#include "platform/values/tlv.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

class interface_state : public testing::Test {
protected:
    // Builds the argument list of a parsed command: the keywords in the order given, then the
    // interface, if there is one, as a range made from its index.
    static tlv_ptrs_c command(std::initializer_list<const char*> keywords,
                              const char* interface = nullptr)
    {
        tlv_ptrs_c args;
        tlv_c arg;
        for (const char* keyword : keywords) {
            arg.set_keyword(keyword);
            args.add(arg);
        }
        if (interface) {
            arg.set_record(tlv_type::interface_range, "<interface>",
                           intf_range_of(if_index_from_name(interface)));
            args.add(arg);
        }
        return args;
    }

    // Declared before the cache, so it is set up first and outlives it.
    temp_root_c root;
    iib_cache_c cache;
};

TEST_F(interface_state, what_one_process_sets_another_sees)
{
    const uint32_t port = if_index_from_name("ethernet2/48");
    const uint32_t channel = if_index_from_name("port-channel7");
    ASSERT_EQ(im_ext_sbcr_init(), 0);
    EXPECT_EQ(im_get_if_by_name("port-channel7"), 0U);
    EXPECT_EQ(im_create_if(port + 1), im_error_no_interface);

    // The || chain stops at the first call that gives an error and yields 0 only if all three
    // succeed. The channel is created before the port joins it.
    ASSERT_EQ(child_process_c([&] {
                  return im_set_if_layermode(port, im_layer_switched) || im_create_if(channel) ||
                         pcm_set_pc_for_port(port, channel);
              }).wait(),
              0);
    // One list with three fates: set by the child, left at the default, and not existing. The
    // unknown index must not spoil the answers for the others.
    im_query_t queries[] = {{port}, {port - 1}, {port + 1}};
    im_get_ifindex_layermode_list(queries, 3);
    EXPECT_EQ(queries[0].answer, im_layer_switched);
    EXPECT_EQ(queries[1].answer, im_layer_routed);
    EXPECT_EQ(queries[2].status, im_error_no_interface);
    EXPECT_STREQ(im_get_if_name(im_get_if_by_name("Po 7")), "port-channel7");

    pcm_membership_t membership;
    pcm_get_pc_for_port(port, &membership);
    EXPECT_EQ(membership.port_channel, channel);
    // Deleting the channel also takes the port out of it; nothing else clears the membership here.
    im_delete_if(channel);
    pcm_get_pc_for_port(port, &membership);
    EXPECT_EQ(membership.port_channel, 0U);
    EXPECT_FALSE(im_if_exists(channel));
}

TEST_F(interface_state, a_state_out_of_reach_is_tried_again_after_a_while_not_at_every_lookup)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory leaves no room for a limit on addresses";
#endif
    const uint32_t port = if_index_from_name("ethernet1/5");
    ASSERT_EQ(im_set_if_layermode(port, im_layer_switched), 0);
    // Runs in a child, so that the clock's speed and the limit on addresses end with it. The exit
    // status names the step that failed: 100, 1, 2 or 3.
    const int status =
        child_process_c([&] {
            // The pause before another attempt, 50 ms here, outlasts the lookups also on a busy
            // machine.
            cli_clock_set_speed(20);
            // A second root has a state of its own, which has yet to be mapped under the limit set
            // below.
            const temp_root_c other;
            cli_debug_history_clear();
            // Less room than the state takes, once that of the first root is let go.
            constexpr rlim_t state_size = rlim_t{3} << 20;
            const std::string statm = cli_read_file("/proc/self/statm").value_or("0");
            const rlim_t mapped = std::strtoull(statm.c_str(), nullptr, 10) * sysconf(_SC_PAGESIZE);
            // With 3 MiB of state let go and only 1 MiB of room beyond that, the new mapping
            // cannot fit. The hard limit stays open so that the soft one can be raised again
            // later.
            const rlimit tight{mapped - state_size + (rlim_t{1} << 20), RLIM_INFINITY};
            const rlimit loose{RLIM_INFINITY, RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &tight) != 0)
                return 100;
            // As a command over a range of ports asks.
            std::vector<im_query_t> queries;
            for (uint32_t i = 0; i < 40; ++i)
                queries.push_back({port + i});
            // Four commands over 40 ports make 160 lookups, and the history must show one attempt
            // among them.
            for (int command = 0; command < 4; ++command)
                im_get_ifindex_layermode_list(queries.data(), queries.size());
            const auto attempts =
                std::ranges::count_if(cli_debug_history_read(), [](const std::string& event) {
                    return event.find("Cannot map the interface state") != std::string::npos &&
                           event.find(std::strerror(ENOMEM)) != std::string::npos;
                });
            if (attempts != 1 || queries[0].answer != im_layer_routed)
                return 1;
            setrlimit(RLIMIT_AS, &loose);
            // There is room again, but the pause is not over, so the call must still fail; success
            // here is the error.
            if (im_set_if_layermode(port, im_layer_switched) == 0)
                return 2;
            // Outlasts the pause; without it the next call would be refused as well.
            cli_sleep(std::chrono::seconds(1));
            return im_set_if_layermode(port, im_layer_switched) == 0 ? 0 : 3;
        }).wait();
    EXPECT_EQ(status, 0);
}

TEST_F(interface_state, a_block_is_filled_from_its_name)
{
    im_set_if_layermode(if_index_from_name("ethernet1/1"), im_layer_switched);
    const iib_rec_c port(4, "Ethernet1/1");
    EXPECT_EQ(
        std::tuple(port.if_type_mask, port.layer_mode, port.cast_type, port.is_sub, port.ordinal),
        std::tuple(if_mask::ethernet, iib_layer::switched, iib_cast::broadcast, 0U, 4U));
    iib_rec_c sub(0, "port-channel1.100");
    EXPECT_EQ(sub.is_sub, 1U);
    sub = port;
    EXPECT_STREQ(sub.if_name, "port-channel1.100");
    EXPECT_EQ(iib_rec_c(0, "bay3").if_type_mask, if_mask::bay);
    EXPECT_EQ(iib_rec_c(0, "loopback3").cast_type, iib_cast::other);
    // 4 + 80 + 1 = 85 characters are cut to 63, which with the closing zero fill 64.
    EXPECT_EQ(std::strlen(iib_rec_c(0, ("vlan" + std::string(80, ' ') + "1").c_str()).if_name),
              63U);
    // A range names more than one interface and so gives no key.
    EXPECT_EQ(cache.get_iib("ethernet1/1-4"), nullptr);
    EXPECT_TRUE(history_has("Couldn't compute iib key get_iib"));
}

TEST_F(interface_state, commands_create_change_and_remove_blocks)
{
    // With key 0 the block is found by the interface in the command, and made if it is missing.
    const iib_key_t key =
        cache.update_iib(iib_key_t{0}, command({"interface", "point-to-point"}, "tunnel3"));
    const iib_rec_c* block = cache.get_iib("tunnel3");
    ASSERT_NE(block, nullptr);
    // Given the key of an existing block, create returns that block; given its name, it returns
    // null.
    EXPECT_EQ(cache.create_iib(key, command({})), block);
    EXPECT_EQ(cache.create_iib("tunnel3"), nullptr);

    EXPECT_EQ(cache.update_iib("tunnel3", command({"layer-mode", "switching"})), key);
    cache.update_iib(key, command({"tunnel", "mode", "mpls"}));
    cache.update_iib(key, command({"super", "mode"}));
    EXPECT_EQ(std::tuple(block->cast_type, block->layer_mode, block->encap),
              std::tuple(iib_cast::point_to_point, iib_layer::switched, iib_encap::mpls));
    EXPECT_EQ(cache.update_iib("tunnel4", command({"layer-mode"})), 0U);

    EXPECT_EQ(cache.update_iib(key, command({"no", "interface"}, "tunnel3")), 0U);
    EXPECT_EQ(cache.get_iib(key), nullptr);
    // The new block starts out routed, with nothing left of the old one's switched mode.
    EXPECT_EQ(cache.create_iib("tunnel3")->layer_mode, iib_layer::routed);
    testing::internal::CaptureStdout();
    cache.show();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1 interface tunnel3 layermode 1 type 0\n");
}

TEST_F(interface_state, the_cache_holds_as_many_blocks_as_there_are_ordinals)
{
    // Spreads the names: 1 gives vfi7920, 26 gives vfi5896. 7919 and 199999 have no common factor,
    // so no name returns among the first 199999.
    const auto name = [](uint32_t i) { return "vfi" + std::to_string(i * 7919 % 199999 + 1); };
    for (uint32_t i = 1; i <= iib_cache_c::max_ordinal; ++i)
        ASSERT_NE(cache.create_iib(name(i).c_str()), nullptr);
    for (uint32_t i = 1; i <= iib_cache_c::max_ordinal; i += 97)
        ASSERT_EQ(cache.get_iib(name(i).c_str())->ordinal, i);
    EXPECT_EQ(cache.create_iib("vlan1"), nullptr);
    cache.delete_iib(cache.get_iib(name(5).c_str()));
    // The ordinal 5 of the deleted block is not handed out; the new block gets the last one.
    EXPECT_EQ(cache.create_iib("vlan1")->ordinal, iib_cache_c::max_ordinal);
}

} // namespace
