#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/tokens/callouts/callout_handlers.h"
#include "cli_private/tokens/words/enum_handler.h"
#include "cli_private/tokens/words/keyword_handler.h"
#include "platform/aaa/password.h"
#include "platform/values/result_codes.h"
#include "platform/values/token_values.h"
#include "tests/tokens/token_fixture.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using words = token_test_c;

TEST_F(words, every_type_but_none_has_a_handler)
{
    for (unsigned type = 0; type <= token_type_count; ++type)
        EXPECT_EQ(token_handler_of(token_type_t(type)) != nullptr,
                  type > 0 && type < token_type_count)
            << type;
}

TEST_F(words, a_record_outlives_every_release_but_the_last_by_a_handler)
{
    auto* data = new token_data_c;
    data->use_count = 2;
    clip_token_data_release(token_type_t(token_type_count), data);
    EXPECT_EQ(data->use_count, 2U);
    // A type without a handler cannot destroy the record, only give up its use.
    clip_token_data_release(token_type_t::none, data);
    clip_token_data_release(token_type_t::none, data);
    EXPECT_EQ(data->use_count, 0U);
    // The sanitizers see a record that is destroyed twice, or never.
    clip_token_data_release(token_type_t::sid, data);
}

TEST_F(words, keywords_are_abbreviated_unless_their_definition_objects)
{
    define("show", R"(keyword show "Show" tiebreaker sh)");
    define("shutdown");
    define("erase", R"(keyword erase "Erase" must-match-completely)");
    define("secret", "hidden secret");
    define("colour", R"(keyword colour "Colour" alias tint str-rep color xml-name hue)");
    define("root", R"(keyword root "Shell" allow-shell)");

    const std::pair<const char*, const char*> cases[] = {
        {"SHOW", "show"}, {"sh", "show"},     {"shu", "shutdown"}, {"s", ""},
        {"era", ""},      {"erase", "erase"}, {"secr", ""},        {"secret", "secret"},
        {"tint", ""},     {"hue", "colour"},  {"root", ""},
    };
    for (const auto& [line, command] : cases)
        EXPECT_EQ(name_of(line), command) << line;

    ASSERT_TRUE(match("col"));
    EXPECT_EQ(arg("colour"), "color");
    EXPECT_EQ(outcome("shuffle"), "@3");
    EXPECT_THAT(help("era"), ElementsAre("erase (no abbrev)"));
}

TEST_F(words, device_context_tokens_need_a_platform_that_has_contexts)
{
    define("vrf");
    EXPECT_TRUE(match("vrf"));
    root.set("device_contexts", "no");
    EXPECT_FALSE(match("vrf"));
    const scoped_value_c debugging(g_cli_debug_tarn_commands, 1);
    EXPECT_TRUE(match("vrf"));
}

TEST_F(words, a_profile_takes_parameters_in_place_of_values)
{
    const std::string line = line_for("integer 1 9");
    EXPECT_FALSE(match(line + "$n"));

    const scoped_value_c in_profile(g_config_profile_mode, 1);
    EXPECT_EQ(value_of("integer 1 9", "$n").type, tlv_type::text);
    EXPECT_EQ(g_is_parameterized_cmd, 1);
    EXPECT_THAT(help(line + "$n"), ElementsAre("<Parameter-name>"));
    EXPECT_FALSE(match(line + "1 $next"));
}

TEST_F(words, enumerations_prefer_the_name_typed_in_full)
{
    const std::string speeds = "enum fullest 1 fast 2 full 3 turbo 4 hidden";
    expect_words(speeds, {{"fa", "fast"},
                          {"FULL", "full"},
                          {"fulle", "fullest"},
                          {"turbo", "turbo"},
                          {"slow", "@"},
                          {"fu", "@2 % Ambiguous command"}});
    EXPECT_EQ(context().result, CLI_ERROR_AMBIGUOUS_COMMAND);
    EXPECT_EQ(*value_of(speeds, "full").as<int32_t>(), 3);
    expect_help(speeds, {{"", "fast  full  fullest"}, {"fu", "full  fullest"}});
    expect_words("enum must-match-completely on 1 off 0", {{"of", "@"}, {"off", "off"}});
}

TEST_F(words, a_repeated_enumeration_does_not_offer_what_was_typed)
{
    define("flags <f>+", R"(enum <f> "Flag" ack 1 syn 2; count 2 <f>)");
    EXPECT_THAT(help("flags syn "), ElementsAre(" <CR>", "ack"));
}

