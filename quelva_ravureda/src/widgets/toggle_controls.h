#pragma once
// The two painted on/off controls of the forms: a switch (a rounded track
// with its thumb at the end side while on) and a filter chip (a rounded
// label box that shows a check mark and a tint while on). Both are
// checkable buttons: click(), toggled() and setChecked() work as usual, and
// Space turns them when they have the focus.

#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace ravureda {

class ToggleSwitch final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  // A mark drawn on the thumb, which then keeps its full size in both
  // positions; none: the plain thumb.
  void setThumbMark(std::optional<LineIcon> mark);
  [[nodiscard]] std::optional<LineIcon> thumbMark() const { return thumbMark_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<LineIcon> thumbMark_;
};

class FilterChip final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit FilterChip(const QString& text = {}, QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A switch with its label 8 after it; a press on the label turns the switch.
// A label given as a function is worded again on every change of language.
[[nodiscard]] QWidget* labelledToggleSwitch(ToggleSwitch* toggle, const QString& label);
[[nodiscard]] QWidget* labelledToggleSwitch(ToggleSwitch* toggle, std::function<QString()> label);

}  // namespace ravureda
