#include "cli_private/dispatch/xml_library.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace {

void* required(void* found)
{
    if (!found) {
        std::fprintf(stderr, "Cannot load the XML library: %s\n", dlerror());
        std::exit(EXIT_FAILURE);
    }
    return found;
}

xml_library_t load()
{
    // It stays loaded.
    void* const library = required(dlopen(QEL_LIBXML2_SONAME, RTLD_LAZY));
    const auto bind = [library]<typename function_t>(function_t& function, const char* name) {
        function = reinterpret_cast<function_t>(required(dlsym(library, name)));
    };
    xml_library_t xml{};
    bind(xml.xmlDocFormatDump, "xmlDocFormatDump");
    bind(xml.xmlDocSetRootElement, "xmlDocSetRootElement");
    bind(xml.xmlFreeDoc, "xmlFreeDoc");
    bind(xml.xmlNewDoc, "xmlNewDoc");
    bind(xml.xmlNewNode, "xmlNewNode");
    bind(xml.xmlNewNs, "xmlNewNs");
    bind(xml.xmlNewProp, "xmlNewProp");
    bind(xml.xmlNewTextChild, "xmlNewTextChild");
    bind(xml.xmlSetNs, "xmlSetNs");
    return xml;
}

} // namespace

const xml_library_t& libxml()
{
    static const xml_library_t functions = load();
    return functions;
}
