// OFX markup read into a table of elements, without recursion: a file nested however
// deep takes no more stack than a flat one.
#include "ofx_markup.h"

#include "bank/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace {

constexpr std::string_view COMMENT_OPEN = "<!--", COMMENT_CLOSE = "-->";
constexpr std::string_view CDATA_OPEN = "<![CDATA[", CDATA_CLOSE = "]]>";
constexpr std::string_view PI_OPEN = "<?", PI_CLOSE = "?>";
constexpr std::string_view DECLARATION_OPEN = "<!";
// The longest entity name or number looked for between '&' and ';'.
constexpr std::size_t ENTITY_MOST = 10;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Element names hashed and compared as ofx_name_is compares them.
struct NameHash {
    std::size_t operator()(std::string_view name) const {
        std::size_t h = 14695981039346656037ULL;
        for (char c : name) h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ULL;
        return h;
    }
};
struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const { return equal_without_case(a, b); }
};

bool name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == ':';
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<char32_t> numeric_entity(std::string_view digits) {
    bool hex = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
    if (hex) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && lower(c) >= 'a' && lower(c) <= 'f') d = lower(c) - 'a' + 10;
        if (d < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        if (value > 0x10FFFF) return REPLACEMENT_CHARACTER;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return REPLACEMENT_CHARACTER;
    return static_cast<char32_t>(value);
}

// Text with its entities decoded; an '&' that starts no entity stays as it is.
void append_decoded(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t amp = text.find('&', at);
        out.append(text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos) return;
        std::size_t semi = text.find(';', amp + 1);
        const bool named = semi != std::string_view::npos && semi - amp - 1 <= ENTITY_MOST;
        std::string_view entity = named ? text.substr(amp + 1, semi - amp - 1) : std::string_view();
        std::optional<char32_t> ch;
        if (entity == "amp") ch = '&';
        else if (entity == "lt") ch = '<';
        else if (entity == "gt") ch = '>';
        else if (entity == "quot") ch = '"';
        else if (entity == "apos") ch = '\'';
        else if (entity == "nbsp") ch = 0x00A0;
        else if (entity.size() > 1 && entity.front() == '#') ch = numeric_entity(entity.substr(1));
        if (ch) {
            append_character(out, *ch);
            at = semi + 1;
        } else {
            out += '&';
            at = amp + 1;
        }
    }
}

struct Reader {
    std::string_view body;
    std::size_t at = 0;
    int line;
    OfxMarkup markup;
    std::vector<int> open;   // the aggregates open, the document first
    // How many aggregates of each name are open.
    std::unordered_map<std::string_view, int, NameHash, NameEqual> open_names;

