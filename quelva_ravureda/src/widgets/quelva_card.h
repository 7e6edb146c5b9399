#pragma once
// The small stateless elements that most screens share: the card, the tinted
// alert, the badges, the drag handle of sheets and the offline bar. Each reads
// the theme when it is made; lengths are logical pixels.

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace ravureda {

struct BorderSide;

enum class ClipBehavior { none, hardEdge, antiAlias };

class QuelvaCard : public QFrame {
  Q_OBJECT

 public:
  struct Options {
    std::optional<QColor> color;  // the theme's card colour when absent
    std::function<void()> onTap;
    ClipBehavior clip = ClipBehavior::none;
    double radius = 19;
    std::optional<QColor> borderColor;  // outline at alpha 50 when absent
    double borderWidth = 1;
    // Switches the frosted background on: a faint diagonal gradient under a
    // fill whose alpha becomes backgroundAlpha.
    std::optional<double> blur;
    int backgroundAlpha = 100;
  };

  // Takes `child` (may be null: add content through contentLayout()).
  explicit QuelvaCard(QWidget* child, Options options, QWidget* parent = nullptr);
  explicit QuelvaCard(QWidget* child, QWidget* parent = nullptr) : QuelvaCard(child, Options{}, parent) {}

  [[nodiscard]] QVBoxLayout* contentLayout() const { return layout_; }
  // The fill as drawn: the card colour, its alpha replaced in frosted mode.
  [[nodiscard]] QColor fillColor() const { return fill_; }
  [[nodiscard]] bool isFrosted() const { return options_.blur.has_value(); }
  [[nodiscard]] const Options& options() const { return options_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Options options_;
  QColor fill_;
  QColor border_;
  bool dark_ = false;
  QVBoxLayout* layout_;
};

// What `widget` is drawn on through the cards that hold it: their fills laid
// one on the other from the outermost, up to the first opaque one. A
// see-through result is a tint over whatever holds the outermost card; hand
// it to Theme::readable with the text colour.
[[nodiscard]] QColor cardsGround(const QWidget* widget);

// A card tinted by `color` (fill at 10 %, outline at 50 %, radius 12) holding
// a row: the icon, then the title above the subtitle, then the trailing view.
class AlertCard final : public QFrame {
  Q_OBJECT

 public:
  // Takes the widgets; any may be null but the icon.
  AlertCard(QWidget* icon, const QColor& color, const QString& title, QWidget* subtitle = nullptr,
            QWidget* trailing = nullptr, QWidget* parent = nullptr);

  [[nodiscard]] QLabel* titleLabel() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QLabel* title_ = nullptr;
};

// A label inside a 1-pixel outline of `color`, radius 20, text 10 points.
class QuBadge final : public QLabel {
  Q_OBJECT
 public:
  QuBadge(const QString& label, const QColor& color, QWidget* parent = nullptr);
};

// The small badge on the primary colour; "Empty" of the current language
// when no label is given. A label given as a function is worded again on
// every change of language (bindTexts); a Flag's text is set only here, so
// that its own binding never words it over a caller's.
class Flag final : public QLabel {
  Q_OBJECT
 public:
  explicit Flag(const std::optional<QString>& label = std::nullopt, QWidget* parent = nullptr);
  explicit Flag(std::function<QString()> word, QWidget* parent = nullptr);

 private:
  void style();
};

// The text when it is given and not empty, shown as text from data (DataLabel),
// else a Flag with the flag label.
[[nodiscard]] QWidget* textOrFlag(const std::optional<QString>& text, const std::optional<QString>& flagLabel);

// The grey bar at the top of a bottom sheet: 50 by 4, radius 20, 10 above and below.
class ButtomSheetHandler final : public QWidget {
  Q_OBJECT
 public:
  explicit ButtomSheetHandler(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Nothing when online; offline, a bar on the error container with a fixed
// Arabic text and, when `onRetry` is given, its retry button.
class OfflineIndicator final : public QFrame {
  Q_OBJECT
 public:
  OfflineIndicator(bool offline, std::function<void()> onRetry = {}, QWidget* parent = nullptr);
};

}  // namespace ravureda
