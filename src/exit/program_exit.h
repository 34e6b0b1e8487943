// The ways a program ends: quit, fatal error, a headless key script that ran out,
// or a signal. Each is one exception type caught where the program starts, so files
// close and the terminal is restored by destructors on every way out.
#pragma once
#include <functional>
#include <string>

struct ProgramEnd {
    enum class Kind { normal, quit, fatal, script_end, signal };
    Kind kind = Kind::normal;
    int status = 0;
    std::string message;  // the fatal message, without the "ABORT:- " form
};

constexpr int FATAL_EXIT_STATUS = 255;
// A command line that cannot be read: an unknown option, a missing or wrong value.
constexpr int USAGE_EXIT_STATUS = 2;

// Ends the program at once with the given status (quit_now and End, Ctrl-B, F5).
[[noreturn]] void end_program(int status, const std::string& message = {});
// The fatal-error routine: the caller's message is written to standard error as
// "\nABORT:- ", the message and "\n" once the terminal is restored; status 255.
[[noreturn]] void fatal_error(const std::string& message);

// Runs a program body and reports how it ended; never lets a ProgramEnd escape.
ProgramEnd run_program(const std::function<void()>& body);

// Writes the fatal form of an ending to standard error, or a quit's own message.
void report_program_end(const ProgramEnd& end);
