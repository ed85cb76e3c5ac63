// The structured output of handlers that run in the shell.
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_request.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"

namespace {

std::string collected_text;
tlv_ptrs_c collected_values;

} // namespace

cmd_prt_arg_t cmd_prt_arg_make(uint32_t tag, const char* text)
{
    return {tag, text ? text : ""};
}

int cmd_prt(void* handle, const char* caption, const cmd_prt_arg_t* value)
{
    if (!handle)
        return -1;
    if (caption)
        collected_text += caption;
    if (value) {
        collected_text += value->text;
        tlv_c field;
        field.set_text(text_format("tag_%x", value->tag), value->text);
        field.token_id = value->tag;
        collected_values.add(field);
    }
    return 0;
}

int cmd_prt_send(void* handle)
{
    int result = -1;
    if (handle && cmd_output_format == CMD_OUTPUT_XML && g_cmd_xml_info.printer)
        result = cmd_xml_print(&collected_values);
    else if (handle)
        result = std::fputs(collected_text.c_str(), stdout) < 0 ? -1 : 0;
    collected_text.clear();
    collected_values.clear();
    return result;
}
