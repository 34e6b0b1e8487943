// The names a report takes from the typed account name: the drive, the title's name
// and the two file names, none of them ever outside the drive directory.
#include "report_names.h"

#include <gtest/gtest.h>

namespace {

// Every character a file name of the drive may not hold: the blank, the control
// characters, and what no PC name holds.
const std::string PC_FORBIDDEN = [] {
    std::string s = " \"*+,/:;<=>?[\\]|\x7f";
    for (int c = 1; c < ' '; ++c) s += static_cast<char>(c);
    for (int c = 0x80; c <= 0xff; ++c) s += static_cast<char>(c);
    return s;
}();

TEST(ReportNames, DriveNameAndFiles) {
    struct Case {
        const char* typed;
        int year;
        bool legal;
        char drive;
        const char* account;
        const char* current;
        const char* reconciled;
    };
    const Case cases[] = {
        {"house", 1986, true, 0, "HOUSE", "HOUSE.CUR", "HOUSE.986"},
        {"b:House", 2000, true, 'B', "HOUSE", "HOUSE.CUR", "HOUSE.0"},
        {"P:X", 2024, true, 'P', "X", "X.CUR", "X.24"},
        {"VERYLONGNAME", 1986, true, 0, "VERYLONG", "VERYLONG.CUR", "VERYLONG.986"},
        {"HOUSE.986", 1999, true, 0, "HOUSE", "HOUSE.CUR", "HOUSE.999"},   // the extension is ignored
        {"MY HOME", 1986, true, 0, "MY HOME", "MYHOME.CUR", "MYHOME.986"},
        {"MY HOME ACCT", 1986, true, 0, "MY HOME ", "MYHOME.CUR", "MYHOME.986"},
        {"  HOME", 1986, true, 0, "HOME", "HOME.CUR", "HOME.986"},
        {"", 1986, true, 0, "", ".CUR", ".986"},
        {"../../etc/passwd", 1986, true, 0, "PASSWD", "PASSWD.CUR", "PASSWD.986"},
        {"C:\\DATA\\HOME.CUR", 1986, true, 'C', "HOME", "HOME.CUR", "HOME.986"},
        {"..", 1986, true, 0, "", ".CUR", ".986"},
        {"A\x1b" "B\tC", 1986, true, 0, "ABC", "ABC.CUR", "ABC.986"},
        {"A\x9b" "B\xff" "C", 1986, true, 0, "ABC", "ABC.CUR", "ABC.986"},   // control characters in their low seven bits
        // What no PC name holds ends a part that is dropped, as a directory does.
        {"OLD*HOME", 1986, true, 0, "HOME", "HOME.CUR", "HOME.986"},
        {"B:OLD:HOME", 1986, true, 'B', "HOME", "HOME.CUR", "HOME.986"},
        {"A?B", 1986, true, 0, "B", "B.CUR", "B.986"},
        {"<HOME>", 1986, true, 0, "", ".CUR", ".986"},
        {"\"HO\"ME", 1986, true, 0, "ME", "ME.CUR", "ME.986"},
        {"A|B+C,D;E=F[G]H", 1986, true, 0, "H", "H.CUR", "H.986"},
        {"Q:HOME", 1986, false, 'Q', "", "", ""},
        {"1:HOME", 1986, false, '1', "", "", ""},
    };
    for (const Case& c : cases) {
        ReportNames n = report_names(c.typed, c.year);
        EXPECT_EQ(n.legal, c.legal) << c.typed;
        EXPECT_EQ(n.drive, c.drive) << c.typed;
        if (!c.legal) continue;
        EXPECT_EQ(n.account, c.account) << c.typed;
        EXPECT_EQ(n.current_file, c.current) << c.typed;
        EXPECT_EQ(n.reconciled_file, c.reconciled) << c.typed;
        for (const std::string& file : {n.current_file, n.reconciled_file})
            EXPECT_EQ(file.find_first_of(PC_FORBIDDEN), std::string::npos) << c.typed;
    }
}

TEST(ReportNames, TheTitleShowsTheNameUpToItsFirstBlank) {
    // The trailing blank is what the cut to eight characters can leave behind.
    EXPECT_EQ(title_account_name("MY HOME "), "MY");
    EXPECT_EQ(title_account_name("HOUSE"), "HOUSE");
    EXPECT_EQ(title_account_name(""), "");
}

}  // namespace
