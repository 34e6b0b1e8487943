// OFX and QFX read from the fixtures: both versions, bank and card statements, two
// statements in one file, Latin-1, UTF-8 and the bank's own day; ofxdump (libofx) read
// the same files as the oracle, and the files it reads wrong; bad files refused.
#include "bank/ofx_reader.h"
#include "bank_fixtures.h"
#include "detached.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

// What one statement of a fixture must read as. Each entry of lines has the form "DATE CENTS
// #CHECK NAME | MEMO [ID] @LINE", where #CHECK appears only if there is a check number and @LINE
// is the file line on which the transaction starts.
struct StatementCase {
    StatementKind kind;
    // account is a string so that leading zeros survive, as in "000123456789"; masked keeps the
    // last four characters, here "****6789".
    std::string account, masked, currency, ledger;   // ledger: "CENTS@DATE" or ""
    std::vector<std::string> lines;
};

// A balance of 2,831.75 on the last of January gives "283175@2024-01-31". A statement without a
// ledger balance gives "", so its absence can be compared like any value.
std::string ledger_text(const BankStatement& st) {
    return st.ledger ? std::to_string(st.ledger->amount) + "@" + iso_date(st.ledger->as_of) : "";
}

// Reads a fixture and compares its statements with the wanted ones in file order. The ASSERT
// checks leave only this helper, not the test that called it, so a caller that goes on to index a
// read of its own must check that read too.
void expect_statements(const std::string& fixture, const std::vector<StatementCase>& wanted) {
    BankRead read = read_ofx(bank_fixture(fixture));
    ASSERT_EQ(read.status, ReadStatus::ok) << fixture << ": " << read.error.message;
    // The sizes must agree before the loop, which indexes read.statements by the positions of
    // wanted.
    ASSERT_EQ(read.statements.size(), wanted.size()) << fixture;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const BankStatement& st = read.statements[k];
        EXPECT_EQ(st.kind, wanted[k].kind) << fixture;
        EXPECT_EQ(st.account_id, wanted[k].account) << fixture;
        EXPECT_EQ(st.masked_id, wanted[k].masked) << fixture;
        EXPECT_EQ(st.currency, wanted[k].currency) << fixture;
        EXPECT_EQ(ledger_text(st), wanted[k].ledger) << fixture;
        EXPECT_EQ(lines_text(st), wanted[k].lines) << fixture;
    }
}

TEST(OfxReader, Version1WithoutEndTags) {
    expect_statements("ofx102_no_end_tags.ofx",
                      {{StatementKind::bank, "000123456789", "****6789", "USD", "283175@2024-01-31",
                        {"2024-01-08 -12500 #1043 CHECK 1043 |  [2024010800001] @39",
                         "2024-01-12 -4217 BARNES & NOBLE #2231 | POS PURCHASE [2024011200002] @47",
                         "2024-01-15 150000 ACME PAYROLL | DIRECT DEP [2024011500003] @55",
                         "2024-01-31 37 INTEREST PAID |  [2024013100004] @63"}}});
    // The text form of a line leaves out its type, so the file is read again to check the types.
    // The status is asserted first because statements[0] exists only after a good read.
    BankRead read = read_ofx(bank_fixture("ofx102_no_end_tags.ofx"));
    ASSERT_EQ(read.status, ReadStatus::ok);
    const std::vector<BankLine>& lines = read.statements[0].lines;
    EXPECT_EQ(lines[0].type, BankLineType::check);
    // A type of unknown does not fail the read: the line still arrives with its amount, name and
    // memo.
    EXPECT_EQ(lines[1].type, BankLineType::unknown);
    EXPECT_EQ(lines[2].type, BankLineType::credit);
    EXPECT_EQ(lines[3].type, BankLineType::interest);
}

