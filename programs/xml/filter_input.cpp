#include "programs/xml/filter_input.h"

#include <climits>
#include <iostream>
#include <iterator>

#include <libxml/parser.h>

namespace {

/// Several instances of a component answer with one document each.
std::string_view take_document(std::string_view& input)
{
    const size_t next = input.find("\n<?xml ");
    const std::string_view document = input.substr(0, next == input.npos ? next : next + 1);
    input.remove_prefix(document.size());
    return document;
}

xml_document_ptr parse(std::string_view text)
{
    // A reply has no document type, and so no entity that could name a file or grow without end.
    if (text.size() > INT_MAX || text.find("<!DOCTYPE") != text.npos)
        return nullptr;
    constexpr int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                            XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC;
    return xml_document_ptr(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
}

} // namespace

int filter_xml_input(const std::function<bool(xmlDoc& document)>& use)
{
    std::ios::sync_with_stdio(false);
    const std::string whole(std::istreambuf_iterator<char>(std::cin), {});
    bool succeeded = true;
    for (std::string_view input = whole; !input.empty();) {
        const std::string_view text = take_document(input);
        if (const xml_document_ptr document = parse(text)) {
            succeeded &= use(*document);
        } else {
            std::cout << text << std::flush;
            std::cerr << "% The output is not XML\n";
            succeeded = false;
        }
    }
    return succeeded && std::cout.flush() ? EXIT_SUCCESS : EXIT_FAILURE;
}
