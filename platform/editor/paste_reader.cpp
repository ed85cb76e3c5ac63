#include "platform/editor/paste_reader.h"

paste_reader_c& paste_reader()
{
    static paste_reader_c reader;
    return reader;
}
