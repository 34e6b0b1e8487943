// Bank downloads for the import tests of ledrik, and the account they are imported
// into: HOME, checking, opened at 1000.00, with four entries of November and December
// 1986; the OFX statement of its bank for November, whose lines match two of them
// (a check by number and amount, a deposit by amount a day later) and bring two new
// ones, with a ledger balance as of its last line.
#pragma once
#include "account_files.h"
#include "entries.h"
#include "temp_drive.h"

#include <string>
#include <vector>

inline constexpr Amount IMPORT_HOME_OPENING = 100000;

inline std::vector<EntryRecord> import_home_entries() {
    return {make_entry(date_of(1986, 11, 3), FLAG_DEBIT_ITEM, 101, "GROCER", -1234),
            make_entry(date_of(1986, 11, 5), FLAG_CREDIT, 0, "DEPOSIT", 50000),
            make_entry(date_of(1986, 11, 20), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
            make_entry(date_of(1986, 12, 2), FLAG_DEBIT_ITEM, 102, "RENT", -30000)};
}

inline void put_import_home(const TempDrive& drive) {
    put_current_file(drive, "HOME",
                     AccountHeader{1, 4, ACCOUNT_CHECKING, IMPORT_HOME_OPENING, IMPORT_HOME_OPENING, 0, 0, date_of(1986, 12, 2)},
                     import_home_entries());
}

// One OFX transaction.
inline std::string ofx_line(const std::string& type, const std::string& date, const std::string& amount,
                            const std::string& id, const std::string& name, const std::string& check = "") {
    return "<STMTTRN><TRNTYPE>" + type + "</TRNTYPE><DTPOSTED>" + date + "</DTPOSTED><TRNAMT>" + amount +
           "</TRNAMT><FITID>" + id + "</FITID>" + (check.empty() ? "" : "<CHECKNUM>" + check + "</CHECKNUM>") +
           "<NAME>" + name + "</NAME></STMTTRN>\r\n";
}

// A checking statement of the account 123456789 with these transactions and, when
// given, a ledger balance.
inline std::string ofx_statement(const std::string& lines, const std::string& ledger = "",
                                 const std::string& as_of = "") {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\r\n"
        "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STMTRS><CURDEF>USD</CURDEF>\r\n"
        "<BANKACCTFROM><BANKID>021000021</BANKID><ACCTID>123456789</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\r\n"
        "<BANKTRANLIST><DTSTART>19861101</DTSTART><DTEND>19861130</DTEND>\r\n" +
        lines + "</BANKTRANLIST>\r\n";
    if (!ledger.empty()) text += "<LEDGERBAL><BALAMT>" + ledger + "</BALAMT><DTASOF>" + as_of + "</DTASOF></LEDGERBAL>\r\n";
    return text + "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
}

// HOME's November: the check 101 of 12.34 (GROCER), the deposit of 500.00 a day after
// it was written, and two lines no entry has: a withdrawal of 45.00 and interest of
// 1.23; the ledger balance 1443.89 as of the interest's day.
inline std::string home_november_lines() {
    return ofx_line("CHECK", "19861105", "-12.34", "N1", "CHECK 101", "101") +
           ofx_line("CREDIT", "19861106", "500.00", "N2", "PAYROLL") +
           ofx_line("DEBIT", "19861110", "-45.00", "N3", "GAS STATION") +
           ofx_line("INT", "19861112", "1.23", "N4", "INTEREST PAID");
}
inline std::string home_november() { return ofx_statement(home_november_lines(), "1443.89", "19861112"); }

// NAME.FIT as an import of HOME's November leaves it: the four lines' ids.
inline constexpr char HOME_NOVEMBER_FIT[] =
    "1986-11-05,-12.34,N1\r\n1986-11-06,500.00,N2\r\n1986-11-10,-45.00,N3\r\n1986-11-12,1.23,N4\r\n";
// NAME.IMR after it: the masked account id.
inline constexpr char HOME_NOVEMBER_IMR[] = "OFX-ACCOUNT=****6789\r\n";
