// The members of a command's range arguments that its receivers rejected.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class msg_c;

/// Interface indexes or numbers from `low` to `high`, both included.
struct cmd_range_t {
    uint32_t low;
    uint32_t high;
};

enum class failed_range_kind_t : int32_t { interfaces = 14, integers = 19 };

/// The rejected members of one argument.
struct failed_ranges_ {
    /// The argument's token id; 0 when `kind` and `name` identify it.
    uint32_t tid = 0;
    std::vector<cmd_range_t> members;
    failed_range_kind_t kind = failed_range_kind_t::interfaces;
    /// The argument's label in the command that entered the mode, such as "<interface>".
    std::string name;
};

/// Adds members, keeping the list sorted and merged.
void cmd_mrange_range_add(failed_ranges_* ranges, uint32_t low, uint32_t high);
/// The members; none for null.
std::span<const cmd_range_t> cmd_mrange_list_get(const failed_ranges_* ranges);
bool cmd_mrange_contains(const failed_ranges_* ranges, uint32_t member);

/// The records of the running command. They stay valid until the next add or reset.
void qel_get_failed_ranges(failed_ranges_** records, int* count);
/// Adds a record, joining it with an earlier one for the same argument. An empty one is ignored.
void qel_add_failed_ranges(const failed_ranges_& record);
void qel_reset_failed_ranges();

/// For a service: puts a record into the reply to a command.
void cmd_failed_ranges_put(msg_c& reply, const failed_ranges_& record);
/// For the session: adds the records of a reply to those of the running command.
void cmd_failed_ranges_take(const msg_c& reply);
