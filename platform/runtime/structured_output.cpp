/*
 * Carries a handler's named values to the user as text or as XML. On the handler's side each value
 * either fills its text layout at once or joins the reply under a prefixed label, with group marks
 * between. On the printing side the prefixed fields are picked out in reply order, which keeps the
 * groups nested, and a closing error or text value is added before the XML printer runs.
 */
#include "platform/runtime/structured_output.h"

#include "platform/runtime/cmd_xml.h"
#include "platform/values/text.h"

namespace {

/// Sets the output apart from a reply's other fields.
constexpr std::string_view output_prefix = "_CLI_OUTPUT:";

std::string output_label(std::string_view name)
{
    return std::string(output_prefix).append(name);
}

void print_as_text(_cli_data_t* data, std::string_view value, std::string_view layout)
{
    constexpr std::string_view placeholder = "{}";
    std::string text(layout);
    // Only the first "{}" is replaced, and the value itself isn't searched: "User {}" with "ann"
    // gives "User ann". A layout without it is written as it stands.
    if (const size_t at = text.find(placeholder); at != text.npos)
        text.replace(at, placeholder.size(), value);
    cli_cmd_write(data, text);
}

void add_mark(_cli_data_t* data, tlv_type mark, std::string_view name)
{
    if (cli_output_is_structured(data))
        data->reply.add(mark, output_label(name), "", 0);
}

} // namespace

bool cli_output_is_structured(const _cli_data_t* data)
{
    return cli_is_set(data, field::structured_output);
}

void cli_cmd_value(_cli_data_t* data, std::string_view name, std::string_view value,
                   std::string_view layout)
{
    if (cli_output_is_structured(data))
        data->reply.add(output_label(name), value);
    else
        print_as_text(data, value, layout);
}

void cli_cmd_value(_cli_data_t* data, std::string_view name, int32_t value, std::string_view layout)
{
    if (cli_output_is_structured(data))
        data->reply.add(output_label(name), value);
    else
        print_as_text(data, std::to_string(value), layout);
}

template <tlv_type Kind>
cli_output_group_c<Kind>::cli_output_group_c(_cli_data_t* data, std::string_view name)
    : m_data(data)
{
    add_mark(data, Kind, name);
}

template <tlv_type Kind>
cli_output_group_c<Kind>::~cli_output_group_c()
{
    // Groups close in the reverse order of their construction, so an end mark needs no name.
    add_mark(m_data, output_mark::end, "");
}

// The template's bodies are in this file, so a further kind of group needs its own instantiation
// here to link.
template class cli_output_group_c<output_mark::record>;
template class cli_output_group_c<output_mark::list>;

void cli_print_structured_reply(const tlv_ptrs_c& reply, int result, std::string_view text)
{
    tlv_ptrs_c output;
    for (const tlv_c* value : reply)
        if (value->label_view().starts_with(output_prefix))
            output.add(value->type, value->label_view().substr(output_prefix.size()),
                       value->value(), value->length());

    tlv_c last;
    // A failure prefers the reply's own error text and falls back on the trimmed plain text.
    if (result < CLI_OK) {
        const char* reason = reply.string_or(field::error_string, nullptr);
        last.set_text("error", reason ? reason : text_trim(text), output_mark::error);
    } else if (!text.empty()) {
        last.set_text("text", text);
    }
    if (last.type != tlv_type::none)
        output.add(last);

    // Each reply has a run of the pipe's filters to itself, so each is a whole document.
    cmd_xml_print(&output);
    cmd_xml_end_transaction();
}
