#include "platform/memory/segment.h"

#include "platform/memory/arena.h"
#include "platform/system/root.h"

#include <unistd.h>

namespace {

segment_id g_current = segment_id::server;
segment_id g_created = segment_id::server;

std::string path_of(segment_id segment, int reason)
{
    if (segment == segment_id::server)
        return cli_host_path(CLI_SERVER_SEGMENT_PATH);
    return reason == CLI_NO_SMM_LINE_CARD ? cli_host_path(CLI_LINE_CARD_SEGMENT_PATH) : "";
}

int create(segment_id segment, size_t capacity, int reason)
{
    if (!arena_of(segment).create(path_of(segment, reason), capacity))
        return 0;
    g_current = g_created = segment;
    return 1;
}

} // namespace

arena_c& arena_of(segment_id id)
{
    // Never destroyed: static objects may free into a segment until the process ends.
    static arena_c* const arenas[] = {new arena_c(segment_id::server),
                                      new arena_c(segment_id::private_tree)};
    return *arenas[id == segment_id::server ? 0 : 1];
}

arena_c& arena_holding(const void* address)
{
    const bool first = reinterpret_cast<uintptr_t>(address) - CLI_SEGMENT_BASE < CLI_SEGMENT_SPAN;
    return arena_of(first ? segment_id::server : segment_id::private_tree);
}

arena_c* writable_arena()
{
    return arena_of(g_created).is_writable() ? &arena_of(g_created) : nullptr;
}

int cli_smalloc_create(size_t capacity)
{
    return create(segment_id::server, capacity, CLI_NO_SMM_NONE);
}

int cli_smalloc_open(segment_id segment)
{
    return cli_smalloc_open_nosmm(segment, CLI_NO_SMM_LINE_CARD);
}

void cli_smalloc_close()
{
    arena_of(segment_id::server).close();
}

int cli_smalloc_create_nosmm(segment_id segment, size_t min_size, int reason)
{
    return min_size <= CLI_SEGMENT_SPAN && create(segment, CLI_SEGMENT_SPAN, reason);
}

int cli_smalloc_open_nosmm(segment_id segment, int reason)
{
    if (!arena_of(segment).open(path_of(segment, reason)))
        return 0;
    g_current = segment;
    return 1;
}

void cli_smalloc_close_nosmm(int)
{
    arena_of(segment_id::private_tree).close();
    g_current = segment_id::server;
}

int cli_smalloc_unlink_line_card()
{
    cli_smalloc_close_nosmm(CLI_NO_SMM_LINE_CARD);
    return unlink(cli_host_path(CLI_LINE_CARD_SEGMENT_PATH).c_str()) == 0;
}

bool cli_smalloc_is_stale()
{
    return arena_of(segment_id::server).is_stale();
}

void* cli_get_fixed_data()
{
    return cli_get_fixed_data(g_current);
}

void* cli_get_fixed_data(segment_id segment)
{
    return arena_of(segment).fixed_data();
}

void cli_set_fixed_data(void* data)
{
    if (arena_c* arena = writable_arena())
        arena->set_fixed_data(data);
}

size_t cli_get_used_memory()
{
    size_t total = 0;
    for (size_t tag = 0; tag < CLI_MEM_TYPE_COUNT; ++tag)
        total += cli_get_used_memory(static_cast<cli_mem_type_t>(tag));
    return total;
}

size_t cli_get_segment_size()
{
    return arena_of(g_current).size();
}

size_t cli_get_used_memory(cli_mem_type_t tag)
{
    return arena_of(g_current).used(tag);
}
