// The account's import files by bytes: NAME.IMR's answers and NAME.FIT's imported ids
// read and written back, ids with any bytes, and damaged lines kept word for word with
// their numbers.
#include "bank/fitid_file.h"
#include "bank/import_answers.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportAnswers, EveryAnswerReadAndWrittenBack) {
    const std::string text =
        "CSV-DATE-COLUMN=1\r\n"
        "CSV-DEBIT-COLUMN=4\r\n"
        "CSV-CREDIT-COLUMN=5\r\n"
        "CSV-DESCRIPTION-COLUMN=3\r\n"
        "CSV-CHECK-COLUMN=2\r\n"
        "QIF-DATE-ORDER=DMY\r\n"
        "CSV-DATE-ORDER=MDY\r\n"
        "OFX-SIGN=AS-READ\r\n"
        "CSV-SIGN=FLIPPED\r\n"
        "OFX-ACCOUNT=****6789\r\n";
    ImportAnswersFile file = parse_import_answers(text);
    EXPECT_TRUE(file.damaged.empty());
    EXPECT_EQ(file.answers.csv_columns, (CsvColumns{.date = 1, .debit = 4, .credit = 5, .description = 3, .check = 2}));
    EXPECT_EQ(file.answers.qif, (FormatAnswers{DateOrder::dmy, std::nullopt}));
    EXPECT_EQ(file.answers.csv, (FormatAnswers{DateOrder::mdy, SignAnswer::flipped}));
    EXPECT_EQ(file.answers.ofx, (FormatAnswers{std::nullopt, SignAnswer::as_read}));
    EXPECT_EQ(file.answers.ofx_account, "****6789");
    EXPECT_EQ(encode_import_answers(file), text);

    ImportAnswersFile fresh;
    fresh.answers.csv_columns = {.date = 2, .amount = 7, .description = 12};
    format_answers(fresh.answers, BankFormat::qif).sign = SignAnswer::flipped;
    EXPECT_EQ(encode_import_answers(fresh),
              "CSV-DATE-COLUMN=2\r\nCSV-AMOUNT-COLUMN=7\r\nCSV-DESCRIPTION-COLUMN=12\r\nQIF-SIGN=FLIPPED\r\n");
    EXPECT_EQ(encode_import_answers(ImportAnswersFile{}), "");
}

TEST(ImportAnswers, DamagedLinesAreToldAndKept) {
    const std::string text =
        "CSV-DATE-COLUMN=1\n"           // a bare LF ends a line too
        "CSV-DATE-COLUMN=2\r\n"         // a second time
        "CSV-AMOUNT-COLUMN=0\r\n"       // no column 0
        "CSV-CHECK-COLUMN=07\r\n"       // one spelling for each number
        "CSV-MEMO-COLUMN=3\r\n"         // no such key
        "OFX-DATE-ORDER=YMD\r\n"        // never asked of OFX
        "QIF-SIGN=flipped\r\n"          // upper case only
        "OFX-ACCOUNT=**** 6789\r\n"     // no blanks in an id
        "\r\n"                          // an empty line is passed over
        "CSV-AMOUNT-COLUMN=1000\r\n"    // past the last column
        "QIF-DATE-ORDER=DMY";           // the last line without its end
    ImportAnswersFile file = parse_import_answers(text);
    EXPECT_EQ(file.damaged, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(file.answers.csv_columns, (CsvColumns{.date = 1}));
    EXPECT_EQ(file.answers.qif.date_order, DateOrder::dmy);
    EXPECT_FALSE(file.answers.qif.sign);
    EXPECT_EQ(encode_import_answers(file),
              "CSV-DATE-COLUMN=1\r\n"
              "QIF-DATE-ORDER=DMY\r\n"
              "CSV-DATE-COLUMN=2\r\n"
              "CSV-AMOUNT-COLUMN=0\r\n"
              "CSV-CHECK-COLUMN=07\r\n"
              "CSV-MEMO-COLUMN=3\r\n"
              "OFX-DATE-ORDER=YMD\r\n"
              "QIF-SIGN=flipped\r\n"
              "OFX-ACCOUNT=**** 6789\r\n"
              "CSV-AMOUNT-COLUMN=1000\r\n");
    // Written back and read again, the file says the same.
    ImportAnswersFile again = parse_import_answers(encode_import_answers(file));
    EXPECT_EQ(again.answers, file.answers);
    EXPECT_EQ(again.unread, file.unread);
}

TEST(FitidFile, RecordsReadAndWrittenBack) {
    const std::string text =
        "2024-01-08,-125.00,2024010800001\r\n"
        "2024-02-03,18.40,CC-0203-01\r\n"
        "2024-01-13,-3.50,HF85957ACAE6D8B65\r\n"
        "2027-12-31,0.00,a,b%20c%25d%C3%A9%0D%0A\r\n";
    FitFile file = parse_fitid_file(text);
    EXPECT_TRUE(file.damaged.empty());
    ASSERT_EQ(file.lines.size(), 4u);
    EXPECT_EQ(*file.lines[0].record, (FitRecord{make_entry_date(2024, 0, 8), -12500, "2024010800001"}));
    ASSERT_TRUE(file.lines[3].record);
    EXPECT_EQ(file.lines[3].record->id, "a,b c%d\xc3\xa9\r\n");
    EXPECT_EQ(encode_fitid_file(file), text);

    FitFile grown;
    BankLine line;
    line.date = make_entry_date(2031, 4, 9);
    line.amount = -2147483647;
    line.id = "ID WITH, ALL";
    add_imported_line(grown, line);
    EXPECT_EQ(encode_fitid_file(grown), "2031-05-09,-21474836.47,ID%20WITH,%20ALL\r\n");
}

TEST(FitidFile, DamagedLinesAreToldAndKept) {
    const std::string text =
        "2024-01-08,-125.00,A\n"        // a bare LF ends a line too
        "2024-02-30,1.00,B\r\n"         // no such day
        "2024-03-01,1.0,C\r\n"          // one decimal
        "2024-03-01,1.00,\r\n"          // no id
        "2024-03-01,1.00,a b\r\n"       // a blank written as it is
        "2024-03-01,1.00,%2C\r\n"       // a plain byte written escaped
        "2024-03-01,1.00,%e9\r\n"       // lower-case hexadecimal
        "2024-03-01,1.00,%C\r\n"        // an escape cut short
        "2024-03-01,-21474836.48,D\r\n" // beyond an entry's amount
        "\r\n"                          // an empty line
        "2024-03-01,1.00\r\n"           // a field short
        "2024-03-02,2.00,E";            // the last line without its end
    FitFile file = parse_fitid_file(text);
    EXPECT_EQ(file.damaged, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    ASSERT_EQ(file.lines.size(), 12u);
    ASSERT_TRUE(file.lines[11].record);
    EXPECT_EQ(file.lines[11].record->id, "E");
    EXPECT_EQ(file.lines[4].text, "2024-03-01,1.00,a b");
    std::string crlf;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        crlf += line + "\r\n";
        from = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_EQ(encode_fitid_file(file), crlf);
    EXPECT_TRUE(parse_fitid_file("").lines.empty());
}

}  // namespace
