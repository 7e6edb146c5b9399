#pragma once
// The mark over an order that another member confirmed first, for a
// confirmer: a pulsing orange mark, "Confirmed by another team member" and
// a line urging them to confirm sooner. The pulse swings 1500 ms each way,
// without end, while the badge is shown.

#include <QWidget>

namespace ravureda {

class AnimationController;

class CompetitionBadge final : public QWidget {
  Q_OBJECT

 public:
  explicit CompetitionBadge(QWidget* parent = nullptr);
  ~CompetitionBadge() override;

  // The mark's scale (1.0 to 1.15) and glow (0.3 to 0.8) at this moment.
  [[nodiscard]] double pulse() const;
  [[nodiscard]] double glow() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  AnimationController* pulse_;
};

}  // namespace ravureda
