#pragma once
// The greeting of the first-start page: each greeting fades in, is typed one
// UTF-16 code unit every 120 ms behind a blinking cursor, holds for 800 ms,
// fades out, and the next one follows; after the last the first comes again.

#include "timing/clock.h"

#include <QStringList>
#include <QWidget>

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
  // The width of `text` in the widget's font, measured again only when the
  // text or the font changed: a frame comes every 16 ms, a keystroke every
  // 120, and each measure shapes the text.
  [[nodiscard]] double textWidth(const QString& text);

  QStringList greetings_;
  int index_ = 0;
  double entranceOpacity_ = 1;
  GreetingPhase phase_ = GreetingPhase::fadeIn;
  int typed_ = 0;
  AnimationController* cursor_;
  AnimationController* fadeIn_;
  AnimationController* fadeOut_;
  // The next keystroke, or the end of the hold; one at a time.
  timing::Timer step_;
  QString measuredText_;
  double measuredWidth_ = -1;
};

}  // namespace ravureda
