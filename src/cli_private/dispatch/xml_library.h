// libxml2, loaded when it is first used. Few sessions use it, and linking it, with all that it
// links, would slow the start of every shell.
#pragma once

#include <libxml/tree.h>

struct xml_library_t {
    decltype(&::xmlDocFormatDump) xmlDocFormatDump;
    decltype(&::xmlDocSetRootElement) xmlDocSetRootElement;
    decltype(&::xmlFreeDoc) xmlFreeDoc;
    decltype(&::xmlNewDoc) xmlNewDoc;
    decltype(&::xmlNewNode) xmlNewNode;
    decltype(&::xmlNewNs) xmlNewNs;
    decltype(&::xmlNewProp) xmlNewProp;
    decltype(&::xmlNewTextChild) xmlNewTextChild;
    decltype(&::xmlSetNs) xmlSetNs;
};

/// Where the library is missing the process ends with a message, as with any library that it needs.
const xml_library_t& libxml();
