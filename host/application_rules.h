#pragma once

namespace host {

// The application object's rules, set once before the window opens: the
// names that place the user's files, and the program quits when its last
// window closes (a second window, such as a web page's, keeps it running).
void applyApplicationRules();

}  // namespace host
