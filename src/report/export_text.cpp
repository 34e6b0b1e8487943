// Text forms of an export, shared by the CSV and the journal.
#include "export_text.h"

#include "console/cp437.h"

std::string utf8_of_cp437(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string export_category_name(const CategoryTable& categories, int number) {
    if (number == 0) return {};
    std::string_view name = category_name(categories, number);
    // Slots past the count in use are empty, as the loader leaves them.
    if (number >= categories.category_count || name.empty()) return "CATEGORY " + std::to_string(number);
    return utf8_of_cp437(name);
}
