#pragma once
// A push button that holds a layout of its own (an icon and a label, a label
// with its price, a picture beside two lines of text) and takes its size from
// what that layout holds: a plain push button knows only its own text, which
// it has none of, so a layout beside it would squeeze its row's texts under
// its neighbours or past its edge.
//
// The rule: the hint is the layout's hint (and at least the button's own),
// the least size the layout's least size. The theme's rule for buttons sets
// every button's least width each time it is polished (when first shown,
// when the theme changes, when a state of its own such as disabled takes
// another look), which would cut a label wider than that rule's width; the
// button therefore takes its least width from its content again after each
// polish, each change of state or font and each change of what it holds.
// Every button of this program that lays out its own content is one of these.

#include <QEvent>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace ravureda {

class FittedButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

  [[nodiscard]] QSize sizeHint() const override {
    return QPushButton::sizeHint().expandedTo(layout() ? layout()->sizeHint() : QSize());
  }
  [[nodiscard]] QSize minimumSizeHint() const override {
    return QPushButton::minimumSizeHint().expandedTo(contentSize());
  }
  // Takes the least width of what it holds now; called by the events above,
  // and by an owner that has just changed what the layout holds.
  void fitContent() {
    const int width = std::max(contentSize().width(), QPushButton::minimumSizeHint().width());
    if (minimumWidth() != width) setMinimumWidth(width);
    updateGeometry();
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
      case QEvent::Polish:
      case QEvent::StyleChange:
      case QEvent::LayoutRequest:
      case QEvent::EnabledChange:
      case QEvent::FontChange:
        fitContent();
        break;
      default:
        break;
    }
    return handled;
  }

 private:
  [[nodiscard]] QSize contentSize() const { return layout() ? layout()->minimumSize() : QSize(); }
};

}  // namespace ravureda
