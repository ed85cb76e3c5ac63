#include "programs/qelctl/stack_limit.h"

#include <algorithm>

#include <sys/resource.h>

namespace {

/// The host's usual stack, which the services' main threads are made and tested with.
constexpr rlim_t SERVICE_STACK = rlim_t{8} << 20;

} // namespace

std::string raise_stack_limit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur >= SERVICE_STACK)
        return {};
    if (const rlimit wanted{SERVICE_STACK, std::max(limit.rlim_max, SERVICE_STACK)};
        setrlimit(RLIMIT_STACK, &wanted) == 0)
        return {};
    // Only the superuser may go beyond the hard limit: as far as that, then.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_STACK, &limit);
    return "the services get a stack of " + std::to_string(limit.rlim_cur >> 10) +
           " KiB, the hard limit; they are made for " + std::to_string(SERVICE_STACK >> 10) +
           " KiB";
}
