#pragma once
// The screen the developer tools draw on, set before the application starts:
// offscreen unless told otherwise, and there larger than any window. The
// offscreen screen is 800x600 by default, so that menus that open past it are
// pushed back inside, away from their buttons; on a larger one they stay
// where the window puts them.

class QTemporaryFile;

namespace screen_session {

// Writes the screen's description into `file`, which must outlive the
// application, and names it to the offscreen platform.
void prepareOffscreenScreen(QTemporaryFile& file);

}  // namespace screen_session
