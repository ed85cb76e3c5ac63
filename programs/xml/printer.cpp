// libkostrel.so: the printers that turn the fields of replies into an XML document. A printer
// collects the fields of every call, and writes the document when it is called with null.

#include "cli_private/dispatch/xml_input.h"
#include "cli_tparser/output/xml_output.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/structured_output.h"
#include "platform/values/text.h"
#include "platform/values/xml_text.h"
#include "programs/xml/reply_document.h"

#include <cstdio>
#include <new>
#include <utility>

namespace {

std::string legal_name(std::string_view label)
{
    std::string name = !label.empty() && (is_letter(label[0]) || label[0] == '_') ? "" : "_";
    for (const char c : label)
        name += is_letter(c) || is_digit(c) || c == '-' || c == '.' ? c : '_';
    return name;
}

/// Throws std::bad_alloc where libxml2 finds no room for the element, so that none goes missing.
xmlNode* add_element(xmlNode* parent, xmlNs* ns, std::string_view name, std::string_view text = {})
{
    xmlNode* element = xmlNewTextChild(parent, ns, xml(legal_name(name).c_str()),
                                       text.empty() ? nullptr : xml(xml_legal_text(text).c_str()));
    if (!element)
        throw std::bad_alloc();
    return element;
}

class reply_document_c {
public:
    explicit reply_document_c(std::string_view version);

    void add(const tlv_c& field);
    /// Ends the document with a comment on what had to be mended to make it well-formed.
    void add_verdict();
    bool print() const;

private:
    void repeat_command();
    void open_group(const tlv_c& field);
    void add_error(std::string_view message);

    xml_document_ptr m_document{xmlNewDoc(xml("1.0"))};
    xmlNs* m_netconf;
    xmlNs* m_device;
    xmlNode* m_data;
    xmlNode* m_output;
    xmlNode* m_parent;
    int m_fields = 0;
    int m_faults = 0;
};

reply_document_c::reply_document_c(std::string_view version)
{
    xmlNode* root = m_document
                        ? xmlNewDocNode(m_document.get(), nullptr, xml(reply_name::root), nullptr)
                        : nullptr;
    if (!root)
        throw std::bad_alloc();
    xmlDocSetRootElement(m_document.get(), root);
    m_netconf = xmlNewNs(root, xml(XML_NETCONF_NAMESPACE), xml("nf"));
    const std::string device = XML_DEVICE_NAMESPACE_BASE + (':' + xml_legal_text(version));
    m_device = xmlNewNs(root, xml(device.c_str()), nullptr);
    xmlSetNs(root, m_netconf);
    m_parent = m_data = add_element(root, m_netconf, "data");
    repeat_command();
    m_parent = m_output = add_element(m_parent, m_device, reply_name::output);
}

/// The dispatcher has left the "get" request that stands for the command.
void reply_document_c::repeat_command()
{
    if (g_xmlin_state != XMLIN_GET)
        return;
    xmlNode* filter = xmlFirstElementChild(xmlFirstElementChild(g_xmlin_root_node));
    for (xmlNode* word = xmlFirstElementChild(filter); word;) {
        m_parent = add_element(m_parent, m_device, view_of(word->name));
        word = xmlFirstElementChild(word);
        if (word && view_of(word->name) == XML_VALUE_ELEMENT) {
            const xml_text_ptr value(xmlNodeGetContent(word));
            add_element(m_parent, m_device, XML_VALUE_ELEMENT, view_of(value.get()));
            word = xmlNextElementSibling(word);
        }
    }
}

void reply_document_c::open_group(const tlv_c& field)
{
    m_parent = add_element(m_parent, m_device, field.label_view());
    if (field.type == output_mark::list)
        xmlNewProp(m_parent, xml(reply_name::type), xml(reply_name::list));
}

void reply_document_c::add_error(std::string_view message)
{
    xmlNode* error = add_element(m_data->parent, m_netconf, reply_name::error);
    xmlAddPrevSibling(m_data, error);
    add_element(error, m_netconf, "error-type", "application");
    add_element(error, m_netconf, "error-tag", "operation-failed");
    add_element(error, m_netconf, "error-severity", "error");
    add_element(error, m_netconf, reply_name::error_message, message);
}

void reply_document_c::add(const tlv_c& field)
{
    if (field.type == output_mark::error)
        return add_error(field.text());
    if (field.type == output_mark::end) {
        if (m_parent == m_output)
            ++m_faults;
        else
            m_parent = m_parent->parent;
        return;
    }
    ++m_fields;
    m_faults += legal_name(field.label_view()) != field.label_view();
    if (field.type == output_mark::record || field.type == output_mark::list)
        return open_group(field);

    const std::string value = field.type == tlv_type::text ? field.text() : field.to_string();
    m_faults += xml_legal_text(value) != value;
    xmlNode* element = add_element(m_parent, m_device, field.label_view(), value);
    if (field.type == tlv_type::integer || field.type == tlv_type::uinteger)
        xmlNewProp(element, xml(reply_name::type), xml(reply_name::number));
}

void reply_document_c::add_verdict()
{
    m_faults += m_parent != m_output;
    g_cmd_xml_info.validation[0] += m_fields;
    g_cmd_xml_info.validation[1] += m_faults;
    const std::string verdict = text_format(" %s: %d elements, %d faults ",
                                            m_faults ? "not valid" : "valid", m_fields, m_faults);
    xmlAddSibling(m_data->parent, xmlNewDocComment(m_document.get(), xml(verdict.c_str())));
}

bool reply_document_c::print() const
{
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_document.get(), &bytes, &size, "UTF-8", 1);
    const xml_text_ptr owner(bytes);
    if (!bytes)
        std::fputs("% The XML document could not be written: not enough memory\n", stderr);
    return bytes && std::fwrite(bytes, size, 1, stdout) == 1;
}

std::optional<reply_document_c> open_document;
/// Set when a field found no room: the rest of that reply is dropped, and its end reports it.
bool document_lost = false;

int print_fields(const tlv_ptrs_c* fields, std::string_view version, bool validating)
try {
    if (fields && document_lost)
        return -1;
    if (!fields && std::exchange(document_lost, false))
        return -1;
    if (fields) {
        if (!open_document)
            open_document.emplace(version);
        for (const tlv_c* field : *fields)
            open_document->add(*field);
        return 0;
    }
    if (!open_document)
        return 0;
    if (validating)
        open_document->add_verdict();
    const bool printed = open_document->print();
    open_document.reset();
    return printed ? 0 : -1;
} catch (const std::bad_alloc&) {
    // The fields of the reply that found no room are gone, and so is the document they were for.
    open_document.reset();
    document_lost = fields != nullptr;
    std::fputs("% The XML document could not be built: not enough memory\n", stderr);
    return -1;
}

} // namespace

extern "C" {

int print_tlv_in_set_ver_xml(const tlv_ptrs_c* fields)
{
    return print_fields(fields, get_text_field(g_xml_set_version), false);
}

int print_tlv_in_bld_ver_xml(const tlv_ptrs_c* fields)
{
    return print_fields(fields, get_text_field(g_xml_bld_version), false);
}

int print_tlv_in_xml_4_validation(const tlv_ptrs_c* fields)
{
    return print_fields(fields, get_text_field(g_xml_bld_version), true);
}
}
