// Prints a list of records as a table, or as blocks of "header : value" lines. The caller fills an
// iterator with the callbacks that give the entries and their fields, and runs it.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { CLI_ITR_SCREEN_WIDTH = 80, CLI_ITR_LINE_SIZE = 4096 };

/// What a field's text is wanted for.
enum { CLI_ITR_CELL = 0, CLI_ITR_DETAIL = 1 };

typedef struct cli_itr_format_t {
    char alignment; ///< 'l' or 'L' for left, anything else for right
    int32_t width;  ///< a longer text is cut
    char type;      ///< 't' for plain text; 'w' in the last column continues a long text below
    int32_t reserved;
} cli_itr_format_t;

typedef struct cli_itr_t cli_itr_t;
struct cli_itr_t {
    /// When set, its text is the whole output.
    const char* (*text)(cli_itr_t* itr);
    /// The entry of single-entry mode; null when there is none.
    const void* (*get)(cli_itr_t* itr);
    /// The entry after `entry`, the first after null; null at the end.
    const void* (*next)(cli_itr_t* itr, const void* entry);
    /// Optional. 0 prints `message`, of at most CLI_ITR_LINE_SIZE bytes, in place of the entries.
    int (*pre)(cli_itr_t* itr, char* message);
    /// Optional; called after the entries.
    void (*post)(cli_itr_t* itr);
    /// The text needs to last only until the next call.
    const char* (*field)(int column, const void* entry, int mode);
    int single_entry;
    int detail;
    const char* const* headers; ///< may be null
    /// Null shares the screen evenly. A table's widths and gaps must fit CLI_ITR_SCREEN_WIDTH.
    const cli_itr_format_t* formats;
    int formats_owned;
    int column_count;
    int flush;                   ///< after every entry
    void* user_data;             ///< the caller's
    struct _cli_data_t* channel; ///< the command whose output this is
    /// Without a channel: a descriptor, which the run closes, or 0 for standard output.
    int fd;
    char line[CLI_ITR_LINE_SIZE];
};

/// Zeroes the iterator and returns it.
cli_itr_t* cli_itr_init(cli_itr_t* itr);
/// Prints, and cleans up. An iterator that cannot be run prints nothing; the syslog says why.
void cli_itr_run(cli_itr_t* itr);
/// Frees the formats that a run has made.
void cli_itr_cleanup(cli_itr_t* itr);

#ifdef __cplusplus
}
#endif
