#include "tests/support/strangers.h"

#include <grp.h>
#include <pwd.h>

uid_t unused_uid(uid_t from)
{
    uid_t uid = from;
    while (getpwuid(uid) != nullptr || getgrgid(uid) != nullptr)
        ++uid;
    return uid;
}
