// What every bank reader must hold for any bytes: a status that agrees with what it
// gives, amounts an entry holds, ids files read back, a one-to-one matcher over what
// was read. Shared by the seeded test and the fuzz target.
#pragma once
#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "bank/cp437_text.h"
#include "bank/csv_reader.h"
#include "bank/download.h"
#include "bank/fitid_file.h"
#include "bank/import_review.h"
#include "bank/import_answers.h"
#include "bank/matcher.h"
#include "bank/ofx_reader.h"
#include "bank/qif_reader.h"
#include "bank/statement_sign.h"
#include "bank/text_encoding.h"

namespace bank_checks {

// The openings the fuzz target puts before its bytes, so that they land inside a
// statement of each format from the first run on.
inline constexpr std::string_view OPENINGS[] = {
    "",
    "OFXHEADER:100\r\nCHARSET:1252\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>1234567"
    "</BANKACCTFROM><BANKTRANLIST><STMTTRN><DTPOSTED>20240105<TRNAMT>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><OFX><CREDITCARDMSGSRSV1><CCSTMTRS><BANKTRANLIST><STMTTRN>"
    "<DTPOSTED>",
    "!Type:CCard\nD1/2/24\nT",
    "Date;Description;Amount\n01.02.2024;",
};

bool within_lines(int line, int lines) { return line >= 1 && line <= lines; }

// The matcher over the statement's own lines, every other one also an entry and the
// first few already imported: one result a line, no entry matched twice, and each
// match, candidate and new entry agreeing with the line it is for.
inline std::string check_matching(const BankStatement& st, AccountType type) {
    std::vector<MatchEntry> entries;
    FitFile fit;
    for (std::size_t i = 0; i < st.lines.size(); ++i) {
        const BankLine& l = st.lines[i];
        if (i % 2 == 0) {
            MatchEntry e{static_cast<int>(i), {}, i % 6 == 4};
            set_entry_date(e.record, l.date);
            e.record.amount = l.amount;
            // The remainder is at most 9999 and so fits the 16-bit field: 123456 becomes 3456.
            // check_read has turned away negative numbers before it calls this.
            e.record.check_number = static_cast<int16_t>(l.check_number % 10000);
            e.record.flags |= FLAG_DEBIT_PLAIN;
            entries.push_back(e);
        }
        if (i < 3) add_imported_line(fit, l);
    }
    std::vector<LineMatch> ms = match_statement(st.lines, entries, fit, type);
    // This comes first because the loop below uses an index into the results as an index into the
    // lines.
    if (ms.size() != st.lines.size()) return "not one match a line";
    std::set<int> taken;
    const auto amount_of = [&](int slot) { return st.lines[static_cast<std::size_t>(slot)].amount; };
    for (std::size_t i = 0; i < ms.size(); ++i) {
        const LineMatch& m = ms[i];
        const BankLine& l = st.lines[i];
        if (m.verdict == MatchVerdict::match) {
            // The range is tested before amount_of uses the slot as an index, and an odd slot is
            // refused because no entry was made for it.
            if (m.slot < 0 || m.slot % 2 != 0 || static_cast<std::size_t>(m.slot) >= st.lines.size()) return "no such slot";
            // insert gives false in second when the slot is already in the set, that is, when an
            // earlier line was matched to the same entry.
            if (!taken.insert(m.slot).second) return "an entry matched twice";
            if (amount_of(m.slot) != l.amount) return "a match of another amount";
        }
        // With a single candidate there would be nothing to choose between, so that may not be
        // called ambiguous.
        if (m.verdict == MatchVerdict::ambiguous) {
            if (m.candidates.size() < 2) return "ambiguous with fewer than two";
            for (int s : m.candidates)
                if (amount_of(s) != l.amount) return "a candidate of another amount";
        }
        // Both verdicts claim that the line's id was met before, so the record they point to must
        // be there and carry that same id. The test for its presence has to stand before the one
        // that reads it.
        if ((m.verdict == MatchVerdict::skip || m.verdict == MatchVerdict::reused) && (!m.seen || m.seen->id != l.id))
            return "seen without its id";
        if (m.verdict == MatchVerdict::new_entry) {
            const EntryRecord& r = m.proposed.record;
            std::string_view d = entry_description(r);
            if (d.size() > DESCRIPTION_MAX_LENGTH || d.empty() || d.find('\0') != std::string_view::npos)
                return "a new entry's description";
            // The masked flags must equal one of the three kinds exactly, so an entry with none of
            // them fails, and so does one with two. Other flags are masked away and do not matter
            // here.
            const uint16_t kinds = r.flags & (FLAG_CREDIT | FLAG_DEBIT_PLAIN | FLAG_DEBIT_ITEM);
            if (kinds != FLAG_CREDIT && kinds != FLAG_DEBIT_PLAIN && kinds != FLAG_DEBIT_ITEM) return "not one kind";
            // Checking and savings credits raise the balance, card credits lower the owed.
            const bool credit = kinds == FLAG_CREDIT;
            // Tells whether this kind goes with an amount above zero. On a card, -500 must be a
            // credit: credit is true, positive_kind is false, and -500 > 0 is false too, so they
            // agree. On a checking account the same -500 must be one of the debits. Zero has no
            // sign and passes with either.
            const bool positive_kind = type == ACCOUNT_CREDIT_CARD ? !credit : credit;
            if (r.amount != 0 && (r.amount > 0) != positive_kind) return "a new entry's sign against its kind";
            if (r.amount != l.amount || entry_date(r) != l.date) return "a new entry's amount or date";
        }
    }
    return "";
}

// The lines Space is pressed on, so the check stays quick on a large statement.
constexpr std::size_t REVIEW_CHECK_LINES = 40;

// The review over the same lines and entries as check_matching: Space pressed round
// each line keeps every entry matched to one line at most, a MATCH names one of its
// line's candidates, and the plan holds exactly the MATCH and NEW lines.
inline std::string check_review(const BankStatement& st, AccountType type) {
    // Slots are line indexes, as in check_matching, but these entries carry no check number, their
    // third field is false throughout, and the review gets an empty FitFile, so no line counts as
    // already imported.
    std::vector<MatchEntry> entries;
    for (std::size_t i = 0; i < st.lines.size(); i += 2) {
        MatchEntry e{static_cast<int>(i), {}, false};
        set_entry_date(e.record, st.lines[i].date);
        e.record.amount = st.lines[i].amount;
        e.record.flags |= FLAG_DEBIT_PLAIN;
        entries.push_back(e);
    }
    std::vector<ReviewLine> review = review_lines(st.lines, entries, FitFile{}, type);
    if (review.size() != st.lines.size()) return "not one review line a line";
    // Holds the review by reference and builds its set of taken slots afresh, so each call judges
    // the whole list as the last key press left it.
    const auto sound = [&]() -> std::string {
        std::set<int> taken;
        for (const ReviewLine& r : review) {
            if (r.action != ReviewAction::match) continue;
            if (!taken.insert(r.slot).second) return "an entry matched to two lines";
            std::vector<int> c = candidate_slots(r);
            if (std::find(c.begin(), c.end(), r.slot) == c.end()) return "a match of no candidate";
        }
        // The plan is compared with the counts by size: 2 matches and 3 new entries must give 2
        // slots to clear, 3 new entries and 5 noted lines.
        ImportPlan plan = import_plan(review);
        ReviewCounts n = review_counts(review);
        if (plan.clear_slots.size() != static_cast<std::size_t>(n.match) ||
            plan.new_entries.size() != static_cast<std::size_t>(n.new_entry) ||
            plan.noted.size() != static_cast<std::size_t>(n.match + n.new_entry))
            return "a plan that is not the actions";
        return "";
    };
    // The review is not reset between lines, so a later line is cycled while the earlier ones keep
    // the action their four presses left them. That is how two lines come to compete for one
    // entry. Each press runs sound over the full list, at most 160 times in all.
    for (std::size_t i = 0; i < std::min(review.size(), REVIEW_CHECK_LINES); ++i)
        for (int press = 0; press < 4; ++press) {
            cycle_action(review, i);
            if (std::string why = sound(); !why.empty()) return why;
        }
    return "";
}

// Checks the status against the contents first; a question or a failure ends there, and a
// successful read goes on to its statements. The parameter lines is the count for the whole
// buffer, and what names the reader in the text returned.
inline std::string check_read(const BankRead& r, int lines, const char* what) {
    const std::string w = std::string(what) + ": ";
    switch (r.status) {
        case ReadStatus::ok:
            if (r.statements.empty() || !r.error.message.empty() || !r.date_orders.empty()) return w + "ok disagrees";
            break;
        case ReadStatus::ask_date_order:
            // One possible date order would need no question, so at least two must be offered, and
            // no statement may come with them.
            if (r.date_orders.size() < 2 || !r.statements.empty()) return w + "asked without a choice";
            return "";
        case ReadStatus::failed: {
            const std::string& m = r.error.message;
            if (m.empty() || m.size() > 80 || !r.statements.empty()) return w + "a failure's message";
            // Blank to tilde is printable ASCII, so a line break, a tab or a byte copied from the
            // input into the message fails here.
            if (!std::all_of(m.begin(), m.end(), [](char c) { return c >= ' ' && c <= '~'; })) return w + "not ASCII";
            if (r.error.line < 0 || r.error.line > lines + 1) return w + "a failure past the file";
            return "";
        }
    }
    for (const BankStatement& st : r.statements) {
        if (st.masked_id != masked_account_id(st.account_id)) return w + "the masked id";
        for (const BankLine& l : st.lines) {
            // The range is the same on both sides of zero, so an amount still fits after its sign
            // is turned, as flip_signs does below.
            if (l.amount > AMOUNT_MAX || l.amount < -AMOUNT_MAX) return w + "an amount no entry holds";
            if (l.id.empty()) return w + "a line without an id";
            if (!within_lines(l.source_line, lines)) return w + "a line past the file";
            if (l.date.full_year() < DATE_FIRST_YEAR || l.date.full_year() > DATE_LAST_YEAR) return w + "a year";
            if (l.check_number < 0) return w + "a negative check number";
        }
        // The flips work on a copy, because the checks that follow need the statement as it was
        // read.
        BankStatement turned = st;
        flip_signs(turned);
        flip_signs(turned);
        for (std::size_t i = 0; i < st.lines.size(); ++i)
            if (turned.lines[i].amount != st.lines[i].amount) return w + "two flips";
        FitFile fit;
        for (const BankLine& l : st.lines) add_imported_line(fit, l);
        FitFile again = parse_fitid_file(encode_fitid_file(fit));
        // The file was written from good lines, so nothing in it may come back as damaged. The
        // sizes are compared before the loop indexes both lists.
        if (!again.damaged.empty() || again.lines.size() != fit.lines.size()) return w + "ids not read back";
        for (std::size_t i = 0; i < fit.lines.size(); ++i)
            if (again.lines[i].record != fit.lines[i].record) return w + "an id read back otherwise";
        // The type decides which sign belongs to a credit, so the same lines are tried as each of
        // the three, whatever account the statement came from.
        for (AccountType type : {ACCOUNT_CHECKING, ACCOUNT_SAVINGS, ACCOUNT_CREDIT_CARD})
            if (std::string why = check_matching(st, type); !why.empty()) return w + "matching: " + why;
        if (std::string why = check_review(st, ACCOUNT_CHECKING); !why.empty()) return w + "review: " + why;
    }
    return "";
}

inline std::string check_text_files(std::string_view text) {
    // The text may be anything, so it is not compared with what is written. What was parsed is
    // written and parsed again: answers and unread parts must survive, and a second writing must
    // give the same bytes as the first.
    ImportAnswersFile answers = parse_import_answers(text);
    const std::string encoded = encode_import_answers(answers);
    ImportAnswersFile again = parse_import_answers(encoded);
    if (again.answers != answers.answers || again.unread != answers.unread) return "answers not read back";
    if (encode_import_answers(again) != encoded) return "answers written otherwise";
    if (answers.damaged.size() != answers.unread.size()) return "damaged answers not kept";
    FitFile fit = parse_fitid_file(text);
    FitFile fit_again = parse_fitid_file(encode_fitid_file(fit));
    // Unlike the ids in check_read, this text may hold damaged lines; they must outlast a writing
    // and a reading unchanged.
    if (fit_again.lines.size() != fit.lines.size() || fit_again.damaged != fit.damaged) return "ids not read back";
    for (std::size_t i = 0; i < fit.lines.size(); ++i)
        if (fit_again.lines[i].record != fit.lines[i].record || fit_again.lines[i].text != fit.lines[i].text)
            return "an ids line read back otherwise";
    // The bytes need not be in the charset named, and still valid UTF-8 must come out for each.
    // The description made from it may be empty here, while a new entry's may not.
    for (Charset c : {Charset::undeclared, Charset::utf8, Charset::latin1, Charset::cp1252}) {
        const std::string utf8 = text_as_utf8(text, c);
        if (!valid_utf8(utf8)) return "text not made UTF-8";
        const std::string d = bank_description(utf8);
        if (d.size() > DESCRIPTION_MAX_LENGTH || d.find('\0') != std::string::npos) return "a description";
    }
    return "";
}

// Every bank reader over one buffer; empty when every check holds.
inline std::string check_bank_readers(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // One more than the line breaks, so an empty buffer has 1 line and "a\nb\n" has 3.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (std::string why = check_read(read_ofx(text), lines, "ofx"); !why.empty()) return why;
    // First without an answer, when the reader may ask for the date order, then with each order as
    // the answer.
    for (std::optional<DateOrder> answer : {std::optional<DateOrder>(), std::optional(DateOrder::mdy),
                                            std::optional(DateOrder::dmy), std::optional(DateOrder::ymd)})
        if (std::string why = check_read(read_qif(text, answer), lines, "qif"); !why.empty()) return why;
    // The download as an account reads it: whatever the format, a status that agrees.
    ImportAnswers answers;
    answers.csv_columns = {.date = 1, .amount = 2, .description = 3};
    for (StatementKind kind : {StatementKind::bank, StatementKind::credit_card}) {
        Download d = read_download(text, answers, kind);
        // A ready download needs a statement and a failed one a message; another status passes as
        // it is.
        if (d.status == DownloadStatus::ready) {
            if (d.statements.empty()) return "a download ready without a statement";
            for (const BankStatement& st : d.statements)
                if (st.kind != kind) return "a download not in the account's view";
            // No pick is a good result; a pick must be an index into the statements just read.
            std::optional<std::size_t> picked = remembered_statement(d.statements, answers);
            if (picked && *picked >= d.statements.size()) return "a statement picked past the file's";
        } else if (d.status == DownloadStatus::failed && d.error.message.empty()) {
            return "a download failed without a message";
        }
    }
    CsvTableRead table = read_csv_table(text);
    if (table.failed) return check_read(*table.failed, lines, "csv table");
    int last = 0;
    for (const CsvRow& row : table.table.rows) {
        if (row.line < last || !within_lines(row.line, lines)) return "csv rows out of line";
        last = row.line;
    }
    // The columns proposed from the header, then two fixed layouts that are tried whatever the
    // header says: one amount column, and debit and credit apart with a check number.
    const CsvColumns tries[] = {propose_csv_columns(table.table.header),
                                {.date = 1, .amount = 2, .description = 3},
                                {.date = 1, .debit = 2, .credit = 3, .description = 4, .check = 5}};
    for (const CsvColumns& columns : tries)
        for (StatementKind kind : {StatementKind::bank, StatementKind::credit_card})
            if (std::string why = check_read(read_csv(table.table, columns, DateOrder::dmy, kind), lines, "csv");
                !why.empty())
                return why;
    return check_text_files(text);
}

}  // namespace bank_checks
