// The bank downloads of tests/fixtures/bank, and the statement lines tests compare
// them by: the fields a reader fills, in one printable line each.
#pragma once
#include "bank/statement.h"
#include "files/iso_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::filesystem::path bank_fixture_path(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "bank" / name;
}

// The fixture's bytes; a missing fixture fails the test that asked.
inline std::string bank_fixture(const std::string& name) {
    std::ifstream in(bank_fixture_path(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "no fixture " << name;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// DATE AMOUNT #CHECK NAME | MEMO [ID] @LINE, the amount in cents as the statement
// holds it, the id only when it is the bank's own (digests are tested by themselves).
inline std::string line_text(const BankLine& l, bool with_id = true) {
    std::string text = iso_date(l.date) + " " + std::to_string(l.amount);
    if (l.check_number != 0) text += " #" + std::to_string(l.check_number);
    text += " " + l.name + " | " + l.memo;
    if (with_id) text += " [" + l.id + "]";
    return text + " @" + std::to_string(l.source_line);
}

inline std::vector<std::string> lines_text(const BankStatement& st, bool with_id = true) {
    std::vector<std::string> out;
    for (const BankLine& l : st.lines) out.push_back(line_text(l, with_id));
    return out;
}
