// Run-time keywords: switches with which components make the keywords defined as `dynamic $NAME`
// available.
//
// Only the server changes them. A session reads them under the read side of the server's lock.
#pragma once

#include "platform/values/string.h"
#include "quon/cli_rvd_array.h"

struct dynamic_keyword_c : malloc_c {
    string_c name;
    int32_t status = 0;

    /// For rvd_array::bind. A keyword that is read back is in the segment.
    static int serialize(dynamic_keyword_c* keyword, void* buffer, uint32_t* length);
    static dynamic_keyword_c* deserialize(const void* image, uint32_t length);
};

class dynamic_keyword_ptrs_c : public rvd_array<dynamic_keyword_c*, ARRAY_DELETES> {
public:
    /// The keyword's status; 0 too when there is none of that name.
    int find(const char* name) const;

    /// Creates the keyword or sets its status. False when memory ran out or the store refused it.
    bool add_dynamic_keyword(const char* name, int status);
    void del_dynamic_keyword(const char* name);

    unsigned get_array_len() const { return count(); }
};
