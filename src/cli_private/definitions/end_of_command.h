#pragma once

#include "cli_private/definitions/directives/processor.h"

/// The "end" directive: checks the definition, completes the command's record, and moves its graph
/// into each of its modes; while g_xmlify_list is set, it lists the command instead. Whether or not
/// the command is refused, the next one starts clean.
directive_processor_t end_processor;
