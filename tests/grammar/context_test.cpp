/*
 * Tests the parser's working state without running the parser on a line: where errors are
 * recorded, how aliases and token data are kept, and how candidate steps are thrown out. One
 * fixture lexes a fixed line and reports errors at its tokens; another builds a small tree of
 * steps by hand and filters the list of them. The parse state and the pool of steps are static and
 * outlive a test, so the tests that use them reset them first.
 */
#include "cli_private/grammar/cli_alias_map.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/grammar/parse_state.h"
#include "tests/grammar/fixture.h"

#include <deque>

namespace {

class Errors : public testing::Test {
protected:
    Errors()
    {
        ctx.reset(line);
        lexer.get_next(&first);
        lexer.get_next(&second);
    }

    // "show" starts at 0, "run" at 5 and the refused character is at 9; the expected positions are
    // counted from these.
    const char* line = "show run \x19";
    simple_lexer_c lexer{line};
    lex_token_c first;
    lex_token_c second;
    parse_context_c ctx{false, true, false};
};

TEST_F(Errors, TheFurthestWinsAndAtOnePlaceTheFirst)
{
    ctx.error(first, 0, "no slot is open");
    EXPECT_FALSE(ctx.errors.get_specific_error());

    ctx.errors.push_error();
    ctx.error(first, 2, "near");
    // Token start plus offset gives the place: 5 + 1 is 6 and beats 0 + 2. The next error ties at
    // 6 and loses, and offset 99 falls back to 5, which is nearer.
    ctx.error(second, 1, "far %d", 1);
    ctx.error(second, 1, "as far");
    ctx.error(second, 99, "beyond the line, so at the word");
    EXPECT_STREQ(ctx.errors.get_error(0), "far 1");
    EXPECT_EQ(ctx.errors.get_error_at(0), line + 6);

    ctx.interactive = false;
    ctx.error(second, 2, "moves only the caret");
    EXPECT_EQ(ctx.error_position, line + 7);
    EXPECT_STREQ(ctx.errors.get_error(0), "far 1");
}

TEST_F(Errors, AnErrorTokenLiesWhereItsLexerStopped)
{
    lex_token_c refused;
    ASSERT_FALSE(lexer.get_next(&refused));
    ctx.error(refused, 0);
    EXPECT_EQ(ctx.error_position, line + 9);
}

TEST_F(Errors, EachModeThatFailsGetsASlotUntilTheLastIsShared)
{
    ctx.errors.push_error();
    // A slot with no error in it is used again, so the second push opens nothing.
    ctx.errors.push_error();
    EXPECT_EQ(ctx.errors.open_slots(), 1);
    EXPECT_STREQ(ctx.errors.get_error(0), "");
    EXPECT_EQ(ctx.errors.get_error(1), nullptr);

    // Mode 0 takes the empty slot, so slot and mode numbers agree up to 98; from mode 99 on, the
    // last slot is shared, and "further" wins it by its later place.
    for (int mode = 0; mode < 150; ++mode) {
        ctx.errors.push_error();
        ctx.error(first, 0, "mode %d", mode);
    }
    ctx.error(second, 0, "further");
    EXPECT_EQ(ctx.errors.open_slots(), context_error_c::max_slots);
    EXPECT_STREQ(ctx.errors.get_error(98), "mode 98");
    EXPECT_STREQ(ctx.errors.get_error(99), "further");
}

TEST(ParseState, RecordsTheOffendingWordAndModeChanges)
{
    parse_state_c& state = *parse_state_c::get_ginstance();
    state.init();
    state.set_mode("/exec");
    EXPECT_TRUE(state.mode_changed);
    state.set_mode("/exec");
    EXPECT_FALSE(state.mode_changed);

    state.set_error(-16);
    state.set_error_pos("show run", "run");
    EXPECT_EQ(state.error_position, 5);
    EXPECT_EQ(printed_by([&] { print_parse_state(nullptr, &state); }),
              "status  : 0\nerror   : -16\nmode    : /exec\nerror at: run\n");
    state.set_error_pos("show run", "other");
    EXPECT_TRUE(state.error_position == 0 && !*state.error_word);
}

TEST(AliasMaps, StayInNameOrderAndAreFoundByNameOrBeginning)
{
    alias_map_ptrs_c maps;
    for (const auto& [name, value] :
         {std::pair{"show", "1"}, {"alpha", "2"}, {"sh", "3"}, {"show", "4"}, {"zed", "5"}})
        ASSERT_TRUE(maps.add_map_item(name, value));
    maps.del_map("zed");
    maps.del_map("s");
    maps.del_map_item("show", "1");

    std::string found;
    alias_map_c* map = nullptr;
    // `index` goes in as the place to start and comes out as the place found: from 0 the search
    // passes "alpha" and stops at 1, and the increment moves past it. Case is ignored here but not
    // by find_map().
    for (int index = 0; maps.find_partial_match("S", index, map); ++index)
        found += std::to_string(index) + map->name.c_str() + '=' + map->values[0] + ' ';
    EXPECT_EQ(found, "1sh=3 2show=4 ");
    EXPECT_EQ(maps.count(), 3u);
    EXPECT_TRUE(maps.find_map("alpha", map) && map->privilege == 15);
    EXPECT_FALSE(maps.find_map("Alpha", map));
}

TEST(TokenData, RefusesRepeatedLabelsAndReversedBounds)
{
    enum_token_data_c colours;
    EXPECT_TRUE(colours.add_enum("red", 1, "H"));
    EXPECT_FALSE(colours.add_enum("red", 1, "H"));
    EXPECT_FALSE(colours.add_enum("red", 2, "H"));
    EXPECT_EQ(colours.items.count(), 1u);

    integer_token_data_c number;
    number.set_range(10, 5);
    EXPECT_TRUE(!number.range_valid && number.minimum == 0 && number.maximum == INT32_MAX);
}

TEST(TokenData, ALockKeepsARecordBeyondItsNode)
{
    auto* data = new string_token_data_c;
    const reference_count_lock_c lock(token_type_t::string, *data);
    // The unnamed node dies at the end of this statement and gives up its reference; the 1 that
    // remains is the lock's.
    pnode_c(pnode_type_t::leaf, "<s>").bind(token_type_t::string, data);
    EXPECT_EQ(data->use_count, 1u);
    EXPECT_EQ(data->node, nullptr);
}

/// Candidate lists made by hand, for the rules that no line can show.
class Candidates : public testing::Test {
protected:
    Candidates() { pnode_ref_c::release_all(); }

