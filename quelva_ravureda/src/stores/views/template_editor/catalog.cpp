/*
 * Sorts and filters the schema's component types into category groups, then draws them as foldable
 * sections of cards. The grouping is a free function that knows nothing of widgets. The widget
 * keeps just the query and the narrow flag, and a change to either ends in rebuild(), which clears
 * the groups box and fills it again. A card reaches the editor by two paths: a tap calls the
 * controller directly, a drag hands a payload to the drag manager. Both read the selection when
 * their callback runs, so cards need no rebuild when it changes.
 */
#include "quelva_ravureda/src/stores/views/template_editor/catalog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

// Groups come from one pass over the sorted list. For example, Text in "basic", Hero in "media"
// and Button in "basic" sort to Button, Text, Hero and give two groups: "basic" with two items and
// "media" with one.
QList<TemplateCatalogGroup> templateCatalogGroups(const TemplateSchema& schema, const QString& query) {
  QList<TemplateCatalogItem> items;
  for (qsizetype i = 0; i < schema.components.size(); ++i) {
    const auto& [type, component] = schema.components.entryAt(i);
    // A component without a name goes by its type, which then serves as its label, its sort key
    // and its search text.
    items.append(TemplateCatalogItem{type, component.name.isEmpty() ? type : component.name, component.category,
                                     component.imageUrl});
  }
  // The order is by character code, so "Zoom" comes before "apple". Being stable, the sort leaves
  // items with equal category and name in schema order.
  std::stable_sort(items.begin(), items.end(), [](const TemplateCatalogItem& a, const TemplateCatalogItem& b) {
    if (a.category != b.category) return a.category < b.category;
    return a.name < b.name;
  });
  // An empty query lets everything through. The query is not trimmed, so a trailing space has to
  // match too.
  const QString needle = query.toLower();
  QList<TemplateCatalogGroup> groups;
  for (const TemplateCatalogItem& item : items) {
    if (!needle.isEmpty() && !item.name.toLower().contains(needle) && !item.type.toLower().contains(needle) &&
        !item.category.toLower().contains(needle))
      continue;
    // Comparing with the last group alone is enough because the sort put equal categories side by
    // side. A group is opened only for an item that passed the filter, so none is ever empty.
    if (groups.isEmpty() || groups.last().category != item.category) groups.append(TemplateCatalogGroup{item.category, {}});
    groups.last().items.append(item);
  }
  return groups;
}

