// Rewritings of a command's syntax text, for schema generation and for listings.
#pragma once

#include <string>
#include <string_view>

// A `syntax` statement in the form that a schema is generated from: needless braces are blanked,
// and a leading "[no]" becomes a positive and a negative alternative. Unless g_xsd is set, the
// statement is returned as it is.
std::string massage_syntax_for_xsd(std::string_view statement);

// A syntax without its read-only parts, laid out for reading: each group and alternative on an
// indented line of its own, or all of it on one line.
std::string lay_out_syntax(std::string_view syntax, bool on_one_line);
