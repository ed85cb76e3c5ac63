#include "platform/parsers/language_text.h"

int str_cmpi(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    while (*a && to_lower(*a) == to_lower(*b)) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(to_lower(*a)) - static_cast<unsigned char>(to_lower(*b));
}
