/*
 * Provides the card that stands for one component on the canvas. TemplateTapFrame turns a left
 * press and a release inside the frame into a tap. TemplateComponentCard builds its row from a
 * spec, in which a callback that is set brings its button with it and an empty one leaves it out.
 * When the spec can also copy to a page, the duplicate button opens a menu whose entries are made
 * again from the controller at each opening. The fill and outline are painted by the card itself
 * and show whether it is selected.
 */
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_pieces.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

// ---------------------------------------------------------------------------
// Cards.

void TemplateTapFrame::mousePressEvent(QMouseEvent* event) {
  // Accepting the press keeps it from going on to a parent, so a tap on a card nested in another
  // card's children area does not tap the outer one too. Without a tap callback the event takes
  // its usual way.
  if (event->button() == Qt::LeftButton && tap_) {
    pressed_ = true;
    event->accept();
    return;
  }
  QFrame::mousePressEvent(event);
}

void TemplateTapFrame::mouseReleaseEvent(QMouseEvent* event) {
  // Worked out before the flag is cleared. Letting go outside the frame calls the tap off.
  const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tapped && tap_) {
    event->accept();
    // The tap may rebuild what holds this card.
    const std::function<void()> tap = tap_;
    // Runs from the local copy, and no member is touched afterwards, because the card may no
    // longer exist when the call returns.
    tap();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

TemplateComponentCard::TemplateComponentCard(TemplateCanvas& canvas, TemplateCardSpec spec, QWidget* parent)
    : TemplateTapFrame(std::move(spec.tap), parent), selected_(spec.selected) {
  setObjectName(QStringLiteral("templateComponentCard"));
  setCursor(Qt::PointingHandCursor);
  const Theme& theme = currentTheme();
  const bool compact = spec.compact;
  const int iconSize = compact ? 16 : 18;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  // The widgets given in the spec become children of the card through its layout, which then owns
  // them.
  if (spec.prefix) row->addWidget(spec.prefix);
  // A leading widget takes the place of the drag handle picture.
  if (spec.leading) {
    row->addWidget(spec.leading);
  } else {
    auto* handle = new QLabel;
    handle->setObjectName(QStringLiteral("templateCardHandle"));
    handle->setFixedWidth(30);
    handle->setAlignment(Qt::AlignCenter);
    handle->setPixmap(lineIcon(LineIcon::dragHandle, theme.colorScheme.onSurfaceVariant, iconSize).pixmap(iconSize));
    row->addWidget(handle);
  }
  const QString trimmed = spec.title.value_or(QString()).trimmed();
  // A title of blanks counts as none: "  " shows the component's name, " Hero " shows "Hero".
  auto* name = new DataLabel(trimmed.isEmpty() ? spec.name : trimmed, compact ? 2 : 4);
  name->setObjectName(QStringLiteral("templateCardName"));
  QFont font = name->font();
  font.setPixelSize(compact ? 12 : 13);
  font.setWeight(compact ? QFont::Medium : QFont::DemiBold);
  name->setFont(font);
  if (compact) name->setContentsMargins(8, 0, 8, 0);
  // Beside the icon at the start, the right in Arabic, whatever the name's script.
  placeDataTextAtStart(*name);
  row->addWidget(name, 1);
  if (spec.aiEdit) {
    QToolButton* ai = canvasIconButton(LineIcon::sparkle, theme.colorScheme.onSurfaceVariant, iconSize,
                                       QStringLiteral("templateCardAiEdit"), compact);
    ai->setToolTip(QStringLiteral("AI Edit"));
    connect(ai, &QToolButton::clicked, this, spec.aiEdit);
    row->addWidget(ai);
  }
  // Both callbacks give the menu, `duplicate` alone a plain button; `copyToPage` alone gives no
  // button at all.
  if (spec.duplicate && spec.copyToPage) {
    row->addWidget(buildDuplicateMenu(canvas, spec.duplicate, spec.copyToPage, iconSize, compact));
  } else if (spec.duplicate) {
    QToolButton* copy = canvasIconButton(LineIcon::copy, theme.colorScheme.onSurfaceVariant, iconSize,
                                         QStringLiteral("templateCardDuplicate"), compact);
    copy->setToolTip(canvasTexts().duplicate());
    connect(copy, &QToolButton::clicked, this, spec.duplicate);
    row->addWidget(copy);
  }
  if (spec.remove) {
    QToolButton* remove = canvasIconButton(compact ? LineIcon::close : LineIcon::trash, theme.colorScheme.error,
                                           iconSize, QStringLiteral("templateCardDelete"), compact);
    remove->setToolTip(canvasTexts().deleteComponent());
    connect(remove, &QToolButton::clicked, this, spec.remove);
    row->addWidget(remove);
  }
  column->addLayout(row);
  if (spec.childrenArea) column->addWidget(spec.childrenArea);
}

QWidget* TemplateComponentCard::buildDuplicateMenu(TemplateCanvas& canvas, std::function<void()> duplicate,
                                                   std::function<void(QString, QString)> copyToPage, int iconSize,
                                                   bool compact) {
  auto* menuController = new MenuController(this);
  QToolButton* button = canvasIconButton(LineIcon::copy, currentTheme().colorScheme.onSurfaceVariant, iconSize,
                                         QStringLiteral("templateCardDuplicate"), compact);
  button->setToolTip(canvasTexts().duplicate());
  connect(button, &QToolButton::clicked, menuController, &MenuController::toggle);
  auto* entries = new QWidget;
  entries->setObjectName(QStringLiteral("templateDuplicateMenu"));
  auto* list = new QVBoxLayout(entries);
  list->setContentsMargins(4, 4, 4, 4);
  list->setSpacing(0);
  TemplateEditorController* editor = &canvas.controller();
  // Filled each time it opens, from the pages as they are then.
  const auto fill = [entries, list, editor, menuController, duplicate, copyToPage] {
    clearStoresLayout(entries);
    const auto& texts = canvasTexts();
    // Capturing by reference is fine here: the helper does not leave this call of `fill`, and each
    // entry's click handler copies what it needs.
    const auto addEntry = [&](const QString& text, const QString& name, std::function<void()> action, int indent) {
      auto* entry = new QPushButton(isolatedText(text));
      entry->setObjectName(name);
      entry->setFlat(true);
      // The indent adds to a base of 8: the sections of a page, at 16, get 24 pixels.
      entry->setStyleSheet(QStringLiteral("text-align: start; padding: 6px %1px;").arg(8 + indent));
      if (action) {
        QObject::connect(entry, &QPushButton::clicked, menuController, [menuController, action] {
          // Closed before the action runs, because the action may rebuild the canvas and take this
          // card and its menu controller with it.
          menuController->close();
          action();
        });
      } else {
        // An entry without an action is a plain notice, as for the case of no other pages.
        entry->setEnabled(false);
      }
      list->addWidget(entry);
    };
    addEntry(texts.inPlace(), QStringLiteral("templateDuplicateInPlace"), duplicate, 0);
    auto* heading = new QLabel(texts.toPage());
    heading->setContentsMargins(8, 6, 8, 2);
    heading->setEnabled(false);
    list->addWidget(heading);
    const QStringList pages = editor->otherPageIdsForDuplicate();
    if (pages.isEmpty())
      addEntry(texts.noOtherPages(), QStringLiteral("templateDuplicateNoOtherPages"), nullptr, 8);
    for (const QString& pageId : pages) {
      const std::optional<TemplatePageSchema> page = editor->schema().pages.value(pageId);
      // The page's id stands in when it has no schema or an empty name.
      auto* pageName = new DataLabel(page && !page->name.isEmpty() ? page->name : pageId);
      pageName->setContentsMargins(16, 4, 8, 0);
      placeDataTextAtStart(*pageName);
      list->addWidget(pageName);
      for (const TemplateSectionTarget& target : editor->sectionTargetsForPage(pageId)) {
        // Filling both places in one arg() call matters: a "%2" inside a page id is kept as text
        // and not replaced by the section key. Page "about" and section "main" give
        // "templateDuplicateTo_about_main".
        addEntry(target.label, QStringLiteral("templateDuplicateTo_%1_%2").arg(pageId, target.sectionKey),
                 [copyToPage, pageId, key = target.sectionKey] { copyToPage(pageId, key); }, 16);
      }
    }
    // The entries differ from one opening to the next, so the size has to follow them.
    entries->adjustSize();
  };
  connect(menuController, &MenuController::changed, entries, [menuController, fill] {
    // The signal comes on closing too. Filling then would clear away the very entry whose click is
    // still being handled.
    if (menuController->isOpen()) fill();
  });
  return new Menu(button, entries, menuController, MenuAlignment::bottomRight);
}

void TemplateComponentCard::paintEvent(QPaintEvent*) {
  // The theme is read at each paint, so new colours need a repaint and not a new card.
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A theme may leave the container colours unset; the plain primary or surface colour is used
  // then.
  const QColor fill = selected_ ? (colors.primaryContainer.isValid() ? colors.primaryContainer : colors.primary)
                                : (colors.surfaceContainer.isValid() ? colors.surfaceContainer : colors.surface);
  const QColor outline = selected_ ? colors.primary : canvasAlpha(theme.dividerColor, 0.2);
  painter.setPen(QPen(outline, 1));
  painter.setBrush(fill);
  painter.drawPath(superellipsePath(QSizeF(size()), 13, 1));
}

}  // namespace ravureda
