#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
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
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravureda {

namespace {

const auto& canvasTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

QColor canvasAlpha(QColor color, double opacity) {
  color.setAlphaF(float(color.alphaF() * opacity));
  return color;
}

std::optional<QString> canvasPicture(const TemplateEditorController& editor, const TemplateComponent& component) {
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
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, color, size));
  button->setIconSize(QSize(size, size));
  button->setCursor(Qt::PointingHandCursor);
  if (compact) button->setFixedSize(32, 32);
  return button;
}

}  // namespace

// ---------------------------------------------------------------------------
// Values read from the component.

int templateLayoutColumns(const TemplateComponent& component, const QString& breakpoint) {
  if (component.type != u"grid") return 1;
  const std::optional<quelva::Json> value =
      canvasBreakpointValue(component.props.value(QStringLiteral("columns")), breakpoint, &quelva::Json::isNumber);
  if (!value) return 1;
  return std::clamp(int(std::trunc(value->toDouble())), 1, 12);
}

double templateLayoutGap(const TemplateComponent& component, const QString& breakpoint) {
  const std::optional<quelva::Json> value =
      canvasBreakpointValue(component.props.value(QStringLiteral("gap")), breakpoint, &quelva::Json::isNumber);
  return value ? value->toDouble() : 4;
}

bool templateLayoutRowDirection(const TemplateComponent& component, const QString& breakpoint) {
  const std::optional<quelva::Json> value =
      canvasBreakpointValue(component.props.value(QStringLiteral("direction")), breakpoint, &quelva::Json::isString);
  return value && value->toString() == u"row";
}

bool templateSlotFull(const TemplateComponent& owner, const QString& slotKey) {
  const quelva::Json schema = owner.slotsSchema ? owner.slotsSchema->value(slotKey) : quelva::Json();
  if (!schema.isObject()) return false;
  const quelva::Json max = schema.value(QStringLiteral("maxChildren"));
  // A capacity that is not a number is not one.
  if (!max.isNumber()) return false;
  const qsizetype count = owner.slotComponents ? owner.slotComponents->value(slotKey).value_or(TemplateComponentList{}).size() : 0;
  return count >= qsizetype(std::trunc(max.toDouble()));
}

QString templateLibraryName(const TemplateEditorController& editor, const QString& type) {
  const quelva::Json name = editor.componentLibrary().value(type).value(QStringLiteral("name"));
  return name.isString() && !name.toString().isEmpty() ? name.toString() : type;
}

void applyAiComponentResultThrough(const std::function<void(const QString&, const quelva::Json&)>& write,
                                   const TemplateAiComponentResult& result) {
  write(QStringLiteral("code"), quelva::Json(result.code));
  write(QStringLiteral("propsSchema"), result.propsSchema);
  for (const QString& key : result.props.keys()) write(key, result.props.value(key));
  const QString title = result.title.value_or(QString()).trimmed();
  if (!title.isEmpty()) write(QStringLiteral("title"), quelva::Json(title));
  if (result.slotsSchema) write(QStringLiteral("slotsSchema"), *result.slotsSchema);
  if (result.slotComponents) write(QStringLiteral("slots"), *result.slotComponents);
  if (result.slotsLayout) write(QStringLiteral("slotsLayout"), *result.slotsLayout);
}

void applyAiComponentResult(TemplateEditorController& editor, const TemplateAiComponentResult& result) {
  applyAiComponentResultThrough(
      [&editor](const QString& key, const quelva::Json& value) { editor.updateComponentProperty(key, value); }, result);
}

// ---------------------------------------------------------------------------
// Drop looks.

