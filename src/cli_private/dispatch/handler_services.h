// What handlers and the CLI server may ask about a parsed command.
#pragma once

class parse_context_c;
class pnode_ptrs_c;
class tlv_ptrs_c;

/// The parse of the access-point command that is running, else null.
extern parse_context_c* g_ctx;

/// Whether the command has the keyword "internal".
int is_internal_cmd(parse_context_c& context);

extern "C" {
/// Writes over the start of each value of g_ctx that has this token id. -1 at the first that is too
/// short; those before it stay changed.
int cli_rewrite_tlv(unsigned token_id, const void* data, unsigned length);
int cmd_attr_value_replace(unsigned token_id, const void* data, unsigned length);
}

// For debugging: the first prints on standard output, the second traces.
void print_pnodes(const pnode_ptrs_c& nodes);
void print_tlvs(const tlv_ptrs_c& list);
