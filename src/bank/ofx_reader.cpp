// The OFX header (its charset), then the statement subset of the body: accounts,
// transactions and the ledger balance. The markup itself is ofx_markup's.
#include "ofx_reader.h"

#include "bank/bank_dates.h"
#include "bank/money_text.h"
#include "bank/ofx_markup.h"
#include "bank/statement_sign.h"
#include "bank/text_encoding.h"
#include "bank/transaction_id.h"

#include <algorithm>

namespace {

// Reads the bytes of an OFX file into bank statements, or into one failure. read_ofx finds the OFX
// element, takes the charset from the header before it, converts the text, has the body parsed
// into an element table and scans that table for statements. StatementReader fills each one from
// its element; its reading methods return nothing on success and a finished failure otherwise. The
// first failure ends the whole read, and statements already collected are dropped.
constexpr std::string_view OFX_START = "<OFX";
constexpr std::string_view XML_DECLARATION = "<?xml";
constexpr std::string_view XML_ENCODING = "encoding";
constexpr std::string_view HEADER_ENCODING = "ENCODING";
constexpr std::string_view HEADER_CHARSET = "CHARSET";
// A check number of more digits than this is no check number.

// Where the <OFX> element starts: "<OFX" then '>' or a blank, in any case.
std::size_t ofx_start(std::string_view text) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        // At least one character must follow the name, which keeps the read of `next` in range.
        // Any later '<' has even less text after it, so the search can end here.
        if (text.size() - at <= OFX_START.size()) return std::string_view::npos;
        if (!ofx_name_is(text.substr(at + 1, OFX_START.size() - 1), OFX_START.substr(1))) continue;
        char next = text[at + OFX_START.size()];
        // The character after the name rules out longer names that merely begin with it, such as
        // <OFXEXTRA>.
        if (next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n') return at;
    }
    return std::string_view::npos;
}

// The value of KEY:VALUE on a line of an OFX 1 header, or none.
std::optional<std::string_view> header_value(std::string_view header, std::string_view key) {
    for (std::size_t from = 0; from < header.size();) {
        std::string_view line = trim_blanks(take_line(header, from));
        std::size_t colon = line.find(':');
        // Only the first colon splits the line, so a value may hold colons itself. The first line
        // with the key wins, even when its value is empty.
        if (colon != std::string_view::npos && ofx_name_is(trim_blanks(line.substr(0, colon)), key))
            return trim_blanks(line.substr(colon + 1));
    }
    return std::nullopt;
}

