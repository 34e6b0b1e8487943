// Running a built program detached, its output caught in files of a temporary folder.
#include "detached.h"

#include "temp_drive.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>


namespace fs = std::filesystem;

// Runs a program in dir in a session of its own, so it has no controlling terminal,
// with standard input from /dev/null and only the given environment.
Ran run_detached(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
                 const std::vector<std::string>& env, std::optional<RunAs> as) {
    TempDir io;
    fs::path out_name = io.dir / "out", err_name = io.dir / "err";
    int out_fd = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err_fd = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = env;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (as && (setgroups(0, nullptr) != 0 || setgid(as->gid) != 0 || setuid(as->uid) != 0)) _exit(125);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(out_fd);
    close(err_fd);
    return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text_file(out_name), read_text_file(err_name)};
}


