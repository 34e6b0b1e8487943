// The prompts of the report program: what each accepts, echoes in upper case, refuses
// with the bell or ignores without a sound.
#include "headless.h"
#include "console/keys.h"
#include "report_input.h"
#include "report_state.h"

#include <gtest/gtest.h>

namespace {

struct Prompt {
    int result = 0;
    std::string text;
    int bells = 0;
    std::string row;   // row 1 from the prompt's column on, trailing blanks cut
};

// Not column 1, so the echo must start at the cursor and not at the edge of the screen.
constexpr int PROMPT_COLUMN = 10;

template <class Read>
Prompt run_prompt(const KeyScript& keys, Read read) {
    Prompt p;
    // The reader runs inside the headless program with the scripted keys as its input; the screen
    // and the bell count are read after it ends.
    ProgramEnd end = run_headless(
        [&] {
            scr_goto(1, PROMPT_COLUMN);
            p.result = read(p.text);
        },
        keys);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    // Expected counts are per run: one prompt below rings three times and the next must report 0.
    p.bells = screen_state.bell_count;
    p.row = screen_row(1).substr(PROMPT_COLUMN - 1);
    // With nothing echoed, npos + 1 is 0 and the whole string is erased.
    p.row.erase(p.row.find_last_not_of(' ') + 1);
    return p;
}

TEST(ReportPrompt, DateTextIsUpperCaseAndHoldsTwentyFive) {
    auto read = [](std::string& t) { return read_date_text(t, DATE_TEXT_LIMIT); };
    Prompt p = run_prompt(KeyScript().text("dec 31, 86").enter(), read);
    EXPECT_EQ(p.text, "DEC 31, 86");
    // On Enter the result is the length of the text.
    EXPECT_EQ(p.result, 10);
    EXPECT_EQ(p.row, "DEC 31, 86");
    EXPECT_EQ(p.bells, 0);

    // A 26th character rings; so do control characters and a function key, whose
    // scan code types nothing.
    Prompt full = run_prompt(KeyScript().text(std::string(25, 'x')).text("y").byte(1).f(1).enter(), read);
    EXPECT_EQ(full.text, std::string(25, 'X'));
    EXPECT_EQ(full.bells, 3);

    // The third erase finds no text left and must do nothing, without a bell. Byte 0x82 is
    // accepted, has no upper case here and shows as é.
    Prompt erased = run_prompt(KeyScript().text("ab").byte(8).byte(127).byte(8).text("\x82z").enter(), read);
    EXPECT_EQ(erased.text, "\x82Z");
    EXPECT_EQ(erased.row, "éZ");
    EXPECT_EQ(erased.bells, 0);
}

TEST(ReportPrompt, YearTakesFourDigits) {
    // read_year() returns the number itself, so the text of the prompt stays empty.
    auto read = [](std::string&) { return read_year(); };
    Prompt p = run_prompt(KeyScript().text("19x995").enter(), read);
    EXPECT_EQ(p.result, 1999);
    EXPECT_EQ(p.row, "1999");
    EXPECT_EQ(p.bells, 2);   // the letter and the fifth digit
    // Enter with no digits gives 0.
    EXPECT_EQ(run_prompt(KeyScript().enter(), read).result, 0);
    EXPECT_EQ(run_prompt(KeyScript().text("20").byte(8).text("1").enter(), read).result, 21);
}

TEST(ReportPrompt, FileNameIgnoresWhatItCannotHoldWithoutASound) {
    auto read = [](std::string& t) { return read_file_name(t, FILE_NAME_LIMIT); };
    // The name has 11 characters; Ctrl-C, byte 0x82 and the left arrow add nothing, xyz brings it
    // to 14, and the exclamation mark no longer fits.
    Prompt p = run_prompt(KeyScript().text("b:house.cur").byte(3).byte(0x82).key(TermKey::left).text("xyz!").enter(), read);
    EXPECT_EQ(p.text, "B:HOUSE.CURXYZ");   // the fifteenth character is ignored
    EXPECT_EQ(p.result, 14);
    EXPECT_EQ(p.row, "B:HOUSE.CURXYZ");
    EXPECT_EQ(p.bells, 0);

    struct Ending {
        int f;
        int16_t key;
    };
    for (Ending e : {Ending{1, KEY_F1}, Ending{2, KEY_F2}, Ending{5, KEY_F5}, Ending{7, KEY_F7}, Ending{8, KEY_F8}}) {
        // F4 does not end the prompt and is skipped. The listed keys do end it, with the key code
        // as the result in place of the length, and the text typed so far is kept.
        Prompt ended = run_prompt(KeyScript().text("ab").f(4).f(e.f), read);
        EXPECT_EQ(ended.result, e.key) << "F" << e.f;
        EXPECT_EQ(ended.text, "AB");
    }
}

TEST(ReportPrompt, CategoryNumberTakesTwoDigitsOrCtrlC) {
    ReportRun run;
    auto read = [&](std::string&) { return read_category_number(CATEGORY_NUMBER_DIGITS, run.abort); };
    // The letter is skipped, 1 and 2 fill the field, and the 3 is dropped silently.
    Prompt p = run_prompt(KeyScript().text("1x23").enter(), read);
    EXPECT_EQ(p.result, 12);
    EXPECT_EQ(p.row, "12");
    EXPECT_EQ(p.bells, 0);
    EXPECT_FALSE(run.abort);

    // Ctrl-C sets the abort flag and keeps the number typed so far; the 8 after it must not make
    // it 78.
    Prompt stopped = run_prompt(KeyScript().text("7").ctrl('c').text("8").enter(), read);
    EXPECT_EQ(stopped.result, 7);
    EXPECT_TRUE(run.abort);
}

}  // namespace
