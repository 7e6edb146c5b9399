#pragma once
// The shell's small modal dialog: a title, a content and an optional bar of
// actions at the end, inside 24 logical pixels of padding.

#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QList>

namespace ravureda {

class IconDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  // Takes ownership of the widgets; `actions` may be empty.
  IconDialog(QWidget* context, QWidget* title, QWidget* content, const QList<QWidget*>& actions);

  [[nodiscard]] QWidget* title() const { return title_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  [[nodiscard]] const QList<QWidget*>& actions() const { return actions_; }

 private:
  QWidget* title_;
  QWidget* content_;
  QList<QWidget*> actions_;
};

}  // namespace ravureda
