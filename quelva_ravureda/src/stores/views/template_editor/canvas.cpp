/*
 * Turns the controller's template data into the widgets of the canvas. TemplateCanvas::rebuild()
 * sums up the page, the layout key and the rows in a shape string and makes the rows and section
 * cards anew when that string changes. It then refreshes every card, and each card asks the canvas
 * for one tile per component and lays its body out again when its list of keys differs. Tiles
 * belong to the canvas's table, not to a card, so one that no card asked for is deleted at the end
 * of the pass. The free functions before the classes read breakpoint dependent props and slot
 * limits, and write AI results through the controller.
 */
#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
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
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravureda {

const TranslationsTemplateEditorAr& canvasTexts() {
  return LocaleSettings::instance().currentTranslations().templateEditor();
}

QColor canvasAlpha(QColor color, double opacity) {
  // Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with an
  // opacity of 0.2 ends at 0.1.
  color.setAlphaF(float(color.alphaF() * opacity));
  return color;
}

std::optional<QString> canvasPicture(const TemplateEditorController& editor, const TemplateComponent& component) {
  // An image component shows its own "src"; for the other types the picture comes from the type's
  // entry in the component library.
  const quelva::Json src = component.type == u"image" ? component.props.value(QStringLiteral("src"))
                                                       : editor.componentLibrary().value(component.type).value(
                                                             QStringLiteral("imageUrl"));
  if (!src.isString() || src.toString().isEmpty()) return std::nullopt;
  return src.toString();
}

// The first value under the current breakpoint, "lg", "md", "sm" that `pick`
// takes; a plain value is tried as it is.
std::optional<quelva::Json> canvasBreakpointValue(const quelva::Json& prop, const QString& breakpoint,
                                                  bool (quelva::Json::*pick)() const noexcept) {
  // `pick` is a type test such as isNumber. With {"lg": "x", "md": 2} at breakpoint "sm" there is
  // no "sm", "lg" fails the test and "md" gives 2.
  if ((prop.*pick)()) return prop;
  if (!prop.isObject()) return std::nullopt;
  for (const QString& key : {breakpoint, QStringLiteral("lg"), QStringLiteral("md"), QStringLiteral("sm")}) {
    const quelva::Json value = prop.value(key);
    if ((value.*pick)()) return value;
  }
  return std::nullopt;
}

bool canvasSameSelection(const TemplateSelection& a, const TemplateSelection& b) {
  return a.layout == b.layout && a.section == b.section && a.component == b.component && a.childPath == b.childPath &&
         a.slotPath == b.slotPath;
}

QToolButton* canvasIconButton(LineIcon icon, const QColor& color, int size, const QString& name, bool compact) {
  // Made without a parent; the layout or menu the caller puts it into takes it over.
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, color, size));
  button->setIconSize(QSize(size, size));
  button->setCursor(Qt::PointingHandCursor);
  if (compact) button->setFixedSize(32, 32);
  return button;
}

void registerTemplateDropBox(TemplateCanvas& canvas, TemplateDropBox* box, DropTargetInfo info) {
  // `info` says where a drop on the box lands, and the callback switches the box's hover look on
  // and off.
  canvas.drags().addTarget(box, TemplateDropTarget{std::move(info), [box](bool on) { box->setHovering(on); }});
}

// ---------------------------------------------------------------------------
// Values read from the component.

int templateLayoutColumns(const TemplateComponent& component, const QString& breakpoint) {
  // Types other than "grid" have one column, even when they carry a "columns" prop.
  if (component.type != u"grid") return 1;
  const std::optional<quelva::Json> value =
      canvasBreakpointValue(component.props.value(QStringLiteral("columns")), breakpoint, &quelva::Json::isNumber);
  if (!value) return 1;
  // Truncated first, then held to 1 to 12: 2.9 gives 2, 0.5 becomes 0 and is raised to 1, 20 gives
  // 12.
  return std::clamp(int(std::trunc(value->toDouble())), 1, 12);
}

