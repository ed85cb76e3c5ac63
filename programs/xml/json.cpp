// qel-json: turns the XML on standard input into JSON. Of a command's reply it gives the output, or
// the error. A list is an array whatever its length, and so are elements that share a name.

#include "programs/xml/filter_input.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <vector>

namespace {

using elements_t = std::vector<xmlNode*>;

void print_element(xmlNode* element, int depth);

elements_t children_of(xmlNode* parent)
{
    elements_t children;
    for (xmlNode* child = xmlFirstElementChild(parent); child; child = xmlNextElementSibling(child))
        children.push_back(child);
    return children;
}

xmlNode* find_element(xmlNode* top, std::string_view name)
{
    if (view_of(top->name) == name)
        return top;
    for (xmlNode* child : children_of(top))
        if (xmlNode* found = find_element(child, name))
            return found;
    return nullptr;
}

void print_string(std::string_view text)
{
    std::cout << '"';
    for (const char c : text) {
        // XML has no other control characters.
        constexpr std::string_view special = "\"\\\n\r\t";
        constexpr std::string_view escaped = "\"\\nrt";
        if (const size_t at = special.find(c); at != special.npos)
            std::cout << '\\' << escaped[at];
        else
            std::cout << c;
    }
    std::cout << '"';
}

/// Prints the members between the two brackets, each on a line of its own.
template <typename Members, typename Print>
void print_bracketed(std::string_view brackets, const Members& members, int depth, Print print)
{
    const auto new_line = [](size_t level) { std::cout << '\n' << std::string(2 * level, ' '); };
    std::cout << brackets.front();
    for (const auto& member : members) {
        if (&member != &members.front())
            std::cout << ',';
        new_line(depth + 1);
        print(member, depth + 1);
    }
    if (!members.empty())
        new_line(depth);
    std::cout << brackets.back();
}

void print_object(const elements_t& elements, int depth)
{
    std::vector<elements_t> by_name;
    for (xmlNode* element : elements) {
        const auto same = std::ranges::find_if(by_name, [element](const elements_t& group) {
            return xmlStrEqual(group.front()->name, element->name);
        });
        (same == by_name.end() ? by_name.emplace_back() : *same).push_back(element);
    }
    print_bracketed("{}", by_name, depth, [](const elements_t& group, int inner) {
        print_string(view_of(group.front()->name));
        std::cout << ": ";
        if (group.size() == 1)
            print_element(group.front(), inner);
        else
            print_bracketed("[]", group, inner, print_element);
    });
}

void print_element(xmlNode* element, int depth)
{
    const xml_text_ptr type(xmlGetProp(element, xml(reply_name::type)));
    const elements_t children = children_of(element);
    if (view_of(type.get()) == reply_name::list)
        return print_bracketed("[]", children, depth, print_element);
    if (!children.empty())
        return print_object(children, depth);

    const xml_text_ptr content(xmlNodeGetContent(element));
    const std::string_view text = view_of(content.get());
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (view_of(type.get()) == reply_name::number && error == std::errc() && !*end)
        std::cout << number;
    else
        print_string(text);
}

bool print_document(xmlDoc& document)
{
    xmlNode* root = xmlDocGetRootElement(&document);
    xmlNode* output = find_element(root, reply_name::output);
    elements_t members = output ? children_of(output) : elements_t{root};
    if (view_of(root->name) == reply_name::root)
        for (xmlNode* child : children_of(root))
            if (view_of(child->name) == reply_name::error)
                members.push_back(child);
    print_object(members, 0);
    std::cout << '\n';
    return true;
}

} // namespace

int main()
{
    return filter_xml_input(print_document);
}
