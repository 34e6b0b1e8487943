// kbd_key over the whole PC byte stream, the translation of terminal keys into that
// stream, and the key script's own end.
#include "headless.h"
#include "console/keys.h"

#include <gtest/gtest.h>

namespace {

// Plays scripted bytes into the keyboard functions and checks the codes that come back and the way
// the run ends, then checks the bytes that terminal keys and typed characters turn into. The
// helper here gives kbd_key one key's bytes in a fresh headless run and requires a normal end, so
// a key that quits or asks for more bytes fails. Quitting keys therefore have their own test,
// which sets up the screen and the script itself. The terminal key tests call the translation
// directly and need no script.
int16_t key_of(const std::vector<int>& bytes) {
    // This value is left in place when kbd_key ends the run before it returns.
    int16_t got = 999;
    ProgramEnd end = run_headless([&] { got = kbd_key(); }, KeyScript{bytes});
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    return got;
}

TEST(KbdKey, TranslatesEveryByteAndScanCode) {
    struct Case {
        std::vector<int> bytes;
        int16_t code;
    };
    // A leading 0 makes the second byte a scan code; a single byte is its own code. Bytes from 128
    // up come back negative, as signed 8-bit values: 244 - 256 = -12. The pair 0, 79 and the byte
    // 2 are absent because they end the run.
    const Case cases[] = {
        {{27}, KEY_ESC},       {{0, 59}, KEY_F1},     {{0, 60}, KEY_F2},    {{0, 61}, KEY_F3},
        {{0, 62}, KEY_F4},     {{0, 63}, KEY_F5},     {{0, 64}, KEY_F6},    {{0, 65}, KEY_F7},
        {{0, 66}, KEY_F8},     {{0, 67}, KEY_NONE},   {{0, 68}, KEY_NONE},  {{0, 83}, KEY_DEL},
        {{0, 72}, KEY_UP},     {{0, 82}, KEY_INS},    {{0, 77}, KEY_RIGHT}, {{0, 71}, KEY_HOME},
        {{0, 75}, KEY_LEFT},   {{0, 81}, KEY_PGDN},   {{0, 80}, KEY_DOWN},  {{0, 73}, KEY_PGUP},
        {{0, 0}, KEY_NONE},    {{0, 255}, KEY_NONE},  {{0, 2}, KEY_NONE},   {{1}, 1},
        {{3}, 3},              {{8}, 8},              {{13}, 13},           {{'a'}, 'a'},
        {{127}, 127},          {{128}, -128},         {{244}, -12},         {{255}, -1},
        {{179}, -77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(key_of(c.bytes), c.code);
    }
}

TEST(KbdKey, EndAndCtrlBQuitWhereverItWaits) {
    for (const std::vector<int>& bytes : {std::vector<int>{0, 79}, std::vector<int>{2}}) {
        bool returned = false;
        scr_reset();
        // Text must be on the screen first, or the blank row checked below would prove nothing.
        scr_puts("SOMETHING");
        kbd_use_script(bytes);
        ProgramEnd end = run_program([&] {
            kbd_key();
            // Reached only if kbd_key comes back, which a quitting key must prevent.
            returned = true;
        });
        EXPECT_FALSE(returned);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(screen_row_bytes(1), std::string(80, ' ')) << "quit_now selects the text mode, clearing the screen";
    }
}

TEST(KbdKey, ScriptThatRunsOutEndsTheRun) {
    ProgramEnd end = run_headless([] {
        // The loop has no exit of its own. Two calls take the two letters and the third finds the
        // script empty, which ends the run.
        for (;;) kbd_key();
    }, KeyScript().text("ab"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
}

TEST(KbdHit, SeesScriptedKeysAndIdleMarks) {
    ProgramEnd end = run_headless([] {
        // Asking does not use up the key, so kbd_raw still reads the x. The idle mark is used up
        // by one question, and the next one sees the y. After the last key the answer is no, and
        // asking does not end the run as reading would.
        EXPECT_TRUE(kbd_hit());
        EXPECT_EQ(kbd_raw(), 'x');
        EXPECT_FALSE(kbd_hit()) << "an idle mark answers no key once";
        EXPECT_TRUE(kbd_hit());
        EXPECT_EQ(kbd_raw(), 'y');
        EXPECT_FALSE(kbd_hit());
    }, KeyScript().text("x").idle().text("y"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
}

TEST(TerminalKeys, BecomeThePcByteStream) {
    struct Case {
        TermKey key;
        std::vector<uint8_t> bytes;
    };
    // f9, f10, f11 and other give pairs that kbd_key turns into KEY_NONE, while end gives the pair
    // that quits.
    const Case cases[] = {
        {TermKey::f1, {0, 59}},     {TermKey::f8, {0, 66}},        {TermKey::f9, {0, 67}},
        {TermKey::f10, {0, 68}},    {TermKey::f11, {0, 255}},      {TermKey::up, {0, 72}},
        {TermKey::down, {0, 80}},   {TermKey::left, {0, 75}},      {TermKey::right, {0, 77}},
        {TermKey::home, {0, 71}},   {TermKey::end, {0, 79}},       {TermKey::page_up, {0, 73}},
        {TermKey::page_down, {0, 81}}, {TermKey::insert, {0, 82}}, {TermKey::del, {0, 83}},
        {TermKey::backspace, {8}},  {TermKey::enter, {13}},        {TermKey::other, {0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_bytes_for_key(c.key), c.bytes) << static_cast<int>(c.key);
}

TEST(TerminalKeys, TypedCharactersBecomeCodePage437) {
    struct Case {
        char32_t ch;
        std::vector<uint8_t> bytes;
    };
    // A character that code page 437 lacks gives no bytes, so typing it adds nothing to the
    // stream. Line feed and carriage return both become 13, the byte of the enter key.
    const Case cases[] = {
        {U'a', {'a'}},      {3, {3}},           {27, {27}},        {127, {8}},    // DEL is the backspace key
        {U'\n', {13}},      {U'\r', {13}},      {U'\t', {9}},      {0x00E9, {0x82}},  // é
        {0x2320, {0xF4}},   {0x00A3, {0x9C}},   {0x2502, {0xB3}},  {0x20AC, {}},  // no euro sign in 437
        {0x1F600, {}},      {0, {0, 3}},      // a NUL is Ctrl-@, never half a special key
    };
    for (const Case& c : cases) EXPECT_EQ(pc_bytes_for_char(c.ch), c.bytes) << static_cast<uint32_t>(c.ch);
}

}  // namespace