double templateLayoutGap(const TemplateComponent& component, const QString& breakpoint) {
  const std::optional<quelva::Json> value =
      canvasBreakpointValue(component.props.value(QStringLiteral("gap")), breakpoint, &quelva::Json::isNumber);
  // The gap is taken as it stands, without a clamp, for any component type; 4 applies when no
  // breakpoint holds a number.
  return value ? value->toDouble() : 4;
}

bool templateLayoutRowDirection(const TemplateComponent& component, const QString& breakpoint) {
  const std::optional<quelva::Json> value =
      canvasBreakpointValue(component.props.value(QStringLiteral("direction")), breakpoint, &quelva::Json::isString);
  // Anything but the exact text "row", a missing prop included, means a column.
  return value && value->toString() == u"row";
}

bool templateSlotFull(const TemplateComponent& owner, const QString& slotKey) {
  const quelva::Json schema = owner.slotsSchema ? owner.slotsSchema->value(slotKey) : quelva::Json();
  // A slot without a schema object has no limit, so it is not full however many children it holds.
  if (!schema.isObject()) return false;
  const quelva::Json max = schema.value(QStringLiteral("maxChildren"));
  // A capacity that is not a number is not one.
  if (!max.isNumber()) return false;
  // A slot that has no list yet counts as holding 0 components.
  const qsizetype count = owner.slotComponents ? owner.slotComponents->value(slotKey).value_or(TemplateComponentList{}).size() : 0;
  // At least, not equal, so that a slot already over its limit is full too. A "maxChildren" of 2.7
  // counts as 2, and 0 makes even an empty slot full.
  return count >= qsizetype(std::trunc(max.toDouble()));
}

QString templateLibraryName(const TemplateEditorController& editor, const QString& type) {
  const quelva::Json name = editor.componentLibrary().value(type).value(QStringLiteral("name"));
  // The type itself stands in when the library has no entry, or a blank name, for it.
  return name.isString() && !name.toString().isEmpty() ? name.toString() : type;
}

void applyAiComponentResultThrough(const std::function<void(const QString&, const quelva::Json&)>& write,
                                   const TemplateAiComponentResult& result) {
  write(QStringLiteral("code"), quelva::Json(result.code));
  write(QStringLiteral("propsSchema"), result.propsSchema);
  // Props share their keys with the fixed entries, so the order matters: a prop called "title" is
  // written here and replaced below when the result has a title of its own, but stays when that
  // title is blank.
  for (const QString& key : result.props.keys()) write(key, result.props.value(key));
  const QString title = result.title.value_or(QString()).trimmed();
  if (!title.isEmpty()) write(QStringLiteral("title"), quelva::Json(title));
  // The three slot entries are written when the result has them; otherwise the component's present
  // ones are left as they are.
  if (result.slotsSchema) write(QStringLiteral("slotsSchema"), *result.slotsSchema);
  if (result.slotComponents) write(QStringLiteral("slots"), *result.slotComponents);
  if (result.slotsLayout) write(QStringLiteral("slotsLayout"), *result.slotsLayout);
}

void applyAiComponentResult(TemplateEditorController& editor, const TemplateAiComponentResult& result) {
  // updateComponentProperty takes no target: the values go to the selected component, so the right
  // one has to be selected before this is called.
  applyAiComponentResultThrough(
      [&editor](const QString& key, const quelva::Json& value) { editor.updateComponentProperty(key, value); }, result);
}

// ---------------------------------------------------------------------------
// Section cards.

