#include "programs/qelctl/descriptor_limit.h"

#include <algorithm>

#include <sys/resource.h>

namespace {

/// The host's usual soft limit, which the services are made and tested with.
constexpr rlim_t SERVICE_DESCRIPTORS = 1024;

} // namespace

void raise_descriptor_limit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= SERVICE_DESCRIPTORS)
        return;
    limit.rlim_cur = std::min(SERVICE_DESCRIPTORS, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}
