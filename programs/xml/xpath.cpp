// qel-xpath EXPRESSION: prints what an XPath expression selects from the XML on standard input.
// The prefix "dns" stands for the document's default name space; its own prefixes hold too.

#include "programs/xml/filter_input.h"

#include <iostream>

#include <libxml/xpathInternals.h>

namespace {

template <typename Object>
using owned_t = std::unique_ptr<Object, void (*)(Object*)>;

void ignore_message(void*, const char*, ...) {}

void print_node(xmlNode* node)
{
    if (node->type == XML_DOCUMENT_NODE)
        node = xmlDocGetRootElement(node->doc);
    if (node->type != XML_ELEMENT_NODE) {
        std::cout << view_of(xml_text_ptr(xmlXPathCastNodeToString(node)).get()) << '\n';
        return;
    }
    // A copy declares the name spaces that it uses, so it is XML by itself.
    const owned_t<xmlNode> copy(xmlDocCopyNode(node, node->doc, 1), xmlFreeNode);
    const owned_t<xmlBuffer> text(xmlBufferCreate(), xmlBufferFree);
    xmlNodeDump(text.get(), node->doc, copy.get(), 0, 1);
    std::cout << view_of(xmlBufferContent(text.get())) << '\n';
}

bool print_selection(xmlDoc& document, const char* expression)
{
    const owned_t<xmlXPathContext> context(xmlXPathNewContext(&document), xmlXPathFreeContext);
    for (const xmlNs* ns = xmlDocGetRootElement(&document)->nsDef; ns; ns = ns->next)
        xmlXPathRegisterNs(context.get(), ns->prefix ? ns->prefix : xml("dns"), ns->href);

    const owned_t<xmlXPathObject> result(xmlXPathEvalExpression(xml(expression), context.get()),
                                         xmlXPathFreeObject);
    if (!result) {
        std::cerr << "% Invalid XPath expression: " << expression << '\n';
        return false;
    }
    if (result->type != XPATH_NODESET)
        std::cout << view_of(xml_text_ptr(xmlXPathCastToString(result.get())).get()) << '\n';
    else
        for (int i = 0; i < xmlXPathNodeSetGetLength(result->nodesetval); ++i)
            print_node(result->nodesetval->nodeTab[i]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int exit_usage = 2;
    if (argc != 2) {
        std::cerr << "Usage: qel -x XPATH\n";
        return exit_usage;
    }
    xmlSetGenericErrorFunc(nullptr, ignore_message);
    return filter_xml_input([&](xmlDoc& document) { return print_selection(document, argv[1]); });
}
