// The markup of an OFX file's body, read alike for OFX 1 (SGML, whose leaf elements
// have no end tags) and OFX 2 (XML): a flat table of elements, each a leaf with its
// text or an aggregate with children, and whether the body ended with all closed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct OfxElement {
    std::string_view name;   // as written, into the body text
    std::string value;       // a leaf's text: entities decoded, blanks around it trimmed
    int line = 0;            // the line of its start tag
    int first_child = -1, last_child = -1, next_sibling = -1;
};

// Element 0 is the document, which holds the top-level elements.
struct OfxMarkup {
    std::vector<OfxElement> elements;
    bool complete = true;   // every aggregate was closed and no tag was cut short
    int last_line = 1;      // the body's last line
};

// An element followed by text is a leaf (its end tag, where there is one, closes it);
// one followed by its own end tag is an empty leaf; one followed by another tag is an
// aggregate, which its end tag closes along with anything still open inside it. An
// aggregate closed that way without an end tag of its own was an empty leaf after
// all: its children go to its parent. Comments, processing instructions and
// declarations are passed over; CDATA is text. Lines count from `first_line`.
OfxMarkup parse_ofx_markup(std::string_view body, int first_line);

// The first child of that name (ASCII case ignored), or -1.
int ofx_child(const OfxMarkup& markup, int element, std::string_view name);
// That child's text, empty when there is none.
std::string_view ofx_child_value(const OfxMarkup& markup, int element, std::string_view name);
bool ofx_name_is(std::string_view name, std::string_view wanted);
