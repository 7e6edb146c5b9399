/*
 * Builds the widgets of one root component's tile and rebuilds them when what they show has
 * changed. The tile compares each presented state with the last one and, on a difference, makes a
 * new card with its drop overlay and drag source, then descends into slots and layout children.
 * Nested elements share the root's coordinates and add their own path, and their actions pass
 * these coordinates to the editor controller. Expanded flags live in the tile and so outlast the
 * widgets, which are replaced as a whole.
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
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ravureda {

// ---------------------------------------------------------------------------
// Building the tiles of one root component.

namespace {

// The coordinates every element of one root tile shares.
struct TemplateTilePlace {
  // This is passed by reference only while the tree is built. Callbacks that run later copy the
  // single values they need and must not hold on to the struct.
  TemplateCanvas* canvas;
  TemplateRootTile* tile;
  int layoutIndex;
  QString sectionKey;
  int componentIndex;
};

// Declared ahead because slot lists and slot blocks call each other for nested components.
QWidget* buildTemplateSlotBlock(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                                const TemplateComponent& owner);
QWidget* buildTemplateGridArea(const TemplateTilePlace& place, const QList<int>& gridPath,
                               const TemplateComponent& component);

QToolButton* templateSlotsToggle(bool expanded, std::function<void()> flip) {
  const Theme& theme = currentTheme();
  QToolButton* toggle = canvasIconButton(expanded ? LineIcon::unfold : LineIcon::chevron,
                                         theme.colorScheme.onSurfaceVariant, 18, QStringLiteral("templateSlotsToggle"),
                                         false);
  toggle->setFixedWidth(30);
  toggle->setToolTip(expanded ? canvasTexts().collapseSlots() : canvasTexts().expandSlots());
  // A click ends in a redraw that throws away this very button, so the old widgets must outlive
  // the click; redraw deletes them later for that reason.
  QObject::connect(toggle, &QToolButton::clicked, toggle, std::move(flip));
  return toggle;
}

// The slot builders read slotsSchema without checking it, so a component must pass this test
// before it is given to buildTemplateSlotBlock.
bool templateHasSlots(const TemplateComponent& component) {
  return component.slotsSchema && component.slotsSchema->isObject() && component.slotsSchema->size() > 0;
}

// The targets and tiles of one slot, stacked.
QWidget* buildTemplateSlotList(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                               const TemplateComponent& owner, const QString& slotKey) {
  TemplateCanvas& canvas = *place.canvas;
  TemplateEditorController& editor = canvas.controller();
  // A missing map or a missing key counts as an empty slot, which still gets one target at
  // position 0.
  const TemplateComponentList children =
      owner.slotComponents ? owner.slotComponents->value(slotKey).value_or(TemplateComponentList{})
                           : TemplateComponentList{};
  const bool full = templateSlotFull(owner, slotKey);
  // An absent path means that the slot belongs to the root component itself; a slot of a nested
  // component carries the path to its owner.
  const std::optional<QList<SlotPathSegment>> slotPath = path.isEmpty() ? std::nullopt : std::optional(path);
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("templateSlot_") + slotKey);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Adds the target for one insert position, so a slot with n children has n + 1 positions. Two
  // children give a gap at 0, a gap at 1 and the larger end box at 2; an empty slot gives the end
  // box alone.
  const auto positionTarget = [&](int position, bool beforeChild) {
    DropTargetInfo info{place.layoutIndex, place.sectionKey};
    info.slotComponentIndex = place.componentIndex;
    info.slotKey = slotKey;
    info.slotInsertIndex = position;
    info.slotPath = slotPath;
    info.slotFull = full;
    if (full) {
      // A full slot takes no drop between its children; its end shows that it is full.
      if (!beforeChild) column->addWidget(new TemplateDropBox(TemplateDropLook::slotFull));
      return;
    }
    auto* box = new TemplateDropBox(beforeChild ? TemplateDropLook::gap : TemplateDropLook::sectionEnd);
    registerTemplateDropBox(canvas, box, std::move(info));
    column->addWidget(box);
  };
  positionTarget(0, !children.isEmpty());
  for (int i = 0; i < children.size(); ++i) {
    const TemplateComponent& child = children.at(i);
    // The path grows by one step per level. The second child of slot "body" has the path (body,
    // 1), and the first child in that child's slot "left" has (body, 1), (left, 0).
    QList<SlotPathSegment> childPath = path;
    childPath.append(SlotPathSegment{slotKey, i});
    const TemplateSelection& selection = editor.selection();
    // Children of different root components can have equal paths, so the section and the root's
    // index are compared as well.
    const bool selected = selection.slotPath && *selection.slotPath == childPath &&
                          selection.section == place.sectionKey && selection.component == place.componentIndex;
    // With an instance id the expanded flag follows the child when it moves. Without one the key
    // is made of place and type, such as body_1_text, so a moved child takes the flag stored for
    // its new place.
    const QString expandKey = child.instanceId.value_or(QStringLiteral("%1_%2_%3").arg(slotKey).arg(i).arg(child.type));
    const bool expanded = place.tile->childExpanded(expandKey);
    const bool hasSlots = templateHasSlots(child);

    TemplateCardSpec spec;
    spec.name = templateLibraryName(editor, child.type);
    spec.title = child.title;
    spec.picture = canvasPicture(editor, child);
    spec.selected = selected;
    TemplateRootTile* tile = place.tile;
    if (hasSlots) spec.prefix = templateSlotsToggle(expanded, [tile, expandKey] { tile->flipChildExpanded(expandKey); });
    TemplateEditorController* ed = &editor;
    const int li = place.layoutIndex;
    const QString sk = place.sectionKey;
    const int ci = place.componentIndex;
    // The actions capture by value because they run long after this function has returned. The
    // controller is held as a plain pointer and must outlive the card.
    spec.tap = [ed, li, sk, ci, childPath] { ed->selectSlotChild(li, sk, ci, childPath); };
    spec.duplicate = [ed, li, sk, ci, childPath] { ed->duplicateSlotChildAtPath(li, childPath, sk, ci); };
    spec.copyToPage = [ed, sk, ci, childPath](const QString& page, const QString& target) {
      ed->copySlotChildToOtherPageSection(childPath, ci, sk, page, target);
    };
    if (child.type == u"custom" && canvas.hooks().aiOpener) {
      TemplateCanvas* cv = &canvas;
      spec.aiEdit = [ed, cv, li, sk, ci, childPath] {
        // openAiEdit is given no coordinates, so the child has to be selected before it is called.
        ed->selectSlotChild(li, sk, ci, childPath);
        cv->openAiEdit(cv);
      };
    }
    spec.remove = [ed, sk, ci, childPath] {
      // A path of one step is a direct child of the root component, which slot key and index
      // describe fully. Deeper children need the whole path to find their owner.
      if (childPath.size() == 1)
        ed->removeComponentFromSlot(sk, childPath.last().index, childPath.last().slotKey, ci);
      else
        ed->removeComponentFromSlotAtPath(childPath, sk, ci);
    };
    auto* card = new TemplateComponentCard(canvas, std::move(spec));
    // The overlay covers the whole card, so a drop anywhere on it goes before this child. The
    // child's own slots are added to the column outside this split and keep their own targets.
    auto* split = new TemplateHalfSplit(card, std::nullopt);
    DropTargetInfo info{place.layoutIndex, place.sectionKey};
    info.slotComponentIndex = place.componentIndex;
    info.slotKey = slotKey;
    info.slotInsertIndex = i;
    info.slotPath = slotPath;
    // The tiles of a full slot are still registered as targets; this flag tells the drag code that
    // the slot is full.
    info.slotFull = full;
    TemplateInsertOverlay* overlay = split->overlay();
    canvas.drags().addTarget(overlay, TemplateDropTarget{std::move(info), [overlay](bool on) { overlay->setHovering(on); },
                                                         std::nullopt, true});
    // The payload names the child by its owner's path plus slot key and index, not by childPath,
    // which already includes the child.
    canvas.drags().addSource(card, TemplateDragSource{[li, sk, ci, slotKey, i, slotPath] {
                                                        SlotChildPayload payload;
                                                        payload.layoutIndex = li;
                                                        payload.sectionKey = sk;
                                                        payload.componentIndex = ci;
                                                        payload.slotKey = slotKey;
                                                        payload.childIndex = i;
                                                        payload.slotPath = slotPath;
                                                        return AnyDragPayload(payload);
                                                      },
                                                      0.8, 300});
    column->addWidget(split);
    // The child's path becomes the owner path of the nested block, and the recursion ends at
    // children without slots or with collapsed ones.
    if (hasSlots && expanded) column->addWidget(buildTemplateSlotBlock(place, childPath, child));
    positionTarget(i + 1, i + 1 < children.size());
  }
  return list;
}

// Turns one node of a slot layout into a row or a column, descending into nested nodes. The result
// is null when the node yields nothing to show, so callers have to check it.
QWidget* buildTemplateSlotNode(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                               const TemplateComponent& owner, const SlotLayoutNode& node) {
  QList<QWidget*> lists;
  for (const SlotLayoutChild& child : node.children) {
    if (const auto* key = std::get_if<SlotLayoutSlotKey>(&child)) {
      // A layout may name a slot that the schema does not have; such a key is skipped.
      if (owner.slotsSchema->contains(key->key)) lists.append(buildTemplateSlotList(place, path, owner, key->key));
    } else if (const auto& nested = std::get<SlotLayoutNested>(child).node) {
      QWidget* inner = buildTemplateSlotNode(place, path, owner, *nested);
      // An empty nested node is replaced by a blank widget, so its neighbours in a row keep their
      // share of the width.
      lists.append(inner ? inner : new QWidget);
    }
  }
  if (lists.isEmpty()) return nullptr;
  auto* box = new QWidget;
  QBoxLayout* layout = node.type == u"row" ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                           : static_cast<QBoxLayout*>(new QVBoxLayout(box));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // In a row the equal stretch shares the width evenly, while a column takes its lists at their
  // own height. The top alignment keeps short lists level with the start of longer ones.
  for (QWidget* list : lists) layout->addWidget(list, node.type == u"row" ? 1 : 0, Qt::AlignTop);
  return box;
}

QWidget* buildTemplateSlotBlock(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                                const TemplateComponent& owner) {
  auto* block = new TemplateSlotFrame;
  block->setObjectName(QStringLiteral("templateSlotBlock"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(0);
  const QString breakpoint = place.canvas->controller().breakpoint();
  // The key is chosen from those the layout has, based on the current breakpoint. If there is no
  // layout, or no node under the key, the slots are stacked in the order of the schema's keys.
  const QString key = owner.slotsLayout ? resolveSlotLayoutKey(breakpoint, owner.slotsLayout->keys()) : QString();
  const std::optional<SlotLayoutNode> node = owner.slotsLayout ? owner.slotsLayout->value(key) : std::nullopt;
  if (node) {
    if (QWidget* shown = buildTemplateSlotNode(place, path, owner, *node)) column->addWidget(shown);
  } else {
    for (const QString& slotKey : owner.slotsSchema->keys())
      column->addWidget(buildTemplateSlotList(place, path, owner, slotKey));
  }
  return block;
}

// Builds the children area of a layout component. The grid path leads from the root to that
// component: it is empty for the root, (2) for its third child and (2, 0) for the first child of
// that one.
QWidget* buildTemplateGridArea(const TemplateTilePlace& place, const QList<int>& gridPath,
                               const TemplateComponent& component) {
  TemplateCanvas& canvas = *place.canvas;
  TemplateEditorController& editor = canvas.controller();
  const QString breakpoint = editor.breakpoint();
  const TemplateSelection& selection = editor.selection();
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("templateChildrenArea"));
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(4, 0, 4, 4);
  column->setSpacing(0);
  // The component index is always that of the root; the grid path then leads to the owner, and the
  // position counts among the owner's children.
  const auto gridInfo = [&](int position) {
    DropTargetInfo info{place.layoutIndex, place.sectionKey};
    info.gridComponentIndex = place.componentIndex;
    info.gridPath = gridPath;
    info.gridInsertIndex = position;
    return info;
  };
  const auto registerGridTarget = [&](TemplateGridChildTarget* target, int position) {
    canvas.drags().addTarget(target,
                             TemplateDropTarget{gridInfo(position), [target](bool on) { target->setHovering(on); }});
  };
  // Without children the whole area is one target for position 0, and neither tiles nor an end
  // zone are built.
  if (component.children.isEmpty()) {
    auto* empty = new TemplateDropBox(TemplateDropLook::gridEmpty);
    registerTemplateDropBox(canvas, empty, gridInfo(0));
    column->addWidget(empty);
    return area;
  }
  QList<QWidget*> tiles;
  TemplateEditorController* ed = &editor;
  const int li = place.layoutIndex;
  const QString sk = place.sectionKey;
  const int ci = place.componentIndex;
  for (int i = 0; i < component.children.size(); ++i) {
    const TemplateComponent& child = component.children.at(i);
    QList<int> childPath = gridPath;
    childPath.append(i);
    TemplateCardSpec spec;
    spec.name = templateLibraryName(editor, child.type);
    spec.title = child.title;
    spec.picture = canvasPicture(editor, child);
    spec.selected = selection.layout == li && selection.section == sk && selection.component == ci &&
                    selection.childPath && *selection.childPath == childPath;
    spec.compact = true;
    spec.tap = [ed, li, sk, ci, childPath] { ed->selectChildPath(li, sk, ci, childPath); };
    // The edits name the child by its owner's path plus its index, while selecting takes the full
    // path with the index at its end. Mixing the two would address a component one level off.
    spec.duplicate = [ed, li, sk, ci, gridPath, i] { ed->duplicateChildInLayoutComponentAtPath(i, li, gridPath, ci, sk); };
    spec.copyToPage = [ed, ci, sk, gridPath, i](const QString& page, const QString& target) {
      ed->copyLayoutChildToOtherPageSection(i, gridPath, ci, sk, page, target);
    };
    if (child.type == u"custom" && canvas.hooks().aiOpener) {
      TemplateCanvas* cv = &canvas;
      spec.aiEdit = [ed, cv, li, sk, ci, childPath] {
        ed->selectChildPath(li, sk, ci, childPath);
        cv->openAiEdit(cv);
      };
    }
    spec.remove = [ed, li, sk, ci, gridPath, i] { ed->removeChildFromLayoutComponentAtPath(i, li, gridPath, ci, sk); };
    // A nested layout's area goes inside the child's card, unlike a slot block, which stands below
    // its card.
    if (LayoutComponentTypes::isLayout(child.type)) spec.childrenArea = buildTemplateGridArea(place, childPath, child);
    auto* card = new TemplateComponentCard(canvas, std::move(spec));
    // The wrapper takes the drops that go before this child, and the card inside it is what can be
    // dragged away.
    auto* target = new TemplateGridChildTarget(card);
    registerGridTarget(target, i);
    canvas.drags().addSource(card, TemplateDragSource{[li, sk, ci, gridPath, i] {
                                                        GridChildPayload payload;
                                                        payload.layoutIndex = li;
                                                        payload.sectionKey = sk;
                                                        payload.componentIndex = ci;
                                                        payload.gridPath = gridPath;
                                                        payload.childIndex = i;
                                                        return AnyDragPayload(payload);
                                                      },
                                                      0.7, 200});
    tiles.append(target);
  }
  // The component's own gap is only hinted at, within limits for each arrangement. A gap of 24 is
  // drawn as 8 in a grid and as 12 in a flex row or a stack; a gap of 0 becomes 2 in a flex row
  // and stays 0 in the others.
  const double gap = templateLayoutGap(component, breakpoint);
  if (component.type == u"grid") {
    column->addWidget(new FlexGrid(templateLayoutColumns(component, breakpoint), std::clamp(gap, 0.0, 8.0), tiles, 0));
  } else if (component.type == u"flex" && templateLayoutRowDirection(component, breakpoint)) {
    const int spacing = int(std::clamp(gap, 2.0, 12.0));
    column->addWidget(new TemplateWrapRow(tiles, 180, spacing));
  } else {
    // Every other case, a flex column included, is shown as a plain stack.
    auto* stack = new QWidget;
    auto* stackColumn = new QVBoxLayout(stack);
    stackColumn->setContentsMargins(0, 0, 0, 0);
    stackColumn->setSpacing(int(std::clamp(gap, 0.0, 12.0)));
    for (QWidget* tile : tiles) stackColumn->addWidget(tile);
    column->addWidget(stack);
  }
  column->addSpacing(3);
  // The end zone takes the drop after the last child, so with three children its position is 3.
  // The name is set anew because the target's constructor gives all targets the same one.
  auto* end = new TemplateGridChildTarget(new TemplateDropBox(TemplateDropLook::gridEnd));
  end->setObjectName(QStringLiteral("templateGridEnd"));
  registerGridTarget(end, int(component.children.size()));
  column->addWidget(end);
  return area;
}

}  // namespace

void TemplateSlotFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor line = canvasAlpha(currentTheme().dividerColor, 0.2);
  // The start side is the right edge in a right-to-left layout: at a width of 100 the line covers
  // 98 and 99.
  const int x = layoutDirection() == Qt::RightToLeft ? width() - 2 : 0;
  painter.fillRect(QRect(x, 0, 2, height()), line);
}

// The row takes the children over as their parent but uses no layout; place sets their geometry on
// each resize.
TemplateWrapRow::TemplateWrapRow(QList<QWidget*> children, int itemWidth, int spacing, QWidget* parent)
    : QWidget(parent), children_(std::move(children)), itemWidth_(itemWidth), spacing_(spacing) {
  for (QWidget* child : children_) child->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TemplateWrapRow::heightForWidth(int width) const { return place(width, false); }

// At the width of a single item every child gets its own line, so the hint describes the narrowest
// and tallest arrangement.
QSize TemplateWrapRow::sizeHint() const { return QSize(itemWidth_, place(itemWidth_, false)); }

QSize TemplateWrapRow::minimumSizeHint() const { return QSize(itemWidth_, 0); }

void TemplateWrapRow::resizeEvent(QResizeEvent*) { place(width(), true); }

// Measuring and placing share this one pass, so the height reported for a width matches the
// arrangement made at that width. Without children the result is 0.
int TemplateWrapRow::place(int width, bool apply) const {
  int x = 0;
  int y = 0;
  int lineHeight = 0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (QWidget* child : children_) {
    const int h = child->hasHeightForWidth() ? child->heightForWidth(itemWidth_) : child->sizeHint().height();
    // With items of 180 and a spacing of 8 in a width of 400, the second item spans 188 to 368 and
    // fits; the third would end at 556 and wraps. The test for x above 0 keeps an item that is
    // wider than the row from leaving an empty line above itself.
    if (x > 0 && x + itemWidth_ > width) {
      x = 0;
      y += lineHeight + spacing_;
      lineHeight = 0;
    }
    // Right to left the line is mirrored: at a width of 400 the item at x 188 goes to 400 - 188 -
    // 180 = 32.
    if (apply) child->setGeometry(rtl ? width - x - itemWidth_ : x, y, itemWidth_, h);
    x += itemWidth_ + spacing_;
    lineHeight = std::max(lineHeight, h);
  }
  return y + lineHeight;
}

// ---------------------------------------------------------------------------
// Root tiles.

TemplateRootTile::TemplateRootTile(TemplateCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setObjectName(QStringLiteral("templateRootTile"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TemplateRootTile::heightForWidth(int width) const {
  if (!content_) return 2 * kMargin;
  // A known width is answered from the cache, without asking the content again. This holds only
  // while the cache is emptied on every change of the content or its size needs.
  if (const auto known = heights_.constFind(width); known != heights_.cend()) return *known;
  const int inner = content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
  // The content's minimum height wins when it is larger: 50 asked and a minimum of 60 give 66 with
  // both margins.
  const int height = std::max(inner, content_->minimumSizeHint().height()) + 2 * kMargin;
  heights_.insert(width, height);
  return height;
}

QSize TemplateRootTile::sizeHint() const {
  if (!content_) return {0, 2 * kMargin};
  const QSize inner = content_->sizeHint();
  return {inner.width(), heightForWidth(inner.width())};
}

QSize TemplateRootTile::minimumSizeHint() const {
  if (!content_) return {0, 2 * kMargin};
  const QSize inner = content_->minimumSizeHint();
  return {inner.width(), inner.height() + 2 * kMargin};
}

bool TemplateRootTile::event(QEvent* event) {
  // Something in the content asks for another size: heights are asked anew.
  if (event->type() == QEvent::LayoutRequest) {
    heights_.clear();
    // The tile has no layout that would pass the request on, so it tells its parent's layout
    // itself and then fits the content into the size it has now.
    updateGeometry();
    placeContent();
  }
  return QWidget::event(event);
}

void TemplateRootTile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeContent();
}

void TemplateRootTile::placeContent() {
  // No layout places the content, so each change of size or content has to come through here. A
  // tile lower than its two margins gives a content height of 0, not a negative one.
  if (content_) content_->setGeometry(0, kMargin, width(), std::max(0, height() - 2 * kMargin));
}

// A key that was never flipped counts as expanded, so the first flip stores false.
bool TemplateRootTile::childExpanded(const QString& key) const { return childExpanded_.value(key, true); }

void TemplateRootTile::flipChildExpanded(const QString& key) {
  childExpanded_.insert(key, !childExpanded(key));
  redraw();
}

void TemplateRootTile::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  redraw();
}

void TemplateRootTile::present(int layoutIndex, const QString& sectionKey, int componentIndex,
                            const TemplateComponent& component) {
  const TemplateEditorController& editor = canvas_.controller();
  const TemplateSelection& selection = editor.selection();
  // Only a selection inside this tile changes how it looks.
  const TemplateSelection relevant = selection.section == sectionKey && selection.component == componentIndex &&
                                             selection.layout == layoutIndex
                                         ? selection
                                         : TemplateSelection::empty();
  // The shown component is tested first because the last comparison reads it. The breakpoint
  // counts because it decides the slot layout, the columns and the gaps. Expanded flags are left
  // out, as their setters redraw on their own.
  const bool same = shown_ && layoutIndex_ == layoutIndex && sectionKey_ == sectionKey &&
                    componentIndex_ == componentIndex && canvasSameSelection(selection_, relevant) &&
                    breakpoint_ == editor.breakpoint() && *shown_ == component;
  if (same) return;
  layoutIndex_ = layoutIndex;
  sectionKey_ = sectionKey;
  componentIndex_ = componentIndex;
  selection_ = relevant;
  breakpoint_ = editor.breakpoint();
  // A copy is kept, so that the next call has an earlier state to compare with and a flipped
  // toggle can redraw without being given the component again.
  shown_ = component;
  redraw();
}

void TemplateRootTile::redraw() {
  // Before the first present there is nothing to draw; an expanded flag set by then is simply used
  // later.
  if (!shown_) return;
  canvas_.countRedraw();
  if (content_) {
    // Deleted later: what was pressed may still be on the stack.
    content_->hide();
    content_->deleteLater();
  }
  TemplateEditorController& editor = canvas_.controller();
  TemplateEditorController* ed = &editor;
  const TemplateComponent& component = *shown_;
  const int li = layoutIndex_;
  const QString sk = sectionKey_;
  const int ci = componentIndex_;
  const TemplateTilePlace place{&canvas_, this, li, sk, ci};
  const bool layoutType = LayoutComponentTypes::isLayout(component.type);
  const bool hasSlots = templateHasSlots(component);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  TemplateCardSpec spec;
  spec.name = templateLibraryName(editor, component.type);
  spec.title = component.title;
  spec.picture = canvasPicture(editor, component);
  // When a child is selected, its own card is marked and the root's card is not.
  spec.selected = selection_.layout == li && selection_.section == sk && selection_.component == ci &&
                  !selection_.hasChild();
  const auto payload = [li, sk, ci] {
    SectionComponentPayload value;
    value.layoutIndex = li;
    value.sectionKey = sk;
    value.componentIndex = ci;
    return AnyDragPayload(value);
  };
  QWidget* handle = nullptr;
  if (hasSlots) {
    // Capturing the tile is fine here because the button belongs to the tile's content and goes
    // away with it.
    spec.leading = templateSlotsToggle(expanded_, [this] { setExpanded(!expanded_); });
  } else if (layoutType) {
    // A layout component is dragged by its handle alone, so that its
    // children area stays free for its own drags.
    auto* grip = new TemplateTapFrame([ed, li, sk, ci] { ed->selectComponent(li, sk, ci); });
    grip->setObjectName(QStringLiteral("templateLayoutHandle"));
    grip->setFixedSize(30, 30);
    auto* gripColumn = new QVBoxLayout(grip);
    gripColumn->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(lineIcon(LineIcon::dragHandle, currentTheme().colorScheme.onSurfaceVariant, 18).pixmap(18));
    gripColumn->addWidget(icon);
    spec.leading = grip;
    handle = grip;
  }
  spec.tap = [ed, li, sk, ci] { ed->selectComponent(li, sk, ci); };
  spec.duplicate = [ed, li, sk, ci] { ed->duplicateComponent(li, sk, ci); };
  spec.copyToPage = [ed, sk, ci](const QString& page, const QString& target) {
    ed->copyRootComponentToOtherPageSection(ci, sk, page, target);
  };
  if (component.type == u"custom" && canvas_.hooks().aiOpener) {
    TemplateCanvas* cv = &canvas_;
    spec.aiEdit = [ed, cv, li, sk, ci] {
      ed->selectComponent(li, sk, ci);
      cv->openAiEdit(cv);
    };
  }
  spec.remove = [ed, sk, ci] { ed->removeComponent(sk, ci); };
  if (layoutType) spec.childrenArea = buildTemplateGridArea(place, {}, component);
  auto* card = new TemplateComponentCard(canvas_, std::move(spec));
  // On a layout component only the top 64 take drops that go before it, which leaves the children
  // area below to its own targets. Any other card is covered whole.
  auto* split = new TemplateHalfSplit(card, layoutType ? std::optional<int>(64) : std::nullopt);
  DropTargetInfo info{li, sk};
  // Dropping on the overlay inserts at this component's own index, which puts the new one before
  // it.
  info.insertIndex = ci;
  TemplateInsertOverlay* overlay = split->overlay();
  canvas_.drags().addTarget(overlay, TemplateDropTarget{std::move(info), [overlay](bool on) { overlay->setHovering(on); },
                                                        std::nullopt, true});
  // A drag starts from the grip where there is one, otherwise from anywhere on the card.
  canvas_.drags().addSource(handle ? handle : card, TemplateDragSource{payload, 0.6, 300, card});
  column->addWidget(split);
  if (hasSlots && expanded_) column->addWidget(buildTemplateSlotBlock(place, {}, component));
  content_ = content;
  content->setParent(this);
  // The cache is keyed by width alone, so heights of the old content have to go before anyone asks
  // about the new one.
  heights_.clear();
  placeContent();
  // Qt keeps a child hidden when it is added to a parent that is already visible, so it has to be
  // shown explicitly.
  content->show();
  updateGeometry();
}

}  // namespace ravureda
