#!/usr/bin/env python3
# Writes the big account of the report benchmarks into a directory: BIG.986, a year
# file of 32,767 cleared entries of 1986, and BIG.CUR, 9,999 current entries of 1986;
# every kind, spread over the days of the year, as report_bench builds them. Each file
# holds as many as it can: a year file's count is 16-bit, and ledrik opens a current
# file of at most 9,999 entries (then with LEFT 0: the one entry typed fills memory).
import struct
import sys

FLAG_CREDIT, FLAG_DEBIT_PLAIN, FLAG_DEBIT_ITEM, FLAG_CLEARED = 0x0800, 0x1000, 0x2000, 0x8000


def date_of(year, month, day):
    return ((year - 1900) << 9) | ((month - 1) << 5) | day


def entries(count, cleared):
    out = bytearray()
    for i in range(count):
        day = i * 336 // count
        kind = (FLAG_CREDIT, FLAG_DEBIT_ITEM, FLAG_DEBIT_PLAIN)[i % 3]
        check = 100 + i % 9000 if kind == FLAG_DEBIT_ITEM else 0
        flags = kind | (i % 4) | (FLAG_CLEARED if cleared else 0)
        amount = 12345 if kind == FLAG_CREDIT else -4321
        text = ("ENTRY %d" % i).encode().ljust(24, b"\0")
        out += struct.pack("<H24shHi", date_of(1986, day // 28 + 1, 1 + day % 28), text, check, flags, amount)
    return out


def main(directory, year_entries=32767, current_entries=9999):
    with open(directory + "/BIG.986", "wb") as f:
        f.write(struct.pack("<BhhI", 1, year_entries, 0, 100000) + entries(year_entries, True))
    year_sum = sum(12345 if i % 3 == 0 else -4321 for i in range(year_entries))
    with open(directory + "/BIG.CUR", "wb") as f:
        f.write(struct.pack("<BhhiihhH", 1, current_entries, 0, 100000, 100000 + year_sum, 1986, 1986, date_of(1986, 12, 28)))
        f.write(entries(current_entries, False))


if __name__ == "__main__":
    main(sys.argv[1])
