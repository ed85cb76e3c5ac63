// The commands that turn one configuration into another.
#pragma once

#include "programs/cdiff/configuration.h"

#include <optional>
#include <string>
#include <string_view>

/// Two configurations, read for comparing them.
class comparison_c {
public:
    comparison_c(clis_c& server, std::string_view from, std::string_view to);
    ~comparison_c();

    /// Lines to be run from configuration mode; empty when the two configurations are the same. In
    /// each mode the removals come first, last line first, and every mode is left by "exit".
    std::string commands();

private:
    clis_c& m_server;
    size_t m_text_size; ///< of the two files
    std::optional<configuration_c> m_present;
    std::optional<configuration_c> m_wanted;
};

/// The same in one call.
std::string config_difference(clis_c& server, std::string_view from, std::string_view to);
