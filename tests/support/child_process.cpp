// Forked children for tests: a report sent back whole through a pipe, and a child held
// in place until its parent lets it go.
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

constexpr char DIED[] = "child ended abnormally";

void write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Everything until the writer closes its end.
std::string read_all(int fd) {
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    return text;
}

// Up to the first newline, which ends the child's report while it stays.
std::string read_line(int fd) {
    std::string text;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') text += c;
    return text;
}

struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        read_end = fds[0];
        write_end = fds[1];
    }
};

}  // namespace

std::string run_in_child(const std::function<std::string()>& body) {
    Pipe out;
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        ::close(out.read_end);
        write_all(out.write_end, body());
        ::_exit(0);
    }
    ::close(out.write_end);
    std::string report = read_all(out.read_end);
    ::close(out.read_end);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : DIED;
}

StayingChild::StayingChild(const std::function<std::string()>& start, const std::function<void()>& finish) {
    Pipe out, go;
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::close(out.read_end);
        ::close(go.write_end);
        write_all(out.write_end, start() + "\n");
        char c;
        while (::read(go.read_end, &c, 1) > 0) {}
        if (finish) finish();
        ::_exit(0);
    }
    ::close(out.write_end);
    ::close(go.read_end);
    go_ = go.write_end;
    report_ = read_line(out.read_end);
    ::close(out.read_end);
}

StayingChild::~StayingChild() {
    ::close(go_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}
