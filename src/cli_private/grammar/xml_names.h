// The XML element names of parse nodes and modes.
#pragma once

#include "platform/values/string.h"

class pnode_c;

/// Replaces what XML does not allow in a name: by words such as "__SLASH__", or else by "_".
/// Returns the number of blanks replaced.
int make_xml_compliant_name(fixed_string_c& name, bool use_underscores);

/// The element name of a node. That of an argument is marked with "__XML__PARAM__".
void get_xml_elem_name(const pnode_c* node, fixed_string_c& out);

/// "/exec" gives "_exec", "/exec/configure/if" gives "configure__if".
void mode_name_2_xml_mode_name(const char* mode_path, fixed_string_c& out);
