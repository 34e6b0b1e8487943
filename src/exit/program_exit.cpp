// The ways a program ends, as one exception type, and the fatal-error form.
#include "program_exit.h"

#include <cstdio>
#include <exception>

void end_program(int status, const std::string& message) {
    throw ProgramEnd{ProgramEnd::Kind::quit, status, message};
}

void fatal_error(const std::string& message) {
    throw ProgramEnd{ProgramEnd::Kind::fatal, FATAL_EXIT_STATUS, message};
}

ProgramEnd run_program(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnd& end) {
        return end;
    } catch (const std::exception& e) {
        // Nothing else should arrive here; if it does, it still ends the program the
        // fatal way, with the terminal restored first.
        return ProgramEnd{ProgramEnd::Kind::fatal, FATAL_EXIT_STATUS, e.what()};
    }
    return ProgramEnd{};
}

void report_program_end(const ProgramEnd& end) {
    bool quit_with_message = end.kind == ProgramEnd::Kind::quit && !end.message.empty();
    if (end.kind != ProgramEnd::Kind::fatal && !quit_with_message) return;
    // A quit with a message repeats what the screen showed, since the terminal's own
    // screen comes back when the program ends.
    std::string text = end.kind == ProgramEnd::Kind::fatal ? "\nABORT:- " + end.message + "\n" : end.message;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
