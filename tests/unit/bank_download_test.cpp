// A download read for one account: its format told from its first bytes, the CSV
// columns asked before anything else, the statement of this account picked by the
// masked id remembered, a statement of the other kind turned into the account's view,
// the sign answer, and the files that are refused before any reading.
#include "bank/download.h"
#include "bank_fixtures.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// A byte order mark and leading blanks are passed over, and a format's name counts only at the
// start, not inside a cell. Bytes that fit neither OFX nor QIF fall to CSV, so even junk gets a
// format. The UTF-16 case gives its length, 2 mark bytes and 5 characters of 2 bytes, because its
// zero bytes would otherwise end the string early.
TEST(DownloadFormat, ToldFromTheFirstBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        BankFormat format;
    } cases[] = {
        {"OFX 1 header", "OFXHEADER:100\r\nDATA:OFXSGML\r\n", BankFormat::ofx},
        {"OFX 1 after a BOM and blanks", "\xEF\xBB\xBF\r\n  OFXHEADER:100\r\n", BankFormat::ofx},
        {"OFX 2 declarations", "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX>", BankFormat::ofx},
        {"bare element, lower case", "<ofx><bankmsgsrsv1>", BankFormat::ofx},
        {"UTF-16 OFX", std::string("\xFF\xFE<\0O\0F\0X\0>\0", 12), BankFormat::ofx},
        {"QIF", "!Type:Bank\r\nD01/02/2024\r\n", BankFormat::qif},
        {"QIF after blank lines", "\r\n\r\n!Type:CCard\r\n", BankFormat::qif},
        {"CSV with a header", "Date,Description,Amount\r\n", BankFormat::csv},
        {"CSV naming OFX in a cell", "Date,Memo\r\n2024-01-02,OFX EXPORT\r\n", BankFormat::csv},
        {"junk", std::string("\x01\x02\x03\xFF", 4), BankFormat::csv},
    };
    for (const Case& c : cases) EXPECT_EQ(download_format(c.bytes), c.format) << c.name;
}

const char CSV_FILE[] = "Date,Description,Amount\r\n01/15/2024,COFFEE,-3.50\r\n01/16/2024,PAY,100.00\r\n";

TEST(ReadDownload, ACsvFileAsksItsColumnsFirstThenReads) {
    ImportAnswers answers;
    Download asked = read_download(CSV_FILE, answers, StatementKind::bank);
    ASSERT_EQ(asked.status, DownloadStatus::ask_columns);
    // Columns are counted from 1 in the order of the header, so Description is 2 and Amount is 3.
    EXPECT_EQ(asked.proposed, (CsvColumns{.date = 1, .amount = 3, .description = 2}));
    EXPECT_EQ(asked.table.rows.size(), 2u);

    // The proposal is handed back as the answer. The second call gets the same bytes and kind, so
    // the answer alone turns ask_columns into ready.
    answers.csv_columns = asked.proposed;
    Download read = read_download(CSV_FILE, answers, StatementKind::bank);
    ASSERT_EQ(read.status, DownloadStatus::ready);
    ASSERT_EQ(read.statements.size(), 1u);
    // Amounts are in cents, so -3.50 reads as -350. The ids are left out because a CSV line has
    // none of the bank's own.
    EXPECT_EQ(lines_text(read.statements[0], false),
              (std::vector<std::string>{"2024-01-15 -350 COFFEE |  @2", "2024-01-16 10000 PAY |  @3"}));
}

TEST(ReadDownload, DatesThatReadBothWaysAskTheOrderUntilAnswered) {
    const std::string csv = "Date,Text,Amount\r\n03/04/2024,A,-1.00\r\n05/06/2024,B,-2.00\r\n";
    ImportAnswers answers;
    // The columns are answered in advance because their question comes first and would hide the
    // one about dates.
    answers.csv_columns = {.date = 1, .amount = 3, .description = 2};
    Download asked = read_download(csv, answers, StatementKind::bank);
    ASSERT_EQ(asked.status, DownloadStatus::ask_date_order);
    // No number in 03/04 or 05/06 is above 12, so neither row rules an order out and both are
    // offered.
    EXPECT_EQ(asked.date_orders, (std::vector<DateOrder>{DateOrder::mdy, DateOrder::dmy}));
    answers.csv.date_order = DateOrder::dmy;
    Download read = read_download(csv, answers, StatementKind::bank);
    ASSERT_EQ(read.status, DownloadStatus::ready);
    // Day first makes 03/04 the 3rd of April; month first would have given 2024-03-04.
    EXPECT_EQ(iso_date(read.statements[0].lines[0].date), "2024-04-03");
}

