/*
 * Implements the store on LMDB, with one environment and one unnamed database for each open
 * handle. Reads and writes of the database pass through `transact`, which joins the handle's
 * pending transaction or wraps the work in one of its own. A walk keeps only a copy of its key
 * between calls and finds its place again each time. LMDB's statuses are turned into errno values
 * on the way out.
 */
#include "platform/store/rvd2.h"

#include "platform/system/files.h"
#include "platform/system/root.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <lmdb.h>
#include <unistd.h>

namespace {

// The upper limit of a store's size: 1 GiB with 64-bit pointers, else 64 MiB. A write that needs
// more fails with ENOSPC.
constexpr size_t MAP_SIZE = size_t{sizeof(void*) > 4 ? 1024 : 64} << 20;

struct store_t {
    MDB_env* environment = nullptr;
    MDB_dbi database = 0;
    MDB_txn* pending = nullptr; ///< of an `rvd2_transaction_c`
    /// A walk remembers its key and holds no cursor, so writes can't disturb it.
    std::optional<std::string> position;
};

std::map<rvd2_handle_t, store_t>& stores()
{
    // The map is never destroyed, so objects that outlive `main` can still use their stores. Its
    // nodes don't move, so a pointer from `find_store` holds until that store is closed.
    static auto& open_stores = *new std::map<rvd2_handle_t, store_t>;
    return open_stores;
}

store_t* find_store(rvd2_handle_t handle)
{
    const auto found = stores().find(handle);
    return found == stores().end() ? nullptr : &found->second;
}

int to_errno(int status)
{
    if (status == MDB_NOTFOUND)
        return ENOENT;
    if (status == MDB_MAP_FULL)
        return ENOSPC;
    // LMDB's own codes are negative, while system errors come through it as positive errno values
    // and pass unchanged, as does 0.
    return status < 0 ? EIO : status;
}

MDB_val to_value(rvd2_datum_t datum)
{
    // LMDB puts the size before the address, the reverse of `rvd2_datum_t`.
    return {datum.length, datum.address};
}

int copy_out(const MDB_val& value, rvd2_datum_t* buffer)
{
    // When the value doesn't fit, neither the buffer nor its length is changed, so the caller
    // doesn't learn the size it needs.
    if (value.mv_size > buffer->length)
        return EMSGSIZE;
    buffer->length = value.mv_size;
    std::memcpy(buffer->address, value.mv_data, value.mv_size);
    return 0;
}

/// Runs `work(store, transaction)` in the pending transaction, or in one of its own.
template <typename Work>
int transact(rvd2_handle_t handle, unsigned flags, Work work)
{
    store_t* store = find_store(handle);
    if (!store)
        return EBADF;
    // Joining the pending transaction lets reads see its uncommitted writes. It is also necessary:
    // LMDB has one writer at a time, and a second write transaction here would wait for the first
    // forever. A failure doesn't abort it; that is left to its owner.
    if (store->pending)
        return to_errno(work(*store, store->pending));

    MDB_txn* transaction = nullptr;
    if (const int status = mdb_txn_begin(store->environment, nullptr, flags, &transaction))
        return to_errno(status);
    if (const int status = work(*store, transaction)) {
        mdb_txn_abort(transaction);
        return to_errno(status);
    }
    return to_errno(mdb_txn_commit(transaction));
}

/// Moves to the first key above `after`, or to the very first.
int seek(store_t& store, MDB_txn* transaction, std::optional<std::string> after)
{
    MDB_cursor* cursor = nullptr;
    if (const int status = mdb_cursor_open(transaction, store.database, &cursor))
        return status;
    MDB_val key = after ? MDB_val{after->size(), after->data()} : MDB_val{};
    MDB_val value{};
    const auto key_text = [&] { return std::string(static_cast<char*>(key.mv_data), key.mv_size); };

    // MDB_SET_RANGE finds the first key at or above `after`, so an equal key must be stepped over.
    // With keys "a" and "c", a walk at "a" lands on "a" and steps to "c"; if "a" has been deleted,
    // it lands on "c" directly.
    int status = mdb_cursor_get(cursor, &key, &value, after ? MDB_SET_RANGE : MDB_FIRST);
    if (status == 0 && after && key_text() == *after)
        status = mdb_cursor_get(cursor, &key, &value, MDB_NEXT);
    // The key is copied because LMDB's pointers die with the transaction. At the end of the keys
    // the position is cleared, so a further step gives ENOENT again and doesn't start over.
    store.position = status == 0 ? std::optional(key_text()) : std::nullopt;
    mdb_cursor_close(cursor);
    return status;
}

std::string store_path(const char* name)
{
    return cli_host_path("/var/store") + cli_normal_path(name);
}

// A failure leaves the environment in `store`, for the caller to close. MDB_NOSUBDIR makes `path`
// the data file itself, with a lock file beside it that ends in "-lock".
int open_environment(store_t& store, const std::string& path)
{
    if (const int status = mdb_env_create(&store.environment))
        return status;
    if (const int status = mdb_env_set_mapsize(store.environment, MAP_SIZE))
        return status;
    // Syncing the data alone keeps the store whole through a power failure, at half the cost.
    if (const int status = mdb_env_open(store.environment, path.c_str(),
                                        MDB_NOSUBDIR | MDB_NOMETASYNC | MDB_NOTLS, 0600))
        return status;
    // Frees the reader slots of processes that died while reading, which would otherwise keep old
    // pages from being used again.
    return mdb_reader_check(store.environment, nullptr);
}

} // namespace

