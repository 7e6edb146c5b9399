#pragma once
// Hands the editor's controller to every element of the editor below it:
// an element asks `of(itself)` and gets the controller of the nearest scope
// above it, and follows its `changed()` signal to redraw.

#include <QPointer>
#include <QWidget>

namespace ravureda {

class TemplateEditorController;

class TemplateEditorScope final : public QWidget {
  Q_OBJECT

 public:
  // `controller` outlives the scope, or the scope ends with it.
  explicit TemplateEditorScope(TemplateEditorController& controller, QWidget* parent = nullptr);

  [[nodiscard]] TemplateEditorController* controller() const { return controller_.data(); }

  // The controller of the nearest scope above `element` (itself included).
  // An element outside every scope is a programming error: it throws
  // std::logic_error.
  [[nodiscard]] static TemplateEditorController& of(const QWidget* element);

 private:
  QPointer<TemplateEditorController> controller_;
};

}  // namespace ravureda
