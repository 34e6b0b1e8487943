// Browse and edit mode (not yet here: the date field is offered again at once).
#include "browse.h"

void browse_register(int) {}
