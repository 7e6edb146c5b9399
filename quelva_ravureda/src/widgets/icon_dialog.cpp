#include "quelva_ravureda/src/widgets/icon_dialog.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ravureda {

IconDialog::IconDialog(QWidget* context, QWidget* title, QWidget* content, const QList<QWidget*>& actions)
    : ModalOverlay(context), title_(title), content_(content), actions_(actions) {
  setObjectName(QStringLiteral("iconDialog"));
  // A question has no field to edit; a dialog with an editor names what is
  // typed in it by its title.
  if (auto* label = qobject_cast<QLabel*>(title_)) nameDraft(label);
  const Theme theme = currentTheme();
  auto* column = new QVBoxLayout(card());
  column->setSpacing(0);
  column->setSizeConstraint(QLayout::SetMinimumSize);
  TextStyle titleStyle = theme.textTheme.displayLarge;
  titleStyle.size = 22;
  title_->setParent(card());
  content_->setParent(card());
  column->addWidget(title_);
  column->addWidget(content_);
  QHBoxLayout* bar = nullptr;
  if (!actions_.isEmpty()) {
    column->addSpacing(UiScale::instance().px(24));
    bar = new QHBoxLayout;
    bar->setSpacing(UiScale::instance().px(8));
    bar->addStretch(1);
    for (QWidget* action : actions_) bar->addWidget(action);
    column->addLayout(bar);
  }
  UiScale::instance().bind(card(), [this, column, titleStyle, theme] {
    const UiScale& scale = UiScale::instance();
    column->setContentsMargins(scale.margins(24));
    // Default text styles of the two parts; widgets with a font of their own keep it.
    card()->setFont(scale.font(theme.textTheme.labelMedium));
    title_->setFont(scale.font(titleStyle));
  });
}

}  // namespace ravureda

#include "moc_icon_dialog.cpp"
