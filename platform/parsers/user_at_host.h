#pragma once

class help_label_ptrs_c;

/// The notation [user@]host.
class user_at_host_c {
public:
    /// Offers the forms that a word beginning with `prefix` can still take.
    static void get_help(const char* prefix, help_label_ptrs_c& labels);
};
