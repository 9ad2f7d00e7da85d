// Pointer dispatch to the menu bar, the board or the face button.
#pragma once

void dispatch_pointer();
