#pragma once

class QWidget;

namespace brodex {

// Places window with its top-left corner at the top-left corner of its
// owner's client area (an MDI child: the MDI area; a window: its owner's
// central area; no owner: the screen's work area). right and down, taken as
// absolute values and limited to the space left free, move it further right
// and down. `mode` is 1, the only placement the program uses.
void TQMOVEWINDOW(QWidget* window, int mode, int right = 0, int down = 0);

}  // namespace brodex
