/*
 * Takes commands through a batch matcher, from collecting over sending to reading the
 * acknowledgements, and checks which of them become records. The fixture's collect() matches a
 * line against the grammar and hands it to the matcher, which keeps it until a batch goes out;
 * acknowledge() feeds the matcher replies built by hand instead. Database, failed ranges and
 * matcher are new for each fixture test, but within a test the matcher remembers earlier results.
 * The last test needs no matcher and looks up interface ranges directly among the failed ones.
 */
#include "cli_private/dispatch/match_batch.h"
#include "platform/interfaces/if_mask.h"
#include "platform/interfaces/interface_args.h"
#include "platform/runtime/component.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/system/clock.h"
#include "tests/running_config/db_fixture.h"

namespace {

class batches : public db_fixture_c {
protected:
    batches() { matcher.set_record_on_ack(true); }

    int collect(const std::string& line, const char* full_name = "demo")
    {
        msg_c msg;
        msg.set(field::command_line, line);
        // The message carries the line as typed and also its path below the configuration root,
        // the form by which the database finds records.
        msg.set(field::fq_command, CLI_FQ_CONFIG_ROOT + fq(line));
        // The match has to come before context() is read, since the arguments set in the message
        // are those of the line just matched.
        command_token_data_c* const command = match(line, mode_path::configure);
        msg.set_cmd_args(context());
        return matcher.match_send(full_name, *command, CLI_REASON_EXECUTE, msg, 1, 0, nullptr);
    }

    // Packs each result as a reply of its own: a set of fields holding just the result, serialized
    // and wrapped in one batched message. Two results therefore make a count of 2.
    int acknowledge(std::initializer_list<int> results)
    {
        tlv_ptrs_c acknowledgements;
        for (const int result : results) {
            tlv_ptrs_c fields;
            fields.set(field::result, result);
            std::string image;
            fields.serialize(image);
            acknowledgements.add(tlv_type::batched_message, field::batched_message, image.data(),
                                 image.size());
        }
        return matcher.process_batched_tlv(acknowledgements, int(acknowledgements.count()));
    }

