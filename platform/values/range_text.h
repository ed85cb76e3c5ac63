// The renderers of range and interface values. A value that is too short gives the empty text.
#pragma once

#include <string>

class tlv_c;

std::string integer_range_text(const tlv_c& tlv);
std::string integer_list_text(const tlv_c& tlv);
std::string uinteger_range_text(const tlv_c& tlv);
std::string hex_range_text(const tlv_c& tlv);
std::string hex_list_text(const tlv_c& tlv);
/// Defined in interfaces/, which alone can name an interface.
std::string interface_text(const tlv_c& tlv);
std::string interface_range_text(const tlv_c& tlv);
std::string interface_name_range_text(const tlv_c& tlv);
