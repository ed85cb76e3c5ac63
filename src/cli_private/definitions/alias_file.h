#pragma once

class alias_map_ptrs_c;

/// Adds the records of the alias-definition file at the host's `path` to `maps`. A record is
///
///     LEVEL [true|false [true|false]] NAME VALUE [; VALUE]...
///
/// and indented lines continue it. 1 on success. 0 when the file does not open, or at the first
/// incomplete record, whose position is left in src_file_g and src_line_g.
int process_alias_file(const char* path, alias_map_ptrs_c* maps);