// A card statement's charges come as negative TRNAMT: the balance owed goes up.
TEST(OfxReader, Version2XmlCardStatementInUtf8) {
    expect_statements("ofx211_utf8.ofx",
                      {{StatementKind::credit_card, "4111222233334444", "****4444", "EUR", "41206@2024-02-29",
                        {"2024-02-03 1840 Café Müller | Zürich € 18,40 [CC-0203-01] @14",
                         "2024-02-10 6499 Crème & Brûlée |  [CC-0210-01] @22",
                         "2024-02-20 -25000 PAYMENT THANK YOU |  [CC-0220-01] @30"}}});
}

TEST(OfxReader, QfxWithABankAndACardStatement) {
    // The sign rule follows each statement's kind, not the file: the bank purchase stays -999,
    // while in the same file the card purchase is 3150 and the card refund -1200.
    expect_statements("two_accounts.qfx",
                      {{StatementKind::bank, "9876501234", "****1234", "USD", "102001@2024-03-05",
                        {"2024-03-02 -999 STREAMING SVC |  [QFX-A-1] @40"}},
                       {StatementKind::credit_card, "5500000000005678", "****5678", "USD", "1950@2024-03-05",
                        {"2024-03-03 3150 GAS STATION 44 |  [QFX-B-1] @70",
                         "2024-03-04 -1200 REFUND GAS STATION 44 |  [QFX-B-2] @77"}}});
}

// Latin-1 bytes are no UTF-8, so the declared charset reads them; the amounts have
// decimal commas, which OFX allows.
TEST(OfxReader, Latin1UnderItsDeclaredCharset) {
    expect_statements("latin1_accents.ofx",
                      {{StatementKind::bank, "FR7630004000031234567890143", "****0143", "EUR", "77650@2024-01-31",
                        {"2024-01-09 -2350 Boulangerie Hélène | Carte à puce Noël [L1] @39",
                         "2024-01-25 80000 Virement reçu Müller |  [L2] @47"}}});
}

// ---- ofxdump, the oracle ----------------------------------------------------------

// A transaction as ofxdump prints it, or a statement's ledger balance (id LEDGER).
struct DumpedTransaction {
    // All fields are text, so values compare exactly as printed; a field that ofxdump does not
    // print stays empty.
    std::string id, date, amount, name, memo, check;
};
// Stands in the id field of a balance. Both ofxdump() and ours() use it, so balances line up when
// the two lists are compared.
constexpr char LEDGER[] = "LEDGER";

const std::map<std::string, std::string> MONTHS = {{"Jan", "01"}, {"Feb", "02"}, {"Mar", "03"}, {"Apr", "04"},
                                                   {"May", "05"}, {"Jun", "06"}, {"Jul", "07"}, {"Aug", "08"},
                                                   {"Sep", "09"}, {"Oct", "10"}, {"Nov", "11"}, {"Dec", "12"}};

// "Fri Jan  5 10:59:00 2024 UTC" as 2024-01-05.
std::string dumped_date(const std::string& text) {
    // Extraction with >> skips runs of blanks, so the two spaces before a one-digit day do no
    // harm. The weekday and time are read only to get past them, and the zone after the year is
    // left unread.
    std::istringstream in(text);
    std::string weekday, month, day, time, year;
    in >> weekday >> month >> day >> time >> year;
    // A one-digit day gets its zero: "5" becomes "05". MONTHS.at throws on a month it does not
    // hold, which includes the empty month of an empty text.
    return year + "-" + MONTHS.at(month) + "-" + (day.size() == 1 ? "0" + day : day);
}

