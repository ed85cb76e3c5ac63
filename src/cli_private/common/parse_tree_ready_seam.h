// Defined by the client session, in cli_tparser/.
#pragma once

/// Non-zero when the server has built the shared parse trees.
extern "C" int clic_parse_tree_ready();
