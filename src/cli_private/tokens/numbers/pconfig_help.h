// Help for the numbers of the saved configurations.
#pragma once

#include "platform/values/help_label.h"

/// Offers the number of each saved configuration that says when, by whom or how it was made.
void cli_add_pconfig_help(help_label_ptrs_c& labels);

/// Puts that together from the heading of the file at the switch's `path`; empty when it has none.
void cli_sift_out_pconfig_help(const fixed_string_c& path, fixed_string_c& summary);
