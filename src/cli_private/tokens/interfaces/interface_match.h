// What the interface parsers and their token handlers have in common.
#pragma once

#include "cli_tirel/interfaces/ifindex.h"
#include "platform/interfaces/if_mask.h"

#include <functional>
#include <string_view>

class help_label_ptrs_c;
class interface_token_data_c;
class lex_token_c;
class parse_context_c;
class pnode_c;
class tlv_c;

inline constexpr char interface_separators[] = " \t,-/.";

/// The token whose first verification in a line is left to the dispatcher. When a later one fails,
/// the line is tried in no further mode.
constexpr uint32_t delayed_verification_tid = 0x0D030001;

/// The types whose members have no order of indexes: a range of them is stored one by one.
constexpr bool is_listed_by_member(uint64_t mask)
{
    return mask == if_mask::bay || mask == if_mask::ext;
}

enum class member_result_t { listed, unknown, full };
/// Appends the existing interface of that type and number, unless the list has it already.
member_result_t add_named_member(qel_intf_range_t_& list, const char* type, uint32_t number);

void add_interface_help(help_label_ptrs_c& labels, std::string_view name, std::string_view help,
                        bool completable);

/// As `tirel_ifindex_verify`, except that the server, whose lines have been verified, asks nobody.
int verify_with_owner(const interface_table_entry_* row, qel_intf_range_t_& list,
                      const char** message, int no_form, const pnode_t* node);

/// Whether the command matched so far is negated.
bool is_no_form(const parse_context_c& ctx);

/// Where the caret goes for an owner's refusal other than "Invalid range".
enum class refusal_caret_t { word_start, line_end };

/// Runs `verify` when the token and the session call for it. False, after the error, when the
/// owner refuses.
bool owner_accepts(parse_context_c& ctx, const lex_token_c& word,
                   const interface_token_data_c& data, refusal_caret_t caret,
                   const std::function<int(const char** message, const pnode_t* node)>& verify);

/// Both end a match: they fill the TLV, note the interfaces for the role check and give 1.
int deliver_interface(parse_context_c& ctx, const pnode_c& node, tlv_c& tlv, uint32_t ifindex,
                      uint64_t type_mask);
int deliver_interfaces(parse_context_c& ctx, const pnode_c& node, tlv_c& tlv,
                       const qel_intf_range_t_& list);