// The encoding="..." of an XML declaration, or none.
std::optional<std::string_view> xml_encoding(std::string_view header) {
    std::size_t decl = header.find(XML_DECLARATION);
    if (decl == std::string_view::npos) return std::nullopt;
    // Cutting at "?>" keeps a later "encoding" in the header from being taken for the
    // declaration's. Without a "?>" the length is npos less decl, still more than what is left, so
    // substr runs to the header's end.
    std::string_view d = header.substr(decl, header.find("?>", decl) - decl);
    std::size_t key = d.find(XML_ENCODING);
    if (key == std::string_view::npos) return std::nullopt;
    std::size_t quote = d.find_first_of("\"'", key + XML_ENCODING.size());
    if (quote == std::string_view::npos) return std::nullopt;
    // The closing quote must be the same character as the opening one, so either kind works and
    // the other may stand inside.
    std::size_t end = d.find(d[quote], quote + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return d.substr(quote + 1, end - quote - 1);
}

// OFX 2 names its encoding in the XML declaration; OFX 1 gives ENCODING (USASCII or
// UTF-8) and, for the former, the CHARSET.
Charset declared_charset(std::string_view header) {
    // An encoding in the XML declaration settles the matter, whatever charset_named makes of it;
    // the KEY:VALUE lines are then not looked at.
    if (std::optional<std::string_view> xml = xml_encoding(header)) return charset_named(*xml);
    std::optional<std::string_view> encoding = header_value(header, HEADER_ENCODING);
    if (encoding && charset_named(*encoding) == Charset::utf8) return Charset::utf8;
    // Reached when ENCODING is absent or names something other than UTF-8: with ENCODING:USASCII
    // and CHARSET:1252, it is 1252 that gets looked up.
    std::optional<std::string_view> charset = header_value(header, HEADER_CHARSET);
    return charset ? charset_named(*charset) : Charset::undeclared;
}

BankLineType line_type(std::string_view trntype) {
    if (ofx_name_is(trntype, "CHECK")) return BankLineType::check;
    if (ofx_name_is(trntype, "INT")) return BankLineType::interest;
    if (ofx_name_is(trntype, "CREDIT")) return BankLineType::credit;
    if (ofx_name_is(trntype, "PAYMENT")) return BankLineType::payment;
    // A missing TRNTYPE arrives as empty text and ends here too, as does any type not listed;
    // neither fails the read.
    return BankLineType::unknown;
}

struct StatementReader {
    const OfxMarkup& m;

    const OfxElement& at(int index) const { return m.elements[static_cast<std::size_t>(index)]; }

    // The line a missing or bad child is told at: its own, else its parent's.
    int line_of(int parent, std::string_view child) const {
        int c = ofx_child(m, parent, child);
        return at(c >= 0 ? c : parent).line;
    }

    std::optional<BankRead> date(int element, std::string_view child, EntryDate& out) const {
        std::string_view text = ofx_child_value(m, element, child);
        std::optional<EntryDate> d = parse_ofx_date(text);
        if (!d) return read_failure(ReadFault::bad_date, line_of(element, child), text);
        out = *d;
        return std::nullopt;
    }

    std::optional<BankRead> amount(int element, std::string_view child, Amount& out) const {
        std::string_view text = ofx_child_value(m, element, child);
        std::optional<int64_t> cents = parse_ofx_amount(text);
        // Text that is no amount and cents outside an entry's range both end as bad_amount, told
        // with the text as the file has it.
        std::optional<Amount> a = cents ? entry_amount(*cents) : std::nullopt;
        if (!a) return read_failure(ReadFault::bad_amount, line_of(element, child), text);
        out = *a;
        return std::nullopt;
    }

    std::optional<BankRead> transaction(int trn, BankLine& line) const {
        // Date and amount are the two children a transaction cannot do without. The others may be
        // missing and then come back as empty text.
        if (std::optional<BankRead> failed = date(trn, "DTPOSTED", line.date)) return failed;
        if (std::optional<BankRead> failed = amount(trn, "TRNAMT", line.amount)) return failed;
        line.id = std::string(ofx_child_value(m, trn, "FITID"));
        line.check_number = bank_check_number(ofx_child_value(m, trn, "CHECKNUM"));
        line.type = line_type(ofx_child_value(m, trn, "TRNTYPE"));
        line.name = std::string(ofx_child_value(m, trn, "NAME"));
        // Without a PAYEE, ofx_child gives -1, and ofx_child_value answers -1 with empty text, so
        // the chain needs no test of its own.
        if (line.name.empty()) line.name = std::string(ofx_child_value(m, ofx_child(m, trn, "PAYEE"), "NAME"));
        line.memo = std::string(ofx_child_value(m, trn, "MEMO"));
        line.source_line = at(trn).line;
        return std::nullopt;
    }

    std::optional<BankRead> statement(int rs, BankStatement& st) const {
        // read_ofx passes only STMTRS and CCSTMTRS elements, so whatever is not the card form is
        // the bank form.
        st.kind = ofx_name_is(at(rs).name, "CCSTMTRS") ? StatementKind::credit_card : StatementKind::bank;
        int from = ofx_child(m, rs, st.kind == StatementKind::credit_card ? "CCACCTFROM" : "BANKACCTFROM");
        st.account_id = std::string(ofx_child_value(m, from, "ACCTID"));
        st.masked_id = masked_account_id(st.account_id);
        st.currency = std::string(ofx_child_value(m, rs, "CURDEF"));
        int list = ofx_child(m, rs, "BANKTRANLIST");
        // Without a BANKTRANLIST the loop starts at -1 and does not run: a statement with no
        // transactions is still a statement.
        for (int c = list < 0 ? -1 : at(list).first_child; c >= 0; c = at(c).next_sibling) {
            // The list's other children are passed over, for example its DTSTART and DTEND.
            if (!ofx_name_is(at(c).name, "STMTTRN")) continue;
            BankLine line;
            if (std::optional<BankRead> failed = transaction(c, line)) return failed;
            st.lines.push_back(std::move(line));
        }
        // The ledger balance may be missing, but one that is there must have a readable amount and
        // date, or the whole file fails.
        if (int ledger = ofx_child(m, rs, "LEDGERBAL"); ledger >= 0) {
            LedgerBalance balance;
            if (std::optional<BankRead> failed = amount(ledger, "BALAMT", balance.amount)) return failed;
            if (std::optional<BankRead> failed = date(ledger, "DTASOF", balance.as_of)) return failed;
            st.ledger = balance;
        }
        // Both steps wait until the lines and the ledger balance are in, because they work on the
        // whole list and the whole statement. The ids are assigned from the lines as read, before
        // to_account_view gets the statement.
        assign_line_ids(st.lines);
        to_account_view(st);
        return std::nullopt;
    }
};

// True for no bytes at all as well, so read_ofx reports a zero-length file as empty rather than
// foreign.
bool blank_only(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; });
}

}  // namespace

BankRead read_ofx(std::string_view bytes) {
    if (blank_only(bytes)) return read_failure(ReadFault::empty_file);
    std::size_t start = ofx_start(bytes);
    if (start == std::string_view::npos) return read_failure(ReadFault::foreign);
    const std::string text = text_as_utf8(bytes, declared_charset(bytes.substr(0, start)));
    // Searched for again because conversion can change lengths: a one-byte character in the header
    // may take two or three bytes in UTF-8, which moves the start.
    start = ofx_start(text);
    if (start == std::string_view::npos) return read_failure(ReadFault::foreign);
    // The element names in the markup are views into `text`, so `text` must outlive the markup.
    // The statements copy what they keep into strings of their own.
    const std::string_view body = std::string_view(text).substr(start);
    const std::string_view before = std::string_view(text).substr(0, start);
    const int first_line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const OfxMarkup markup = parse_ofx_markup(body, first_line);
    // Checked before any statement is read, so a file cut short gives a failure and not a shorter
    // list of transactions.
    if (!markup.complete) return read_failure(ReadFault::truncated, markup.last_line);
    std::vector<BankStatement> statements;
    const StatementReader reader{markup};
    // Element 0 is the document itself. Going through the flat table finds statements at any
    // depth, whatever wraps them, and one file may give several.
    for (std::size_t k = 1; k < markup.elements.size(); ++k) {
        std::string_view name = markup.elements[k].name;
        if (!ofx_name_is(name, "STMTRS") && !ofx_name_is(name, "CCSTMTRS")) continue;
        BankStatement st;
        if (std::optional<BankRead> failed = reader.statement(static_cast<int>(k), st)) return *failed;
        statements.push_back(std::move(st));
    }
    if (statements.empty()) return read_failure(ReadFault::no_statement);
    return read_ok(std::move(statements));
}
