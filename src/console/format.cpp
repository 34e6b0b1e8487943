// The formatting of scr_printf: %c, %s, %d (signed 16-bit), %x (16-bit hexadecimal)
// and %%, with an optional "-" flag and a field width that pads and never cuts; and
// the rule lines of a box.
#include "console/console.h"

#include <cstdint>

namespace {

// Keeps only the low 16 bits and reads them as signed, so 40000 prints as -25536 and 65535 as -1.
std::string decimal(long value) {
    auto v = static_cast<int16_t>(value);
    return std::to_string(static_cast<int>(v));
}

// Digits come out lowest first, so each goes in at the front. The loop tests at its end so that 0
// still gives "0"; -1 gives "ffff".
std::string hexadecimal(long value) {
    static const char digits[] = "0123456789abcdef";
    auto v = static_cast<uint16_t>(value);
    std::string out;
    do {
        out.insert(out.begin(), digits[v & 15]);
        v = static_cast<uint16_t>(v >> 4);
    } while (v != 0);
    return out;
}

// The result views either the argument's own text, cut at its first NUL, or scratch, so scratch
// must outlive it.
std::string_view text_of(const PrintArg& arg, std::string& scratch) {
    if (arg.is_text) {
        std::string_view t = arg.text;
        auto nul = t.find('\0');
        return nul == std::string_view::npos ? t : t.substr(0, nul);
    }
    scratch = decimal(arg.number);
    return scratch;
}

}  // namespace

std::string format_text(std::string_view format, std::initializer_list<PrintArg> args) {
    std::string out;
    const PrintArg* next = args.begin();
    // Hands out arguments in order, then null once they run out; surplus arguments are ignored.
    auto take = [&]() -> const PrintArg* { return next != args.end() ? next++ : nullptr; };
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch != '%') {
            out += ch;
            continue;
        }
        // Remembers the '%' so that an unfinished or unknown conversion can be copied out whole.
        size_t start = i++;
        bool left = false;
        while (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        size_t width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') width = width * 10 + (format[i++] - '0');
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        char conv = format[i];
        std::string value, scratch;
        const PrintArg* arg = nullptr;
        switch (conv) {
        case '%':
            out += '%';
            // Goes on to the next format character, past the padding below: "%5%" gives a single
            // '%'.
            continue;
        case 'c':
            arg = take();
            // A missing argument or an empty text still yields one character, a NUL byte.
            value.assign(1, arg ? static_cast<char>(arg->is_text ? (arg->text.empty() ? 0 : arg->text[0]) : arg->number) : '\0');
            break;
        case 's':
            arg = take();
            if (arg) value = std::string(text_of(*arg, scratch));
            break;
        case 'd':
            arg = take();
            // A text argument here is used up but prints as 0.
            value = decimal(arg && !arg->is_text ? arg->number : 0);
            break;
        case 'x':
            arg = take();
            value = hexadecimal(arg && !arg->is_text ? arg->number : 0);
            break;
        // No argument is taken, so the next conversion still gets its own.
        default:  // not a conversion of ours: print it as it stands
            out.append(format.substr(start, i - start + 1));
            continue;
        }
        // With 42, "%5d" puts three spaces before it and "%-5d" three after.
        if (value.size() < width) {
            std::string pad(width - value.size(), ' ');
            value = left ? value + pad : pad + value;
        }
        out += value;
    }
    return out;
}

// Widths 3 and 2 give nine bytes: left, three rules, joint, two rules, right, line feed. Widths
// must not be negative, as they become unsigned counts.
std::string ruled_line(std::span<const int> widths, uint8_t left, uint8_t joint, uint8_t right) {
    std::string line(1, static_cast<char>(left));
    for (std::size_t k = 0; k < widths.size(); ++k) {
        if (k > 0) line += static_cast<char>(joint);
        line.append(static_cast<std::size_t>(widths[k]), static_cast<char>(BOX_HORIZONTAL));
    }
    line += static_cast<char>(right);
    line += '\n';
    return line;
}
