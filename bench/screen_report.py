#!/usr/bin/env python3
# The screen report of the big account in a pseudo-terminal of 80 x 25: ledrep is
# started in DIR (written by make_big_account.py), the report of all entries of 1986
# is asked for, and the bytes sent to the terminal and the seconds from the account
# name to "End of Report" are printed.
#   bench/screen_report.py build-rel/bin/ledrep DIR
import os, pty, sys, time, select, struct, fcntl, termios
binary, directory = os.path.abspath(sys.argv[1]), sys.argv[2]
os.environ["LANG"] = "C.UTF-8"
pid, fd = pty.fork()
if pid == 0:
    os.chdir(directory)
    os.environ["TERM"] = "xterm-256color"
    os.execv(binary, [binary])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
buf = bytearray()
def until(text, timeout=60):
    end = time.time() + timeout
    while text.encode() not in buf:
        r, _, _ = select.select([fd], [], [], max(0, end - time.time()))
        if not r: raise SystemExit("timeout waiting for %r; tail %r" % (text, bytes(buf[-300:])))
        try:
            buf.extend(os.read(fd, 65536))
        except OSError: raise SystemExit("ended: %r" % bytes(buf[-500:]))
until("todays date")
os.write(fd, b"12/31/86\r")
until("Ledrik files")
os.write(fd, b"\x1b[18~")
until("ALL")
until("1986")   # the key bar drawn whole: its bytes are not the report's
del buf[:]
t0 = time.time()
os.write(fd, b"big\r")
until("End of Report", 120)
t1 = time.time()
print("bytes %d seconds %.3f" % (len(buf), t1 - t0))
os.write(fd, b" ")
until("Ledrik files")
os.write(fd, b"\x1b[15~")
os.waitpid(pid, 0)
