// Run-time tokens: named lists of values that components register with the CLI server.
//
// Only the server changes them. A session reads them under the read side of the server's lock, and
// copies out what it keeps. A change gives false when memory ran out or the store refused it.
#pragma once

#include "platform/values/string.h"
#include "quon/cli_rvd_array.h"

#include <string>
#include <vector>

struct dynamic_item_c : malloc_c {
    string_c keyword;
    uint32_t pid = 0; ///< of the process that registered it
    string_c help;
    string_c session; ///< the configuration session that staged it; empty once it is committed
    uint32_t case_sensitive = 0;

    /// A sort procedure: by keyword, then session, then pid.
    static int compare(dynamic_item_c* a, dynamic_item_c* b);
};

/// An item on the process heap.
struct dynamic_item_copy_t {
    std::string keyword;
    uint32_t pid;
    std::string help;
    std::string session;
    uint32_t case_sensitive;
};

/// The values of one token. A null `session` stands for any session, except when a sorted list is
/// searched: there it stands for none.
class dynamic_item_ptrs_c : public array<dynamic_item_c*, ARRAY_DELETES> {
public:
    /// Adds the item, or gives the one that is there already the new help, when there is one.
    bool add_item(const char* keyword, unsigned pid, const char* help, const char* session,
                  int case_sensitive);
    void del_item(const char* keyword, unsigned pid, const char* session);

    /// Makes the session's items everybody's. Each replaces a committed one of its keyword and pid.
    void commit_items(const char* session);
    void abort_items(const char* session);

    /// What the items are now, to `restore` when a change of them cannot be stored.
    std::vector<dynamic_item_copy_t> copy() const;
    /// Replaces the items by those of a copy, in its order. False when memory ran out.
    bool restore(const std::vector<dynamic_item_copy_t>& items);

private:
    /// The count when there is no such item.
    uint32_t index_of(const char* keyword, unsigned pid, const char* session) const;
};

struct dynamic_token_c : malloc_c {
    string_c name;
    dynamic_item_ptrs_c items;

    /// A sort procedure: by name.
    static int compare(dynamic_token_c* a, dynamic_token_c* b);

    /// For rvd_array::bind. A token that is read back is in the segment, its items unsorted.
    static int serialize(dynamic_token_c* token, void* buffer, uint32_t* length);
    static dynamic_token_c* deserialize(const void* image, uint32_t length);
};

class dynamic_token_ptrs_c : public rvd_array<dynamic_token_c*, ARRAY_DELETES> {
public:
    using item_sort_proc_t = dynamic_item_ptrs_c::sort_procedure_t;

    /// 1, with `token` set, when there is one of that name.
    int find_tokens(const char* name, dynamic_token_c*& token) const;

    /// Creates the token when it is new. A change that the store refuses is undone.
    bool add_token_item(const char* name, const char* keyword, unsigned pid, const char* help,
                        const char* session, int case_sensitive);

    // These leave everything as it is for an unknown name.
    bool del_token_item(const char* name, const char* keyword, unsigned pid, const char* session);
    bool commit_token_items(const char* name, const char* session);
    bool abort_token_items(const char* name, const char* session);
    bool del_token(const char* name);

    /// The order of the items of the tokens that are created from now on.
    void set_item_sort_proc(item_sort_proc_t procedure);

private:
    uint32_t index_of(const char* name) const;
    /// Applies `change` to the items of the token at `index` and stores the token. `change` gives
    /// false when memory ran out, and has then changed nothing; when the store fails the items
    /// are put back as they were.
    template <typename change_t>
    bool change_stored(uint32_t index, change_t change);
    template <typename change_t>
    bool change_items(const char* name, change_t change);

    uint32_t m_item_sort_proc = 0;
};
