#include "cli_private/common/text_util.h"

void cli_stripnl(char* line)
{
    size_t length = std::strlen(line);
    for (const char ending : {'\n', '\r'})
        if (length > 0 && line[length - 1] == ending)
            line[--length] = '\0';
}

char* cli_format_rbk_comment(char* line)
{
    char* mark = std::strstr(line, "!#");
    if (mark)
        mark[0] = mark[1] = ' ';
    return mark;
}
