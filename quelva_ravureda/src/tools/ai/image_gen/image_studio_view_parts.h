#pragma once
// The helpers the parts of the image studio's screen share: its sizes and
// texts, its round buttons and choice menus, its lists' scrolling and
// search, and the offered models.

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/resource_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

namespace ravureda::studio_view_parts {

namespace studioev = image_studio_event;

inline int studioPx(double logical) { return UiScale::instance().px(logical); }

// The texts of the current language: the screen is built before it joins
// the window's tree.
inline const Translations& studioTexts() { return LocaleSettings::instance().currentTranslations(); }

inline QToolButton* studioRoundButton(LineIcon icon, const QString& objectName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, button->palette().color(QPalette::WindowText), studioPx(20)));
  button->setIconSize(QSize(studioPx(20), studioPx(20)));
  button->setFixedSize(studioPx(36), studioPx(36));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// `anchor` with a choice menu built afresh each time it opens; the menu
// shows the anchor in its place.
inline QWidget* studioChoiceMenu(QToolButton* anchor, std::function<QList<AiChoiceMenuElement>()> elements) {
  auto* controller = new MenuController(anchor);
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  QObject::connect(anchor, &QToolButton::clicked, controller, &MenuController::toggle);
  QObject::connect(controller, &MenuController::changed, holder, [holder, column, controller, elements = std::move(elements)] {
    if (!controller->isOpen()) return;
    qDeleteAll(holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    column->addWidget(buildAiChoiceMenuContent(elements, controller));
    holder->adjustSize();
  });
  return new Menu(anchor, holder, controller, MenuAlignment::topLeft);
}

// A list rebuilt on every change keeps where the merchant had scrolled:
// `position` follows the bar and is put back once the new content is laid out.
inline void keepStudioScroll(QScrollArea* scroll, std::shared_ptr<int> position) {
  QScrollBar* bar = scroll->verticalScrollBar();
  auto restored = std::make_shared<bool>(*position == 0);
  QObject::connect(bar, &QScrollBar::rangeChanged, scroll, [bar, position, restored](int, int maximum) {
    if (*restored || maximum < *position) return;
    *restored = true;
    bar->setValue(*position);
  });
  QObject::connect(bar, &QScrollBar::valueChanged, scroll, [position, restored](int value) {
    if (*restored) *position = value;
  });
}

// The studio's lists have no search: the field and its label go.
inline void hideStudioListSearch(ResourceView* list) {
  QLineEdit* field = list->searchField();
  if (!field) return;
  field->hide();
  for (QLabel* label : list->findChildren<QLabel*>())
    if (label->buddy() == field) label->hide();
}

inline std::optional<quelva::AIModel> studioModelById(const QObject* context, const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  for (const quelva::AIModel& model : landingPageImageModelsFromConfig(context))
    if (model.id == *id) return model;
  return std::nullopt;
}

}  // namespace ravureda::studio_view_parts
