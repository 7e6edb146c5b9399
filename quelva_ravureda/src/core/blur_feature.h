#pragma once
// Shows its child sharp, or, while enabled, blurred under a cover washed with
// the theme's surface colour at 50 % that takes the pointer and shows the
// overlay centred. The child cannot be used while covered.

#include <QWidget>

class QStackedLayout;

namespace ravureda {

class BlurFeature final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child` and `overlay` as its own.
  BlurFeature(QWidget* child, QWidget* overlay, QWidget* parent = nullptr);

  void setBlurEnabled(bool enabled);
  [[nodiscard]] bool isBlurEnabled() const { return enabled_; }
  [[nodiscard]] QWidget* child() const { return child_; }
  [[nodiscard]] QWidget* cover() const { return cover_; }

 private:
  class Cover;

  QWidget* child_;
  QWidget* cover_;
  bool enabled_ = false;
};

}  // namespace ravureda
