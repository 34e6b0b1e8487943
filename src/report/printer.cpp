// The printer job: the report text, its line ends made CR LF as it is printed, gathered
// in memory and then written to lp's standard input (the spooler found on the PATH and
// started by posix_spawn, so no shell ever reads a name) or appended to the printer
// file; or handed to the printer's stream a buffer at a time.
#include "printer.h"

#include "console/console.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr char DEFAULT_PATH[] = "/bin:/usr/bin";   // the search path when PATH is unset
constexpr std::size_t SPOOLER_MESSAGE_CHARS = 76;  // of lp's own complaint, one screen line

bool is_executable_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// lp in the directories of PATH, searched as the shell would: an empty element is
// the working directory.
std::string find_spooler() {
    const char* env = std::getenv("PATH");
    std::string_view dirs = env ? env : DEFAULT_PATH;
    for (;;) {
        std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        std::string candidate = (dir.empty() ? "." : dir) + "/" + SPOOLER_PROGRAM;
        if (is_executable_file(candidate)) return candidate;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}


// The first line of what lp wrote to its error output.
std::string first_line(std::FILE* f) {
    std::string line;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF && c != '\n' && line.size() < SPOOLER_MESSAGE_CHARS;)
        if (c >= ' ' && c < 127) line += static_cast<char>(c);
    return line;
}

// Starts lp with the job on its standard input, its output discarded and its error
// output kept for the message; waits for it to end.
bool spool(const std::string& spooler, std::string_view bytes, std::string& failure) {
    failure = MSG_SPOOLER_FAILED;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    std::FILE* errors = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors) posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
    std::string program = spooler;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
        ::close(pipe_fds[1]);
        if (errors) std::fclose(errors);
        failure = MSG_SPOOLER_MISSING;
        return false;
    }
    // lp may end before reading it all; the write then fails instead of the program.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
    bool written = write_all(pipe_fds[1], bytes);
    ::close(pipe_fds[1]);
    sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    bool ok = written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && errors) {
        std::string said = first_line(errors);
        if (!said.empty()) failure += "\n" + said;
    }
    if (errors) std::fclose(errors);
    return ok;
}

void close_file(Printer& p) {
    if (p.file_fd >= 0) ::close(p.file_fd);
    p.file_fd = -1;
}

// Appends the text with each line feed as CR LF (a character at a time: GCC 12 warns
// falsely of overlapping copies when the two are appended as a string). Whole lines are copied at a time: a
// report's job is megabytes of them.
void append_printer_bytes(std::string& out, std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            out += text;
            return;
        }
        out.append(text.data(), end);
        out += '\r';
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

// Where the job's file writes its buffer: the text made the printer's, then handed to
// the stream, if the job has one.
ssize_t take_printed(void* cookie, const char* data, std::size_t size) {
    PrinterJob& job = *static_cast<PrinterJob*>(cookie);
    if (job.dropped) return static_cast<ssize_t>(size);
    append_printer_bytes(job.held, std::string_view(data, size));
    if (job.stream) {
        job.stream(job.held);
        job.held.clear();
    }
    return static_cast<ssize_t>(size);
}

// A job whose text goes to the stream, or is held when the stream is empty.
std::unique_ptr<PrinterJob> open_job(const PrinterStream& stream) {
    auto job = std::make_unique<PrinterJob>();
    job->stream = stream;
    // Room for a buffer of text made the printer's, at most twice as long.
    if (stream) job->held.reserve(2 * PrinterJob::BUFFER_SIZE);
    cookie_io_functions_t io{};
    io.write = take_printed;
    job->file = fopencookie(job.get(), "w", io);
    if (!job->file) return nullptr;
    std::setvbuf(job->file, job->buffer, _IOFBF, sizeof job->buffer);
    return job;
}

// Ends the job: the rest of its text goes out (unless it was dropped), and what a held
// job holds comes back.
std::string close_job(Printer& p) {
    if (!p.job) return {};
    std::fclose(p.job->file);
    std::string bytes = std::move(p.job->held);
    p.job.reset();
    return bytes;
}

}  // namespace

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string printer_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 40);
    append_printer_bytes(out, text);
    return out;
}

bool printer_begin(Printer& p, std::string& failure) {
    printer_discard(p);
    if (p.stream) {
        // nothing to open: the stream takes the bytes
    } else if (p.file.empty()) {
        p.spooler = find_spooler();
        if (p.spooler.empty()) {
            failure = MSG_SPOOLER_MISSING;
            return false;
        }
    } else {
        p.file_fd = ::open(p.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (p.file_fd < 0) {
            failure = format_text(MSG_PRINTER_FILE, {p.file});
            return false;
        }
    }
    p.job = open_job(p.stream);
    if (!p.job) {
        close_file(p);
        failure = p.file.empty() ? std::string(MSG_SPOOLER_FAILED) : format_text(MSG_PRINTER_FILE, {p.file});
        return false;
    }
    return true;
}

bool printer_end(Printer& p, std::string& failure) {
    route_to_screen();
    std::string bytes = close_job(p);   // a streamed job is out by now
    bool ok = true;
    if (!bytes.empty()) {
        if (p.file.empty()) {
            ok = spool(p.spooler, bytes, failure);
        } else {
            ok = write_all(p.file_fd, bytes);
            if (!ok) failure = format_text(MSG_PRINTER_FILE, {p.file});
        }
    }
    close_file(p);
    return ok;
}

void printer_discard(Printer& p) {
    route_to_screen();
    if (p.job) p.job->dropped = true;
    close_job(p);
    close_file(p);
}

void route_to_printer(const Printer& p) {
    if (!p.job) return;
    screen_state.route = OutputRoute::stream;
    screen_state.stream = p.job->file;
}

void route_to_screen() {
    screen_state.route = OutputRoute::screen;
    screen_state.stream = nullptr;
}
