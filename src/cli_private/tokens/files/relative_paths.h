// Path and text arithmetic of the URI and file-name tokens. Nothing here touches a file.
#pragma once

/// Writes `base` (null allowed) followed by the components of `relative` into `out`, resolving "."
/// and "..". A ".." may climb into the base. Returns the length, or -1 when `size` is too small.
int cli_rel_to_abs_path(const char* base, const char* relative, char* out, int size);

/// Writes "/" and the first component of `text` into `out`. Returns the component's length, or -1
/// when `size` is too small.
int cli_copy_single_path_entry(char* out, const char* text, int size);

/// How often the character occurs in the text (null allowed).
int str_count(const char* text, int c);

/// 0 when the texts are equal, 1 when `b` is a proper beginning of `a`, else -1. `count` (null
/// allowed) receives the number of equal leading characters.
int str_match(const char* a, const char* b, unsigned* count);