void paintTemplateZigZag(QPainter& painter, const QRectF& box, const QColor& color, double stroke, double amplitude,
                         double waveLength) {
  if (box.width() <= 0 || waveLength <= 0) return;
  QPainterPath path;
  const double middle = box.center().y();
  path.moveTo(box.left(), middle);
  bool up = true;
  for (double x = box.left() + waveLength / 2; x < box.right() + waveLength / 2; x += waveLength / 2) {
    path.lineTo(std::min(x, box.right()), middle + (up ? -amplitude : amplitude));
    up = !up;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.restore();
}

TemplateDropBox::TemplateDropBox(TemplateDropLook look, QWidget* parent) : QWidget(parent), look_(look) {
  setObjectName(QStringLiteral("templateDropBox"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(heightOf(look));
  bindTexts(this, [this] { update(); });
}

int TemplateDropBox::heightOf(TemplateDropLook look) {
  switch (look) {
    case TemplateDropLook::gap:
      return 4;
    case TemplateDropLook::sectionEnd:
      return 44;
    case TemplateDropLook::emptySection:
      return 60;
    case TemplateDropLook::slotFull:
      return 10;
    case TemplateDropLook::gridEmpty:
    case TemplateDropLook::gridEnd:
      return 40;
  }
  return 0;
}

void TemplateDropBox::setHovering(bool hovering) {
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  update();
}

QString TemplateDropBox::text() const {
  const auto& texts = canvasTexts();
  switch (look_) {
    case TemplateDropLook::sectionEnd:
    case TemplateDropLook::gridEnd:
      return texts.dropHere();
    case TemplateDropLook::emptySection:
      return hovering_ ? texts.dropHere() : texts.dragComponentsHere();
    // This one target speaks English in every language.
    case TemplateDropLook::gridEmpty:
      return hovering_ ? QStringLiteral("Drop here") : QStringLiteral("Drag components here");
    default:
      return {};
  }
}

void TemplateDropBox::paintEvent(QPaintEvent*) {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  const auto fillRounded = [&](double radius, const QColor& fill, const QColor& border, double stroke) {
    painter.setPen(stroke > 0 ? QPen(border, stroke) : Qt::NoPen);
    painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), radius, radius);
  };
  switch (look_) {
    case TemplateDropLook::gap:
      if (!hovering_) return;
      painter.setPen(Qt::NoPen);
      painter.setBrush(canvasAlpha(colors.primary, 0.3));
      painter.drawRoundedRect(box.translated(0, 2), 2, 2);
      painter.setBrush(colors.primary);
      painter.drawRoundedRect(box, 2, 2);
      return;
    case TemplateDropLook::sectionEnd: {
      QColor idle = colors.scrim.isValid() ? colors.scrim : QColor(Qt::black);
      idle.setAlpha(20);
      painter.setPen(Qt::NoPen);
      painter.setBrush(hovering_ ? canvasAlpha(colors.primary, 0.2) : idle);
      painter.drawPath(superellipsePath(box.size(), 13, 0));
      break;
    }
    case TemplateDropLook::emptySection:
      fillRounded(12, hovering_ ? canvasAlpha(colors.primary, 0.08) : canvasAlpha(colors.surfaceContainerHighest, 0.5),
                  {}, 0);
      break;
    case TemplateDropLook::slotFull:
      paintTemplateZigZag(painter, box.adjusted(8, 0, -8, 0), canvasAlpha(colors.onSurfaceVariant, 0.45), 1, 2, 5);
      return;
    case TemplateDropLook::gridEmpty:
      fillRounded(8, hovering_ ? canvasAlpha(colors.primary, 0.08) : QColor(Qt::transparent),
                  hovering_ ? colors.primary : canvasAlpha(theme.dividerColor, 0.3), 1);
      break;
    case TemplateDropLook::gridEnd:
      fillRounded(8, canvasAlpha(colors.surfaceContainerHighest, 0.35), {}, 0);
      break;
  }
  QFont font = this->font();
  font.setPixelSize(look_ == TemplateDropLook::gridEmpty || look_ == TemplateDropLook::gridEnd ? 11 : 12);
  painter.setFont(font);
  painter.setPen(colors.onSurfaceVariant);
  painter.drawText(box, Qt::AlignCenter, text());
}

TemplateGridChildTarget::TemplateGridChildTarget(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("templateGridChildTarget"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  indicator_ = new TemplateDropBox(TemplateDropLook::gap);
  indicator_->setHovering(true);
  indicator_->hide();
  column->addWidget(indicator_);
  column->addWidget(child);
}

void TemplateGridChildTarget::setHovering(bool hovering) {
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  indicator_->setVisible(hovering);
  layout()->setContentsMargins(hovering ? QMargins(4, 4, 4, 4) : QMargins());
  update();
}

void TemplateGridChildTarget::paintEvent(QPaintEvent*) {
  if (!hovering_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(canvasAlpha(currentTheme().colorScheme.primary, 0.7), 2);
  pen.setDashPattern({DashedBorder::kDash / 2, DashedBorder::kGap / 2});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

TemplateHalfSplit::TemplateHalfSplit(QWidget* content, std::optional<int> band, QWidget* parent)
    : QWidget(parent), band_(band) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(content);
  overlay_ = new TemplateInsertOverlay(this);
}

void TemplateHalfSplit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  overlay_->setGeometry(0, 0, width(), band_ ? std::min(*band_, height()) : height());
  overlay_->raise();
}

TemplateInsertOverlay::TemplateInsertOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("templateInsertOverlay"));
  // Taps, presses and drags reach the tile beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TemplateInsertOverlay::setHovering(bool hovering) {
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  update();
}