TEST(ReadDownload, FailuresCarryTheReadersMessage) {
    struct Case {
        const char* name;
        std::string bytes;
        ReadFault fault;
    } cases[] = {
        {"empty", "", ReadFault::empty_file},
        {"blanks", " \r\n\t\r\n", ReadFault::empty_file},
        {"truncated OFX", "OFXHEADER:100\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST><STMTTRN>",
         ReadFault::truncated},
        {"junk", std::string("\x01\x02\x03\xFF\x00\x7F", 6), ReadFault::foreign},
    };
    for (const Case& c : cases) {
        ImportAnswers answers;
        // With the columns answered, blank or junk bytes read as CSV get past the columns question
        // and reach the failure this test is about.
        answers.csv_columns = {.date = 1, .amount = 2};
        Download d = read_download(c.bytes, answers, StatementKind::bank);
        EXPECT_EQ(d.status, DownloadStatus::failed) << c.name;
        EXPECT_EQ(d.error.fault, c.fault) << c.name << ": " << d.error.message;
        EXPECT_FALSE(d.error.message.empty()) << c.name;
    }
}

TEST(ReadDownload, AStatementOfTheOtherKindIsTurnedIntoTheAccountsView) {
    // The QFX holds a checking statement (ledger balance 1020.01) and a card's (-19.50
    // as the card holder's money, 19.50 owed). Read for a card account, the checking
    // statement's debit of 9.99 raises what is owed, as a charge does.
    Download card = read_download(bank_fixture("two_accounts.qfx"), {}, StatementKind::credit_card);
    ASSERT_EQ(card.status, DownloadStatus::ready);
    ASSERT_EQ(card.statements.size(), 2u);
    // The kind follows the account asked for, even for the statement that the file holds as a
    // checking one.
    for (const BankStatement& st : card.statements) EXPECT_EQ(st.kind, StatementKind::credit_card);
    EXPECT_EQ(card.statements[0].lines[0].amount, 999);
    // Money held is the opposite of money owed, so the balance of 1020.01 turns negative together
    // with the line amounts. Turning only the lines would leave the two in disagreement.
    EXPECT_EQ(card.statements[0].ledger->amount, -102001);
    EXPECT_EQ(card.statements[1].ledger->amount, 1950);

    // Read for a bank account, the same file keeps its own signs: the debit stays -999 and the
    // card's 19.50 owed stays -1950.
    Download bank = read_download(bank_fixture("two_accounts.qfx"), {}, StatementKind::bank);
    ASSERT_EQ(bank.status, DownloadStatus::ready);
    EXPECT_EQ(bank.statements[0].lines[0].amount, -999);
    EXPECT_EQ(bank.statements[1].ledger->amount, -1950);
}

