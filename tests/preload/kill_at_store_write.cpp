// Preloaded into a service by a test, this kills the service at one of its writes to the store, or
// at one of the renames by which it puts a file in place.
//
// QEL_KILL_AT_STORE_WRITE names a file. While it is missing, the writes go on as usual. Once it
// holds "N before" or "N after", the writes from then on are counted, their number is kept in the
// same file name with ".count" added, and at the Nth the process is killed: before the write takes
// effect, or once it has.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <lmdb.h>

namespace {

std::atomic<MDB_txn*> g_writing{nullptr};
int g_counted = 0;

template <typename Function>
Function* next(Function*, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

struct aim_t {
    int at = 0;
    bool after = false;
};

bool read_aim(aim_t& aim)
{
    const char* path = std::getenv("QEL_KILL_AT_STORE_WRITE");
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file)
        return false;
    char phase[16] = "";
    const bool read = std::fscanf(file, "%d %15s", &aim.at, phase) == 2;
    std::fclose(file);
    aim.after = std::strcmp(phase, "after") == 0;
    return read;
}

void note_count()
{
    const std::string path = std::string(std::getenv("QEL_KILL_AT_STORE_WRITE")) + ".count";
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fprintf(file, "%d\n", g_counted);
        std::fclose(file);
    }
}

/// Counts the write that `write` makes, when a write is aimed at, and is killed at the one aimed
/// at.
template <typename Write>
int counted(Write write)
{
    aim_t aim;
    if (!read_aim(aim))
        return write();
    ++g_counted;
    note_count();
    if (g_counted == aim.at && !aim.after)
        raise(SIGKILL);
    const int status = write();
    if (g_counted == aim.at)
        raise(SIGKILL);
    return status;
}

} // namespace

extern "C" int mdb_txn_begin(MDB_env* environment, MDB_txn* parent, unsigned flags, MDB_txn** txn)
{
    static auto* const begin = next(&mdb_txn_begin, "mdb_txn_begin");
    const int status = begin(environment, parent, flags, txn);
    if (status == 0 && !parent && !(flags & MDB_RDONLY))
        g_writing = *txn;
    return status;
}

extern "C" int mdb_txn_commit(MDB_txn* txn)
{
    static auto* const commit = next(&mdb_txn_commit, "mdb_txn_commit");
    MDB_txn* expected = txn;
    if (!g_writing.compare_exchange_strong(expected, nullptr))
        return commit(txn);
    return counted([txn] { return commit(txn); });
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static auto* const next_rename = next(&rename, "rename");
    return counted([=] { return next_rename(from, to); });
}