void TemplateInsertOverlay::paintEvent(QPaintEvent*) {
  if (!hovering_) return;
  const QColor primary = currentTheme().colorScheme.primary;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(canvasAlpha(primary, 0.08));
  painter.drawRoundedRect(rect(), 12, 12);
  painter.setBrush(primary);
  painter.drawRect(QRectF(12, 0, std::max(0, width() - 24), 2));
}

// ---------------------------------------------------------------------------
// Cards.

void TemplateTapFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && tap_) {
    pressed_ = true;
    event->accept();
    return;
  }
  QFrame::mousePressEvent(event);
}

void TemplateTapFrame::mouseReleaseEvent(QMouseEvent* event) {
  const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tapped && tap_) {
    event->accept();
    // The tap may rebuild what holds this card.
    const std::function<void()> tap = tap_;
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
  if (spec.prefix) row->addWidget(spec.prefix);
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
    const auto addEntry = [&](const QString& text, const QString& name, std::function<void()> action, int indent) {
      auto* entry = new QPushButton(isolatedText(text));
      entry->setObjectName(name);
      entry->setFlat(true);
      entry->setStyleSheet(QStringLiteral("text-align: start; padding: 6px %1px;").arg(8 + indent));
      if (action) {
        QObject::connect(entry, &QPushButton::clicked, menuController, [menuController, action] {
          menuController->close();
          action();
        });
      } else {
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
      auto* pageName = new DataLabel(page && !page->name.isEmpty() ? page->name : pageId);
      pageName->setContentsMargins(16, 4, 8, 0);
      placeDataTextAtStart(*pageName);
      list->addWidget(pageName);
      for (const TemplateSectionTarget& target : editor->sectionTargetsForPage(pageId)) {
        addEntry(target.label, QStringLiteral("templateDuplicateTo_%1_%2").arg(pageId, target.sectionKey),
                 [copyToPage, pageId, key = target.sectionKey] { copyToPage(pageId, key); }, 16);
      }
    }
    entries->adjustSize();
  };
  connect(menuController, &MenuController::changed, entries, [menuController, fill] {
    if (menuController->isOpen()) fill();
  });
  return new Menu(button, entries, menuController, MenuAlignment::bottomRight);
}

void TemplateComponentCard::paintEvent(QPaintEvent*) {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor fill = selected_ ? (colors.primaryContainer.isValid() ? colors.primaryContainer : colors.primary)
                                : (colors.surfaceContainer.isValid() ? colors.surfaceContainer : colors.surface);
  const QColor outline = selected_ ? colors.primary : canvasAlpha(theme.dividerColor, 0.2);
  painter.setPen(QPen(outline, 1));
  painter.setBrush(fill);
  painter.drawPath(superellipsePath(QSizeF(size()), 13, 1));
}

