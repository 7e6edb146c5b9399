#pragma once
// The few line icons of the shell's own views (snack bars, dialogs, the
// feedback dialog), drawn with QPainter so that they take any colour and
// size and need no icon font.

#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;
class QRectF;

namespace ravureda {

enum class LineIcon {
  errorOutline,
  checkCircleOutline,
  infoOutline,
  warning,
  check,
  close,
  edit,
  trash,
  attachFile,
  file,
  brokenImage,
  feedback,
};

// Draws `icon` inside `box` (a square is best) in `color`.
void paintLineIcon(QPainter& painter, const QRectF& box, LineIcon icon, const QColor& color);
// The icon as a QIcon of `size` device-independent pixels, for buttons.
[[nodiscard]] QIcon lineIcon(LineIcon icon, const QColor& color, int size);

// A fixed-size widget that shows one icon.
class LineIconWidget final : public QWidget {
  Q_OBJECT
 public:
  // `size` in logical pixels.
  LineIconWidget(LineIcon icon, const QColor& color, double size, QWidget* parent = nullptr);

  [[nodiscard]] LineIcon icon() const { return icon_; }
  [[nodiscard]] const QColor& color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LineIcon icon_;
  QColor color_;
};

}  // namespace ravureda