TEST_F(words, strings_follow_their_quoting_rule)
{
    expect_words("string length 5", {{"hello", "hello"},
                                     {"hello!", "@5 % String exceeded max length of (5)"},
                                     {"\"a\"", "@0 % Quoted string not allowed"},
                                     {"(a)", "@1 % String can not use reserved character"},
                                     {"ab\x1e", "@2 % String can not use reserved character"}});
    expect_words("string must-quote length 5",
                 {{"\"a b\"", "\"a b\""},
                  {"ab", "@0 % Expecting a quoted string"},
                  {"\"abcdef\"", "@6 % String exceeded max length of (5)"}});
    expect_words("string can-quote", {{"ab", "ab"}, {"'a b", "@3 % Expecting closing quote"}});
    EXPECT_STREQ(value_of("string can-quote", "'a b'").text(), "a b");
    EXPECT_EQ(value_of("string grep-exp", "a").type, tlv_type::implied_text);

    expect_help("string must-quote length 5", {{"\"ab", "\"WORD\""}});
    EXPECT_EQ(help_text("\"WORD\""), "Value (Max Size 5)");
}

TEST_F(words, strings_are_held_to_their_patterns)
{
    expect_words(R"(string pattern "[a-z]+" anti-pattern "all|none")",
                 {{"allow", "allow"},
                  {"ab1", "@2 % String failed to match token pattern"},
                  {"1ab", "@0 % String failed to match token pattern"},
                  {"all", "@3 % String is invalid, 'all' is not an allowed string"}});
    expect_words("string secure", {{"a-b", "a-b"}, {"a;b", "@1 invalid character"}});

    expect_words(R"(string pattern "[a")", {{"a", "@0"}});
    EXPECT_TRUE(history_has("par: string_token: Couldn't compile pattern [a"));

    const std::string separated = R"(string separator-pattern ",")";
    EXPECT_STREQ(value_of(separated, "a b, next").text(), "a b");
    EXPECT_TRUE(context().has_keyword("next"));
    EXPECT_STREQ(value_of(separated, "a next ").text(), "a next");
}

TEST_F(words, alias_names_compete_with_keywords)
{
    define("<v>", R"(string <v> "Alias" alias-map)");
    define("write");
    server.alias_maps.add_map_item("wrap", "terminal width 80");
    server.alias_maps.add_map_item("wrap", "terminal length 0");
    server.alias_maps.add_map_item("who", "show users")->privilege = 0;

    EXPECT_EQ(outcome("wra"), "wra");
    EXPECT_EQ(name_of("wri"), "write");
    EXPECT_FALSE(match("zzz"));
    match("wr");
    EXPECT_EQ(error(), "% Ambiguous keyword");

    EXPECT_THAT(help("w"), ElementsAre("who", "wrap", "write"));
    EXPECT_EQ(help_text("wrap"), "Alias for 'terminal width 80; terminal length 0'");
    privilege = 1;
    EXPECT_THAT(help("w"), ElementsAre("who"));
}

TEST_F(words, a_remainder_takes_the_rest_of_the_line)
{
    expect_words("remainder length 12",
                 {{"a \"b next\r", "a \"b next"},
                  {"one two three", "@12 % String exceeded max length of (12)"}});
    expect_words(R"(remainder pattern "[a-z ]+" anti-pattern "end")",
                 {{"a b", "a b"}, {"a b1", "@3"}, {"the end", "@0"}});
    expect_help("remainder", {{"", "LINE"}, {"a b", " <CR>  LINE"}});
}

TEST_F(words, passwords_carry_their_type)
{
    expect_words("password",
                 {{"two words", "0 two words"},
                  {"5", "0 5"},
                  {"0 5 x", "0 5 x"},
                  {"5 $1$salt$hash ", "5 $1$salt$hash"},
                  {"7 0a1b", "7 0a1b"},
                  {"secret ", "@6 % Invalid trailing space"},
                  {"3 abcd", "@0 % Invalid encryption type"},
                  {"5 plain", "@2 % Invalid md5 string"},
                  {"7 0x", "@3 % Invalid type 7 string"},
                  {"0 ", "@2 % Missing password"},
                  {std::string(300, 'x'), "@256 % Password exceeded max length of (32)"}});
    expect_words("password reversible length 4",
                 {{"abcd ", "0 abcd"},
                  {"0 abcde", "@6 % Password exceeded max length of (4)"},
                  {"5 $1$a", "@0 % Invalid encryption type"},
                  {"3 a b", "@3 % Invalid 3des string"}});
    EXPECT_EQ(value_of("password reversible length 4", "a").as<password_value_t>()->reversible, 1U);
}

TEST_F(words, a_password_of_one_word_lets_the_command_go_on)
{
    const std::string token = "password reversible space-delim";
    expect_words(token, {{"\"a b\"", "0 \"a b\""},
                         {"\"a b", "@3 % Missing closing quote"},
                         {"\"\"", "@1 % Missing password"}});
    // The encrypted form is the one that a saved configuration has.
    for (const char* word : {"abc next", "0 \"a b\" next", "3 QUJD next"}) {
        value_of(token, word);
        EXPECT_TRUE(context().has_keyword("next")) << word;
    }

    expect_help(token, {{"", "0  3  7  WORD"}, {"3 ", "3 WORD"}, {"abc ", " <CR>  next"}});
    expect_help("password", {{"ab", "LINE"}, {"", "0  5  7  LINE"}});
    EXPECT_EQ(help_text("5"), "Specifies an MD5 ENCRYPTED value will follow");
}

TEST_F(words, what_the_switch_encrypts_it_can_read_back)
{
    const std::string clear(32, '~');
    const auto expect_taken = [&](const char* token, const std::string& word) {
        expect_words(token, {{word, word}});
    };
    expect_taken("password", "5 " + dreft_crypt_with_salt(clear, 1).value());
    for (const int type : {password_type::des3, password_type::type7})
        expect_taken("password reversible",
                     std::to_string(type) + ' ' + dreft_crypt(clear, type).value());
}

TEST_F(words, an_abbreviated_level_is_not_taken_for_the_enable_secret)
{
    define("enable secret [level <n>] <v>", R"(integer <n> "Level"; password <v> "Secret")");
    EXPECT_EQ(outcome("enable secret lev 3 lev"), "0 lev");
    EXPECT_EQ(arg("<n>"), "3");
}

TEST_F(words, a_command_ends_at_a_filter_only_when_it_has_output)
{
    define("show clock");
    define("reload", "attribute interactive");

    EXPECT_TRUE(match("show clock") && match("reload"));
    EXPECT_THAT(help("show clock "), Contains("|"));
    EXPECT_THAT(help("reload "), ElementsAre(" <CR>"));
    EXPECT_FALSE(match("reload | more"));

    const scoped_value_c from_script(g_cli_execution_mode, 1);
    EXPECT_EQ(outcome("reload"), "@6 % Command not allowed in interactive mode");
}

/// For the operations that the search never calls.
struct lone_match_t {
    explicit lone_match_t(const char* line)
    {
        ctx.reset(line);
        ctx.errors.push_error();
        simple_lexer_c(line).get_next(&word);
    }
    std::string error() const { return ctx.errors.get_error(0); }

    parse_context_c ctx{false, true, false};
    lex_token_c word;
    tlv_c tlv;
};

TEST(enum_match, a_name_in_full_wins_wherever_it_is_listed)
{
    enum_token_data_c items;
    for (const char* name : {"abc", "ab", "xy", "xyz"})
        items.add_enum(name, 0, "");
    pnode_c node(pnode_type_t::leaf, "<v>");

    for (const auto& [word, expected] : {std::pair{"ab", "ab"},
                                         {"x", "xy"},
                                         {"a", "% Ambiguous value"},
                                         {"q", "% Couldn't find matching value"}}) {
        lone_match_t m(word);
        const int matched = enum_match(tlv_type::integer, &items, m.ctx, node, m.word, &m.tlv);
        EXPECT_EQ(matched ? m.tlv.to_string() : m.error(), expected);
    }

    lone_match_t m("enum2");
    ASSERT_TRUE(bootvar_token_handler_c().match(m.ctx, node, m.word, &m.tlv));
    EXPECT_EQ(*m.tlv.as<int32_t>(), 2);
}

TEST(check_no_kw_ambiguity, weighs_a_keyword_against_its_siblings)
{
    pnode_c show(pnode_type_t::leaf, "show");
    pnode_c shut(pnode_type_t::leaf, "shut");
    pnode_ptrs_c siblings;
    for (pnode_c* node : {&show, &shut}) {
        node->bind(token_type_t::keyword, new keyword_token_data_c(node->name.c_str()));
        siblings.add(node);
    }
    const auto verdict = [&](const char* text) -> std::string {
        lone_match_t m(text);
        m.ctx.sibling_nodes = &siblings;
        return check_no_kw_ambiguity(m.ctx, &show, m.word, text, 0) ? "clear" : m.error();
    };

    EXPECT_EQ(verdict("sho"), "clear");
    EXPECT_EQ(verdict("sh"), "% Ambiguous keyword");
    show.data_as<keyword_token_data_c>()->tiebreaker = 2;
    EXPECT_EQ(verdict("sh"), "clear");
    EXPECT_EQ(verdict("s"), "% Incomplete command");
}

} // namespace