// ---------------------------------------------------------------------------
// Building the tiles of one root component.

namespace {

// The coordinates every element of one root tile shares.
struct TemplateTilePlace {
  TemplateCanvas* canvas;
  TemplateRootTile* tile;
  int layoutIndex;
  QString sectionKey;
  int componentIndex;
};

QWidget* buildTemplateSlotBlock(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                                const TemplateComponent& owner);
QWidget* buildTemplateGridArea(const TemplateTilePlace& place, const QList<int>& gridPath,
                               const TemplateComponent& component);

void registerTemplateDropBox(TemplateCanvas& canvas, TemplateDropBox* box, DropTargetInfo info) {
  canvas.drags().addTarget(box, TemplateDropTarget{std::move(info), [box](bool on) { box->setHovering(on); }});
}

QToolButton* templateSlotsToggle(bool expanded, std::function<void()> flip) {
  const Theme& theme = currentTheme();
  QToolButton* toggle = canvasIconButton(expanded ? LineIcon::unfold : LineIcon::chevron,
                                         theme.colorScheme.onSurfaceVariant, 18, QStringLiteral("templateSlotsToggle"),
                                         false);
  toggle->setFixedWidth(30);
  toggle->setToolTip(expanded ? canvasTexts().collapseSlots() : canvasTexts().expandSlots());
  QObject::connect(toggle, &QToolButton::clicked, toggle, std::move(flip));
  return toggle;
}

bool templateHasSlots(const TemplateComponent& component) {
  return component.slotsSchema && component.slotsSchema->isObject() && component.slotsSchema->size() > 0;
}

// The targets and tiles of one slot, stacked.
QWidget* buildTemplateSlotList(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                               const TemplateComponent& owner, const QString& slotKey) {
  TemplateCanvas& canvas = *place.canvas;
  TemplateEditorController& editor = canvas.controller();
  const TemplateComponentList children =
      owner.slotComponents ? owner.slotComponents->value(slotKey).value_or(TemplateComponentList{})
                           : TemplateComponentList{};
  const bool full = templateSlotFull(owner, slotKey);
  const std::optional<QList<SlotPathSegment>> slotPath = path.isEmpty() ? std::nullopt : std::optional(path);
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("templateSlot_") + slotKey);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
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
    QList<SlotPathSegment> childPath = path;
    childPath.append(SlotPathSegment{slotKey, i});
    const TemplateSelection& selection = editor.selection();
    const bool selected = selection.slotPath && *selection.slotPath == childPath &&
                          selection.section == place.sectionKey && selection.component == place.componentIndex;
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
    spec.tap = [ed, li, sk, ci, childPath] { ed->selectSlotChild(li, sk, ci, childPath); };
    spec.duplicate = [ed, li, sk, ci, childPath] { ed->duplicateSlotChildAtPath(li, childPath, sk, ci); };
    spec.copyToPage = [ed, sk, ci, childPath](const QString& page, const QString& target) {
      ed->copySlotChildToOtherPageSection(childPath, ci, sk, page, target);
    };
    if (child.type == u"custom" && canvas.hooks().aiOpener) {
      TemplateCanvas* cv = &canvas;
      spec.aiEdit = [ed, cv, li, sk, ci, childPath] {
        ed->selectSlotChild(li, sk, ci, childPath);
        cv->openAiEdit(cv);
      };
    }
    spec.remove = [ed, sk, ci, childPath] {
      if (childPath.size() == 1)
        ed->removeComponentFromSlot(sk, childPath.last().index, childPath.last().slotKey, ci);
      else
        ed->removeComponentFromSlotAtPath(childPath, sk, ci);
    };
    auto* card = new TemplateComponentCard(canvas, std::move(spec));
    auto* split = new TemplateHalfSplit(card, std::nullopt);
    DropTargetInfo info{place.layoutIndex, place.sectionKey};
    info.slotComponentIndex = place.componentIndex;
    info.slotKey = slotKey;
    info.slotInsertIndex = i;
    info.slotPath = slotPath;
    info.slotFull = full;
    TemplateInsertOverlay* overlay = split->overlay();
    canvas.drags().addTarget(overlay, TemplateDropTarget{std::move(info), [overlay](bool on) { overlay->setHovering(on); },
                                                         std::nullopt, true});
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
    if (hasSlots && expanded) column->addWidget(buildTemplateSlotBlock(place, childPath, child));
    positionTarget(i + 1, i + 1 < children.size());
  }
  return list;
}

