// A drive directory for tests of the real programs side by side: created empty, its
// files written and read back byte for byte, removed at the end; and the register row
// of a deposit as ledrik shows it.
#pragma once
#include "entries.h"
#include "temp_drive.h"
#include "files/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct TestDrive : TempDir {
    using TempDir::TempDir;

    void put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void put(const std::string& name, const std::string& text) const { put(name, std::vector<uint8_t>(text.begin(), text.end())); }
    std::vector<uint8_t> bytes(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every entry of the drive by name (a directory as "<dir>"), with a file's bytes.
    std::map<std::string, std::vector<uint8_t>> files() const {
        std::map<std::string, std::vector<uint8_t>> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            out[name] = e.is_directory() ? std::vector<uint8_t>{'<', 'd', 'i', 'r', '>'} : bytes(name);
        }
        return out;
    }
};

// A deposit dated 1 January 1986 of the given cents.
inline EntryRecord deposit_entry(Amount cents, const std::string& description = "DEPOSIT") {
    EntryRecord e;
    e.date = date_of(1986, 1, 1);
    e.flags = FLAG_CREDIT;
    e.amount = cents;
    set_entry_description(e, description);
    return e;
}

// A checking account of these entries, opened with 0.00, last dated 1 January 1986.
inline std::vector<uint8_t> current_file_of(const std::vector<EntryRecord>& entries) {
    AccountHeader h{1, static_cast<int16_t>(entries.size()), ACCOUNT_CHECKING, 0, 0, 0, 0, date_of(1986, 1, 1)};
    return encode_current_file(h, entries);
}

// An amount of whole units as the register shows it, right-aligned in its 9 columns.
inline std::string units_column(long units) {
    std::string s = std::to_string(units) + ".00";
    return std::string(9 - s.size(), ' ') + s;
}

// ledrik's register row of a deposit of 1 January, with its mark, credit and balance.
inline std::string deposit_register_row(long credit, long balance, char mark = ' ') {
    return "│ JAN  1 │ DEPOSIT                 │      │ " + std::string(1, mark) + " │          │" +
           units_column(credit) + " │" + units_column(balance) + " │";
}