TemplateSectionCard::TemplateSectionCard(TemplateCanvas& canvas, int layoutIndex, QString sectionKey, QWidget* parent)
    : QuelvaCard(nullptr, parent), canvas_(canvas), layoutIndex_(layoutIndex), sectionKey_(std::move(sectionKey)) {
  setObjectName(QStringLiteral("templateSectionCard_") + sectionKey_);
  const Theme& theme = currentTheme();
  TemplateEditorController* editor = &canvas.controller();
  QVBoxLayout* column = contentLayout();
  column->setContentsMargins(10, 8, 10, 10);
  column->setSpacing(6);

  // Local copies let the lambdas below capture plain values instead of the card, which the AI
  // callback may outlive.
  const int li = layoutIndex_;
  const QString sk = sectionKey_;
  auto* header = new TemplateTapFrame([editor, li, sk] { editor->selectSection(li, sk); });
  header->setObjectName(QStringLiteral("templateSectionHeader"));
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  title_ = new DataLabel;
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  placeDataTextAtStart(*title_);
  titles->addWidget(title_);
  subtitle_ = new DataLabel(QString(), 2);
  placeDataTextAtStart(*subtitle_);
  QFont small = subtitle_->font();
  small.setPixelSize(11);
  subtitle_->setFont(small);
  QPalette muted = subtitle_->palette();
  muted.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
  subtitle_->setPalette(muted);
  titles->addWidget(subtitle_);
  headerRow->addLayout(titles, 1);

  auto* ai = new QToolButton;
  ai->setObjectName(QStringLiteral("templateSectionAi"));
  ai->setAutoRaise(true);
  ai->setFixedSize(32, 32);
  ai->setCursor(Qt::PointingHandCursor);
  auto* aiColumn = new QVBoxLayout(ai);
  aiColumn->setContentsMargins(0, 0, 0, 0);
  auto* sparkle = new QLabel;
  sparkle->setAlignment(Qt::AlignCenter);
  sparkle->setPixmap(lineIcon(LineIcon::sparkle, Qt::white, 20).pixmap(20));
  auto* mask = new NiceMask(sparkle);
  // Clicks are meant for the button underneath, not for the picture that covers it.
  mask->setAttribute(Qt::WA_TransparentForMouseEvents);
  aiColumn->addWidget(mask);
  // These two texts read the same in every language.
  ai->setToolTip(QStringLiteral("Generate component with AI (add at top)"));
  TemplateCanvas* cv = &canvas;
  connect(ai, &QToolButton::clicked, this, [this, cv, editor, li, sk] {
    TemplateAiComponentOpener* opener = cv->hooks().aiOpener;
    if (!opener) return;
    // The result is written through the controller, even once this card has gone.
    opener->open(this, TemplateAiComponentRequest{}, [editor = QPointer<TemplateEditorController>(editor), li,
                                                       sk](TemplateAiComponentResult result) {
      // The pointer turns null when the controller is destroyed while the dialog is still open.
      if (!editor) return;
      // Insert first, then write: the result goes to the selected component, so this step relies
      // on the insertion leaving the new component selected. In the other order the result would
      // overwrite whatever was selected before.
      editor->insertComponentIntoSection(QStringLiteral("custom"), 0, li, sk);
      applyAiComponentResult(*editor, result);
    });
  });
  // Without the dialog's opener there is nothing to launch.
  ai->setVisible(canvas.hooks().aiOpener != nullptr);
  headerRow->addWidget(ai);
  QToolButton* components = canvasIconButton(LineIcon::apps, theme.colorScheme.onSurfaceVariant, 18,
                                             QStringLiteral("templateSectionComponents"), true);
  bindTexts(components, [components] { components->setToolTip(canvasTexts().components()); });
  connect(components, &QToolButton::clicked, this, [cv, editor, li, sk] {
    // The section is selected before the tab is shown, so the tab comes up with this section as
    // the current one.
    editor->selectSection(li, sk);
    if (cv->hooks().showComponentsTab) cv->hooks().showComponentsTab();
  });
  headerRow->addWidget(components);
  column->addWidget(header);

  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(8);
  column->addLayout(body_);
}

