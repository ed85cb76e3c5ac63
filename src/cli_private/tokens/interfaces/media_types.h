// The names of the media types: the kinds of interface, as small numbers.
#pragma once

#include "platform/interfaces/if_mask.h"

/// Media numbers run from 1 to `media_type_count` - 1; entry 0 is "Unknown".
constexpr unsigned media_type_count = 71;

extern "C" {

/// Gives the table of names, indexed by media number, and the number of its entries.
int qel_get_media_str(const char* const** table);

/// The number of the one media type whose name begins with `name`, letter case aside; `media_any`
/// when there is none or several, and 0 for a null name.
unsigned qel_str_to_media(const char* name);

/// The name of a media type; "Unknown" for a number that is none.
const char* qel_media_to_str(unsigned char media);
}
