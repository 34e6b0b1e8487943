// The key push-back stack of the editors.
#include "command_keys.h"

// Keys go on and come off at top, which marks the newest key, or the empty slot 0 when none waits.
PushBackStack push_back_stack;

void clear_push_back() {
    push_back_stack = PushBackStack{};
}

int push_back_key(int16_t key) {
    PushBackStack& s = push_back_stack;
    if (s.top == PUSH_BACK_SLOTS - 1) return -1;
    if (s.slots[s.top] != 0) ++s.top;
    // Only codes from -128 to 127 survive; popping widens with sign, so -5 returns as -5.
    s.slots[s.top] = static_cast<int8_t>(key);
    return 0;
}

int16_t pop_pushed_key() {
    PushBackStack& s = push_back_stack;
    int16_t key = s.slots[s.top];
    if (key == 0) return 0;
    s.slots[s.top] = 0;
    if (s.top > 0) --s.top;
    return key;
}
