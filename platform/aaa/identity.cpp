#include "platform/aaa/identity.h"

#include <map>
#include <mutex>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string look_up_name(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
    return found ? found->pw_name : std::to_string(uid);
}

} // namespace

std::string aaa_user_name(uid_t uid)
{
    // A server asks for every line, and the host's look-up reads a file each time.
    static std::mutex mutex;
    static std::map<uid_t, std::string> names;

    const std::lock_guard lock(mutex);
    const auto known = names.find(uid);
    return known != names.end() ? known->second : (names[uid] = look_up_name(uid));
}

bool dreft_puid_set(std::string& name)
{
    name = aaa_user_name(geteuid());
    return name != std::to_string(geteuid());
}
