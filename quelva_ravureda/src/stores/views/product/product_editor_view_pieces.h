#pragma once
// The small pieces the product editor's sections are built of: the current
// texts, its themed frames and cards, the reading-start alignment and the
// small caption label.

#include <QString>
#include <Qt>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace ravureda {

class Translations;
struct Theme;

[[nodiscard]] const Translations& productEditorTexts();

// A frame named `name` whose look `rule` writes from the theme (the body of
// its style rule), following a change of theme.
[[nodiscard]] QFrame* productEditorFrame(const QString& name, std::function<QString(const Theme&)> rule);

// The editor's rounded card on the low surface.
[[nodiscard]] QFrame* productEditorCard();

// Text at the reading start of the layout, whatever the direction of the
// text itself (an Arabic caption in an English layout stays on the left).
[[nodiscard]] Qt::Alignment productEditorStart(const QWidget* widget);

// A button whose label starts at the reading start, framed or flat.
void productEditorStartButton(QPushButton* button, const QString& objectName, bool framed);

[[nodiscard]] QLabel* productEditorSmallLabel(QWidget* parent = nullptr);

}  // namespace ravureda
