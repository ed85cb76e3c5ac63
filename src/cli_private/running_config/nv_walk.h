// The category walk (`nv_rec_c::write_acfg`), for listings that need each line's category.
#pragma once

#include "cli_private/running_config/nv_rec.h"

/// The callbacks of a walk, one for each kind, and the ancestors that are printed only if
/// something below them is. A line ends with a newline.
class nv_rec_walk_ptrs_c {
public:
    void (*print_plain)(void* context, nv_element element, const char* line, int depth) = nullptr;
    void (*print_interface)(void* context, nv_element element, uintptr_t caller_word,
                            const char* line, int depth) = nullptr;
    void (*print_keyed)(void* context, nv_element element, const char* key, const char* line,
                        int depth) = nullptr;

    std::vector<const nv_rec_walk_c*> deferred;

    /// Prints the deferred ancestors and forgets them.
    void acfg_print();
};

/// One level of a walk. The caller fills the top one.
class nv_rec_walk_c {
public:
    enum class kind_t { plain = 0, keyed = 1, interface = 2 };

    void* context = nullptr;
    const char* vrf = nullptr; ///< only this VRF's lines; "default" for those without one
    const char* key = nullptr;
    uintptr_t inherited_word = 0; ///< the caller's; handed down unchanged
    unsigned component = 0;       ///< only this component's lines and their ancestors
    uintptr_t caller_word = 0;    ///< for `print_interface`
    int depth = 0;
    kind_t kind = kind_t::plain;
    nv_element element = nv_element::none;
    std::string line;
    nv_rec_walk_ptrs_c* pending = nullptr; ///< required

    void set_key(const char* new_key)
    {
        key = new_key;
        kind = kind_t::keyed;
    }
    bool is_vrf_matching(const std::optional<std::string>& record_vrf) const;
    void acfg_print() const;
};

/// The line with single blanks, "IPStorageA/B/C" as " IPStorageA/C", and a newline.
std::string tirel_fixup_line(std::string_view line);
