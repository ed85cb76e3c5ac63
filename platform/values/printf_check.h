#pragma once

// Lets the compiler check the arguments of a function that takes a printf format.

#define CLI_PRINTF(format_index, first_argument)                                                   \
    __attribute__((format(printf, format_index, first_argument)))
