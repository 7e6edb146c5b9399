/*
 * Finds the editor's controller for a widget by walking up its parents to the nearest scope that
 * still has one.
 */
#include "quelva_ravureda/src/stores/views/template_editor_scope.h"

#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <stdexcept>

namespace ravureda {

TemplateEditorScope::TemplateEditorScope(TemplateEditorController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("templateEditorScope"));
}

TemplateEditorController& TemplateEditorScope::of(const QWidget* element) {
  for (const QWidget* at = element; at; at = at->parentWidget()) {
    // A scope whose controller is already destroyed holds a null pointer and is passed over.
    if (const auto* scope = qobject_cast<const TemplateEditorScope*>(at); scope && scope->controller_)
      return *scope->controller_;
  }
  throw std::logic_error("TemplateEditorScope::of called outside a template editor");
}

}  // namespace ravureda

#include "moc_template_editor_scope.cpp"
