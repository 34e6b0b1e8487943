// The printer of the report program: a report printed is one job. A job is held and,
// when it ends, handed to the print spooler lp on its standard input (lp is started
// without a shell, with fixed arguments) or appended to the printer file given on the
// command line; a printer for scripts streams each job as it is printed instead.
// Lines reach the printer ending in CR LF.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

inline constexpr char SPOOLER_PROGRAM[] = "lp";
inline constexpr char MSG_SPOOLER_MISSING[] =
    "THE PRINT SPOOLER lp CANNOT BE STARTED - IT IS NOT INSTALLED OR NOT ON THE PATH.";
inline constexpr char MSG_SPOOLER_FAILED[] = "THE PRINT SPOOLER lp FAILED - THE REPORT WAS NOT PRINTED.";
inline constexpr char MSG_PRINTER_FILE[] = "CANNOT WRITE THE PRINTER FILE %s!!!";

// Takes the bytes of a streamed job as they come, a buffer at a time.
using PrinterStream = std::function<void(std::string_view bytes)>;

// A job on its way: the text printed into `file` comes out with each line feed made
// CR LF into `held`, which keeps the whole job or, for a streaming printer, one buffer
// of it until the stream has it.
struct PrinterJob {
    static constexpr std::size_t BUFFER_SIZE = 64 * 1024;   // the text gathered per hand-over
    std::FILE* file = nullptr;
    std::string held;
    PrinterStream stream;   // empty: the job is held
    bool dropped = false;   // the job is being discarded: nothing more goes out
    char buffer[BUFFER_SIZE];
};

struct Printer {
    std::string file;                    // printer output is appended here; empty: the spooler
    std::unique_ptr<PrinterJob> job;     // the report being printed
    int file_fd = -1;                    // the printer file, open while a job runs
    std::string spooler;                 // where lp was found when the job began
    PrinterStream stream;                // set: each job goes here as it is printed
};

// Begins a job when its destination can take it: lp can be found on the PATH, or the
// printer file can be opened for appending. Otherwise gives the message to show.
bool printer_begin(Printer& printer, std::string& failure);
// Hands the job to its destination (nothing when nothing was printed) and ends it.
// False, with the message to show, when the spooler or the file failed.
bool printer_end(Printer& printer, std::string& failure);
// Ends a job without printing it; of a streamed job, what is not yet out stays in.
void printer_discard(Printer& printer);

// Program output to the printer's job (when one runs), or back to the screen.
void route_to_printer(const Printer& printer);
void route_to_screen();

// Writes all the bytes to the descriptor, again after an interruption; false when
// the descriptor takes no more.
bool write_all(int fd, std::string_view bytes);

// The bytes the printer receives for printed text: each line feed as CR LF.
std::string printer_bytes(std::string_view text);

// Ends the job of a report without printing it on every way out of the report.
struct PrinterSession {
    Printer& printer;
    explicit PrinterSession(Printer& p) : printer(p) {}
    ~PrinterSession() { printer_discard(printer); }
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;
};
