#pragma once
// The shared tappable row of record lists (products, order cards, shipping
// lists): the row content on a background that tells selected rows and odd
// rows apart, with a rounded hover, focus and press highlight.

#include <QColor>
#include <QWidget>

#include <functional>

namespace ravureda {

struct ColorScheme;

struct ModelTileColors {
  QColor background;
  QColor hover;
  QColor focus;
  QColor pressed;  // transparent: no highlight
  bool operator==(const ModelTileColors&) const = default;
};

[[nodiscard]] ModelTileColors modelTileColors(const ColorScheme& scheme, bool isSelected, bool isOdd);

class ModelTile final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child`. `onTap` may be empty: the row then only shows.
  ModelTile(QWidget* child, std::function<void()> onTap, bool isSelected, bool isOdd, QWidget* parent = nullptr);

  [[nodiscard]] const ModelTileColors& colors() const { return colors_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> onTap_;
  ModelTileColors colors_;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace ravureda
