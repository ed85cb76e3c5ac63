// The members of an additive argument that is a list of ranges (VLANs "10,20-22", interfaces,
// hexadecimal numbers): a line adds members to the stored list, and its "no" form takes some out.
#pragma once

#include "platform/values/tlv.h"

/// Makes `stored` hold its members and those of `added`, in order and with runs joined. False, with
/// `stored` unchanged, unless both are lists of one kind and the members fit in one list.
bool cli_join_range_list(tlv_c& stored, const tlv_c& added);

/// Takes the members of `removed` out of `stored`. False, with `stored` unchanged, unless both are
/// lists of one kind and what remains fits in one list.
bool cli_leave_range_list(tlv_c& stored, const tlv_c& removed);

/// Whether `list` is a list of ranges without a member.
bool cli_range_list_is_empty(const tlv_c& list);
