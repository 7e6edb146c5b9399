#pragma once
// One row of a generation-history side list: a 38 by 38 leading element (a
// thin plus when none), the title on one line, and the trailing element or,
// when selected without one, a small dot. Tappable as a whole.

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace ravureda {

class HistoryItemWidget final : public QWidget {
  Q_OBJECT

 public:
  // Takes `leading` and `trailing` (either may be null).
  HistoryItemWidget(QWidget* leading, const QString& title, bool isSelected, std::function<void()> onTap,
                    QWidget* trailing = nullptr, QWidget* parent = nullptr);

  [[nodiscard]] const QString& title() const { return title_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  // The dot shown for a selected row without a trailing element.
  [[nodiscard]] bool showsDot() const { return selected_ && trailing_ == nullptr; }
  [[nodiscard]] QWidget* leading() const { return leading_; }
  [[nodiscard]] QWidget* trailing() const { return trailing_; }
  [[nodiscard]] QRect titleRect() const;

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QString title_;
  bool selected_;
  std::function<void()> onTap_;
  QWidget* leading_;
  QWidget* trailing_;
};

}  // namespace ravureda
