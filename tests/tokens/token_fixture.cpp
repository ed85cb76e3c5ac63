#include "tests/tokens/token_fixture.h"

#include "platform/values/text.h"

std::string token_test_c::line_for(const std::string& token)
{
    auto [entry, is_new] = m_lines.try_emplace(token, text_format("t%zux ", m_lines.size()));
    if (is_new) {
        const size_t blank = std::min(token.find(' '), token.size());
        define(entry->second + "<v> [next]",
               token.substr(0, blank) + " <v> \"Value\"" + token.substr(blank));
    }
    return entry->second;
}

std::string token_test_c::outcome(const std::string& line, size_t start)
{
    if (match(line))
        return arg("<v>");
    if (caret() < start)
        return "@";
    const std::string message(text_trim(error()));
    return '@' + std::to_string(caret() - start) + (message.empty() ? "" : ' ' + message);
}

void token_test_c::expect_words(const std::string& token, cases_t cases)
{
    const std::string start = line_for(token);
    for (const auto& [word, expected] : cases) {
        SCOPED_TRACE(token + ": " + word);
        EXPECT_EQ(outcome(start + word, start.size()), expected);
        const tlv_c* found = context().find("<v>");
        if (!found || expected.starts_with('@'))
            continue;

        tlv_c value = *found;
        EXPECT_TRUE(value_of(token, value.to_string()) == value);
        // A record tells its own text; a name, flags or a quoted text need the spelling.
        if (value.type != tlv_type::integer && value.type != tlv_type::text &&
            value.type != tlv_type::userdef && value.type != tlv_type::bit_flags) {
            value.replace_val(value.value(), value.length());
            EXPECT_TRUE(value_of(token, value.to_string()) == value) << value.to_string();
        }
    }
}

void token_test_c::expect_help(const std::string& token, cases_t cases)
{
    for (const auto& [word, expected] : cases) {
        std::string names;
        for (const std::string& name : help(line_for(token) + word))
            names += (names.empty() ? "" : "  ") + name;
        EXPECT_EQ(names, expected) << token << ": " << word << '?';
    }
}

tlv_c token_test_c::value_of(const std::string& token, const std::string& word)
{
    const tlv_c* value = match(line_for(token) + word) ? context().find("<v>") : nullptr;
    EXPECT_NE(value, nullptr) << token << ": " << word << ": " << error();
    return value ? *value : tlv_c();
}

std::string token_test_c::bytes_of(const std::string& token, const std::string& word)
{
    const tlv_c value = value_of(token, word);
    std::string text;
    for (uint32_t i = 0; i < value.length(); ++i)
        text += text_format("%02x", static_cast<uint8_t>(value.text()[i]));
    return text;
}

std::string token_test_c::help_text(std::string_view name) const
{
    for (const help_label_c* label : labels)
        if (label->name == name)
            return label->help;
    return "(not offered)";
}
