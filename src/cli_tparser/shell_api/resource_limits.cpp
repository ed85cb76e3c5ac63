#include "cli_tparser/shell_api/shell_api.h"
#include "platform/log/debug.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/resource.h>

namespace {

constexpr rlim_t least_address_space = rlim_t{144} << 20;
constexpr rlim_t least_stack = rlim_t{2} << 20;

unsigned long long wide(rlim_t value)
{
    return value;
}

template <typename Resource>
rlimit get_limit(Resource resource)
{
    rlimit limit{};
    getrlimit(resource, &limit);
    CLI_TRACE(trace_bit::daemon, "getrlimit %d: soft %llx hard %llx", static_cast<int>(resource),
              wide(limit.rlim_cur), wide(limit.rlim_max));
    return limit;
}

template <typename Resource>
void set_limit(Resource resource, rlim_t value)
{
    const rlimit old = get_limit(resource), wanted{value, value};
    CLI_TRACE(trace_bit::daemon, "setrlimit %d: %llx", static_cast<int>(resource), wide(value));
    if (setrlimit(resource, &wanted) == 0)
        return;
    const int error = errno;
    // Not among what the lines print, which a script may be reading.
    std::fprintf(stderr,
                 "QEL may not load properly. (Not enough memory resource)\n"
                 "Please check rlimit of your process.\n"
                 "Errno: %d; Error string: %s\n"
                 "TYPE : %d\n"
                 "new softlimit %llx hardlimit %llx\n"
                 "old softlimit %llx hardlimit %llx\n",
                 error, std::strerror(error), static_cast<int>(resource), wide(value), wide(value),
                 wide(old.rlim_cur), wide(old.rlim_max));
}

template <typename Resource>
void raise_hard_limit(Resource resource, rlim_t least)
{
    if (const rlim_t hard = get_limit(resource).rlim_max; hard != 0 && hard < least)
        set_limit(resource, least);
}

} // namespace

void clic_init_check_rlimit()
{
    raise_hard_limit(RLIMIT_AS, least_address_space);
    raise_hard_limit(RLIMIT_STACK, least_stack);
    // A soft limit narrowed below it, which the user may widen again, would end the shell, or a
    // program of a pipe, in the middle of a line. The main thread's stack grows to the new one.
    if (const rlimit stack = get_limit(RLIMIT_STACK);
        stack.rlim_cur < least_stack && stack.rlim_cur < stack.rlim_max) {
        const rlimit wanted{std::min(least_stack, stack.rlim_max), stack.rlim_max};
        setrlimit(RLIMIT_STACK, &wanted);
    }
    if (const rlimit core = get_limit(RLIMIT_CORE); core.rlim_cur < core.rlim_max)
        set_limit(RLIMIT_CORE, core.rlim_max);
}
