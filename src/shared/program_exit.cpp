// The ways a program ends, as one exception type, and the fatal-error form.
#include "program_exit.h"

#include <cstdio>

// Ends a program by throwing, so that the stack unwinds to run_program, which turns the exception
// into a value; report_program_end then prints that value if the end was fatal.
void end_program(int status) {
    throw ProgramEnd{ProgramEnd::Kind::quit, status, {}};
}

void fatal_error(const std::string& message) {
    throw ProgramEnd{ProgramEnd::Kind::fatal, FATAL_EXIT_STATUS, message};
}

// Other exception types pass through to the caller.
ProgramEnd run_program(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnd& end) {
        return end;
    }
    return ProgramEnd{};
}

void report_program_end(const ProgramEnd& end) {
    if (end.kind != ProgramEnd::Kind::fatal) return;
    std::string text = "\nABORT:- " + end.message + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
