// The arguments before a word, in the form that user libraries receive them.
#pragma once

#include "cli_private/grammar/parse_context.h"

#include <memory>

/// Replaces `list`, which may be a parse context, by the TLVs of the steps before `step`.
void clip_collect_path_tlvs(tlv_ptrs_c& list, const pnode_ref_c* step);

/// A handle for `args` behind the arguments of the session's modes, with `text` as its command
/// line. Null without a session, or when they are too many. Release it with
/// cmd_paraminfo_to_rxhandle_free.
void* tlv_2_msg_handle(tlv_ptrs_c& args, const char* text, command_token_data_c& command);

struct callout_handle_deleter_t {
    void operator()(void* handle) const;
};
using callout_handle_ptr = std::unique_ptr<void, callout_handle_deleter_t>;

/// The arguments before the word being matched: along the match path, or else the context's own.
tlv_ptrs_c path_arguments(const parse_context_c& ctx);

/// The handle of those arguments; `purpose` stands in for the command line.
callout_handle_ptr path_handle(const parse_context_c& ctx, const char* purpose);
