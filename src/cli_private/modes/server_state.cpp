/*
 * Builds the state that the CLI server shares with its sessions, loads its persisted lists and
 * guards access to it. `clis_c::create` makes the object in shared memory and registers it as the
 * fixed data; `initialise_rvd` later opens the store by the name set in the object, binds five
 * lists to it and restores them. The lock methods keep no handle in the object: the caller passes
 * its own. The rest tracks the time of the last change and answers feature queries from the
 * restored list.
 */
#include "cli_private/modes/server_state.h"

#include "cli_private/common/mode_seam.h"
#include "cli_private/modes/record_types.h"
#include "platform/log/debug.h"
#include "platform/memory/segment.h"
#include "platform/store/sdb.h"
#include "platform/system/syserr.h"

#include <cerrno>
#include <ctime>

bool g_rwsem_lock_bypass;

namespace {

constexpr char unknown_time[] = "<NA>\n";
constexpr int server_lock_class = 12;
constexpr wrq_lock_attr_t shared_lock = {.owner = 190, .flags = 0x40000000};

// Says why in the debug history when it gives no handle.
rvd2_handle_t open_or_create_store(const char* name)
{
    int error = 0;
    rvd2_handle_t store = rvd2_open(name, RVD2_OPEN_EXISTING, &error);
    if (store == RVD2_NO_HANDLE)
        store = rvd2_open(name, RVD2_OPEN_CREATE, &error);
    if (store == RVD2_NO_HANDLE) {
        cli_debug_history("log: Failed to create runtime info(%s) %s\n", name, syserr2str(error));
        // Set after the logging, which may itself change errno.
        errno = error;
    }
    return store;
}

template <typename Element>
void bind_and_restore(rvd_array<Element*, ARRAY_DELETES>& list, rvd2_handle_t store, uint8_t type)
{
    list.bind(store, type, Element::serialize, Element::deserialize);
    list.restore();
}

// The server can work without it.
void open_local_database(const char* name)
{
    if (const int error = sdb_create(name))
        cli_debug_history("log: Failed to create lsdb: %s\n", syserr2str(error));
    static unique_fd_c database;
    if (const int error = sdb_open(name, database))
        cli_debug_history("log: Failed to open rw the lsdb: %s\n", syserr2str(error));
}

} // namespace

void clis_set_forked_clic()
{
    g_rwsem_lock_bypass = true;
}

clis_c::clis_c() : last_change(unknown_time), iib_cache(get_malloc_type()) {}

clis_c* clis_c::create()
{
    auto* server = new (placement::shared, cli_mem_type_t::other) clis_c;
    if (server)
        cli_set_fixed_data(server);
    return server;
}

int clis_c::create_lock(unsigned shared, wrq_lock_t** lock) const
{
    // `*lock` is left untouched here although the result is 1.
    if (locks_disabled)
        return 1;
    wrq_lock_attr_t attributes;
    wrq_lock_attr_init(&attributes);
    attributes.owner = shared_lock.owner;
    attributes.flags |= shared_lock.flags;
    *lock = wrq_create_rwsem_lock(shared ? &attributes : nullptr, server_lock_class);
    return *lock != nullptr;
}

int clis_c::destroy_lock(wrq_lock_t* lock) const
{
    if (lock && !locks_disabled)
        wrq_destroy_lock(lock);
    return 1;
}

int clis_c::acquire_lock(unsigned write, wrq_lock_t* lock) const
{
    // This comes before the null check, so a process that bypasses locking needs no handle. The
    // bypass flag is per process, whereas `locks_disabled` holds for everyone who shares the
    // state.
    if (locks_disabled || g_rwsem_lock_bypass)
        return 1;
    if (!lock)
        return 0;
    return write ? wrq_lock_acquire_wrlock(lock) : wrq_lock_acquire_rdlock(lock);
}

int clis_c::release_lock(unsigned write, wrq_lock_t* lock) const
{
    if (locks_disabled || g_rwsem_lock_bypass)
        return 1;
    if (!lock)
        return 0;
    return write ? wrq_lock_release_wrlock(lock) : wrq_lock_release_rdlock(lock);
}

void clis_c::set_dirty(unsigned dirty)
{
    // Clearing leaves `last_change` alone, and `config_dirty_2` too, so `is_config_dirty` may
    // still hold afterwards.
    config_dirty = dirty;
    if (!dirty)
        return;
    // Thousands of lines change the configuration within one second; the text is made once.
    static time_t formatted_time;
    static char text[32];
    if (const time_t now = std::time(nullptr); now != formatted_time && ctime_r(&now, text))
        formatted_time = now;
    // Compared with the stored text, not with the cached second, because `set_last_change` may
    // have replaced it meanwhile.
    if (last_change != text)
        last_change = text;
}

void clis_c::set_last_change(const char* text)
{
    // Only the first colon ends the label: "LABEL: 10:20:30" gives "10:20:30". Null or a line
    // without a colon gives the unknown time.
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    last_change = colon ? colon + (colon[1] == ' ' ? 2 : 1) : unknown_time;
}

unsigned clis_c::feature_present(const char* name) const
{
    const std::string_view wanted = name;
    for (const feature_c* feature : features) {
        const std::string_view own = feature->get_name();
        // Compares up to the first dot, or further if the wanted name is longer. For "ospf.2",
        // wanting "ospf" compares 4 characters and "ospf.2" compares 6, while "osp" still compares
        // 4 and fails.
        const size_t length = std::max(std::min(own.find('.'), own.size()), wanted.size());
        if (own.substr(0, length) == wanted)
            return 1;
    }
    return 0;
}

int clis_c::initialise_rvd()
{
    // Destroyed before the open, so that the open finds nothing to restore.
    if (discard_persisted)
        rvd2_destroy(runtime_store_name.c_str());
    runtime_store = open_or_create_store(runtime_store_name.c_str());
    if (runtime_store == RVD2_NO_HANDLE)
        return 0;

    bind_and_restore(features, runtime_store, record_type::feature);
    bind_and_restore(comp_tags, runtime_store, record_type::comp_tag);
    bind_and_restore(dynamic_tokens, runtime_store, record_type::dynamic_token);
    bind_and_restore(dynamic_ranges, runtime_store, record_type::dynamic_range);
    bind_and_restore(dynamic_keywords, runtime_store, record_type::dynamic_keyword);
    open_local_database(lsdb_name.c_str());
    initialised = 1;
    return 1;
}

server_lists_t server_lists_of(clis_c& server)
{
    return {.dynamic_tokens = &server.dynamic_tokens,
            .dynamic_ranges = &server.dynamic_ranges,
            .dynamic_keywords = &server.dynamic_keywords,
            .alias_maps = &server.alias_maps};
}
