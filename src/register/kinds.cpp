// Transaction kinds (being written).
#include "kinds.h"

void enter_card_kind(int) {}
void enter_bank_kind(int) {}
