// A command for a list of interfaces or VLANs is recorded once for each member.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class clis_c;
class parse_context_c;
class tlv_c;
class tlv_ptrs_c;

/// True for an interface or VLAN list.
bool is_list(const tlv_c& arg);
/// True when it names exactly one.
bool is_single(const tlv_c& list);

/// True when a command's arguments hold the list of an interface range or a VLAN range that its
/// mode was entered with. The server tells the notifiees of such a command once for each member;
/// the shell tells them of any other command itself.
bool is_inside_range(const tlv_ptrs_c& arguments);

/// The command `fq`, in its full form, once for each member of the list that its outermost mode, or
/// the command itself, enters. Empty when there is no such list. `context` is used to parse.
std::vector<std::string> cli_list_members(clis_c& server, parse_context_c& context,
                                          std::string_view fq);
