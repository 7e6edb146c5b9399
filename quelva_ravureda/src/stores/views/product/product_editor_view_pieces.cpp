#include "quelva_ravureda/src/stores/views/product/product_editor_view_pieces.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace ravureda {

const Translations& productEditorTexts() { return LocaleSettings::instance().currentTranslations(); }

// A frame named `name` whose look `rule` writes from the theme (the body of
// its style rule), following a change of theme.
QFrame* productEditorFrame(const QString& name, std::function<QString(const Theme&)> rule) {
  auto* frame = new QFrame;
  frame->setObjectName(name);
  bindTheme(frame, [frame, name, rule = std::move(rule)] {
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(name, rule(currentTheme())));
  });
  return frame;
}

QFrame* productEditorCard() {
  return productEditorFrame(QStringLiteral("productEditorCard"), [](const Theme& theme) {
    return QStringLiteral("background: %1; border: 1px solid %2; border-radius: 14px;")
        .arg(theme.colorScheme.surfaceContainerLow.name(QColor::HexArgb),
             theme.colorScheme.outlineVariant.name(QColor::HexArgb));
  });
}

// Text at the reading start of the layout, whatever the direction of the
// text itself (an Arabic caption in an English layout stays on the left).
Qt::Alignment productEditorStart(const QWidget* widget) {
  return startSide(*widget) | Qt::AlignVCenter;
}

void productEditorStartButton(QPushButton* button, const QString& objectName, bool framed) {
  // Qt mirrors "left" in a right-to-left layout: it is the start on both sides.
  const QString side = QStringLiteral("left");
  const Theme& theme = currentTheme();
  button->setStyleSheet(
      QStringLiteral("QPushButton#%1 { text-align: %2; padding: 6px 10px; border-radius: 10px; %3 }")
          .arg(objectName, side,
               framed ? QStringLiteral("border: 1px solid %1; background: %2;")
                            .arg(theme.colorScheme.outline.name(QColor::HexArgb),
                                 theme.colorScheme.surface.name(QColor::HexArgb))
                      : QStringLiteral("border: none; background: transparent; color: %1;")
                            .arg(theme.colorScheme.primary.name(QColor::HexArgb))));
}

QLabel* productEditorSmallLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // The theme's fonts are sized in pixels.
  label->setFont(scaledFont(label->font(), 0.85));
  return label;
}

}  // namespace ravureda
