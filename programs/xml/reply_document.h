#pragma once

// The document that answers a command, as the printer writes it and the filters read it:
//
//     <nf:rpc-reply xmlns:nf="NETCONF's" xmlns="urn:orva:qel:VERSION">
//       <nf:data>
//         <show><vlan>                    the command, each word inside the one before
//           <__readonly__>                its output
//             <vlans type="list">
//               <vlan><id type="number">10</id><name>lab</name></vlan>
//
// A command that failed has an <nf:rpc-error> in front of the data.

#include <memory>
#include <string_view>

#include <libxml/tree.h>

namespace reply_name {
constexpr char root[] = "rpc-reply";
constexpr char error[] = "rpc-error";
constexpr char error_message[] = "error-message";
constexpr char output[] = "__readonly__";
constexpr char type[] = "type";
constexpr char list[] = "list";
constexpr char number[] = "number";
} // namespace reply_name

struct xml_deleter_t {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using xml_document_ptr = std::unique_ptr<xmlDoc, xml_deleter_t>;
using xml_text_ptr = std::unique_ptr<xmlChar, xml_deleter_t>;

inline const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

/// Empty for null.
inline std::string_view view_of(const xmlChar* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}
