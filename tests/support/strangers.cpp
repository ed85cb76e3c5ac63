/*
 * Picks unused ids and runs test bodies in forked children that give up their own identity first.
 */
#include "tests/support/strangers.h"

#include "tests/support/temp_root.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>

uid_t unused_uid(uid_t from)
{
    uid_t uid = from;
    while (getpwuid(uid) != nullptr || getgrgid(uid) != nullptr)
        ++uid;
    return uid;
}

int as_user(uid_t user, const std::vector<gid_t>& groups, const std::function<bool()>& body)
{
    std::fflush(stdout);
    return child_process_c([&] {
               // The user id changes last, since an ordinary user may not set groups.
               if (setgroups(groups.size(), groups.data()) != 0 || setgid(user) != 0 ||
                   setuid(user) != 0)
                   return 2;
               return body() ? 0 : 1;
           })
        .wait();
}
