// The text of the values in token_values.h and address_values.h, for tlv_c::to_string. Each text
// parses back to its value; a value too short for its type gives the empty text.
#pragma once

#include <string>

class tlv_c;

std::string hex_text(const tlv_c& tlv);
std::string time_text(const tlv_c& tlv);
std::string float_text(const tlv_c& tlv);
std::string asn_text(const tlv_c& tlv);
std::string octets_text(const tlv_c& tlv);

/// The type and the text as it is held, perhaps in clear: whoever logs a command masks it first.
std::string password_text(const tlv_c& tlv);

/// Without the password.
std::string uri_text(const tlv_c& tlv);

std::string ipv4_address_text(const tlv_c& tlv);
std::string ipv4_prefix_text(const tlv_c& tlv);
std::string ipv6_address_text(const tlv_c& tlv);
std::string ipv6_prefix_text(const tlv_c& tlv);
std::string host_text(const tlv_c& tlv);
std::string mac_address_text(const tlv_c& tlv);
std::string fcid_text(const tlv_c& tlv);
std::string wwn_text(const tlv_c& tlv);
std::string lun_text(const tlv_c& tlv);
std::string system_id_text(const tlv_c& tlv);
std::string community_text(const tlv_c& tlv);
