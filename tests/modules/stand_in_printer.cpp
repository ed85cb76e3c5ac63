// An XML library with only one of its three printers, which prints the values without markup.
#include "platform/values/tlv.h"

#include <cstdio>

extern "C" int print_tlv_in_set_ver_xml(const tlv_ptrs_c* fields)
{
    if (fields)
        for (const tlv_c* field : *fields)
            std::fputs(field->text(), stdout);
    return 0;
}
