#pragma once

#include <ctime>
#include <string>
#include <string_view>

struct prompt_request_t;

/// Replaces the backslash escapes of a prompt template, for a session in the mode `fq`.
std::string expand_prompt_template(std::string_view text, const prompt_request_t& request,
                                   std::string_view fq, std::time_t now);
