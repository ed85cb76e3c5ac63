#pragma once

// The shared segments. One process creates a segment and is its only writer; the others map it
// read-only at the same address. Functions with an int result give 1 on success and 0 on failure.

#include "platform/memory/malloc.h"

enum class segment_id : uint8_t {
    server = 1,       ///< built by the CLI server, attached by every session
    private_tree = 2, ///< built by a shell that has no server
};

/// Why a shell builds its own parse trees. Line-card shells share theirs through a file; the other
/// reasons give a segment that ends with its process.
enum cli_no_smm_reason_t : int {
    CLI_NO_SMM_NONE = 0,
    CLI_NO_SMM_LINE_CARD = 1,
    CLI_NO_SMM_FALLBACK = 2,
    CLI_NO_SMM_PRIVATE_TREE = 4,
};

constexpr char CLI_SERVER_SEGMENT_PATH[] = "/var/run/cli.segment";
constexpr char CLI_LINE_CARD_SEGMENT_PATH[] = "/rsw/shm/cli";

/// Null while this process holds the segments' addresses; otherwise why no segment can be created
/// or opened, naming the range. Creating or opening one says this on standard error, once.
const char* cli_segment_range_taken();

/// Creates the server's segment, which takes room only as it fills, up to `capacity` bytes.
/// Processes that have an earlier one mapped keep that.
int cli_smalloc_create(size_t capacity = CLI_SEGMENT_SPAN);
/// Maps a segment read-only; succeeds at once when this process has it mapped already.
int cli_smalloc_open(segment_id segment);
/// Unmaps the server's segment.
void cli_smalloc_close();

/// Creates a segment without the server's help. `min_size` is only a lower limit of its capacity.
int cli_smalloc_create_nosmm(segment_id segment, size_t min_size, int reason);
int cli_smalloc_open_nosmm(segment_id segment, int reason);
/// Unmaps the private segment.
void cli_smalloc_close_nosmm(int reason);
/// Unmaps the line-card segment and removes its file.
int cli_smalloc_unlink_line_card();

/// True when the mapped server segment has been replaced or removed: its server has restarted.
bool cli_smalloc_is_stale();

/// The object that a segment's readers start from; null while none is set or mapped. The forms
/// without a segment mean the one this process created or opened last.
void* cli_get_fixed_data();
void* cli_get_fixed_data(segment_id segment);
void cli_set_fixed_data(void* data);

/// Bytes allocated in the current segment, in all or under one tag.
size_t cli_get_used_memory();
/// Bytes that the current segment takes: what is allocated, with the room between and after it.
size_t cli_get_segment_size();
size_t cli_get_used_memory(cli_mem_type_t tag);