rvd2_handle_t rvd2_open(const char* name, unsigned flags, int* error)
{
    static int32_t last_handle = 0;
    const std::string path = store_path(name);
    // LMDB would create a missing file by itself, so any flags but RVD2_OPEN_CREATE need this
    // check that the file is there.
    if (flags == RVD2_OPEN_CREATE ? !cli_make_directories(cli_parent_directory(path), 0700)
                                  : access(path.c_str(), F_OK) != 0) {
        *error = errno;
        return RVD2_NO_HANDLE;
    }

    // Handles count up from 1 and a closed one isn't given out again, so using it gives EBADF and
    // doesn't reach another store.
    const auto handle = static_cast<rvd2_handle_t>(++last_handle);
    *error = to_errno(open_environment(stores()[handle], path));
    // The database handle outlives this transaction only because `transact` commits it, though it
    // is read-only; an abort would close the handle.
    if (*error == 0)
        *error = transact(handle, MDB_RDONLY, [](store_t& store, MDB_txn* transaction) {
            return mdb_dbi_open(transaction, nullptr, 0, &store.database);
        });
    if (*error == 0)
        return handle;
    rvd2_close(handle);
    return RVD2_NO_HANDLE;
}

// An unknown handle is ignored. LMDB wants an environment's transactions ended before it is
// closed, so no `rvd2_transaction_c` may still be open on this one.
void rvd2_close(rvd2_handle_t handle)
{
    if (const store_t* store = find_store(handle))
        mdb_env_close(store->environment);
    stores().erase(handle);
}

int rvd2_destroy(const char* name)
{
    const std::string path = store_path(name);
    // Only the data file decides the result; the lock file may be absent.
    unlink((path + "-lock").c_str());
    return unlink(path.c_str()) == 0 ? 0 : errno;
}

int rvd2_store(rvd2_handle_t handle, rvd2_datum_t key, rvd2_datum_t value)
{
    return transact(handle, 0, [&](store_t& store, MDB_txn* transaction) {
        MDB_val stored_key = to_value(key);
        MDB_val stored_value = to_value(value);
        // Without flags, a put replaces the value of a key that exists.
        return mdb_put(transaction, store.database, &stored_key, &stored_value, 0);
    });
}

int rvd2_delete(rvd2_handle_t handle, rvd2_datum_t key, int missing_ok)
{
    const int error = transact(handle, 0, [&](store_t& store, MDB_txn* transaction) {
        MDB_val stored_key = to_value(key);
        return mdb_del(transaction, store.database, &stored_key, nullptr);
    });
    return error == ENOENT && missing_ok ? 0 : error;
}

int rvd2_fetch(rvd2_handle_t handle, rvd2_datum_t key, rvd2_datum_t* value)
{
    return transact(handle, MDB_RDONLY, [&](store_t& store, MDB_txn* transaction) {
        MDB_val stored_key = to_value(key);
        MDB_val stored_value{};
        const int status = mdb_get(transaction, store.database, &stored_key, &stored_value);
        // The copy has to be made inside the transaction, while LMDB's pointer is still valid.
        return status ? status : copy_out(stored_value, value);
    });
}

int rvd2_move2location(rvd2_handle_t handle, rvd2_location where)
{
    return transact(handle, MDB_RDONLY, [&](store_t& store, MDB_txn* transaction) {
        if (where == rvd2_location::first)
            return seek(store, transaction, std::nullopt);
        // Without a position there is no next key, so a walk has to begin with `first` or
        // `rvd2_move2key`.
        return store.position ? seek(store, transaction, store.position) : MDB_NOTFOUND;
    });
}

int rvd2_move2key(rvd2_handle_t handle, rvd2_datum_t key)
{
    return transact(handle, MDB_RDONLY, [&](store_t& store, MDB_txn* transaction) {
        MDB_val stored_key = to_value(key);
        MDB_val stored_value{};
        const int status = mdb_get(transaction, store.database, &stored_key, &stored_value);
        // The position moves only if the key exists; a failed search leaves the old one in place.
        if (status == 0)
            store.position.emplace(static_cast<char*>(key.address), key.length);
        return status;
    });
}

int rvd2_getkey(rvd2_handle_t handle, rvd2_datum_t* key)
{
    store_t* store = find_store(handle);
    if (!store || !store->position)
        return store ? ENOENT : EBADF;
    return copy_out({store->position->size(), store->position->data()}, key);
}

int rvd2_getvalue(rvd2_handle_t handle, rvd2_datum_t* value)
{
    store_t* store = find_store(handle);
    if (!store || !store->position)
        return store ? ENOENT : EBADF;
    const auto length = static_cast<uint32_t>(store->position->size());
    // Looks the remembered key up afresh. If it was deleted meanwhile this gives ENOENT, though
    // `rvd2_getkey` still returns the key.
    return rvd2_fetch(handle, {store->position->data(), length}, value);
}

rvd2_transaction_c::rvd2_transaction_c(rvd2_handle_t handle) : m_store(handle)
{
    store_t* store = find_store(handle);
    // A nested object finds `pending` set and doesn't own it, so its commit and its destructor
    // leave the outer transaction alone.
    m_owns = store && !store->pending &&
             mdb_txn_begin(store->environment, nullptr, 0, &store->pending) == 0;
}

rvd2_transaction_c::~rvd2_transaction_c()
{
    if (store_t* store = m_owns ? find_store(m_store) : nullptr)
        mdb_txn_abort(std::exchange(store->pending, nullptr));
}

int rvd2_transaction_c::commit()
{
    store_t* store = find_store(m_store);
    if (!store)
        return EBADF;
    // Ownership is given up before the commit, because LMDB frees the transaction even if the
    // commit fails, and the destructor must not abort it again.
    if (!std::exchange(m_owns, false))
        return 0;
    return to_errno(mdb_txn_commit(std::exchange(store->pending, nullptr)));
}
