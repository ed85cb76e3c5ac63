// The parts of the benchmark. Each prints its rows of the table, and throws when work goes wrong.
#pragma once

#include "bench/workload.h"

// In this process.
void measure_compiling(const scale_t& scale);
void measure_parsing(const scale_t& scale);
/// The same for the definitions in a directory of the host, and lines of configuration mode.
void measure_parsing(const scale_t& scale, const std::string& directory, const lines_t& lines);

// Through the real programs.
void measure_shell(const scale_t& scale);
void measure_configuration(const scale_t& scale);
void measure_growth(const scale_t& scale);
/// A configuration pasted on a terminal, beside the same piped.
void measure_pasting(const scale_t& scale);
