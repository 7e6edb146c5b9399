#pragma once
// Shows its child sharp, or, while enabled, a cover over it: the child's
// picture at the moment of enabling, blurred and washed with the theme's
// surface colour at 50 %, taking the pointer and showing the overlay centred.
// The child cannot be used while covered.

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
  // True while the cover shows the blurred picture of the child.
  [[nodiscard]] bool hasBlurredPicture() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Cover;

  // The child as it looks now, blurred, for the cover to show.
  void takePicture();

  QWidget* child_;
  QWidget* cover_;
  bool enabled_ = false;
  // Set while the content is grabbed: grabbing a content that was laid out
  // while hidden delivers its pending resize events, which would grab again.
  bool takingPicture_ = false;
};

}  // namespace ravureda
