#pragma once
// The chip of a set quick filter of a list screen.

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QToolButton;

namespace ravureda {

// The active-filter chip: an icon, the label, and a red clear button. A
// press on the clear button clears; anywhere else it presses.
class ActiveFilterChip final : public QWidget {
  Q_OBJECT

 public:
  ActiveFilterChip(const QIcon& icon, const QString& label, std::function<void()> onPress, std::function<void()> onClear,
                   QWidget* parent = nullptr);

  [[nodiscard]] QString label() const { return label_; }
  [[nodiscard]] QToolButton* clearButton() const { return clear_; }
  void press();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString label_;
  std::function<void()> onPress_;
  QToolButton* clear_ = nullptr;
};

}  // namespace ravureda
