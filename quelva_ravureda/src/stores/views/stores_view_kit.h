#pragma once
// Small pieces the stores screens share: styled labels and buttons in the
// current theme, and the error text of a failed request.

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

class QImage;
class QLabel;
class QPainter;
class QPainterPath;
class QPushButton;
class QWidget;

namespace ravureda {

struct TextStyle;

// Plain text in `style`, weight and size overriding it when above 0.
[[nodiscard]] QLabel* storesLabel(const QString& text, const TextStyle& style, int weight = 0, double size = 0,
                                  double opacity = 1.0);
// As storesLabel, for one line of data (a store's name): it takes any width
// its row gives and ends in "…" when narrower than the text, which then
// shows whole as its tool tip.
[[nodiscard]] QLabel* storesElidedLabel(const QString& text, const TextStyle& style, int weight = 0, double size = 0,
                                        double opacity = 1.0);
[[nodiscard]] QPushButton* storesFilledButton(const QString& text);
[[nodiscard]] QPushButton* storesOutlinedButton(const QString& text);
[[nodiscard]] QPushButton* storesTextButton(const QString& text);
// A checkable period chip of the figures screens, styled by its caller's
// style sheet, made wide enough for its text's ink: a style lays a button's
// label out by advance and clips it to the contents, which cut the ends of
// words whose letters reach past their advance (the tail of a final "ع").
[[nodiscard]] QPushButton* storesChipButton(const QString& text);
// The first message of a validation error that has one, else "Error" of
// the current language.
[[nodiscard]] QString storesFailureMessage(std::exception_ptr error);
// A failed load in place of what it should have shown: its text (plain) and
// Retry, which calls `retry`.
[[nodiscard]] QWidget* storesFailureWithRetry(const QString& message, std::function<void()> retry);
// Green of shade 700, the stores list's success messages.
inline const QColor kStoresSuccessGreen = QColor(0x38, 0x8E, 0x3C);
// Draws `image` scaled to cover the bounds of `shape`, centred, and cut to it.
void paintCoverImage(QPainter& painter, const QImage& image, const QPainterPath& shape);
// Removes and deletes every item of `widget`'s layout.
void clearStoresLayout(QWidget* widget);
// A box named `objectName` with a one-pixel border in the theme's
// outline-variant colour, rounded at 12 (the analytics cards).
[[nodiscard]] QWidget* storesOutlinedBox(const QString& objectName);

}  // namespace ravureda
