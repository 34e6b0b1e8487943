// A user account made for one test with useradd and removed with userdel when the test
// ends however it ends, for files and directories that must belong to someone else.
#pragma once
#include <string>
#include <sys/types.h>

struct ScratchUser {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;         // its group (the system's default group for new users)
    std::string refused;   // why no user could be made; empty when one was
    ScratchUser();
    ~ScratchUser();
    ScratchUser(const ScratchUser&) = delete;
    ScratchUser& operator=(const ScratchUser&) = delete;
    bool made() const { return refused.empty(); }
};