QWidget* buildTemplateSlotNode(const TemplateTilePlace& place, const QList<SlotPathSegment>& path,
                               const TemplateComponent& owner, const SlotLayoutNode& node) {
  QList<QWidget*> lists;
  for (const SlotLayoutChild& child : node.children) {
    if (const auto* key = std::get_if<SlotLayoutSlotKey>(&child)) {
      if (owner.slotsSchema->contains(key->key)) lists.append(buildTemplateSlotList(place, path, owner, key->key));
    } else if (const auto& nested = std::get<SlotLayoutNested>(child).node) {
      QWidget* inner = buildTemplateSlotNode(place, path, owner, *nested);
      lists.append(inner ? inner : new QWidget);
    }
  }
  if (lists.isEmpty()) return nullptr;
  auto* box = new QWidget;
  QBoxLayout* layout = node.type == u"row" ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                           : static_cast<QBoxLayout*>(new QVBoxLayout(box));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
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
    if (LayoutComponentTypes::isLayout(child.type)) spec.childrenArea = buildTemplateGridArea(place, childPath, child);
    auto* card = new TemplateComponentCard(canvas, std::move(spec));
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
  const double gap = templateLayoutGap(component, breakpoint);
  if (component.type == u"grid") {
    column->addWidget(new FlexGrid(templateLayoutColumns(component, breakpoint), std::clamp(gap, 0.0, 8.0), tiles, 0));
  } else if (component.type == u"flex" && templateLayoutRowDirection(component, breakpoint)) {
    const int spacing = int(std::clamp(gap, 2.0, 12.0));
    column->addWidget(new TemplateWrapRow(tiles, 180, spacing));
  } else {
    auto* stack = new QWidget;
    auto* stackColumn = new QVBoxLayout(stack);
    stackColumn->setContentsMargins(0, 0, 0, 0);
    stackColumn->setSpacing(int(std::clamp(gap, 0.0, 12.0)));
    for (QWidget* tile : tiles) stackColumn->addWidget(tile);
    column->addWidget(stack);
  }
  column->addSpacing(3);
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
  const int x = layoutDirection() == Qt::RightToLeft ? width() - 2 : 0;
  painter.fillRect(QRect(x, 0, 2, height()), line);
}

