// The text forms an export writes: code page 437 text as UTF-8, amounts in cents as
// plain decimals, ISO dates and category names; and the buffer an export's lines are
// built in, in place, a field at a time, as a report builds its entry lines.
#pragma once
#include "console/cp437.h"
#include "files/iso_text.h"
#include "files/records.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Where an export's text goes, a buffer of it at a time.
using ExportSink = std::function<void(std::string_view bytes)>;

// The most bytes one line of the CSV or one transaction of the journal can take, with
// room to spare: the fixed fields, a description, a category name and an account name
// of code page 437 text (a character at most three bytes of UTF-8, with a guard of
// three beside some of them) come to less than 400.
inline constexpr std::size_t EXPORT_LINE_ROOM = 512;
// The buffer handed to the sink: many lines, and well inside a processor's cache.
inline constexpr std::size_t EXPORT_BUFFER_SIZE = 64 * 1024;

// An export's text, built in its buffer and handed to the sink when the next line
// might not fit, and at the end by flush. Each line is built where it stays until it goes, so no
// field and no line is copied into a string of its own on the way.
struct ExportText {
    explicit ExportText(const ExportSink& to) : sink(to), buffer(new char[EXPORT_BUFFER_SIZE]) {}
    ExportText(const ExportText&) = delete;
    ExportText& operator=(const ExportText&) = delete;

    const ExportSink& sink;
    std::unique_ptr<char[]> buffer;
    std::size_t size = 0;

    // Before each line: room for the longest line, the text so far handed on first.
    void start_line() {
        if (EXPORT_BUFFER_SIZE - size < EXPORT_LINE_ROOM) flush();
    }
    void flush() {
        if (size != 0) sink(std::string_view(buffer.get(), size));
        size = 0;
    }
    char* end() { return buffer.get() + size; }
    void put(char c) {
        assert(size < EXPORT_BUFFER_SIZE);
        buffer[size++] = c;
    }
    void put(std::string_view s) {
        assert(size + s.size() <= EXPORT_BUFFER_SIZE);
        std::memcpy(end(), s.data(), s.size());
        size += s.size();
    }
    // What was put since the given size, within the line being built.
    std::string_view since(std::size_t start) const { return {buffer.get() + start, size - start}; }
};

// A record's description field whole: the text is up to its NUL, or all of it.
inline std::string_view description_field(const EntryRecord& e) { return {e.description, DESCRIPTION_SIZE}; }

// The characters of a text an export must know of, as bits: those that make a CSV
// field quoted (a comma, a quote, a line break) and the semicolon a journal guards.
enum : unsigned { MARK_QUOTED = 1, MARK_SEMICOLON = 2 };

// Each byte as the UTF-8 of its code page 437 character, as the screen shows it. The
// text put ends at a NUL, where the text of a record's field ends, so a field is put
// whole without first looking for its end; the marks of the characters put are given.
unsigned put_utf8_of_cp437(ExportText& text, std::string_view bytes);
std::string utf8_of_cp437(std::string_view bytes);

// Cents as decimal_amount writes them: two places, a leading minus when negative.
void put_cents(ExportText& text, int64_t cents);
// A whole number in decimal, a leading minus when negative.
void put_number(ExportText& text, int64_t n);

// The ISO dates of entries as iso_date writes them. An account's entries come in runs
// of one date, so the text of the last date is kept and most dates cost a copy.
struct IsoDates {
    EntryDate date;
    std::string text;   // empty until a date has been written
    std::string_view of(EntryDate d);
};

// The name a category number is written with: empty for 0, the name in its slot,
// or "CATEGORY n" for a number whose slot holds no name.
std::string export_category_name(const CategoryTable& categories, int number);
