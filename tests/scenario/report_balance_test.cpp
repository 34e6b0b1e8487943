// The running balance of each selection, read from the BALANCE column of printer
// reports: CURRENT from the current file's brought-forward balance, ALL from the year
// file's and on through the current file, CATEGORY from 0 with its sign rule.
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

// Every year file here is of 1986, so an entry of D87 belongs to another year: CURRENT lists it,
// while ALL and CATEGORY leave it out.
const PackedDate D86 = date_of(1986, 4, 1), D87 = date_of(1987, 4, 1);
constexpr uint16_t FOOD = 3;

// Takes the cents as a positive number and stores them negative, since a check lowers the balance
// of a checking or savings account.
EntryRecord check(PackedDate d, Amount cents, uint16_t category = 0) {
    return make_entry(d, FLAG_DEBIT_ITEM, 1, "CHECK", -cents, category);
}
EntryRecord deposit(PackedDate d, Amount cents, uint16_t category = 0) {
    return make_entry(d, FLAG_CREDIT, 0, "DEPOSIT", cents, category);
}
// The signs turn round on a credit card, whose balance is what is owed: a charge is stored
// positive and a payment negative, though both are given here as positive cents.
EntryRecord charge(PackedDate d, Amount cents, uint16_t category = 0) {
    return make_entry(d, FLAG_DEBIT_ITEM, 0, "STORE", cents, category);
}
EntryRecord payment(PackedDate d, Amount cents, uint16_t category = 0) {
    return make_entry(d, FLAG_CREDIT, 0, "PAYMENT", -cents, category);
}

struct YearFile {
    Amount start;
    std::vector<EntryRecord> entries;
};

struct Case {
    const char* name;
    AccountType type;
    // Without a value no year file is written at all, which is not the same as a YearFile with no
    // entries, whose start still counts.
    std::optional<YearFile> year_file;   // of 1986
    Amount brought_forward;
    std::vector<EntryRecord> current;
    Selection selection;
    const char* category;                // typed at the category prompt
    std::vector<std::string> balances;
};

TEST(ReportBalance, EachSelectionStartsAndRunsAsItShould) {
    // Amounts are in cents. In the first ALL case 1000.00 + 5.00 - 2.00 + 10.00 runs to 1013.00;
    // the 777.77 brought forward is not used, and the check of D87 gets no row. Where the sign is
    // chosen again, the year file's check shows as 10.00, then the current file opens with a
    // deposit, so 5.00 is added and the check of 2.00 taken off: the total carries over from file
    // to file, but the sign does not.
    const Case cases[] = {
        {"CURRENT from the brought-forward balance, whatever the year", ACCOUNT_CHECKING, YearFile{99999, {}}, 50000,
         {deposit(D86, 1000), check(D87, 300)}, Selection::current, "", {"510.00", "507.00"}},
        {"ALL from the year file's balance, then the year's current entries", ACCOUNT_CHECKING,
         YearFile{100000, {deposit(D86, 500), check(D86, 200)}}, 77777, {deposit(D86, 1000), check(D87, 50)},
         Selection::all, "", {"1005.00", "1003.00", "1013.00"}},
        {"ALL without a year file starts at 0", ACCOUNT_CHECKING, std::nullopt, 77777, {deposit(D86, 1000)},
         Selection::all, "", {"10.00"}},
        {"CATEGORY of payments totals as a positive number", ACCOUNT_CHECKING,
         YearFile{100000, {check(D86, 1000, FOOD), deposit(D86, 9999), check(D86, 500, FOOD)}}, 77777,
         {check(D86, 200, FOOD)}, Selection::category, "3", {"10.00", "15.00", "17.00"}},
        {"CATEGORY whose first entry is a deposit adds", ACCOUNT_SAVINGS, std::nullopt, 0,
         {deposit(D86, 500, FOOD), check(D86, 200, FOOD)}, Selection::category, "3", {"5.00", "3.00"}},
        {"CATEGORY of a credit card never turns the sign", ACCOUNT_CREDIT_CARD,
         YearFile{0, {payment(D86, 400, FOOD), charge(D86, 1000, FOOD)}}, 0, {charge(D86, 100, FOOD)},
         Selection::category, "3", {"-4.00", "6.00", "7.00"}},
        {"CATEGORY chooses the sign again in the current file", ACCOUNT_CHECKING,
         YearFile{0, {check(D86, 1000, FOOD)}}, 0, {deposit(D86, 500, FOOD), check(D86, 200, FOOD)},
         Selection::category, "3", {"10.00", "15.00", "13.00"}},
        {"CATEGORY's first entry decides the sign even when its year is not listed", ACCOUNT_CHECKING,
         std::nullopt, 0, {check(D87, 100, FOOD), deposit(D86, 500, FOOD)}, Selection::category, "3", {"-5.00"}},
        {"CATEGORY 0 lists the entries without a category", ACCOUNT_CHECKING, std::nullopt, 0,
         {deposit(D86, 500), check(D86, 200, FOOD), check(D86, 100)}, Selection::category, "0", {"5.00", "4.00"}},
        {"CATEGORY 45 lists nothing", ACCOUNT_CHECKING, std::nullopt, 0, {deposit(D86, 500)},
         Selection::category, "45", {}},
    };
    for (const Case& c : cases) {
        // A new drive for each case keeps one case's ACCT year file from being found by a later
        // case that must have none.
        TempDrive drive;
        Ledrep rep;
        put_current_file(drive, "ACCT", c.type, c.brought_forward, c.current);
        if (c.year_file) put_year_file(drive, "ACCT", 1986, c.type, c.year_file->start, c.year_file->entries);
        start_report_settings(rep, "", drive.file("printer.out").string());
        rep.settings.device = OutputDevice::printer;
        rep.settings.selection = c.selection;
        rep.settings.account_file = "ACCT";
        // Only the category prompt takes keys; any key during the listing would pause it.
        KeyScript keys = c.selection == Selection::category ? KeyScript().text(c.category).enter() : KeyScript();
        ProgramEnd end = run_headless([&] { run_report(rep); }, keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << c.name;
        // The whole column is compared, so a row too many or too few fails just as a wrong balance
        // does.
        EXPECT_EQ(printed_balances(read_text_file(drive.file("printer.out"))), c.balances) << c.name;
    }
}

}  // namespace
