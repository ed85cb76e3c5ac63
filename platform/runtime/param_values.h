// How many bytes the value of an argument of a parameter block holds.
#pragma once

#include "qel/params.h"

#include <cstddef>

/// The size of the argument's value: the length noted for it, when the block was built by this
/// process and the value is still the one noted; otherwise as its type lays it out. 0 without a
/// value, or when the type does not tell (a value of a kind that has no code of its own), so that
/// nobody reads past a value built apart from the library.
size_t param_arg_value_size(const param_arg_& arg);

/// Notes that the value which `arg` holds now has `length` bytes. The note goes with the record
/// and that value: once the record holds another, it no longer counts.
void param_arg_note_value_size(const param_arg_* arg, size_t length);

/// Forgets the note of a record that is about to be freed.
void param_arg_forget_value_size(const param_arg_* arg);
