#pragma once
// How every view reports a result or asks for confirmation: the snack-bar
// operations (queued, one on screen at a time, see SnackBarQueue) and three
// small modal dialogs. Each takes the calling view as its context and
// returns at once.

#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QColor>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace QCoro {
template <typename T>
class Task;
}

namespace ravureda {

class IconDialog;

namespace SnackbarContextX {

using namespace std::chrono_literals;

// The text colour on a snack bar's background: black at 87 % opacity or
// white, whichever stands more against it (its opaque value); full black
// where neither reaches body-text contrast (4.5 to 1).
[[nodiscard]] QColor getContrastColor(const QColor& background);

// The item that showSnackBar queues, with every default resolved against the
// theme and the window width that `context` sees. Exposed for tests.
[[nodiscard]] SnackBarItem snackBarItem(QWidget* context, SnackBarContent content,
                                        std::optional<SnackBarAction> action = std::nullopt,
                                        std::optional<QColor> background = std::nullopt,
                                        std::chrono::milliseconds duration = 3s);

// Throws std::logic_error (nothing queued) when nothing is showing and
// `context` lies in no window.
SnackBarId showSnackBar(QWidget* context, SnackBarContent content, std::optional<SnackBarAction> action = std::nullopt,
                        std::optional<QColor> background = std::nullopt, std::chrono::milliseconds duration = 3s);
void showSnackBar(QWidget* context, const QString& text, std::optional<SnackBarAction> action = std::nullopt,
                  std::optional<QColor> background = std::nullopt, std::chrono::milliseconds duration = 3s);

// The kinds take a fixed text (one from data, or already composed) or a text
// source, read again on every language change while the snack bar shows.
// Error colour, 10 s. The id is the queue's, for a caller that follows its
// message until it shows.
SnackBarId showErrorSnackBar(QWidget* context, const QString& text);
SnackBarId showErrorSnackBar(QWidget* context, SnackBarTextSource text);
// Green towards the primary container, 3 s.
void showSuccessSnackBar(QWidget* context, const QString& text, std::optional<SnackBarAction> action = std::nullopt);
void showSuccessSnackBar(QWidget* context, SnackBarTextSource text, std::optional<SnackBarAction> action = std::nullopt);
// Primary colour, 3 s.
void showInfoSnackBar(QWidget* context, const QString& text, std::optional<SnackBarAction> action = std::nullopt);
void showInfoSnackBar(QWidget* context, SnackBarTextSource text, std::optional<SnackBarAction> action = std::nullopt);
// Orange towards the primary container, 5 s unless told.
void showWarningSnackBar(QWidget* context, const QString& text, std::chrono::milliseconds duration = 5s);
void showWarningSnackBar(QWidget* context, SnackBarTextSource text, std::chrono::milliseconds duration = 5s);
// The animated logo, 30 s; the work it stands for closes it when it ends
// (SnackBarQueue::close).
SnackBarId showLoadingSnackBar(QWidget* context, const QString& text);

// The kind backgrounds, for a theme; always opaque.
[[nodiscard]] QColor successBackground(const Theme& theme);
[[nodiscard]] QColor warningBackground(const Theme& theme);

// A modal dialog over the overlay layer of `context`: the title, the content
// and, when given, the action widgets in a bar at the end. Tapping outside or
// Escape closes it. The dialog owns the widgets; it deletes itself when closed.
IconDialog* showIconDialog(QWidget* context, QWidget* title, QWidget* content, QList<QWidget*> actions = {});
// Headed by a green check and "Done" (the same in every language); no button.
IconDialog* showSuccessAlertDialog(QWidget* context, const QString& text);
// Headed by an orange warning and the confirm text, with the cancel and
// confirm buttons of the current language. `onConfirm` runs after the dialog
// has closed, and only when the user confirms.
IconDialog* showConfirmDialog(QWidget* context, const QString& text, std::function<void()> onConfirm);

// The texts of an awaited confirmation; an empty one takes the current
// language's general text ("Confirm" for the title and the button, "Cancel").
struct ConfirmTexts {
  QString title;
  QString text;
  QString cancel;
  QString confirm;
};
// The same dialog, awaited: true only when the confirm button was pressed;
// Cancel, a tap outside and Escape count as no.
QCoro::Task<bool> confirm(QWidget* context, ConfirmTexts texts);

}  // namespace SnackbarContextX
}  // namespace ravureda
