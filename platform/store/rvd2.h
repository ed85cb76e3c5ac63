#pragma once

// The persistent store: keys and values in files under the root. A write that has returned
// survives the death of its process. Calls give 0 on success, else an errno value; ENOENT means no
// such key, or the end of a walk.

#include <cstdint>

/// Means something only in the process that opened the store.
enum rvd2_handle_t : int32_t { RVD2_NO_HANDLE = 0 };

struct rvd2_datum_t {
    void* address;
    uint32_t length;
};

constexpr unsigned RVD2_OPEN_EXISTING = 11;
constexpr unsigned RVD2_OPEN_CREATE = 27;

enum class rvd2_location { first, next };

/// `name` is a plain file name. On failure `*error` says why.
rvd2_handle_t rvd2_open(const char* name, unsigned flags, int* error);
void rvd2_close(rvd2_handle_t store);
/// Removes a store that is not open.
int rvd2_destroy(const char* name);

int rvd2_store(rvd2_handle_t store, rvd2_datum_t key, rvd2_datum_t value);
/// With `missing_ok`, an absent key counts as deleted.
int rvd2_delete(rvd2_handle_t store, rvd2_datum_t key, int missing_ok);
/// Copies into the buffer that `value` describes and sets its length; EMSGSIZE when too small.
int rvd2_fetch(rvd2_handle_t store, rvd2_datum_t key, rvd2_datum_t* value);

/// A handle has one position, which walks the keys in byte order. Writes don't disturb it.
int rvd2_move2location(rvd2_handle_t store, rvd2_location where);
int rvd2_move2key(rvd2_handle_t store, rvd2_datum_t key);
/// The key and the value at the position, copied as by `rvd2_fetch`.
int rvd2_getkey(rvd2_handle_t store, rvd2_datum_t* key);
int rvd2_getvalue(rvd2_handle_t store, rvd2_datum_t* value);

/// While one lives, the store's writes are held back, to take effect all together or not at all.
class rvd2_transaction_c {
public:
    explicit rvd2_transaction_c(rvd2_handle_t store);
    ~rvd2_transaction_c();
    rvd2_transaction_c(const rvd2_transaction_c&) = delete;
    rvd2_transaction_c& operator=(const rvd2_transaction_c&) = delete;

    /// Without it the writes are dropped. Inside another transaction it leaves them to that one.
    int commit();

private:
    rvd2_handle_t m_store;
    bool m_owns = false;
};