TemplateWrapRow::TemplateWrapRow(QList<QWidget*> children, int itemWidth, int spacing, QWidget* parent)
    : QWidget(parent), children_(std::move(children)), itemWidth_(itemWidth), spacing_(spacing) {
  for (QWidget* child : children_) child->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TemplateWrapRow::heightForWidth(int width) const { return place(width, false); }

QSize TemplateWrapRow::sizeHint() const { return QSize(itemWidth_, place(itemWidth_, false)); }

QSize TemplateWrapRow::minimumSizeHint() const { return QSize(itemWidth_, 0); }

void TemplateWrapRow::resizeEvent(QResizeEvent*) { place(width(), true); }

int TemplateWrapRow::place(int width, bool apply) const {
  int x = 0;
  int y = 0;
  int lineHeight = 0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (QWidget* child : children_) {
    const int h = child->hasHeightForWidth() ? child->heightForWidth(itemWidth_) : child->sizeHint().height();
    if (x > 0 && x + itemWidth_ > width) {
      x = 0;
      y += lineHeight + spacing_;
      lineHeight = 0;
    }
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
  if (const auto known = heights_.constFind(width); known != heights_.cend()) return *known;
  const int inner = content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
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
  if (content_) content_->setGeometry(0, kMargin, width(), std::max(0, height() - 2 * kMargin));
}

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
  const bool same = shown_ && layoutIndex_ == layoutIndex && sectionKey_ == sectionKey &&
                    componentIndex_ == componentIndex && canvasSameSelection(selection_, relevant) &&
                    breakpoint_ == editor.breakpoint() && *shown_ == component;
  if (same) return;
  layoutIndex_ = layoutIndex;
  sectionKey_ = sectionKey;
  componentIndex_ = componentIndex;
  selection_ = relevant;
  breakpoint_ = editor.breakpoint();
  shown_ = component;
  redraw();
}

void TemplateRootTile::redraw() {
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
  auto* split = new TemplateHalfSplit(card, layoutType ? std::optional<int>(64) : std::nullopt);
  DropTargetInfo info{li, sk};
  info.insertIndex = ci;
  TemplateInsertOverlay* overlay = split->overlay();
  canvas_.drags().addTarget(overlay, TemplateDropTarget{std::move(info), [overlay](bool on) { overlay->setHovering(on); },
                                                        std::nullopt, true});
  canvas_.drags().addSource(handle ? handle : card, TemplateDragSource{payload, 0.6, 300, card});
  column->addWidget(split);
  if (hasSlots && expanded_) column->addWidget(buildTemplateSlotBlock(place, {}, component));
  content_ = content;
  content->setParent(this);
  heights_.clear();
  placeContent();
  content->show();
  updateGeometry();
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
      if (!editor) return;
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
  const std::optional<TemplateSectionSchema> schema =
      pageSchema ? pageSchema->sections.value(sectionKey_) : std::nullopt;
  title_->setDataText(schema && !schema->name.isEmpty() ? schema->name : sectionKey_);
  const QString description = schema ? schema->description.value_or(QString()) : QString();
  subtitle_->setDataText(description);
  subtitle_->setVisible(!description.isEmpty());

  const TemplatePage* page = editor.data().pages.find(editor.currentPage());
  const TemplateSectionData* section = page ? page->sections.find(sectionKey_) : nullptr;
  QStringList keys;
  QList<TemplateRootTile*> tiles;
  if (section) {
    QHash<QString, int> seen;
    for (int i = 0; i < section->components.size(); ++i) {
      const TemplateComponent& component = section->components.at(i);
      QString key = component.instanceId.value_or(
          QStringLiteral("%1_%2_%3_%4").arg(layoutIndex_).arg(sectionKey_).arg(i).arg(component.type));
      // Two components with one id still get a tile each.
      if (const int n = seen[key]++; n > 0) key += u'#' + QString::number(n);
      keys.append(key);
      TemplateRootTile* tile = canvas_.tileFor(key);
      tile->present(layoutIndex_, sectionKey_, i, component);
      tiles.append(tile);
    }
  }
  const bool hasSection = section != nullptr;
  if (shown_ && keys == shownKeys_ && hasSection == shownSection_) return;
  shown_ = true;
  shownKeys_ = keys;
  shownSection_ = hasSection;
  clearBody();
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
    tile->show();
  }
  auto* end = new TemplateDropBox(TemplateDropLook::sectionEnd);
  end->setObjectName(QStringLiteral("templateSectionEnd"));
  DropTargetInfo endInfo{layoutIndex_, sectionKey_};
  endInfo.insertIndex = int(tiles.size());
  registerTemplateDropBox(canvas_, end, std::move(endInfo));
  body_->addSpacing(3 - body_->spacing());
  body_->addWidget(end);
}