    pnode_ref_c* add(token_type_t type, const char* name, pnode_ref_c* parent)
    {
        pnode_c& node = nodes.emplace_back(pnode_type_t::leaf, name);
        node.token_type = type;
        pnode_ref_c* step = parent->add_child(&node, "");
        list.add(step);
        return step;
    }

    std::string names() const
    {
        std::string text;
        for (const pnode_ref_c* step : list)
            text += step->node->name.c_str();
        return text;
    }

    parse_context_c owner_of_the_pool;
    // A deque does not move its elements when it grows at the end, and the steps hold pointers to
    // them.
    std::deque<pnode_c> nodes;
    pnode_ref_c start;
    pnode_ref_c other_start;
    pnode_ref_ptrs_c list;
};

TEST_F(Candidates, APathIsGivenUpOnlyAsFarAsNoOtherUsesIt)
{
    pnode_ref_c* shared = add(token_type_t::keyword, "a", &start);
    pnode_ref_c* left = add(token_type_t::keyword, "b", shared);
    pnode_ref_c* right = add(token_type_t::keyword, "c", shared);
    // The first call gives up "b" alone, since "c" still needs "a"; repeating it changes nothing.
    // Freeing "c" then takes "c", "a" and `start`, so 1 becomes 4.
    pnode_ref_c::free_path(left);
    pnode_ref_c::free_path(left);
    EXPECT_EQ(pnode_ref_c::m_deleted, 1);
    pnode_ref_c::free_path(right);
    EXPECT_EQ(pnode_ref_c::m_deleted, 4);
}

TEST_F(Candidates, AWeakOneYieldsOnlyToAStrongSibling)
{
    add(token_type_t::string, "s", &start);
    add(token_type_t::string, "t", &other_start);
    add(token_type_t::ipaddr, "i", &start);
    list.kill_inferior(1);
    EXPECT_EQ(names(), "sti");
    // "s" goes because the address "i" has the same parent; "t" hangs from another start without a
    // strong rival and stays.
    list.kill_inferior(0);
    EXPECT_EQ(names(), "ti");

    add(token_type_t::integer, "t", &start);
    list.make_unique_names();
    EXPECT_EQ(names(), "it");
}

TEST_F(Candidates, AHiddenNodeOfTheTieBreakingKeywordStays)
{
    const auto keyword = [&](const char* name, const char* face, match_kind_t kind, bool hidden) {
        pnode_ref_c* step = add(token_type_t::keyword, name, &start);
        step->face_value = face;
        step->match_kind = kind;
        step->hidden = hidden;
    };
    keyword("a", "show", match_kind_t::tiebreaker, false);
    keyword("b", "show", match_kind_t::abbreviation, true);
    keyword("c", "shut", match_kind_t::abbreviation, true);
    // The tie-breaker settles on "show", so "b" stays for having the same face value, though it is
    // hidden and an abbreviation; "c" has another face and goes.
    EXPECT_EQ(list.filter_node_preference(), CLI_OK);
    EXPECT_EQ(names(), "ab");
}

} // namespace
