// A save killed in the middle: the open account saved in a child that kills itself at
// one counted file operation. Only tests built with the fault seam include it.
#pragma once
#include "exit/program_exit.h"
#include "files/safe_files.h"
#include "ledrik_state.h"
#include "save.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// True when the child died by SIGKILL at the k-th operation of the save.
inline bool save_killed_at(LedrikState& s, long k) {
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        file_faults = FileFaults{0, -1, k, -1, {}};
        run_program([&] { save_account(s, s.reg.next_slot); });
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
