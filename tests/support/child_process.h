// Test code run in a forked child process, for what must happen in another process (a
// lock held against this one) or in a mount namespace of its own: the child's report
// comes back as text through a pipe, and the child always ends with _exit.
#pragma once
#include <functional>
#include <string>
#include <sys/types.h>

// Runs `body` in a child and returns what it returned; "child ended abnormally" when it
// died first. The child never returns into the test framework.
std::string run_in_child(const std::function<std::string()>& body);

// A child that runs `start`, sends back its text, then stays until the object goes
// (the destructor lets it go on with `finish` and reaps it), so that what `start` took
// is held by another process meanwhile.
class StayingChild {
public:
    StayingChild(const std::function<std::string()>& start, const std::function<void()>& finish = {});
    ~StayingChild();
    StayingChild(const StayingChild&) = delete;
    StayingChild& operator=(const StayingChild&) = delete;
    const std::string& report() const { return report_; }

private:
    pid_t pid_ = -1;
    int go_ = -1;   // closed by the parent to let the child go
    std::string report_;
};
