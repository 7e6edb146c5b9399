#pragma once
// The application-wide queue of snack bars: short messages that slide in at
// the bottom centre of an overlay layer, stay for their duration and slide
// out, one at a time, in the order they were asked for. A newer one never
// replaces or shortens the one on screen.

#include "quelva_ravureda/src/config/theme/current_theme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace ravureda {

class SnackBarView;

// A snack bar's text taken from the text tables: read when the snack bar
// goes on screen and again on every language change while it shows.
using SnackBarTextSource = std::function<QString()>;

struct SnackBarAction {
  QString label;
  std::function<void()> onPressed;
  // When set, read in place of `label`, so that the label follows the language.
  SnackBarTextSource labelSource;
};

// The default text look inside a snack bar, handed to content builders.
struct SnackBarLook {
  QColor foreground;
  TextStyle textStyle;
};

// Builds the content widget when the snack bar goes on screen.
using SnackBarContent = std::function<QWidget*(const SnackBarLook& look)>;
// A label in the default look, wrapping when the snack bar is narrow.
[[nodiscard]] SnackBarContent textContent(QString text);
[[nodiscard]] SnackBarContent textContent(SnackBarTextSource text);

// Names one requested snack bar, so that its caller can take it away early.
using SnackBarId = quint64;

// One requested snack bar, fixed when it is requested. Lengths are logical pixels.
struct SnackBarItem {
  // Given by the queue when the item is enqueued.
  SnackBarId id = 0;
  SnackBarContent content;
  std::optional<SnackBarAction> action;
  std::chrono::milliseconds duration{3000};
  std::optional<double> maxWidth;
  std::optional<QMarginsF> insetPadding;
  QColor background;
  RoundedShape shape;
  double elevation = 6;
  bool showCloseIcon = true;
  std::optional<QColor> closeIconColor;
};

// The theme's snack-bar settings.
struct SnackBarTheme {
  std::optional<QColor> background;
  std::optional<RoundedShape> shape;
  std::optional<double> elevation;
  std::optional<bool> showCloseIcon;
  std::optional<QColor> closeIconColor;
  std::optional<QMarginsF> insetPadding;
  std::optional<TextStyle> contentStyle;
};

// Surface background, corners of 8 with a border of outline at 30 %, 16 of
// space to every edge, the close button in outline variant, body medium text.
[[nodiscard]] SnackBarTheme snackBarThemeOf(const Theme& theme);

class SnackBarQueue final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kEnterDuration{250};
  static constexpr std::chrono::milliseconds kExitDuration{200};

  explicit SnackBarQueue(QObject* parent = nullptr);
  ~SnackBarQueue() override;

  // The one queue of the process, created on first use.
  [[nodiscard]] static SnackBarQueue& instance();

  // Shows `item` now in the overlay layer of `context` when the queue is idle
  // (that layer is kept for the whole busy period), else appends it. Throws
  // std::logic_error, changing nothing, when idle and `context` has no layer.
  SnackBarId enqueue(QWidget* context, SnackBarItem item);

  // Takes the item away: one on screen slides out at once, a waiting one
  // never shows. An item already gone (or an unknown id) changes nothing.
  void close(SnackBarId id);

  [[nodiscard]] bool isShowing() const { return showing_; }
  // Waiting and shown items; the head is the one on screen.
  [[nodiscard]] qsizetype size() const { return queue_.size(); }
  [[nodiscard]] SnackBarView* current() const;

  // Takes every snack bar away at once, without animation (end of a test, shutdown).
  void clear();

 signals:
  void snackBarShown(ravureda::SnackBarView* view);
  void snackBarDismissed();
  // The last snack bar of a busy period has left.
  void becameIdle();

 private:
  void insert(QWidget* overlay, const SnackBarItem& item);
  void onDismissed(SnackBarView* view);

  QList<SnackBarItem> queue_;
  SnackBarId nextId_ = 1;
  bool showing_ = false;
  QPointer<QWidget> overlay_;
  QPointer<QWidget> current_;  // the SnackBarView on screen
};

}  // namespace ravureda