// Looks in three fixed directories, in this order, and not in the PATH variable. Gives the first
// executable match, or an empty string if there is none.
std::string program_on_path(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        std::string path = std::string(dir) + "/" + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// ofxdump's transactions of a fixture, each statement's ledger balance first, its
// dates in UTC.
std::vector<DumpedTransaction> ofxdump(const std::string& fixture) {
    std::string tool = program_on_path("ofxdump");
    // test.sh installs it: a missing oracle is a failure, not a skipped test.
    EXPECT_FALSE(tool.empty()) << "ofxdump is not installed (Debian package ofx)";
    // EXPECT_FALSE records the failure but does not stop, and an ASSERT cannot be used in a
    // function that returns a value; so the function leaves here by itself, before it would run an
    // empty path.
    if (tool.empty()) return {};
    TempDir dir;
    // TZ=UTC fixes the zone of the printed dates, whatever the machine's own zone is. The C locale
    // keeps the month names English, as MONTHS needs them.
    Ran ran = run_detached(tool, {bank_fixture_path(fixture).string()}, dir.dir, {"TZ=UTC", "LANG=C.UTF-8"});
    EXPECT_EQ(ran.status, 0) << fixture;
    std::vector<DumpedTransaction> out;
    std::istringstream in(ran.out);
    // Maps each printed label to the member that takes its value. The labels include the colon and
    // the blank after it, so what follows a matched label is the bare value.
    const std::map<std::string, std::string DumpedTransaction::*> fields = {
        {"Financial institution's ID for this transaction: ", &DumpedTransaction::id},
        {"Date posted: ", &DumpedTransaction::date},
        {"Total money amount: ", &DumpedTransaction::amount},
        {"Name of payee or transaction description: ", &DumpedTransaction::name},
        {"Extra transaction information (memo): ", &DumpedTransaction::memo},
        {"Check number: ", &DumpedTransaction::check}};
    const std::map<std::string, std::string DumpedTransaction::*> ledger_fields = {
        {"Ledger balance: ", &DumpedTransaction::amount}, {"Ledger balance date: ", &DumpedTransaction::date}};
    // The table for the block being read, or null while the block is one to skip. It is set only
    // together with a new entry in out, so out.back() is valid whenever it is not null.
    const std::map<std::string, std::string DumpedTransaction::*>* reading = nullptr;
    for (std::string line; std::getline(in, line);) {
        // A line that begins with "ofx_proc_" opens a new block. Any block other than a
        // transaction or a statement sets reading to null, or its lines could overwrite fields of
        // the entry before it.
        if (line.starts_with("ofx_proc_")) {
            reading = line.starts_with("ofx_proc_transaction") ? &fields
                      : line.starts_with("ofx_proc_statement") ? &ledger_fields
                                                               : nullptr;
            if (reading) out.emplace_back();
            if (reading == &ledger_fields) out.back().id = LEDGER;
            continue;
        }
        if (!reading) continue;
        // Labels are indented, so matching starts at the first character that is not a blank; a
        // blank line has none and is skipped.
        std::size_t text = line.find_first_not_of(' ');
        if (text == std::string::npos) continue;
        for (const auto& [label, field] : *reading)
            if (line.compare(text, label.size(), label) == 0) out.back().*field = line.substr(text + label.size());
    }
    // Dates are converted once all lines are in. Every entry must have got a date by now: an empty
    // one makes dumped_date throw.
    for (DumpedTransaction& t : out) t.date = dumped_date(t.date);
    return out;
}

// Ours as ofxdump prints them: the amount as the file signs it (a card's turned back).
std::vector<DumpedTransaction> ours(const std::string& fixture) {
    std::vector<DumpedTransaction> out;
    BankRead read = read_ofx(bank_fixture(fixture));
    EXPECT_EQ(read.status, ReadStatus::ok) << fixture;
    // The order must match ofxdump's, since the lists are compared as text: for each statement its
    // ledger balance, then its lines.
    for (const BankStatement& st : read.statements) {
        // The reader turns a card's amounts round, so they are turned back here, the ledger
        // balance included: a charge held as 1840 becomes -1840 and prints as -18.40.
        const int64_t sign = st.kind == StatementKind::credit_card ? -1 : 1;
        if (st.ledger) out.push_back({LEDGER, iso_date(st.ledger->as_of), decimal_amount(sign * st.ledger->amount), "", "", ""});
        for (const BankLine& l : st.lines) {
            const int64_t as_filed = sign * l.amount;
            // A check number of 0 means none and must print as empty text, because ofxdump's entry
            // stays empty when it prints no check number.
            out.push_back({l.id, iso_date(l.date), decimal_amount(as_filed), l.name, l.memo,
                           l.check_number ? std::to_string(l.check_number) : ""});
        }
    }
    return out;
}

// One line per entry, so a single comparison of two strings covers the count, the order and every
// field.
std::string dumped_text(const std::vector<DumpedTransaction>& ts) {
    std::string text;
    for (const DumpedTransaction& t : ts)
        text += t.id + " " + t.date + " " + t.amount + " #" + t.check + " " + t.name + " | " + t.memo + "\n";
    return text;
}

TEST(OfxReader, ReadsTheFixturesAsOfxdumpDoes) {
    for (const char* fixture : {"ofx102_no_end_tags.ofx", "ofx211_utf8.ofx", "two_accounts.qfx", "latin1_accents.ofx"}) {
        std::vector<DumpedTransaction> oracle = ofxdump(fixture);
        // Without this check, two empty lists would compare equal and the fixture would pass
        // untested.
        EXPECT_FALSE(oracle.empty()) << fixture;
        EXPECT_EQ(dumped_text(ours(fixture)), dumped_text(oracle)) << fixture;
    }
}

// The files that made this reader our own: libofx turns "-1,234.56" into -1.23 and
// "N/A" into 0.00, so an amount would be guessed; it moves a late-evening posting to
// the next day by its time zone, and reads UTF-8 under a 1252 header as 1252.
TEST(OfxReader, WhereOfxdumpGoesWrongThisReaderDoesNot) {
    std::vector<DumpedTransaction> guessed = ofxdump("amount_not_read.ofx");
    // Entry 0 is the statement's ledger balance, so the transactions start at 1. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(guessed.size(), 3u);
    EXPECT_EQ(guessed[1].amount, "-1.23");
    EXPECT_EQ(guessed[2].amount, "0.00");
    BankRead read = read_ofx(bank_fixture("amount_not_read.ofx"));
    EXPECT_EQ(read.status, ReadStatus::failed);
    EXPECT_EQ(read.error.fault, ReadFault::bad_amount);
    // The read stops at the first amount that fails, so the error names -1,234.56 and not the
    // later N/A.
    EXPECT_EQ(read.error.line, 42);
    EXPECT_EQ(read.error.message, "LINE 42: THE AMOUNT DOES NOT READ: -1,234.56");

    std::vector<DumpedTransaction> shifted = ofxdump("zone_and_utf8_under_1252.ofx");
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_EQ(shifted[1].date, "2024-01-11");
    // In UTF-8, é is the two bytes C3 A9; read as 1252 they become the two characters Ã and ©. The
    // same happens to ë, whose bytes are C3 AB.
    EXPECT_EQ(shifted[1].name, "Caf\u00c3\u00a9 Zo\u00c3\u00ab");
    EXPECT_EQ(dumped_text(ours("zone_and_utf8_under_1252.ofx")),
              "LEDGER 2024-01-31 92.75 #  | \nZ1 2024-01-10 -7.25 # Café Zoë | \n");
}

// ---- Bad files ----------------------------------------------------------------------

// An OFX 1 file around one transaction's elements.
std::string ofx_around(const std::string& transaction, const std::string& after_list = "") {
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<BANKMSGSRSV1><STMTTRNRS><STMTRS>\r\n"
           "<BANKACCTFROM><ACCTID>12</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<STMTTRN>\r\n" +
           transaction + "\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n" + after_list +
           "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";
}

TEST(OfxReader, BadFilesGiveOneClearError) {
    struct Case {
        const char* what;
        std::string bytes;
        ReadFault fault;
        std::string message;
    };
    // Built from a list of characters because a zero byte would end a string made from a plain
    // literal.
    const std::string junk = {'\x00', '\xff', '\x13', '<', '\x80', '>', '\x01', '\xfe', '<', '/', 'O', 'F', 'X'};
    const Case cases[] = {
        {"empty", "", ReadFault::empty_file, "THE FILE IS EMPTY"},
        {"blanks", " \r\n\t\r\n", ReadFault::empty_file, "THE FILE IS EMPTY"},
        {"binary junk", junk, ReadFault::foreign, "THIS IS NOT A FILE OF THAT KIND"},
        {"a QIF file", "!Type:Bank\nD1/2/24\nT-1.00\n^\n", ReadFault::foreign, "THIS IS NOT A FILE OF THAT KIND"},
        {"no statement", "<OFX><SIGNONMSGSRSV1></SIGNONMSGSRSV1></OFX>", ReadFault::no_statement,
         "THE FILE HOLDS NO BANK OR CARD STATEMENT"},
        {"an investment statement", "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><CURDEF>USD</INVSTMTRS>"
         "</INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>", ReadFault::no_statement, "THE FILE HOLDS NO BANK OR CARD STATEMENT"},
        {"cut after a start tag", ofx_around("<DTPOSTED>20240105\r\n<TRNAMT>-1.00").substr(0, 150),
         ReadFault::truncated, "LINE 9: THE FILE ENDS EARLY"},
        {"cut inside a tag", "<OFX><BANKMSGSRSV1><STMTRS><BANKTRANLIST><STMTT", ReadFault::truncated,
         "LINE 1: THE FILE ENDS EARLY"},
        {"no date", ofx_around("<TRNAMT>-1.00"), ReadFault::bad_date, "LINE 9: THE DATE DOES NOT READ"},
        {"no such day", ofx_around("<DTPOSTED>20230229\r\n<TRNAMT>-1.00"), ReadFault::bad_date,
         "LINE 10: THE DATE DOES NOT READ: 20230229"},
        {"no amount", ofx_around("<DTPOSTED>20240105"), ReadFault::bad_amount, "LINE 9: THE AMOUNT DOES NOT READ"},
        {"a third decimal", ofx_around("<DTPOSTED>20240105\r\n<TRNAMT>-1.005"), ReadFault::bad_amount,
         "LINE 11: THE AMOUNT DOES NOT READ: -1.005"},
        {"beyond an entry", ofx_around("<DTPOSTED>20240105\r\n<TRNAMT>21474836.48"), ReadFault::bad_amount,
         "LINE 11: THE AMOUNT DOES NOT READ: 21474836.48"},
        {"a bad ledger balance", ofx_around("<DTPOSTED>20240105\r\n<TRNAMT>-1.00",
                                            "<LEDGERBAL>\r\n<BALAMT>12.34.56\r\n<DTASOF>20240105\r\n</LEDGERBAL>\r\n"),
         ReadFault::bad_amount, "LINE 15: THE AMOUNT DOES NOT READ: 12.34.56"},
    };
    for (const Case& c : cases) {
        BankRead read = read_ofx(c.bytes);
        EXPECT_EQ(read.status, ReadStatus::failed) << c.what;
        EXPECT_EQ(read.error.fault, c.fault) << c.what;
        EXPECT_EQ(read.error.message, c.message) << c.what;
        // A failed read hands over no statements at all, not even those read before the error.
        EXPECT_TRUE(read.statements.empty()) << c.what;
    }
}

// No prefix of a file reads as a statement: a file cut anywhere before its </OFX>
// fails, whatever it had read by then.
TEST(OfxReader, EveryFileCutShortFails) {
    for (const char* fixture : {"ofx102_no_end_tags.ofx", "ofx211_utf8.ofx", "two_accounts.qfx", "latin1_accents.ofx"}) {
        const std::string whole = bank_fixture(fixture);
        // The 6 is the length of "</OFX>", so end lies just past the closing tag; line breaks
        // after it are not counted.
        const std::size_t end = whole.rfind("</OFX>") + 6;
        // The cuts run from the empty file to the one that lacks only the final ">". Each is a
        // fresh read from the start, so the work grows with the square of the fixture's size: keep
        // the fixtures small.
        for (std::size_t n = 0; n < end; ++n)
            EXPECT_EQ(read_ofx(whole.substr(0, n)).status, ReadStatus::failed) << fixture << " cut at " << n;
        // The same file cut right after the tag reads well, which shows that the closing tag
        // decides and not the bytes behind it.
        EXPECT_EQ(read_ofx(whole.substr(0, end)).status, ReadStatus::ok) << fixture;
    }
}

// Junk nested 200,000 deep, and as many end tags of nothing open, read in one pass
// without recursion: a clear error, in milliseconds (a walk of the open elements at
// every end tag would take minutes).
TEST(OfxReader, DeepAndStrayMarkupReadsInOnePass) {
    // A and B stay open in stray, so each </Z> meets open elements of which none has its name.
    std::string deep = "<OFX>", stray = "<OFX><A><B>";
    for (int i = 0; i < 200000; ++i) deep += "<A>";
    deep += "x</OFX>";
    for (int i = 0; i < 200000; ++i) stray += "</Z>";
    stray += "</OFX>";
    EXPECT_EQ(read_ofx(deep).error.fault, ReadFault::no_statement);
    EXPECT_EQ(read_ofx(stray).error.fault, ReadFault::no_statement);
    // Taking off the last 6 characters removes "</OFX>". The error is then truncated rather than
    // no_statement: a missing end is reported ahead of missing content.
    EXPECT_EQ(read_ofx(deep.substr(0, deep.size() - 6)).error.fault, ReadFault::truncated);
}

// The markup a bank's generator may give around the elements read.
TEST(OfxReader, MarkupAroundTheElements) {
    struct Case {
        const char* what;
        std::string transaction;
        std::string line;   // line_text without the digest id
    };
    // Each transaction sits on one <STMTTRN>, so every expected line ends in @9. Known entities
    // are decoded, while &bogus; and a lone & stay as written; inside CDATA nothing is decoded, so
    // &amp; remains. The amount +1,50 gives 150. A NAME inside PAYEE serves as the line's name,
    // and the CITY next to it is dropped. An empty NAME does not swallow the MEMO after it.
    const Case cases[] = {
        {"XML end tags", "<DTPOSTED>20240105</DTPOSTED><TRNAMT>-1.00</TRNAMT><NAME>A</NAME>",
         "2024-01-05 -100 A |  @9"},
        {"an empty leaf without an end tag", "<DTPOSTED>20240105\r\n<TRNAMT>-1.00\r\n<NAME>\r\n<MEMO>KEPT",
         "2024-01-05 -100  | KEPT @9"},
        {"entities", "<DTPOSTED>20240105<TRNAMT>-1.00<NAME>A&lt;B&gt;&#233;&#x20AC;&bogus;&",
         "2024-01-05 -100 A<B>é€&bogus;& |  @9"},
        {"CDATA and a comment", "<DTPOSTED>20240105<TRNAMT>-1.00<!-- note --><NAME><![CDATA[A&amp;<B>]]></NAME>",
         "2024-01-05 -100 A&amp;<B> |  @9"},
        {"lower-case tags", "<dtposted>20240105<trnamt>+1,50<name>a b", "2024-01-05 150 a b |  @9"},
        {"the payee's name", "<DTPOSTED>20240105<TRNAMT>-1.00<PAYEE><NAME>SHOP</NAME><CITY>X</CITY></PAYEE>",
         "2024-01-05 -100 SHOP |  @9"},
        {"a date with time and zone", "<DTPOSTED>20240105235959.999[+14:LINT]<TRNAMT>-1.00",
         "2024-01-05 -100  |  @9"},
    };
    for (const Case& c : cases) {
        BankRead read = read_ofx(ofx_around(c.transaction));
        ASSERT_EQ(read.status, ReadStatus::ok) << c.what << ": " << read.error.message;
        // Both counts are asserted before anything is indexed, so a reader that returns nothing
        // fails the test instead of reading past the end.
        ASSERT_EQ(read.statements.size(), 1u) << c.what;
        ASSERT_EQ(read.statements[0].lines.size(), 1u) << c.what;
        // These transactions carry no id of their own; passing false leaves the id out of the
        // text, so the expected lines have no brackets.
        EXPECT_EQ(line_text(read.statements[0].lines[0], false), c.line) << c.what;
    }
}

}  // namespace
