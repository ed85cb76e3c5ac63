#include "platform/system/l3vm.h"

#include "platform/system/settings.h"
#include "platform/values/text.h"

namespace {

// Never destroyed: a session closes the service while the process ends.
std::vector<std::string>& contexts()
{
    static auto* names = new std::vector<std::string>;
    return *names;
}

} // namespace

void l3vm_api_init()
{
    if (!contexts().empty())
        return;
    contexts().emplace_back("default");
    for (const std::string_view name : text_split(cli_setting("vrfs", "management"), " ,"))
        contexts().emplace_back(name);
}

void l3vm_api_close()
{
    contexts().clear();
}

long l3vm_get_context_id(const char* vrf)
{
    const auto found = std::ranges::find(contexts(), vrf);
    return found == contexts().end() ? 0 : found - contexts().begin() + 1;
}