    failed_ranges_ failed;
    // The matcher works through pointers to `db` and `failed`. Both are constructed before it and
    // destroyed after it, so keep it declared last.
    match_batch_comp_tag_c matcher{"demo", "", &db, 0, &failed};
};

TEST_F(batches, many_commands_go_in_several_batches_and_a_failed_one_is_not_recorded)
{
    cli_init("demo", "", 0);
    cli_register_cmd(
        "vlan",
        [](_cli_data_t* data, void*) {
            // Only id 7 fails, so exactly one of the 2000 commands is refused.
            return data->args.integer_or("<id>") == 7 ? int{CLI_ERROR} : int{CLI_OK};
        },
        nullptr);
    for (int id = 1; id <= 2000; id++)
        ASSERT_EQ(collect("vlan " + std::to_string(id)), CLI_OK);
    // With 2000 collected and fewer than 1000 waiting, more than 1000 must have left already,
    // before match_send_batch() is called for the rest.
    EXPECT_LT(matcher.get_batch_size(), 1000u);
    EXPECT_EQ(matcher.match_send_batch("demo"), CLI_ERROR_PARTIAL_BATCH);
    // 2000 sent less the refused vlan 7 leaves 1999 records.
    EXPECT_EQ(db.get_root().children().size(), 1999u);
    EXPECT_EQ(db.find_single_cmd(fq("vlan 7").c_str()), nullptr);
    // The refused id is noted as failed, and its neighbour 8 shows that the range did not grow
    // beyond it.
    EXPECT_TRUE(cmd_mrange_contains(&failed, 7));
    EXPECT_FALSE(cmd_mrange_contains(&failed, 8));
}

TEST_F(batches, an_unbound_components_commands_are_all_recorded)
{
    cli_clock_set_speed(1000);
    cli_set_comp_sap_resolver([](const char*) -> zeq_sap_t { return 0; });
    // The component is given in capitals here, while the matcher was made for "demo": the names
    // match whatever their case.
    for (int id = 1; id <= 2000; id++)
        ASSERT_EQ(collect("vlan " + std::to_string(id), "DEMO"), CLI_OK);
    // A command for another component is answered with CLI_OK but not collected, which is why 2000
    // records follow and not 2001.
    EXPECT_EQ(collect("hostname h", "other"), CLI_OK);
    EXPECT_EQ(matcher.match_send_batch("demo"), CLI_OK_UNBOUND_COMPONENT);
    EXPECT_EQ(db.get_root().children().size(), 2000u);
}

TEST_F(batches, without_an_access_point_the_batch_stays_collected)
{
    cli_set_comp_sap_resolver([](const char*) -> zeq_sap_t { return -1; });
    collect("vlan 1");
    // A failed send neither drops the collected command nor records it: the batch size stays 1 and
    // the listing stays empty.
    EXPECT_EQ(matcher.match_send_batch("demo"), CLI_ERROR);
    EXPECT_EQ(matcher.get_batch_size(), 1u);
    EXPECT_EQ(lines(), "");
}

TEST_F(batches, a_jobs_failures_are_never_forgotten)
{
    msg_c not_raw;
    EXPECT_EQ(matcher.process_batched_reply(&not_raw), CLI_ERROR_BAD_BATCH_ACK);
    // One matcher takes all three calls, so the results add up: one failure of one is an error,
    // one of two is a partial failure, and one of four still is, though the last replies hold no
    // failure.
    EXPECT_EQ(acknowledge({CLI_ERROR}), CLI_ERROR);
    EXPECT_EQ(acknowledge({CLI_OK}), CLI_ERROR_PARTIAL_BATCH);
    EXPECT_EQ(acknowledge({CLI_OK, CLI_OK}), CLI_ERROR_PARTIAL_BATCH);
}

TEST_F(batches, a_matcher_sends_only_what_is_meant_for_it)
{
    // Access point 0 shows whether a send was tried.
    match_ifname_c port("ospf", "1", "ethernet1/1");
    const auto send = [&](const char* full_name, const char* path) {
        msg_c msg;
        msg.set(field::fq_command, fq(path));
        return port.match_send(full_name, "handler", CLI_REASON_EXECUTE, msg, 1, 0, nullptr);
    };
    // CLI_ERROR_MSG_QUE means that the matcher took the command as its own and tried to send it,
    // the capitals notwithstanding. The other instance and the other interface below get CLI_OK
    // without a try.
    EXPECT_EQ(send("OSPF-1", "interface ethernet1/1|cost 1"), CLI_ERROR_MSG_QUE);
    EXPECT_EQ(send("ospf-2", "interface ethernet1/1|cost 1"), CLI_OK);
    EXPECT_EQ(send("ospf-1", "interface ethernet1/2|cost 1"), CLI_OK);
}

// A range that comes in a message may be as wide as its type allows: 132 million members here.
TEST(batch_notifiees, a_wide_interface_range_is_checked_against_the_failed_ones_run_by_run)
{
    const auto wide = [] {
        const if_range_t range{static_cast<int32_t>(mask_to_media(if_mask::ethernet)),
                               1,
                               100000,
                               -1,
                               -1,
                               1,
                               100000,
                               1,
                               4094};
        tlv_c tlv;
        tlv.set_record(tlv_type::interface_name_range, "/exec/configure:<interface>", range);
        tlv_ptrs_c msg;
        EXPECT_NE(msg.add(tlv), 0);
        return msg;
    };
    // The same range as in the message, resolved to runs of interface indexes, so that the
    // expected values below are derived and not written out.
    const std::vector<if_index_run_t> runs =
        if_range_runs({static_cast<int32_t>(mask_to_media(if_mask::ethernet)), 1, 100000, -1, -1, 1,
                       100000, 1, 4094});
    // At least three runs make the first, the second and the last distinct, as the steps below
    // need.
    ASSERT_GT(runs.size(), 2U);
    const if_index_run_t last = runs.back();

    failed_ranges_ failed;
    EXPECT_EQ(cli_batch_failed_interface(wide(), &failed), 0U);
    EXPECT_EQ(cli_batch_failed_interface(wide(), nullptr), 0U);
    // This failed range begins one past the last member, so it touches the interface range without
    // overlapping it, and the answer stays 0, for none.
    cmd_mrange_range_add(&failed, last.last + 1, last.last + 10);
    EXPECT_EQ(cli_batch_failed_interface(wide(), &failed), 0U);
    // Of the overlap, last.last - 5 to last.last, the lowest index is reported.
    cmd_mrange_range_add(&failed, last.last - 5, last.last + 1);
    EXPECT_EQ(cli_batch_failed_interface(wide(), &failed), last.last - 5);
    // A failure in an earlier run takes precedence over the one already found in the last run.
    cmd_mrange_range_add(&failed, runs[1].first + 3, runs[1].first + 3);
    EXPECT_EQ(cli_batch_failed_interface(wide(), &failed), runs[1].first + 3);
    // A failed range that starts before a run is found at the run's first member.
    cmd_mrange_range_add(&failed, runs[0].first - 1, runs[0].first);
    EXPECT_EQ(cli_batch_failed_interface(wide(), &failed), runs[0].first);
}

} // namespace
