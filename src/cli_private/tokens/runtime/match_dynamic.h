// Matches a word against the values of a run-time token.
#pragma once

#include "cli_private/common/token_seam.h"

struct dynamic_item_c;

struct match_dynamic_data_c {
    const char* name = nullptr; ///< of the run-time token
    const char* text = nullptr; ///< the word as typed
    unsigned pid = 0;           ///< that a committed value must carry; 0 for any
    bool must_exist = false;
    bool can_miss = false; ///< a word that is not in the list will do too
};

enum {
    DYNAMIC_REFUSED = -1,
    DYNAMIC_EXACT = 0, ///< `entry` is the value, or null for a word that was taken on trust
    DYNAMIC_BEGUN = 1, ///< `entry` is the last value that the word begins; null for the empty word
};

/// `entry` points into the shared list: copy it before the server's lock is released. `*length`
/// (null allowed) receives the most characters that the word shares with a value. The CLI server,
/// and a process that loads its configuration, take every word on trust, and none as abbreviated.
int clip_match_dynamic(parse_context_c& ctx, const match_dynamic_data_c& data, const char*& entry,
                       lex_token_c& word, unsigned* length);
int clip_match_dynamic(parse_context_c& ctx, const char* name, const char* text, const char*& entry,
                       lex_token_c& word, unsigned* length);

/// The run-time token that a dynamic string's node takes its values from.
const char* run_time_token_name(const pnode_c& node);

/// Whether `text` begins or equals the value, by the value's own rule of case.
bool dynamic_item_begins(const dynamic_item_c& item, const char* text, unsigned* agreeing);

/// Whether the value is committed, or staged by the configuration session that this shell is in.
bool dynamic_item_in_session(const dynamic_item_c& item);
