/*
 * Tests the value types that commands and messages are made of: a string that is edited in place,
 * a message of labelled items with its byte image, and a list of help labels. The message tests
 * share one sample, which serves for search and replacement, for a round trip through its image
 * and for the refusal of damaged images.
 */
#include "platform/values/help_label.h"
#include "platform/values/msg.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

TEST(String, EditsMayUseItsOwnText)
{
    fixed_string_c text("  a \t b  ");
    text.trim();
    text.compress_white_spaces();
    text += text.view();
    // Both arguments point into the string being written, so the old text must last until the new
    // one is formed: "a ba b" and its tail " b" give "a ba b| b".
    text.format("%s|%s", text.c_str(), text.c_str() + 4);
    EXPECT_EQ(text.view(), "a ba b| b");
    text.string_replace(" b", " bb");
    text.upper();
    EXPECT_EQ(text.view(), "A BBA BB| BB");
    EXPECT_EQ(text.last_index_of(' '), 9);
    EXPECT_EQ(text.index_of("none"), -1);
    text = nullptr;
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(text.c_str(), "");
}

msg_c sample_message()
{
    msg_c msg;
    msg.add("<name>", "first");
    msg.add("<count>", -7);
    msg.add("<name>", std::string(300, 'x'));
    tlv_c item;
    item.set_record(tlv_type::integer, "<colour>", int32_t{2}, "green");
    item.token_id = 0x11020003;
    item.command_id = 9;
    item.flags = 0x80000001;
    // Any non-null pointer serves, as it is compared and not followed: after the round trip it has
    // to be null.
    item.node = reinterpret_cast<const pnode_c*>(&item);
    msg.add(item);
    return msg;
}

TEST(Message, FindsRepeatedLabelsAndReplacesOnlyTheFirst)
{
    msg_c msg = sample_message();
    msg.set("<name>", "changed");
    const char* text = nullptr;
    // In and out: the search starts at 1, past the first `<name>`, and leaves 2, where the second
    // one lies.
    uint32_t index = 1;
    ASSERT_TRUE(msg.get_string("<name>", &text, &index));
    EXPECT_EQ(index, 2u);
    EXPECT_STREQ(msg.string_or("<name>"), "changed");
    EXPECT_FALSE(msg.get("<count>", &text));

    msg.prepend_label("/exec");
    msg.del_label("/exec:<name>");
    EXPECT_EQ(msg.count(), 2u);
    EXPECT_EQ(msg.integer_or("/exec:<count>"), -7);
    EXPECT_EQ(msg.find("/exec:<colour>")->to_string(), "green");
}

TEST(Message, AnImageHoldsAllButTheNode)
{
    const msg_c sent = sample_message();
    std::string image;
    ASSERT_TRUE(sent.serialize(image));
    msg_c received;
    ASSERT_TRUE(received.deserialize(image.data(), image.size()));
    // Equality leaves the node out, since it was set only in `sent`.
    EXPECT_TRUE(std::ranges::equal(sent, received, [](tlv_c* a, tlv_c* b) { return *a == *b; }));
    const tlv_c& item = *received.back();
    EXPECT_EQ(std::tuple(item.token_id, item.command_id, item.flags, item.to_string(), item.node),
              std::tuple(0x11020003u, 9u, 0x80000001u, "green", nullptr));

    msg_c one;
    one.add("label", 1);
    char buffer[4 + 17 + 5 + 4];
    uint32_t length = sizeof buffer - 1;
    EXPECT_FALSE(one.serialize(buffer, &length));
    EXPECT_TRUE(one.serialize(buffer, &++length));
}

TEST(Message, ACutOrPaddedImageIsRefused)
{
    std::string image;
    sample_message().serialize(image);
    msg_c received;
    for (size_t length = 0; length < image.size(); ++length) {
        // The copy has exactly the cut length, so a read past its end leaves the allocation, where
        // a memory checker can catch it.
        const std::vector<char> cut(image.begin(), image.begin() + length);
        ASSERT_FALSE(received.deserialize(cut.data(), cut.size())) << length;
        ASSERT_TRUE(received.empty());
    }
    EXPECT_FALSE(received.deserialize(image.c_str(), image.size() + 1));
    image.replace(0, 4, "\xff\xff\xff\xff");
    EXPECT_FALSE(received.deserialize(image.data(), image.size()));
}

TEST(HelpList, SortsByNameDropsRepeatsAndKeepsUnsortedCandidatesInOrder)
{
    help_label_ptrs_c labels;
    for (const auto& [name, sort] : {std::pair{"z-first", false},
                                     {"vlan", true},
                                     {"a-second", false},
                                     {"WORD", true},
                                     {"access", true},
                                     {"vlan", true}})
        labels.add("help", name, true, sort);
    labels.sort();
    std::vector<std::string> names;
    for (const help_label_c* label : labels)
        names.push_back(label->name);
    // In byte order WORD would come first; here it follows vlan, and the unsorted names come last
    // in the order they were added.
    EXPECT_THAT(names, ElementsAre("access", "vlan", "WORD", "z-first", "a-second"));
}

} // namespace
