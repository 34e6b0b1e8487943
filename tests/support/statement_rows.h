// The statement screen's texts as tests expect them: UTF-8 text padded to a width of
// columns, a line of the statement's box, and today's date as the history records it.
#pragma once
#include <algorithm>
#include <ctime>
#include <string>

// The columns a UTF-8 text takes: one for each character.
inline size_t text_columns(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
inline std::string padded(const std::string& s, size_t width) {
    return s + std::string(width - std::min(width, text_columns(s)), ' ');
}
inline std::string right(const std::string& s, size_t width) {
    return std::string(width - std::min(width, text_columns(s)), ' ') + s;
}

// Today as the statement history records it, from the clock.
inline std::string today_iso() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A line of the statement's box: date, check number, description, DEBIT, CREDIT, mark.
inline std::string statement_line(const std::string& date, int check, const std::string& description,
                                  const std::string& debit, const std::string& credit, char mark = ' ') {
    std::string number = check != 0 ? right(std::to_string(check), 4) : "    ";
    return "│ " + date + " │ " + number + " │ " + padded(description, 23) + " │" + right(debit, 9) + " │" +
           right(credit, 9) + " │ " + std::string(1, mark) + " │";
}