void TemplateSectionCard::refresh(const TemplatePageSchema* pageSchema) {
  TemplateEditorController& editor = canvas_.controller();
  // Without a page schema, or without an entry for this section, the card still works: the section
  // key serves as title and the subtitle is hidden.
  const std::optional<TemplateSectionSchema> schema =
      pageSchema ? pageSchema->sections.value(sectionKey_) : std::nullopt;
  title_->setDataText(schema && !schema->name.isEmpty() ? schema->name : sectionKey_);
  const QString description = schema ? schema->description.value_or(QString()) : QString();
  subtitle_->setDataText(description);
  subtitle_->setVisible(!description.isEmpty());

  // The lookup may find no page or no section data; `section` is then null and the body ends up
  // empty.
  const TemplatePage* page = editor.data().pages.find(editor.currentPage());
  const TemplateSectionData* section = page ? page->sections.find(sectionKey_) : nullptr;
  QStringList keys;
  QList<TemplateRootTile*> tiles;
  if (section) {
    QHash<QString, int> seen;
    for (int i = 0; i < section->components.size(); ++i) {
      const TemplateComponent& component = section->components.at(i);
      // A component without an instance id gets a key from its place, such as "0_main_2_text".
      // Moving it changes that key, so it gets another tile, whereas an id keeps its tile across
      // moves.
      QString key = component.instanceId.value_or(
          QStringLiteral("%1_%2_%3_%4").arg(layoutIndex_).arg(sectionKey_).arg(i).arg(component.type));
      // Two components with one id still get a tile each.
      if (const int n = seen[key]++; n > 0) key += u'#' + QString::number(n);
      keys.append(key);
      TemplateRootTile* tile = canvas_.tileFor(key);
      // Done on each refresh, before the early return below, so that an edit of a component's
      // props reaches its tile even when the list of keys is the same.
      tile->present(layoutIndex_, sectionKey_, i, component);
      tiles.append(tile);
    }
  }
  const bool hasSection = section != nullptr;
  // Same keys in the same order mean that the layout and its drop targets still fit. `shown_`
  // forces the first pass through: a new card of an empty section would otherwise compare equal to
  // its empty key list and stay without a drop target.
  if (shown_ && keys == shownKeys_ && hasSection == shownSection_) return;
  shown_ = true;
  shownKeys_ = keys;
  shownSection_ = hasSection;
  clearBody();
  // A section missing from the page's data shows its header alone and offers no place to drop,
  // unlike one that exists but has no components.
  if (!hasSection) return;
  if (tiles.isEmpty()) {
    auto* empty = new TemplateDropBox(TemplateDropLook::emptySection);
    DropTargetInfo info{layoutIndex_, sectionKey_};
    info.insertIndex = 0;
    registerTemplateDropBox(canvas_, empty, std::move(info));
    body_->addWidget(empty);
    return;
  }
  auto* top = new TemplateDropBox(TemplateDropLook::gap);
  DropTargetInfo topInfo{layoutIndex_, sectionKey_};
  topInfo.insertIndex = 0;
  registerTemplateDropBox(canvas_, top, std::move(topInfo));
  body_->addWidget(top);
  for (TemplateRootTile* tile : tiles) {
    // Taken from the card that held it before (its layout lets go of it).
    if (tile->parentWidget() != this) tile->setParent(this);
    body_->addWidget(tile);
    // Needed because setParent() hides a widget, and dropRows() hides the tiles as well.
    tile->show();
  }
  auto* end = new TemplateDropBox(TemplateDropLook::sectionEnd);
  end->setObjectName(QStringLiteral("templateSectionEnd"));
  DropTargetInfo endInfo{layoutIndex_, sectionKey_};
  // One past the last component, which appends: with three tiles at 0 to 2 the drop goes to 3.
  endInfo.insertIndex = int(tiles.size());
  registerTemplateDropBox(canvas_, end, std::move(endInfo));
  // With the body's spacing of 8 the spacer is 3 - 8 = -5, to leave 3 between the last tile and
  // the end target.
  body_->addSpacing(3 - body_->spacing());
  body_->addWidget(end);
}

