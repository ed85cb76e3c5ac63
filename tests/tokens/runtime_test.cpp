#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/values/text.h"
#include "tests/tokens/token_fixture.h"

#include <unistd.h>

namespace {

class run_time : public token_test_c {
protected:
    void add(const char* keyword, const char* help = nullptr, const char* session = nullptr,
             unsigned pid = 1, int case_sensitive = 0)
    {
        ASSERT_TRUE(tokens.add_token_item("<v>", keyword, pid, help, session, case_sensitive));
    }

    template <typename number_t>
    void set_range(tlv_type type, number_t low, number_t high)
    {
        ASSERT_TRUE(server.dynamic_ranges.set_range("<v>", {type, "", &low, sizeof low},
                                                    {type, "", &high, sizeof high}));
    }

    static std::string items_of(const dynamic_token_ptrs_c& list)
    {
        std::string text;
        if (dynamic_token_c* token = nullptr; list.find_tokens("<v>", token))
            for (const dynamic_item_c* item : token->items)
                text += text_format("%s/%u/%s/%s ", item->keyword.c_str(), item->pid,
                                    item->session.c_str(), item->help.c_str());
        return text;
    }

    dynamic_token_ptrs_c& tokens = server.dynamic_tokens;
};

TEST_F(run_time, a_string_takes_the_registered_values)
{
    const std::string token = "string dynamic";
    expect_words(token, {{"red", "@0"}});
    expect_help(token, {{"", "...nil...(no value yet)"}});

    add("orange", "Warm");
    add("orchid");
    add("Red", "Hot", nullptr, 1, 1);
    expect_words(token, {{"ORA", "orange"},
                         {"Red", "Red"},
                         {"red", "@0"},
                         {"or", "@2 % Ambiguous token"},
                         {"orx", "@2"}});
    expect_help(token, {{"or", "orange  orchid"}});
    EXPECT_EQ(help_text("orchid"), "");

    expect_words("string dynamic can-miss", {{"ORANGE", "orange"}, {"ora", "ora"}});
    expect_help("string dynamic can-miss", {{"R", "Red (no abbrev)  WORD"}});
    const scoped_value_c verifying(g_cli_verify_mode, 1);
    expect_words(token, {{"blue", "blue"}});
}

TEST_F(run_time, markers_in_the_help_text_explain_values_and_their_lack)
{
    define("paint <v>", R"(string <v> "Paint it __left__ now__nil__No paint" dynamic can-miss)");
    help("paint ");
    EXPECT_EQ(help_text("...nil...(no value yet)"), "No paint");
    add("red");
    help("paint ");
    EXPECT_EQ(help_text("red (no abbrev)"), "Paint it red now");
}

TEST_F(run_time, values_are_seen_by_their_session_and_process_only)
{
    add("mine", nullptr, nullptr, getpid());
    add("theirs");
    add("staged", nullptr, "s1", getpid());
    const std::string token = "string dynamic per-process";
    expect_help(token, {{"", "mine"}});
    EXPECT_FALSE(match(line_for(token) + "theirs") || match(line_for(token) + "staged"));

    ASSERT_EQ(ssnmgr_set_session("s1"), 0);
    expect_help(token, {{"", "mine  staged"}});
    expect_words(token, {{"st", "staged"}});
    ssnmgr_set_session(nullptr);
}

TEST_F(run_time, the_role_check_sees_the_full_name_of_an_abbreviated_vrf)
{
    add("management");
    value_of("vrf dynamic", "man");
    EXPECT_THAT(context().role_attributes.vrfs, testing::ElementsAre("management"));
}

TEST_F(run_time, a_range_replaces_the_bounds_of_its_own_type)
{
    expect_help("integer 1 9 dynamic", {{"", "<1-9>"}});
    set_range(tlv_type::integer, 5, 5);
    set_range<int64_t>(tlv_type::longlong, -1, int64_t{1} << 40);
    expect_words("integer 1 9 dynamic", {{"5", "5"}, {"6", "@0 % Invalid number, expecting 5"}});
    expect_help("integer 1 9 dynamic", {{"", "<5>"}});
    expect_words("integer 1 9", {{"6", "6"}});
    expect_help("longlong dynamic", {{"", "<-1-1099511627776>"}});
    expect_help("uinteger 1 9 dynamic", {{"", "<1-9>"}});

    set_range(tlv_type::integer, 16, -1);
    expect_words("hex dynamic", {{"f", "@0 % Invalid number, range is (0x10:0xffffffff)"}});
    EXPECT_EQ(server.dynamic_ranges.count(), 2U);
}

TEST_F(run_time, a_keyword_is_there_while_its_status_is_set)
{
    define("fabric", R"(keyword fabric "Fabric" dynamic $fabric)");
    EXPECT_FALSE(match("fabric"));
    server.dynamic_keywords.add_dynamic_keyword("fabric", 1);
    EXPECT_TRUE(match("fab"));
    server.dynamic_keywords.add_dynamic_keyword("fabric", 0);
    EXPECT_FALSE(match("fabric"));
    EXPECT_EQ(server.dynamic_keywords.get_array_len(), 1U);
}

TEST_F(run_time, committing_merges_twins_and_keeps_the_order)
{
    for (const bool sorted : {false, true}) {
        tokens.del_token("<v>");
        if (sorted)
            tokens.set_item_sort_proc(dynamic_item_c::compare);
        add("a", "old", nullptr, 2);
        add("a", "first", "s1", 1);
        add("a", "new", "s1", 2);
        add("b", nullptr, "s2");
        add("b", "again", "s2");
        tokens.commit_token_items("<v>", "s1");
        tokens.abort_token_items("<v>", "s1");
        EXPECT_EQ(items_of(tokens), "a/1//first a/2//new b/1/s2/again ") << sorted;

        tokens.abort_token_items("<v>", "s2");
        tokens.del_token_item("<v>", "a", 2, nullptr);
        EXPECT_EQ(items_of(tokens), "a/1//first ") << sorted;
    }
}

TEST_F(run_time, all_three_lists_come_back_from_the_store)
{
    server.runtime_store_name = "lists";
    ASSERT_TRUE(server.initialise_rvd());
    add("b", "Bee", "s1", 7);
    add("a", nullptr, nullptr, 8, 1);
    set_range<uint32_t>(tlv_type::uinteger, 1, 2);
    set_range<uint32_t>(tlv_type::uinteger, 3, UINT32_MAX);
    server.dynamic_keywords.add_dynamic_keyword("kept", 5);
    server.dynamic_keywords.add_dynamic_keyword("gone", 1);
    server.dynamic_keywords.del_dynamic_keyword("gone");
    rvd2_close(server.runtime_store);

    clis_c& restarted = *new (placement::shared, cli_mem_type_t::other) clis_c;
    restarted.runtime_store_name = "lists";
    ASSERT_TRUE(restarted.initialise_rvd());
    EXPECT_EQ(items_of(restarted.dynamic_tokens), "b/7/s1/Bee a/8// ");
    EXPECT_EQ(restarted.dynamic_tokens[0]->items[1]->case_sensitive, 1U);
    dynamic_range_c* range = nullptr;
    ASSERT_TRUE(restarted.dynamic_ranges.find_range("<v>", tlv_type::uinteger, range));
    EXPECT_EQ(std::pair(range->lower, range->upper), (std::pair<int64_t, int64_t>(3, UINT32_MAX)));
    EXPECT_EQ(restarted.dynamic_keywords.find("kept"), 5);
    EXPECT_EQ(restarted.dynamic_keywords.count(), 1U);
}

} // namespace
