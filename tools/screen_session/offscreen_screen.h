#pragma once
// The screen the developer tools draw on, set before the application starts:
// offscreen unless told otherwise, and there larger than any window. The
// offscreen screen is 800x600 by default, so that menus that open past it are
// pushed back inside, away from their buttons; on a larger one they stay
// where the window puts them. A picture of one window takes a screen of the
// window's size: a menu taller than the window then runs in columns or is
// pushed inside it, as on a merchant's screen the window fills.

#include <QSize>

class QTemporaryFile;

namespace screen_session {

// Writes the screen's description into `file`, which must outlive the
// application, and names it to the offscreen platform.
void prepareOffscreenScreen(QTemporaryFile& file, QSize size = QSize(8000, 8000));

}  // namespace screen_session
