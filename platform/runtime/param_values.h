// How many bytes the value of an argument of a parameter block holds.
#pragma once

#include "qel/params.h"

#include <cstddef>

/// The size of the argument's value, as its type lays it out; 0 without a value, or when the type
/// does not tell (a value of a kind that has no code of its own), so that nobody reads past it.
size_t param_arg_value_size(const param_arg_& arg);