void TemplateSectionCard::clearBody() {
  while (QLayoutItem* item = body_->takeAt(0)) {
    QWidget* widget = item->widget();
    // Tiles stay for the next pass; the targets go.
    if (widget && !dynamic_cast<TemplateRootTile*>(widget)) {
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
  outer->addStretch();
  frame_ = new QWidget;
  frame_->setObjectName(QStringLiteral("templateCanvasFrame"));
  frameColumn_ = new QVBoxLayout(frame_);
  frameColumn_->setSpacing(8);
  outer->addWidget(frame_, 0, Qt::AlignTop);
  outer->addStretch();
  setWindowWidth(windowWidth_);
}

TemplateCanvas::~TemplateCanvas() = default;

int TemplateCanvas::frameWidth(int windowWidth, const QString& breakpoint) {
  if (windowWidth < kNarrowWidth) return int(std::round(windowWidth * 0.95));
  if (breakpoint == u"sm") return 420;
  if (breakpoint == u"lg") return 1180;
  return 840;
}

void TemplateCanvas::setWindowWidth(int width) {
  windowWidth_ = width;
  const int margin = narrow() ? 4 : 8;
  frame_->setFixedWidth(frameWidth(width, controller_.breakpoint()));
  frameColumn_->setContentsMargins(margin, margin, margin, margin);
  layout()->setContentsMargins(margin, margin, margin, 80);
}

TemplateRootTile* TemplateCanvas::tileFor(const QString& key) {
  usedTiles_.insert(key, true);
  QPointer<TemplateRootTile>& tile = tiles_[key];
  if (!tile) tile = new TemplateRootTile(*this, this);
  return tile;
}

void TemplateCanvas::dropRows() {
  // The tiles outlive the rows that held them.
  for (const QPointer<TemplateRootTile>& tile : std::as_const(tiles_)) {
    if (!tile) continue;
    tile->hide();
    tile->setParent(this);
  }
  cards_.clear();
  clearStoresLayout(frame_);
}

void TemplateCanvas::rebuild() {
  redrawnTiles_ = 0;
  usedTiles_.clear();
  setWindowWidth(windowWidth_);
  const TemplateSchema& schema = controller_.schema();
  const TemplatePageSchema* pageSchema = schema.pages.find(controller_.currentPage());
  if (!pageSchema && !schema.pages.isEmpty()) pageSchema = &schema.pages.entryAt(0).second;
  QList<TemplatePageRowSchema> rows;
  QString shape = controller_.currentPage();
  if (pageSchema) {
    const QString key = resolveSlotLayoutKey(controller_.breakpoint(), pageSchema->layout.keys());
    rows = pageSchema->layout.value(key).value_or(QList<TemplatePageRowSchema>{});
    shape += u'|' + key;
    for (const TemplatePageRowSchema& row : rows) shape += u'|' + row.type + u':' + row.children.join(u',');
  } else {
    shape = QStringLiteral("none");
  }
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
        box->addWidget(card, sideBySide ? 1 : 0, sideBySide ? Qt::AlignTop : Qt::Alignment());
      }
      frameColumn_->addWidget(rowWidget);
    }
  }
  for (TemplateSectionCard* card : std::as_const(cards_)) card->refresh(pageSchema);
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (usedTiles_.contains(it.key()) && *it) {
      ++it;
      continue;
    }
    if (*it) {
      (*it)->hide();
      (*it)->deleteLater();
    }
    it = tiles_.erase(it);
  }
}

void TemplateCanvas::openAiEdit(QWidget* over) {
  TemplateAiComponentOpener* opener = hooks_.aiOpener;
  const std::optional<TemplateComponent> selected = controller_.selectedComponent();
  if (!opener || !selected || selected->type != u"custom") return;
  TemplateAiComponentRequest request;
  request.currentCode = selected->code.value_or(QString());
  if (selected->propsSchema && selected->propsSchema->isObject()) request.propsSchema = *selected->propsSchema;
  request.props = selected->props;
  opener->open(over, std::move(request),
               [editor = QPointer<TemplateEditorController>(&controller_)](TemplateAiComponentResult result) {
                 if (editor) applyAiComponentResult(*editor, result);
               });
}

}  // namespace ravureda

#include "moc_canvas.cpp"
