#include "platform/parsers/text.h"

int str_cmpi(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    while (*a && str_lower(*a) == str_lower(*b)) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(str_lower(*a)) - static_cast<unsigned char>(str_lower(*b));
}
