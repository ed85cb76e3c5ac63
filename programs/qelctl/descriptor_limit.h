#pragma once

// The open files that the services start with. They inherit our limit, and each connection of a
// shell takes one: a shell of a user who has narrowed it would otherwise start them with too few
// to serve anyone.

/// Raises our soft limit on open files, and with it the services', to the usual one where it is
/// below that, as far as the hard limit.
void raise_descriptor_limit();
