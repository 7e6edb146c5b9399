#pragma once
// A picture named by address (a store's logo, a user's photo) covering a
// rounded square of a fixed size, fetched through the image cache; until it
// has loaded, or when it fails, the square shows `fallback` (when given).

#include <QImage>
#include <QWidget>

namespace ravureda {

class RemotePicture final : public QWidget {
  Q_OBJECT

 public:
  // `size` and `radius` in logical pixels; radius size / 2 gives a disc.
  RemotePicture(const QString& url, double size, double radius, QWidget* fallback = nullptr, QWidget* parent = nullptr);

  [[nodiscard]] bool hasPicture() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  double radius_;
  QWidget* fallback_;
};

}  // namespace ravureda