    void advance_to(std::size_t to) {
        line += static_cast<int>(std::count(body.begin() + static_cast<std::ptrdiff_t>(at),
                                            body.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        at = to;
    }

    // Moves past the closing text of a markup form opened at `at`; false when the body
    // ends first.
    bool pass_over(std::string_view close) {
        std::size_t end = body.find(close, at);
        if (end == std::string_view::npos) {
            advance_to(body.size());
            markup.complete = false;
            return false;
        }
        advance_to(end + close.size());
        return true;
    }

    int add(std::string_view name) {
        const int parent = open.back();
        OfxElement e;
        e.name = name;
        e.line = line;
        markup.elements.push_back(std::move(e));
        const int index = static_cast<int>(markup.elements.size()) - 1;
        OfxElement& p = at_index(parent);
        if (p.last_child < 0) p.first_child = index;
        else at_index(p.last_child).next_sibling = index;
        p.last_child = index;
        return index;
    }

    OfxElement& at_index(int index) { return markup.elements[static_cast<std::size_t>(index)]; }

    void push(int index) {
        open.push_back(index);
        ++open_names[at_index(index).name];
    }

    // Closes the aggregate on top. One closed without an end tag of its own was an
    // empty leaf: its children follow it in its parent, the aggregate below it, whose
    // last child it is (all that came after it went inside it).
    void pop(bool dissolve) {
        OfxElement& e = at_index(open.back());
        --open_names[e.name];
        open.pop_back();
        if (!dissolve || e.first_child < 0) return;
        e.next_sibling = e.first_child;
        at_index(open.back()).last_child = e.last_child;
        e.first_child = e.last_child = -1;
    }

    // An end tag closes the innermost open aggregate of its name and everything open
    // inside it; one that names no open aggregate is passed over. The count of open
    // names keeps that test from walking the open aggregates.
    void close(std::string_view name) {
        auto it = open_names.find(name);
        if (it == open_names.end() || it->second == 0) return;
        while (!ofx_name_is(at_index(open.back()).name, name)) pop(true);
        pop(false);
    }

    // The text after a start tag, up to the next tag that is not CDATA or a comment.
    // False when the body ends inside a CDATA section or a comment.
    bool leaf_text(std::string& value, bool& any_text) {
        for (;;) {
            std::size_t lt = body.find('<', at);
            std::string_view text = body.substr(at, lt == std::string_view::npos ? std::string_view::npos : lt - at);
            if (!trimmed(text).empty()) any_text = true;
            append_decoded(value, text);
            advance_to(lt == std::string_view::npos ? body.size() : lt);
            if (lt == std::string_view::npos) return true;
            std::string_view rest = body.substr(at);
            if (rest.starts_with(CDATA_OPEN)) {
                std::size_t end = body.find(CDATA_CLOSE, at + CDATA_OPEN.size());
                if (end == std::string_view::npos) return pass_over(CDATA_CLOSE);
                value.append(body.substr(at + CDATA_OPEN.size(), end - at - CDATA_OPEN.size()));
                any_text = true;
                advance_to(end + CDATA_CLOSE.size());
            } else if (rest.starts_with(COMMENT_OPEN)) {
                if (!pass_over(COMMENT_CLOSE)) return false;
            } else {
                return true;
            }
        }
    }

    // Whether the body at `at` is the end tag of this name; its length when it is.
    std::size_t end_tag_here(std::string_view name) const {
        std::string_view rest = body.substr(at);
        if (!rest.starts_with("</")) return 0;
        rest = rest.substr(0, rest.find('<', 1));
        std::size_t gt = rest.find('>');
        if (gt == std::string_view::npos || !ofx_name_is(trimmed(rest.substr(2, gt - 2)), name)) return 0;
        return gt + 1;
    }

    void start_tag(std::string_view name, bool self_closing) {
        const int index = add(name);
        if (self_closing) return;
        std::string value;
        bool any_text = false;
        if (!leaf_text(value, any_text)) return;
        if (any_text) {
            markup.elements[static_cast<std::size_t>(index)].value = std::string(trimmed(value));
            if (std::size_t n = end_tag_here(name)) advance_to(at + n);
        } else if (std::size_t n = end_tag_here(name)) {
            advance_to(at + n);
        } else if (at < body.size()) {
            push(index);
        }
    }

    void tag() {
        std::string_view rest = body.substr(at);
        if (rest.starts_with(COMMENT_OPEN)) return void(pass_over(COMMENT_CLOSE));
        if (rest.starts_with(CDATA_OPEN)) return void(pass_over(CDATA_CLOSE));
        if (rest.starts_with(PI_OPEN)) return void(pass_over(PI_CLOSE));
        if (rest.starts_with(DECLARATION_OPEN)) return void(pass_over(">"));
        const bool closing = rest.size() > 1 && rest[1] == '/';
        std::size_t from = closing ? 2 : 1, to = from;
        while (to < rest.size() && name_character(rest[to])) ++to;
        // A tag ends before the next '<'; looking no further keeps junk full of '<' linear.
        std::size_t next_lt = rest.find('<', 1);
        std::size_t gt = rest.substr(0, next_lt).find('>', to);
        if (gt == std::string_view::npos && next_lt == std::string_view::npos) {
            advance_to(body.size());
            markup.complete = false;
            return;
        }
        if (to == from || gt == std::string_view::npos) {
            advance_to(at + 1);   // a '<' that opens no tag is text between elements
            return;
        }
        std::string_view name = rest.substr(from, to - from);
        const bool self_closing = gt > 0 && rest[gt - 1] == '/';
        advance_to(at + gt + 1);
        if (closing) close(name);
        else start_tag(name, self_closing);
    }

    void run() {
        // An element takes a '<' and a '>': room for as many as the fewer of them, and
        // the document, at once, so the table never moves while it grows.
        const auto opens = std::count(body.begin(), body.end(), '<'), closes = std::count(body.begin(), body.end(), '>');
        markup.elements.reserve(1 + static_cast<std::size_t>(std::min(opens, closes)));
        markup.elements.push_back(OfxElement{});
        open.push_back(0);
        while (at < body.size()) {
            std::size_t lt = body.find('<', at);
            if (lt == std::string_view::npos) {
                advance_to(body.size());
                break;
            }
            advance_to(lt);
            tag();
        }
        if (open.size() > 1) markup.complete = false;
        markup.last_line = line;
    }
};

}  // namespace

OfxMarkup parse_ofx_markup(std::string_view body, int first_line) {
    Reader reader{body, 0, first_line, {}, {}, {}};
    reader.run();
    return std::move(reader.markup);
}

bool ofx_name_is(std::string_view name, std::string_view wanted) { return equal_without_case(name, wanted); }

int ofx_child(const OfxMarkup& markup, int element, std::string_view name) {
    if (element < 0 || static_cast<std::size_t>(element) >= markup.elements.size()) return -1;
    for (int c = markup.elements[static_cast<std::size_t>(element)].first_child; c >= 0;
         c = markup.elements[static_cast<std::size_t>(c)].next_sibling)
        if (ofx_name_is(markup.elements[static_cast<std::size_t>(c)].name, name)) return c;
    return -1;
}

std::string_view ofx_child_value(const OfxMarkup& markup, int element, std::string_view name) {
    int c = ofx_child(markup, element, name);
    return c < 0 ? std::string_view() : std::string_view(markup.elements[static_cast<std::size_t>(c)].value);
}