TEST(RememberedStatement, PickedByTheMaskedIdOrAsked) {
    Download d = read_download(bank_fixture("two_accounts.qfx"), {}, StatementKind::bank);
    ASSERT_EQ(d.statements.size(), 2u);
    ASSERT_EQ(d.statements[0].masked_id, "****1234");
    ASSERT_EQ(d.statements[1].masked_id, "****5678");
    // Both spans look into d.statements without owning it, so d must stay unchanged while the
    // cases run. The second covers the first statement alone, as if the file held one account.
    const std::span<const BankStatement> both(d.statements), first(d.statements.data(), 1);
    auto remembering = [](std::string id) {
        ImportAnswers a;
        a.ofx_account = std::move(id);
        return a;
    };
    struct Case {
        const char* name;
        std::span<const BankStatement> statements;
        ImportAnswers answers;
        // The index of the statement to import, or nullopt when the user has to choose.
        std::optional<std::size_t> picked;
        bool other;   // of the first statement
    } cases[] = {
        {"two, nothing remembered", both, {}, std::nullopt, false},
        {"two, the second remembered", both, remembering("****5678"), 1, true},
        {"two, neither remembered", both, remembering("****0000"), std::nullopt, true},
        {"one, nothing remembered", first, {}, 0, false},
        {"one, remembered", first, remembering("****1234"), 0, false},
        {"one, another remembered", first, remembering("****5678"), std::nullopt, true},
    };
    // A lone statement is taken without a question only while no other account is remembered. With
    // ****5678 remembered and only ****1234 in the file, nothing is picked and other_account tells
    // of the difference.
    for (const Case& c : cases) {
        EXPECT_EQ(remembered_statement(c.statements, c.answers), c.picked) << c.name;
        EXPECT_EQ(other_account(c.statements.front(), c.answers), c.other) << c.name;
    }
    // Two accounts of one file ending alike are told apart by the user.
    std::vector<BankStatement> alike = d.statements;
    // Both now end in 1234, so the remembered id fits two statements and picking the first would
    // be a guess.
    alike[1].masked_id = alike[0].masked_id;
    EXPECT_EQ(remembered_statement(alike, remembering("****1234")), std::nullopt);
}

TEST(SignAnswer, AskedOnceOfAnInvertedCardFileAndThenApplied) {
    BankStatement st;
    st.kind = StatementKind::credit_card;
    // Three of the four amounts are negative, which on a card would mean more payments than
    // charges, so the file looks inverted.
    for (Amount a : {-500, -1200, -300, 4000}) {
        BankLine l;
        l.amount = a;
        st.lines.push_back(l);
    }
    ImportAnswers answers;
    EXPECT_TRUE(ask_sign(st, answers, BankFormat::csv));
    answers.csv.sign = SignAnswer::flipped;
    // The amounts have not been flipped yet and still look inverted, so it is the recorded answer
    // that stops the question.
    EXPECT_FALSE(ask_sign(st, answers, BankFormat::csv));
    EXPECT_TRUE(ask_sign(st, answers, BankFormat::qif));   // each format is asked for itself
    apply_sign_answer(st, answers, BankFormat::csv);
    // The flip is made in place and covers every line, the payment too: -500 becomes 500 and 4000
    // becomes -4000.
    EXPECT_EQ(st.lines[0].amount, 500);
    EXPECT_EQ(st.lines[3].amount, -4000);
    apply_sign_answer(st, answers, BankFormat::qif);   // no answer: as read
    EXPECT_EQ(st.lines[0].amount, 500);
}

TEST(ReadDownloadFile, OnlyARegularFileOfAStatementsSize) {
    TempDir tmp;
    const std::filesystem::path dir = tmp.dir;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next line reads it.
    std::ofstream(dir / "ok.csv", std::ios::binary) << CSV_FILE;
    EXPECT_EQ(read_download_file((dir / "ok.csv").string()), std::string(CSV_FILE));

    std::filesystem::create_directory(dir / "folder.ofx");
    // Opening a pipe for reading waits for a writer, and none comes here, so a reader that opened
    // before checking the file's kind would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.ofx").c_str(), 0600), 0);
    // One byte past the limit is the smallest size refused. This reuses ok.csv, so it has to
    // follow the successful read above.
    std::filesystem::resize_file((dir / "ok.csv"), DOWNLOAD_MOST_BYTES + 1);
    struct Case {
        const char* name;
        std::error_code reason;
    } cases[] = {
        {"folder.ofx", FileReason::not_a_regular_file},
        {"pipe.ofx", FileReason::not_a_regular_file},
        {"missing.ofx", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"ok.csv", std::make_error_code(std::errc::file_too_large)},
    };
    for (const Case& c : cases) {
        FileResult<std::string> read = read_download_file((dir / c.name).string());
        // This one is an ASSERT because the lines after it use error(), which has a meaning only
        // when the read failed.
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().reason, c.reason) << c.name;
        EXPECT_EQ(read.error().file, (dir / c.name).string()) << c.name;
    }
}

}  // namespace
