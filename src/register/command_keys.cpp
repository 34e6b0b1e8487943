// The key push-back stack of the editors.
#include "command_keys.h"

// Keeps top on the newest key itself, not one past it, so a 0 there means the stack is empty.
void clear_push_back(PushBackStack& keys) {
    keys = PushBackStack{};
}

int push_back_key(PushBackStack& keys, int16_t key) {
    if (keys.top == PUSH_BACK_SLOTS - 1) return -1;
    // The first key fills slot 0 without moving top; a second steps up to slot 1.
    if (keys.slots[keys.top] != 0) ++keys.top;
    keys.slots[keys.top] = static_cast<int8_t>(key);
    return 0;
}

int16_t pop_pushed_key(PushBackStack& keys) {
    int16_t key = keys.slots[keys.top];
    if (key == 0) return 0;
    keys.slots[keys.top] = 0;
    if (keys.top > 0) --keys.top;
    return key;
}