void TemplateSectionCard::clearBody() {
  // takeAt() hands over the layout item, which is deleted below; that does not delete the widget
  // it held. Spacers have no widget.
  while (QLayoutItem* item = body_->takeAt(0)) {
    QWidget* widget = item->widget();
    // Tiles stay for the next pass; the targets go.
    if (widget && !dynamic_cast<TemplateRootTile*>(widget)) {
      // Hidden at once, deleted when control is back in the event loop, so that an event handler
      // of the target that is still running can finish.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

// ---------------------------------------------------------------------------
// The canvas.

TemplateCanvas::TemplateCanvas(TemplateEditorController& controller, TemplateDragManager& drags,
                               TemplateCanvasHooks hooks, QWidget* parent)
    : QWidget(parent), controller_(controller), drags_(drags), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("templateCanvasContent"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Equal stretches on both sides keep the frame in the middle.
  outer->addStretch();
  frame_ = new QWidget;
  frame_->setObjectName(QStringLiteral("templateCanvasFrame"));
  frameColumn_ = new QVBoxLayout(frame_);
  frameColumn_->setSpacing(8);
  outer->addWidget(frame_, 0, Qt::AlignTop);
  outer->addStretch();
  // Has to come last, since it uses the frame, its column and the outer layout; it applies the
  // default width until the window reports its own.
  setWindowWidth(windowWidth_);
}

TemplateCanvas::~TemplateCanvas() = default;

int TemplateCanvas::frameWidth(int windowWidth, const QString& breakpoint) {
  // In a narrow window the breakpoint plays no part: 500 gives 475. From 600 up the width depends
  // on the breakpoint alone, so "lg" is 1180 even in a window of 700.
  if (windowWidth < kNarrowWidth) return int(std::round(windowWidth * 0.95));
  if (breakpoint == u"sm") return 420;
  if (breakpoint == u"lg") return 1180;
  return 840;
}

void TemplateCanvas::setWindowWidth(int width) {
  // Stored first because narrow() reads it on the next line.
  windowWidth_ = width;
  const int margin = narrow() ? 4 : 8;
  frame_->setFixedWidth(frameWidth(width, controller_.breakpoint()));
  frameColumn_->setContentsMargins(margin, margin, margin, margin);
  layout()->setContentsMargins(margin, margin, margin, 80);
}

TemplateRootTile* TemplateCanvas::tileFor(const QString& key) {
  // Marks the key for the sweep at the end of rebuild(); the presence of the key counts, not its
  // value.
  usedTiles_.insert(key, true);
  QPointer<TemplateRootTile>& tile = tiles_[key];
  // The entry is null for a new key and also when its tile was destroyed elsewhere. The canvas is
  // the parent until a section card takes the tile over.
  if (!tile) tile = new TemplateRootTile(*this, this);
  return tile;
}

void TemplateCanvas::dropRows() {
  // The tiles outlive the rows that held them.
  for (const QPointer<TemplateRootTile>& tile : std::as_const(tiles_)) {
    if (!tile) continue;
    tile->hide();
    // Moved to the canvas before the frame is cleared, since a tile still under a section card
    // would go down with it.
    tile->setParent(this);
  }
  // The list holds plain pointers to cards that go with the frame's content, so both are emptied
  // together.
  cards_.clear();
  clearStoresLayout(frame_);
}

void TemplateCanvas::rebuild() {
  redrawnTiles_ = 0;
  usedTiles_.clear();
  // The width is the same, but the breakpoint may have changed since, and the frame's width
  // depends on it.
  setWindowWidth(windowWidth_);
  const TemplateSchema& schema = controller_.schema();
  const TemplatePageSchema* pageSchema = schema.pages.find(controller_.currentPage());
  // A current page without a schema of its own borrows the first page's layout.
  if (!pageSchema && !schema.pages.isEmpty()) pageSchema = &schema.pages.entryAt(0).second;
  QList<TemplatePageRowSchema> rows;
  // The page id opens the shape, so switching between two pages with the same layout still makes
  // new rows. A full shape reads like "home|lg|row:main,side".
  QString shape = controller_.currentPage();
  if (pageSchema) {
    const QString key = resolveSlotLayoutKey(controller_.breakpoint(), pageSchema->layout.keys());
    rows = pageSchema->layout.value(key).value_or(QList<TemplatePageRowSchema>{});
    shape += u'|' + key;
    // Names and components are left out of the shape on purpose of the refresh below, which
    // updates them without new rows.
    for (const TemplatePageRowSchema& row : rows) shape += u'|' + row.type + u':' + row.children.join(u',');
  } else {
    shape = QStringLiteral("none");
  }
  // The shown shape starts empty and a computed one is not, so the first rebuild makes the rows.
  if (shape != shownShape_) {
    shownShape_ = shape;
    dropRows();
    if (!pageSchema) {
      auto* none = new QLabel;
      none->setObjectName(QStringLiteral("templateNoPageSchema"));
      none->setAlignment(Qt::AlignCenter);
      none->setText(QStringLiteral("No page schema"));
      frameColumn_->addWidget(none);
    }
    for (int layoutIndex = 0; layoutIndex < rows.size(); ++layoutIndex) {
      const TemplatePageRowSchema& row = rows.at(layoutIndex);
      auto* rowWidget = new QWidget;
      rowWidget->setObjectName(QStringLiteral("templateLayoutRow"));
      const bool sideBySide = row.type == u"row";
      QBoxLayout* box = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(rowWidget))
                                   : static_cast<QBoxLayout*>(new QVBoxLayout(rowWidget));
      box->setContentsMargins(0, 0, 0, 0);
      box->setSpacing(8);
      for (const QString& sectionKey : row.children) {
        auto* card = new TemplateSectionCard(*this, layoutIndex, sectionKey);
        cards_.append(card);
        // Cards in a "row" share its width equally and align at the top; in other rows they are
        // stacked at their natural height.
        box->addWidget(card, sideBySide ? 1 : 0, sideBySide ? Qt::AlignTop : Qt::Alignment());
      }
      frameColumn_->addWidget(rowWidget);
    }
  }
  for (TemplateSectionCard* card : std::as_const(cards_)) card->refresh(pageSchema);
  // Runs after all cards have been refreshed: earlier, a tile that moved to a later section would
  // still look unused and be deleted together with its expanded flags.
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (usedTiles_.contains(it.key()) && *it) {
      ++it;
      continue;
    }
    if (*it) {
      (*it)->hide();
      (*it)->deleteLater();
    }
    // erase() returns the next entry, so the loop does not advance here itself.
    it = tiles_.erase(it);
  }
}

void TemplateCanvas::openAiEdit(QWidget* over) {
  TemplateAiComponentOpener* opener = hooks_.aiOpener;
  const std::optional<TemplateComponent> selected = controller_.selectedComponent();
  // Types other than "custom" are left alone, as is the case where nothing is selected.
  if (!opener || !selected || selected->type != u"custom") return;
  TemplateAiComponentRequest request;
  // Set even when the component has no code yet, while the request for a new component leaves it
  // unset.
  request.currentCode = selected->code.value_or(QString());
  // A schema that is not an object is dropped, and the request keeps its empty object.
  if (selected->propsSchema && selected->propsSchema->isObject()) request.propsSchema = *selected->propsSchema;
  request.props = selected->props;
  opener->open(over, std::move(request),
               [editor = QPointer<TemplateEditorController>(&controller_)](TemplateAiComponentResult result) {
                 if (editor) applyAiComponentResult(*editor, result);
               });
}

}  // namespace ravureda

#include "moc_canvas.cpp"
