#pragma once
// Items side by side at their own widths, going on to a further line when
// the next one does not fit; the lines start at the layout's start side
// (the right in right-to-left text). Its height follows its width.

#include <QLayout>
#include <QList>

namespace ravureda {

class FlowLayout final : public QLayout {
 public:
  // `across` between items of one line, `down` between lines (device pixels).
  FlowLayout(int across, int down, QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override { return int(items_.size()); }
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in `rect` (only measures unless `apply`); the height used.
  int place(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int across_;
  int down_;
};

}  // namespace ravureda
