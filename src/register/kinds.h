// Transaction kinds: from the description and the account type, the column and sign
// of the amount, the check number and the kind flag of a new entry.
#pragma once

void enter_card_kind(int i);
void enter_bank_kind(int i);
