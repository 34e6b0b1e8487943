// The scratch user: a system account without a home, named by the test's process id so
// that tests running side by side never share one.
#include "scratch_user.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// useradd and userdel refuse while another program (a test beside this one) holds
// /etc/passwd: tries again for a few seconds.
constexpr int ACCOUNT_TRIES = 40;
constexpr std::chrono::milliseconds ACCOUNT_RETRY_PAUSE{100};

bool run_quietly(const std::string& command) {
    for (int tries = 0; tries < ACCOUNT_TRIES; ++tries) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
        std::this_thread::sleep_for(ACCOUNT_RETRY_PAUSE);
    }
    return false;
}

}  // namespace

ScratchUser::ScratchUser() : name("ledtest" + std::to_string(::getpid())) {
    if (::geteuid() != 0) {
        refused = "only root can make a user";
        return;
    }
    // A user of that name left by a test that was killed is stale.
    if (::getpwnam(name.c_str())) run_quietly("userdel " + name);
    if (!run_quietly("useradd --system --no-create-home --no-user-group --shell /usr/sbin/nologin " + name)) {
        refused = "useradd " + name + " failed";
        return;
    }
    const passwd* pw = ::getpwnam(name.c_str());
    if (!pw) {
        refused = "useradd made no " + name;
        return;
    }
    uid = pw->pw_uid;
    gid = pw->pw_gid;
}

ScratchUser::~ScratchUser() {
    if (made()) run_quietly("userdel " + name);
}
