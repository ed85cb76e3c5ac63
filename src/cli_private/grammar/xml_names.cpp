#include "cli_private/grammar/xml_names.h"

#include "cli_private/grammar/pnode.h"
#include "platform/values/text.h"

namespace {

constexpr char parameter_mark[] = "__XML__PARAM__";

constexpr struct {
    const char* character;
    const char* word;
} escapes[] = {
    {"<", "__LESS__"},         {">", "__GREATER__"},      {"+", "__PLUS__"},
    {"*", "__STAR__"},         {"/", "__SLASH__"},        {":", "__COLON__"},
    {"(", "__SPARENTHESIS__"}, {")", "__EPARENTHESIS__"}, {" ", "__SPACE__"},
};

const string_c& given_name(const pnode_c& node)
{
    if (!node.data)
        return node.name;
    if (node.token_type == token_type_t::userdef &&
        !node.data_as<userdef_token_data_c>()->xsd_name.empty())
        return node.data_as<userdef_token_data_c>()->xsd_name;
    if (!node.data->xml_name.empty())
        return node.data->xml_name;
    return node.is_keyword() ? node.data_as<keyword_token_data_c>()->keyword : node.name;
}

} // namespace

int make_xml_compliant_name(fixed_string_c& name, bool use_underscores)
{
    if (is_digit(*name.c_str()))
        name.format("__DIGIT__%s", name.c_str());
    const auto blanks = static_cast<int>(std::ranges::count(name.view(), ' '));
    for (const auto& [character, word] : escapes)
        if (name.index_of(character) >= 0)
            name.string_replace(character, use_underscores ? "_" : word);
    return blanks;
}

void get_xml_elem_name(const pnode_c* node, fixed_string_c& out)
{
    out = given_name(*node).view();
    if (!node->is_keyword() && !node->is_command_end()) {
        if (out.index_of('<') < 0)
            out.format("<%s", out.c_str());
        out.string_replace("<", parameter_mark);
        out.string_replace(">", "");
    }
    make_xml_compliant_name(out, false);
}

void mode_name_2_xml_mode_name(const char* mode_path, fixed_string_c& out)
{
    constexpr char configuration[] = "/exec/configure";
    if (const char* found = std::strstr(mode_path, configuration))
        out.format("configure_%s", found + std::strlen(configuration));
    else
        out = mode_path;
    make_xml_compliant_name(out, true);
}
