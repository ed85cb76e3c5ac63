#pragma once

// The stack that the services start with. They inherit our limit, and a shell of a user who has
// narrowed it would otherwise start them with a stack too small to run on.

#include <string>

/// Raises our soft stack limit, and with it the services', to what they are made for, beyond the
/// hard limit where we may. Where that cannot be, says what they get instead.
std::string raise_stack_limit();
