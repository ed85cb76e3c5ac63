// A record of an argument holds no length. The blocks that this process builds note the length of
// each value aside; for a block built apart, the type says how its value is laid out, as it does
// for the handler objects that build them.
#include "platform/runtime/param_values.h"

#include "platform/values/range_records.h"
#include "platform/values/token_values.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <pthread.h>

namespace {

struct noted_value_t {
    const void* value;
    size_t length;
};

// Blocks are built and read on more than one thread of the server, and may be freed while the
// process ends.
struct notes_t {
    std::mutex mutex;
    std::unordered_map<const param_arg_*, noted_value_t> lengths;
};

notes_t& notes()
{
    static auto& instance = *[] {
        auto* created = new notes_t;
        // A child of a fork finds the table free, whichever thread held it.
        pthread_atfork([] { notes().mutex.lock(); }, [] { notes().mutex.unlock(); },
                       [] { notes().mutex.unlock(); });
        return created;
    }();
    return instance;
}

constexpr size_t word = sizeof(uint32_t);

template <typename Record>
Record head_of(const param_arg_& arg)
{
    Record record;
    std::memcpy(&record, arg.value, sizeof record);
    return record;
}

// A list of interfaces carries its type mask in `if_mask` as well; a range written by name shares
// the code, leaves `if_mask` zero, and its record is the smaller.
size_t interface_range_size(const param_arg_& arg)
{
    return arg.if_mask != 0 ? sizeof(qel_intf_range_t_) : sizeof(if_range_t);
}

// The length word counts the header too, except where a library gave its bytes as they are:
// either way the value holds the header, and as many bytes as the word says.
size_t userdef_size(const param_arg_& arg)
{
    return std::max<size_t>(sizeof(userdef_header_t), head_of<userdef_header_t>(arg).length);
}

} // namespace

void param_arg_note_value_size(const param_arg_* arg, size_t length)
{
    notes_t& all = notes();
    const std::lock_guard lock(all.mutex);
    all.lengths[arg] = {arg->value, length};
}

void param_arg_forget_value_size(const param_arg_* arg)
{
    notes_t& all = notes();
    const std::lock_guard lock(all.mutex);
    all.lengths.erase(arg);
}

size_t param_arg_value_size(const param_arg_& arg)
{
    if (!arg.value)
        return 0;
    {
        notes_t& all = notes();
        const std::lock_guard lock(all.mutex);
        const auto found = all.lengths.find(&arg);
        if (found != all.lengths.end() && found->second.value == arg.value)
            return found->second.length;
    }
    switch (arg.type) {
    case QEL_ARG_STRING:
    case QEL_ARG_HOST:
        return std::strlen(static_cast<const char*>(arg.value)) + 1;
    case QEL_ARG_URI:
        return sizeof(uri_info_t);
    case QEL_ARG_USER_DEFINED:
        return userdef_size(arg);
    case QEL_ARG_FLOAT:
        return sizeof(float_value_t);
    case QEL_ARG_IPV4_ADDRESS:
    case QEL_ARG_FCID:
    case QEL_ARG_INTEGER:
    case QEL_ARG_HEX:
    case QEL_ARG_UNSIGNED:
    case QEL_ARG_VSAN:
    case QEL_ARG_BRIDGE_DOMAIN:
        return word;
    // An address given as a record, with no prefix, ends before its prefix length; the library
    // makes every record whole.
    case QEL_ARG_IPV4:
    case QEL_ARG_IPV6:
        return sizeof(qel_address_t);
    case QEL_ARG_INTEGER_RANGE:
    case QEL_ARG_HEX_RANGE:
    case QEL_ARG_UNSIGNED_RANGE:
    case QEL_ARG_VSAN_RANGE:
        return sizeof(qel_int_mono_range_);
    case QEL_ARG_INTEGER_LIST:
    case QEL_ARG_VSAN_LIST:
    case QEL_ARG_BRIDGE_DOMAIN_LIST:
        return sizeof(qel_int_multi_range_);
    case QEL_ARG_HEX_LIST:
        return sizeof(qel_hex_multi_range_);
    case QEL_ARG_INTERFACE:
        return sizeof(qel_intf_t_);
    case QEL_ARG_INTERFACE_RANGE:
        return interface_range_size(arg);
    case QEL_ARG_WWN:
    case QEL_ARG_LUN:
    case QEL_ARG_INTEGER64:
        return 2 * word;
    case QEL_ARG_COMMUNITY:
        return 4 * word;
    // A command number is a single word, an AS number a count followed by that many entries, and
    // nothing tells the two apart: only the word that both have is read.
    case QEL_ARG_COMMAND_NUMBER:
        return word;
    default:
        return 0;
    }
}
