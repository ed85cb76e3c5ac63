// The interface handlers that no token type leads to, driven as a program would drive its own.
#include "tests/interfaces/token_fixture.h"

#include "cli_private/tokens/interfaces/if_token_handlers.h"
#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_private/tokens/interfaces/interface_range_handlers.h"
#include "cli_private/tokens/interfaces/media_handlers.h"
#include "cli_private/tokens/interfaces/media_types.h"
#include "platform/values/result_codes.h"

namespace {

// Runs a handler on a text by itself, without a command tree. The node and the tests share one
// data object, so a test can change a setting after the bind and the handler goes by the new
// value.
class exported_handlers : public token_test_c {
protected:
    exported_handlers()
    {
        data->media_mask = if_mask::all;
        data->must_exist = true;
        node.bind(token_type_t::interface, data);
    }

    // The value as text, or "^CARET message".
    std::string run(token_handler_c& handler, parse_context_c& ctx, const std::string& text)
    {
        // The lexer takes just the first word and match_end is put behind it; a handler whose
        // value goes on, as in "ethernet 1/2 up", moves match_end further. What follows it is
        // added to the value, so a result also shows where reading stopped.
        simple_lexer_c lexer(text.c_str());
        lex_token_c word;
        lexer.get_next(&word);
        ctx.match_end = lexer.cursor;
        // Starts at offset 0, so ^0 also stands for a handler that left the caret alone.
        ctx.error_position = text.c_str();
        ctx.errors.clear();
        ctx.errors.push_error();
        tlv_c tlv;
        if (handler.match(ctx, node, word, &tlv))
            return tlv.to_string() + ctx.match_end;
        const std::string message = ctx.errors.get_error(0);
        return "^" + std::to_string(ctx.error_position - text.c_str()) +
               (message.empty() ? "" : " " + message);
    }

    void expect_matches(token_handler_c&& handler, cases_t cases)
    {
        for (const auto& [text, expected] : cases) {
            parse_context_c ctx(false, true, false);
            EXPECT_EQ(run(handler, ctx, text), expected) << text;
        }
    }

    void expect_offers(token_handler_c&& handler, cases_t cases)
    {
        for (const auto& [text, expected] : cases) {
            parse_context_c ctx(false, true, false);
            ctx.help_mode = ctx.last_word = true;
            // The outcome of the match is dropped: an unfinished text such as "ethernet1/1-" is
            // refused but still gets offers.
            run(handler, ctx, text);
            help_label_ptrs_c offers;
            handler.add_help(data, text.c_str(), offers);
            EXPECT_EQ(names_of(offers), expected) << text;
        }
    }

