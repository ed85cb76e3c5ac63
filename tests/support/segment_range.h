#pragma once

#include "platform/memory/malloc.h"

#include <cinttypes>
#include <cstdio>
#include <string>

/// The segments' addresses as the programs name them: "0x60000000-0x7fffffff".
inline std::string segment_range_text()
{
    char text[64];
    std::snprintf(text, sizeof text, "%#" PRIxPTR "-%#" PRIxPTR, CLI_SEGMENT_BASE,
                  CLI_SEGMENT_BASE + CLI_SEGMENT_COUNT * CLI_SEGMENT_SPAN - 1);
    return text;
}
