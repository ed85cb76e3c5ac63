#pragma once

#include "cli_private/tokens/word_match.h"

#include <optional>

/// Where the host begins in a word [user@]host; nothing, with the reason recorded, for an empty
/// user or a second '@'.
inline std::optional<size_t> skip_user_part(const word_match_t& match)
{
    const std::string_view text = match.text();
    const size_t at = text.find('@');
    if (at == text.npos)
        return 0;
    if (at == 0)
        match.refuse(0, "%% '@' without a username");
    else if (const size_t second = text.find('@', at + 1); second != text.npos)
        match.refuse(second, "%% Invalid address format");
    else
        return at + 1;
    return std::nullopt;
}
