#pragma once
// The screen session a test of the developer tools opens: the session sets
// the application's language, direction, font, palette, style and sheet for
// its window, and a test leaves the application as it found it
// (tests/support/global_state_guard.h). This session reads every one of
// them before it starts and puts them back once it is gone; a test (or a
// suite, for a session kept across its cases) opens its sessions through it.

#include "tests/support/global_state_guard.h"
#include "tools/screen_session/screen_session.h"

namespace tools_test {

namespace detail {
// A base, so that it is made before the session and goes after it.
struct KeptBeforeSession {
  test_support::KeptGlobalStates kept;
};
}  // namespace detail

class ScreenSession : private detail::KeptBeforeSession, public screen_session::ScreenSession {
 public:
  using screen_session::ScreenSession::ScreenSession;
};

}  // namespace tools_test