    interface_token_data_c* data = new interface_token_data_c;
    pnode_c node{pnode_type_t::leaf, "<v>"};
};

TEST_F(exported_handlers, the_range_grammar_reads_interfaces)
{
    // 4294967297 is 2 to the 32nd plus 1. Cut to 32 bits it would be 1, a port that exists, so the
    // number has to be checked before it is narrowed; the caret 10 is where it begins.
    expect_matches(tirel_interface_token_handler_c(), {
                                                          {"eth 1/2.3 up", "ethernet1/2.3 up"},
                                                          {"ethernet1/", "^0 invalid interface"},
                                                          {"ethernet1/999", "^0 invalid interface"},
                                                          {"ethernet1/4294967297", "^10"},
                                                          {"loopback1/2", "^9"},
                                                          {"ethernet3/1", "^8 Invalid range"},
                                                      });
    // Ethernet ports come out in rising order, port channels as typed. In 1-999 the caret 12 is
    // the start of the upper bound. Port 48 exists and 49 does not, which makes the last range
    // partly valid. A list that mixes types is refused at the second type.
    expect_matches(interface_mrange_token_handler_c(),
                   {
                       {"ethernet1/5, eth1/1-3 up", "ethernet1/1-3,ethernet1/5 up"},
                       {"po9,po2", "port-channel9,port-channel2"},
                       {"ethernet1/1-", "^0 invalid interface"},
                       {"ethernet1/1,", "^0 invalid interface"},
                       {"ethernet1/1-999", "^12 Error: invalid range/value"},
                       {"ethernet1/1.5-0", "^14 Error: invalid range/value"},
                       {"ethernet1/1,po2", "^12"},
                       {"ethernet1/48-49", "^0 Partially valid range"},
                   });
    install_built_in_table();
    root.set("interfaces", "bay1-3");
    // The new setting leaves only the bays. The range is taken apart, and bay2 is not listed a
    // second time.
    expect_matches(interface_mrange_token_handler_c(),
                   {{"bay2,bay1-3", "bay2,bay1,bay3"}, {"eth1/1", "^0"}});
}

TEST_F(exported_handlers, the_range_grammar_helps_with_interfaces)
{
    // A number that may still grow is offered again beside what can follow it, as after ethernet1.
    // After the comma only ethernet is offered, in line with the refusal of mixed lists.
    expect_offers(interface_mrange_token_handler_c(),
                  {
                      {"", "ethernet port-channel vlan loopback mgmt tunnel nve"},
                      {"zzz", ""},
                      {"lo", "loopback"},
                      {"ethernet ", "<1-253>"},
                      {"ethernet1", "<1-253> /"},
                      {"ethernet1/1.", "<1-4094>"},
                      {"po1", "- , <1-4096> ."},
                      {"ethernet1/1-", "<1-128>"},
                      {"ethernet1/1-2", ", <1-128>"},
                      {"ethernet1/1,", "ethernet"},
                  });
}

TEST_F(exported_handlers, one_token_is_spared_its_first_verification_and_aborts_on_a_later_one)
{
    data->tid = delayed_verification_tid;
    const auto handler = std::make_unique<if_range_token_handler_c>();
    parse_context_c ctx(false, true, false);
    // Same text, same handler, same context: the first run accepts a port that does not exist, the
    // second refuses it and ends the parse.
    EXPECT_EQ(run(*handler, ctx, "ethernet3/1"), "ethernet3/1");
    EXPECT_EQ(run(*handler, ctx, "ethernet3/1"), "^8 Invalid range");
    EXPECT_EQ(ctx.result, CLI_ERROR_PARSE_ABORTED);
}

TEST_F(exported_handlers, media_names_take_fixed_fields)
{
    // The range 0-9 covers the whole interface field and is written back as *. The caret may be at
    // the bad number or behind it: the 12 in "fc1-12/1" starts at 4, while "gig1/4294967297" gives
    // 15, its full length.
    expect_matches(interface_range_token_handler_c(),
                   {
                       {"ethernet 1/1-4 up", "ethernet1/1-4 up"},
                       {"gig*/0-9.3", "gigabitethernet*/*.3"},
                       {"vlan5-7", "vlan5-7"},
                       {"fc", "^2 % Incomplete interface specification"},
                       {"fcx1", "^2 % Invalid media\n"},
                       {"super1/1", "^3 % Invalid media\n"},
                       {"fc1-12/1", "^4 % Invalid Line Card entry, valid values, 0-11\n"},
                       {"gig1/4294967297", "^15 % Invalid Interface entry, valid values, 0-9\n"},
                       {"vlan5x", "^5 % Invalid Virtual Interface, valid values (0:32767)\n"},
                       {"ethernet-port-channel1/1.1", "^24 % Invalid Logical entry"},
                   });
    expect_matches(interface_token_handler_c(),
                   {
                       {"ethernet 1/2 up", "ethernet1/2 up"},
                       {"ethernet3/1", "^0 % Invalid interface, interface must exist"},
                       {"eth1/1", "^3 % Invalid Line Card/Virtual interface number\n"},
                   });
    // bay3.4 need not exist now, and the type alone decides: "fc1/1" is read to its end, offset 5,
    // and then refused.
    data->must_exist = false;
    data->media_type = mask_to_media(if_mask::bay);
    expect_matches(interface_token_handler_c(),
                   {{"bay3.4", "bay3.4"}, {"fc1/1", "^5 % Invalid media type"}});
}

TEST_F(exported_handlers, media_help_follows_the_fields)
{
    expect_offers(interface_range_token_handler_c(), {
                                                         {"gig", "<0-11> * gigabitethernet"},
                                                         {"gig1", "<0-11> - /"},
                                                         {"gig1/", "<0-9> *"},
                                                         {"gig1/*", "."},
                                                         {"gig1/2.", "<0-32767> *"},
                                                         {"gig1/2.*", "' '"},
                                                         {"vlan5-", "<0-32767>"},
                                                     });
    expect_offers(interface_token_handler_c(), {{"sup", "sup-fc sup-eth"}, {"gig1/2", "<0-9> ."}});
}

TEST(media_types, a_name_must_begin_exactly_one_entry)
{
    // 255 means no single entry: ethernet and the empty name begin several, zz begins none. A null
    // name gives 0.
    for (const auto& [name, media] : std::initializer_list<std::pair<const char*, unsigned>>{
             {"LOOP", 15}, {"vlan", 16}, {"ethernet", 255}, {"", 255}, {"zz", 255}, {nullptr, 0}})
        EXPECT_EQ(qel_str_to_media(name), media);
    EXPECT_STREQ(qel_media_to_str(70), "eth-port-channel");
    EXPECT_STREQ(qel_media_to_str(71), "Unknown");
}

} // namespace
