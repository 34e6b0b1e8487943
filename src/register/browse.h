// Browse and edit mode: earlier entries changed in place, deleted and undeleted,
// marked cleared and unmarked.
#pragma once

void browse_register(int n);
