#pragma once
// The preview tile of a landing-page template: its picture cropped to cover
// the tile (a placeholder with the name while it loads, when it fails and
// when there is none), the name along the bottom edge over a fading strip,
// and, when selected, a check badge at the top right under a tint of the
// primary colour. A press calls the tap action. The height follows the
// width by the given aspect ratio (width over height).

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace ravureda {

class LandingPageTemplateCard final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString name;
    // Empty: the placeholder, and no download.
    QString previewImageUrl;
    bool selected = false;
    std::function<void()> onTap;
    double aspectRatio = 0.5625;
  };

  explicit LandingPageTemplateCard(Options options, QWidget* parent = nullptr);
  ~LandingPageTemplateCard() override;

  [[nodiscard]] const Options& options() const { return options_; }
  // Shows the card selected or not without loading its picture again.
  void setSelected(bool selected);
  // The picture as loaded; null while it loads, on failure and without one.
  [[nodiscard]] const QImage& preview() const { return preview_; }
  [[nodiscard]] bool isLoadingPreview() const { return loading_; }

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QCoro::Task<void> loadPreview();
  void paintPlaceholder(QPainter& painter, const QRectF& box) const;

  Options options_;
  QImage preview_;
  bool loading_ = false;
  bool pressed_ = false;
};

}  // namespace ravureda
