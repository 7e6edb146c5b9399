#pragma once
// A message belongs to the screen that caused it.
//
// The screen of a view is the page of the window's stack of pages that holds
// it (or, for a view inside a dialog or a panel, the page the dialog was
// opened from): screenPageOf. Views outside every page (the shell, the
// status bar) have none.
//
// The snack-bar queue (snack_bar_queue.h) keeps, for each snack bar, the
// page of the view that asked for it, and follows two rules:
// - an error (showErrorSnackBar) goes next: ahead of every snack bar
//   waiting (after the errors already waiting). The one on screen keeps its
//   time (a newer snack bar never replaces or shortens it), so a failure is
//   told as soon as that one has left, on the screen it happened on, and
//   never waits behind the lesser news queued after it;
// - any other snack bar still waiting when its page has gone or is no longer
//   shown (the merchant left the screen) never shows: it is not told on the
//   next screen, long after.
// A snack bar already on screen stays for its time when its page goes, and
// an error is told even when its page has just closed (a page that says
// "saved" or why it failed, and closes; a shell that says why it leaves).

class QWidget;

namespace ravureda {

// The page `context` belongs to, or null outside every page.
[[nodiscard]] QWidget* screenPageOf(QWidget* context);

// While one lives, the snack bars asked for are errors (see above). The
// error snack bars of snackbar_context.h open one around their request.
class ErrorSnackBarScope {
 public:
  ErrorSnackBarScope();
  ~ErrorSnackBarScope();
  ErrorSnackBarScope(const ErrorSnackBarScope&) = delete;
  ErrorSnackBarScope& operator=(const ErrorSnackBarScope&) = delete;

  [[nodiscard]] static bool active();
};

}  // namespace ravureda
