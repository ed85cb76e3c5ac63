#include "fuzz/server_snapshot.h"

#include "cli_private/definitions/reader_state.h"
#include "platform/memory/segment.h"
#include "platform/system/root.h"

#include <cstring>
#include <stdexcept>

#include <sys/stat.h>

namespace {

char* segment_start()
{
    return reinterpret_cast<char*>(CLI_SEGMENT_BASE);
}

} // namespace

server_snapshot_c::server_snapshot_c() : m_loaded_files(g_cli_loaded_files)
{
    // The segment's file holds as many bytes as its allocator has been given.
    struct stat status {};
    if (stat(cli_host_path(CLI_SERVER_SEGMENT_PATH).c_str(), &status) != 0 ||
        cli_get_fixed_data(segment_id::server) == nullptr)
        throw std::runtime_error("no server segment to take a snapshot of");
    m_segment.assign(segment_start(), static_cast<size_t>(status.st_size));
}

std::string server_snapshot_c::restore()
{
    // What grew beyond the snapshot is left as it is: the allocator that is put back no longer
    // counts it, and takes it again as it grows.
    std::memcpy(segment_start(), m_segment.data(), m_segment.size());
    g_cli_loaded_files = m_loaded_files;
    return (m_odd = !m_odd) ? "fuzzed1.cli" : "fuzzed2.cli";
}
