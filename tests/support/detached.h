// The built programs run as a script runs them: in a session of their own, without a
// controlling terminal, standard input from /dev/null, only the given environment;
// what they wrote and their exit status come back.
#pragma once
#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <string>
#include <vector>

struct Ran {
    int status = -1;   // the exit status; -1 when the program did not exit
    std::string out, err;
};

// Another user the program runs as (the caller being root).
struct RunAs {
    uid_t uid;
    gid_t gid;
};

Ran run_detached(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir,
                 const std::vector<std::string>& env, std::optional<RunAs> as = std::nullopt);
