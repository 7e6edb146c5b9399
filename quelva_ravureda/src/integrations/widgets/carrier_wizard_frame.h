#pragma once
// The frame of the carriers' three-step connection wizards: a header with
// the step's mark, title and subtitle and an "n/3" pill, the step bars that
// fill up to the current step (their colour and height move over 280 ms),
// the step's body, and the bottom bar with the back button at the start and
// the step's one forward button at the end. The wizard owns its steps and
// tells the frame what to show.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class AnimationController;

class CarrierWizardFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit CarrierWizardFrame(int stepCount, QWidget* parent = nullptr);
  ~CarrierWizardFrame() override;

  // `glyph` is drawn in `color` on a circle of the same colour, faint.
  void setHeader(const QString& glyph, const QColor& color, const QString& title, const QString& subtitle, int step);
  // Replaces the step's body (taken); the old one goes.
  void setBody(QWidget* body);

  [[nodiscard]] QPushButton* backButton() const { return back_; }
  [[nodiscard]] QPushButton* forwardButton() const { return forward_; }
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] int step() const { return step_; }
  [[nodiscard]] QString pillText() const;

 private:
  int stepCount_;
  int step_ = 0;
  int shownStep_ = 0;  // the bars' step before the move
  QColor iconColor_;
  QString glyph_;
  QLabel* title_;
  QLabel* subtitle_;
  QLabel* pill_;
  QWidget* bars_;
  QWidget* icon_;
  QVBoxLayout* bodyHost_;
  QWidget* body_ = nullptr;
  QPushButton* back_;
  QPushButton* forward_;
  AnimationController* move_;
};

}  // namespace ravureda
