#pragma once
// The greeting of the first-start page: each greeting fades in, is typed one
// UTF-16 code unit every 120 ms behind a blinking cursor, holds for 800 ms,
// fades out, and the next one follows; after the last the first comes again.

#include "timing/clock.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <memory>

class QPainter;
class QTextLayout;

namespace ravureda {

class AnimationController;

enum class GreetingPhase { fadeIn, typing, hold, fadeOut };

class TypingGreetingWidget final : public QWidget {
  Q_OBJECT

 public:
  // Starts its cycle at once. `greetings` must not be empty.
  explicit TypingGreetingWidget(QStringList greetings, QWidget* parent = nullptr);
  ~TypingGreetingWidget() override;

  [[nodiscard]] int index() const { return index_; }
  [[nodiscard]] GreetingPhase phase() const { return phase_; }
  // What is drawn: the typed part while typing, the whole greeting otherwise.
  [[nodiscard]] QString shownText() const;
  [[nodiscard]] double opacity() const;
  // The page's entrance, over the greeting's own phases: 1 once it is in.
  void setEntranceOpacity(double opacity);
  [[nodiscard]] bool isCursorShown() const;

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void startTyping();
  void typeNext();
  // Lays `text` out for `painter` (its font, its direction) unless the kept
  // layout already is that: a frame comes every 16 ms, a keystroke every 120,
  // and shaping the text is most of what drawing it costs.
  void layOut(const QString& text, const QPainter& painter);
  // Draws the kept layout as drawText centred in `box` would.
  void drawText(QPainter& painter, const QRectF& box) const;

  QStringList greetings_;
  int index_ = 0;
  double entranceOpacity_ = 1;
  GreetingPhase phase_ = GreetingPhase::fadeIn;
  int typed_ = 0;
  AnimationController* cursor_;
  // Whether the last frame drew the cursor.
  bool cursorDrawn_ = false;
  AnimationController* fadeIn_;
  AnimationController* fadeOut_;
  // The next keystroke, or the end of the hold; one at a time.
  timing::Timer step_;
  // The shown text as last laid out, with what it was laid out for.
  std::unique_ptr<QTextLayout> layout_;
  QString laidOutText_;
  QFont laidOutFont_;
  Qt::LayoutDirection laidOutDirection_ = Qt::LeftToRight;
  // Its width in the widget's font, which places the text and the cursor.
  double laidOutWidth_ = 0;
};

}  // namespace ravureda
