// The year files a drive holds for an account, found by name whatever their case, and
// checked against the years its header names.
#include "year_range.h"

#include "files/dates.h"
#include "files/drives.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Year files end in the year less 1000 before 2000 (900 to 999) and less 2000 from
// 2000 on (0 to 411), without leading zeros.
constexpr int FIRST_CENTURY_SUFFIX = 900;
constexpr int MAX_EXTENSION_DIGITS = 3;

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// What a save would write over: a file, or a link (the rename replaces it).
bool holds_a_file(const fs::directory_entry& entry) {
    std::error_code ec;
    fs::file_type type = entry.symlink_status(ec).type();
    return type == fs::file_type::regular || type == fs::file_type::symlink;
}

bool header_names_year(const AccountHeader& h, int year) {
    return h.first_year != 0 && year >= h.first_year && year <= h.last_year;
}

}  // namespace

int year_of_extension(std::string_view extension) {
    if (extension.empty() || extension.size() > MAX_EXTENSION_DIGITS) return 0;
    if (extension.size() > 1 && extension[0] == '0') return 0;
    int value = 0;
    for (char c : extension) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    if (value >= FIRST_CENTURY_SUFFIX) return value + 1000;
    return value <= DATE_LAST_YEAR - 2000 ? value + 2000 : 0;
}

YearRangeCheck check_year_range(std::string_view current_file_name, const AccountHeader& h) {
    const bool no_years = h.first_year == 0;   // as a save takes it
    if (!no_years && (h.first_year < DATE_FIRST_YEAR || h.last_year > DATE_LAST_YEAR || h.last_year < h.first_year))
        return {YearRangeFault::bad_years, {}};
    std::string_view stem = current_file_name.substr(0, current_file_name.find('.'));
    std::error_code ec;
    for (fs::directory_iterator it(drive_state.current_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::size_t dot = name.find('.');
        if (dot == std::string::npos || !same_letters(std::string_view(name).substr(0, dot), stem)) continue;
        int year = year_of_extension(std::string_view(name).substr(dot + 1));
        if (year != 0 && !header_names_year(h, year) && holds_a_file(*it)) return {YearRangeFault::stray_year_file, name};
    }
    return {};
}
