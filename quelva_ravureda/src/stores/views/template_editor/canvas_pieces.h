#pragma once
// What the canvas's elements share: its texts, a colour's translucent form,
// the picture a card shows, the breakpoint lookup of a prop, the selection
// comparison, its small icon buttons and the registration of a drop box.
// Only the canvas's own sources include this.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/template/drag_drop.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QColor>
#include <QString>

#include <optional>

class QToolButton;

namespace ravureda {

class TemplateCanvas;
class TemplateDropBox;
class TranslationsTemplateEditorAr;
enum class LineIcon;

[[nodiscard]] const TranslationsTemplateEditorAr& canvasTexts();

[[nodiscard]] QColor canvasAlpha(QColor color, double opacity);

// The picture a component's card shows: an image's own source, else the
// library's picture of its type.
[[nodiscard]] std::optional<QString> canvasPicture(const TemplateEditorController& editor,
                                                   const TemplateComponent& component);

// The first value under the current breakpoint, "lg", "md", "sm" that `pick`
// takes; a plain value is tried as it is.
[[nodiscard]] std::optional<quelva::Json> canvasBreakpointValue(const quelva::Json& prop, const QString& breakpoint,
                                                                bool (quelva::Json::*pick)() const noexcept);

[[nodiscard]] bool canvasSameSelection(const TemplateSelection& a, const TemplateSelection& b);

[[nodiscard]] QToolButton* canvasIconButton(LineIcon icon, const QColor& color, int size, const QString& name,
                                            bool compact);

// Makes `box` a drop target of the canvas's drags, lit while hovered.
void registerTemplateDropBox(TemplateCanvas& canvas, TemplateDropBox* box, DropTargetInfo info);

}  // namespace ravureda