// The controller and the drag manager are held by reference and must outlive this widget. The
// search field sits outside the groups box, so a rebuild while typing leaves its text and focus
// alone.
TemplateComponentsCatalog::TemplateComponentsCatalog(TemplateEditorController& controller, TemplateDragManager& drags,
                                                     QWidget* parent)
    : QWidget(parent), controller_(controller), drags_(drags) {
  setObjectName(QStringLiteral("templateCatalog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  auto* search = new QLineEdit;
  search->setObjectName(QStringLiteral("templateCatalogSearch"));
  search->setClearButtonEnabled(true);
  search->addAction(lineIcon(LineIcon::search, currentTheme().colorScheme.onSurfaceVariant, 16),
                    QLineEdit::LeadingPosition);
  bindTexts(search, [search] {
    search->setPlaceholderText(LocaleSettings::instance().currentTranslations().templateEditor().searchComponents());
  });
  connect(search, &QLineEdit::textChanged, this, &TemplateComponentsCatalog::setQuery);
  column->addWidget(search);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  groupsBox_ = new QWidget;
  groups_ = new QVBoxLayout(groupsBox_);
  groups_->setContentsMargins(0, 0, 0, 0);
  groups_->setSpacing(4);
  column->addWidget(groupsBox_);
  column->addStretch();
  // Must come last, as it fills the box and layout created just above.
  rebuild();
}

void TemplateComponentsCatalog::setNarrow(bool narrow) {
  // Without this check a repeated call with the same value would fold every group the user has
  // opened.
  if (narrow_ == narrow) return;
  narrow_ = narrow;
  rebuild();
}

void TemplateComponentsCatalog::setQuery(const QString& query) {
  query_ = query;
  rebuild();
}

// Reads the schema, theme, query and width mode afresh, and creates every group folded, whatever
// was open before.
void TemplateComponentsCatalog::rebuild() {
  clearStoresLayout(groupsBox_);
  const Theme& theme = currentTheme();
  // The callbacks below capture this pointer and not the catalog itself, so they depend on the
  // controller alone.
  TemplateEditorController* editor = &controller_;
  for (const TemplateCatalogGroup& group : templateCatalogGroups(controller_.schema(), query_)) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("templateCatalogGroup_") + group.category);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(0);
    auto* header = new QToolButton;
    header->setObjectName(QStringLiteral("templateCatalogGroupHeader"));
    header->setCheckable(true);
    header->setAutoRaise(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const int iconSize = narrow_ ? 16 : 14;
    header->setIcon(lineIcon(LineIcon::category, theme.colorScheme.onSurfaceVariant, iconSize));
    header->setIconSize(QSize(iconSize, iconSize));
    header->setText(isolatedText(templatePageTitle(group.category)));
    boxColumn->addWidget(header);

    QList<QWidget*> cards;
    for (const TemplateCatalogItem& item : group.items) {
      // A copy, because the callbacks outlive the group list, which is gone once the loop ends.
      const QString type = item.type;
      QuelvaCard::Options options;
      options.color = theme.colorScheme.surface;
      options.radius = 16;
      options.borderColor = theme.colorScheme.outline;
      options.clip = ClipBehavior::antiAlias;
      // A tap adds the type to the selected section, and nothing without one.
      options.onTap = [editor, type] {
        // Both a layout and a section must be selected; a layout alone adds nothing.
        const TemplateSelection& selection = editor->selection();
        if (selection.layout && selection.section) editor->addComponentToSection(type, *selection.layout, *selection.section);
      };
      auto* card = new QuelvaCard(nullptr, options);
      card->setObjectName(QStringLiteral("templateCatalogItem_") + type);
      card->setCursor(Qt::PointingHandCursor);
      auto* row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 4, 0);
      auto* icon = new QLabel;
      icon->setFixedSize(48, 48);
      icon->setAlignment(Qt::AlignCenter);
      icon->setPixmap(lineIcon(LineIcon::apps, theme.colorScheme.onSurfaceVariant, 16).pixmap(16));
      row->addWidget(icon);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(0);
      auto* name = new DataLabel(item.name, 2);
      QFont nameFont = name->font();
      nameFont.setPixelSize(narrow_ ? 14 : 13);
      nameFont.setWeight(QFont::DemiBold);
      name->setFont(nameFont);
      // Beside the icon at the start, the right in Arabic, whatever the name's script.
      placeDataTextAtStart(*name);
      texts->addWidget(name);
      auto* typeLabel = new DataLabel(item.type);
      QFont typeFont = typeLabel->font();
      typeFont.setPixelSize(narrow_ ? 11 : 10);
      typeLabel->setFont(typeFont);
      QPalette muted = typeLabel->palette();
      muted.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
      typeLabel->setPalette(muted);
      placeDataTextAtStart(*typeLabel);
      texts->addWidget(typeLabel);
      // The stretch gives the texts all the width left beside the fixed 48 pixel icon.
      row->addLayout(texts, 1);
      card->contentLayout()->addLayout(row);
      // Dragged, it carries the selected section for the drop's own target to override.
      drags_.addSource(card, TemplateDragSource{[editor, type] {
                                                  NewComponentPayload payload;
                                                  payload.layoutIndex = editor->selection().layout.value_or(0);
                                                  payload.sectionKey = editor->selection().section.value_or(QString());
                                                  payload.componentType = type;
                                                  return AnyDragPayload(payload);
                                                },
                                                0.8, 200});
      cards.append(card);
    }
    auto* content = new FlexGrid(2, 8, cards);
    content->setContentsMargins(4, 4, 4, 4);
    // Hidden to agree with the header, which starts unchecked. From then on the header's checked
    // state alone decides whether the cards show.
    content->setVisible(false);
    connect(header, &QToolButton::toggled, content, &QWidget::setVisible);
    boxColumn->addWidget(content);
    groups_->addWidget(box);
  }
}

}  // namespace ravureda
