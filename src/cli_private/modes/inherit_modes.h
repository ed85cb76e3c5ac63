#pragma once

#include "platform/values/string.h"

/// The entered modes whose commands are inherited. Each is given as a fully qualified command, and
/// kept as "P:" (with its sub-modes) or "N:" (alone) and that command's configuration part.
class inherit_modes_c : public string_array_c {
public:
    void add_mode(const char* fq, unsigned with_submodes);
    void del_mode(const char* fq, unsigned with_submodes);
    /// Removes the entries of both kinds for the mode and for all that begin with it.
    void del_mode_submodes(const char* fq);

    /// With a flag: whether there is an entry of that kind for exactly this mode. Without: whether
    /// any entry covers the mode.
    int has_mode(const char* fq, const unsigned* with_submodes = nullptr) const;
    /// The mode and kind of an entry; null past the end.
    const char* get_fq_cmd(unsigned index, unsigned* with_submodes) const;
    unsigned get_size() const { return count(); }
};
