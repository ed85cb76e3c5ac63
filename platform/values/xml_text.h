// Text that an XML document can hold.
#pragma once

#include <string>
#include <string_view>

/// The text with each byte that XML cannot hold, not even escaped, replaced by U+FFFD: control
/// characters but tab, line feed and carriage return; U+FFFE and U+FFFF; and broken, overlong or
/// surrogate UTF-8. The rest stays as it is, so that a value keeps every character it can.
std::string xml_legal_text(std::string_view text);
