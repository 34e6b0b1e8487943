// The key push-back stack that the editors use to hand a key back to their caller; each
// ledrik keeps its own in its state.
#pragma once
#include <cstdint>

constexpr int PUSH_BACK_SLOTS = 256;

// Last in, first out; a slot holding 0 is empty, so the key code 0 cannot be pushed.
struct PushBackStack {
    int8_t slots[PUSH_BACK_SLOTS] = {};
    int top = 0;
};

void clear_push_back(PushBackStack& keys);
// 0, or -1 when every slot is taken (the key is dropped).
int push_back_key(PushBackStack& keys, int16_t key);
// The key pushed last, taken off the stack; 0 when the stack is empty.
int16_t pop_pushed_key(PushBackStack& keys);
