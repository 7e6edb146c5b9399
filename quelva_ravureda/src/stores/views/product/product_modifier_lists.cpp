/*
 * Shows a product's offers or add-ons as a list of cards under a section switch, and turns what
 * the merchant does there into changes of the editor's values. The panel keeps a copy of the list
 * it last drew; render compares the editor's list with that copy and builds the cards again when
 * something differs. Adding, editing, removing and switching off first wait for a form or a
 * question, then post a function that the editor applies to its own values. Dragging is the
 * exception: it reorders cards and copy at once, then posts the same move. The cards paint their
 * own text and measure it through a small cache kept by width.
 */
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

namespace ravureda {
namespace {

using quelva::ProductAddon;
using quelva::ProductOffer;

// Side of the photo box before scaling. measure reserves the box from it and makeCard sizes the
// loaded picture with it, so both have to keep using the same constant.
constexpr int kAddonCardPhoto = 48;

const Translations& modifierListTexts() { return LocaleSettings::instance().currentTranslations(); }

// Maps an item type to its list inside ProductEditorValues, so that one template body can change
// either list. The general template stays undefined: using it with another type does not compile.
template <typename Item>
struct ModifierListMember;
template <>
struct ModifierListMember<ProductOffer> {
  static constexpr auto member = &ProductEditorValues::offers;
};
template <>
struct ModifierListMember<ProductAddon> {
  static constexpr auto member = &ProductEditorValues::addons;
};

}  // namespace

// Drawn once per panel: a long list would draw them for every card.
struct ModifierCardIcons {
  QIcon edit;
  QIcon remove;
  QIcon handle;
  // The first picture of an add-on card, shown until setPhoto brings another one. It is a pixmap
  // because the card draws it through the same path as a loaded photo.
  QPixmap addon;
};

namespace {

// The button gets a parent but no layout: ModifierCard::placeButtons gives it its place. As it
// shows an icon without words, the tooltip also serves as the name read by assistive tools.
QToolButton* modifierCardAction(const QIcon& icon, const QString& toolTip, const char* name, QWidget* parent) {
  const UiScale& scale = UiScale::instance();
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  setThemeRole(button, ThemeRole::iconButton);
  button->setIcon(icon);
  button->setIconSize(scale.size(18, 18));
  button->setToolTip(toolTip);
  button->setAccessibleName(toolTip);
  return button;
}

// measure and paintEvent both take their fonts from here. If one of them asked for another weight,
// the text would be drawn with other widths than those reserved for it.
QFont modifierCardFont(const TextStyle& style, bool demiBold) {
  QFont font = UiScale::instance().font(style);
  if (demiBold) font.setWeight(QFont::DemiBold);
  return font;
}

QFont modifierCardChipFont(bool monospace) {
  QFont font = monospace ? QFont(QStringLiteral("monospace")) : QFont();
  // On systems without a family called "monospace", the hint lets Qt fall back to another
  // fixed-pitch font.
  if (monospace) font.setStyleHint(QFont::Monospace);
  font.setPixelSize(UiScale::instance().px(11));
  return font;
}

// A chip's box around `text` at `origin` (its top start corner).
QSize modifierCardChipSize(const QString& text, bool monospace) {
  const UiScale& scale = UiScale::instance();
  const QFontMetrics metrics(modifierCardChipFont(monospace));
  // Padding of 6 at the sides and 2 above and below, before scaling. At a zoom where these stay as
  // they are, a text 40 wide and 14 high gives a chip of 52 by 18.
  return {metrics.horizontalAdvance(text) + 2 * scale.px(6), metrics.height() + 2 * scale.px(2)};
}

}  // namespace

// Where the card's parts go for one width, in left-to-right coordinates
// (mirrored when painting right to left).
ModifierCard::ModifierCard(Content content, const ModifierCardIcons& icons, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), handle_(icons.handle) {
  setObjectName(QStringLiteral("modifierCard"));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  const auto& general = modifierListTexts().app().general();
  edit_ = modifierCardAction(icons.edit, general.edit(), "modifierCardEdit", this);
  remove_ = modifierCardAction(icons.remove, general.delete_(), "modifierCardDelete", this);
  if (content_.hasPhoto) photo_ = icons.addon;
}

// A repaint is enough here: the photo box has a fixed side, so the card's height and the cached
// measures do not depend on the picture.
void ModifierCard::setPhoto(const QPixmap& photo) {
  photo_ = photo;
  update();
}

// Layouts ask for the height at several widths (the two size hints and the real one), and wrapping
// the subtitle each time would be wasteful. The result refers to a slot of the cache that a later
// call for another width can overwrite, so copy it if it has to last.
const ModifierCard::Lines& ModifierCard::linesFor(int width) const {
  const double zoom = UiScale::instance().zoom();
  // A new zoom changes every scaled length and font, so no entry measured before it can be kept.
  // Comparing doubles exactly works because the stored value is a plain copy of the earlier one.
  if (zoom != measuredZoom_) {
    measured_.fill({});
    measuredZoom_ = zoom;
  }
  for (const MeasuredLines& known : measured_)
    if (known.width == width) return known.lines;
  MeasuredLines& slot = measured_[nextMeasured_];
  // The slots are filled in turn and the index wraps at the end, so a new width replaces the entry
  // that was measured longest ago.
  nextMeasured_ = (nextMeasured_ + 1) % measured_.size();
  slot.width = width;
  slot.lines = measure(width);
  return slot.lines;
}

void ModifierCard::changeEvent(QEvent* event) {
  // A new theme or style may bring other fonts and button sizes.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) measured_.fill({});
  QWidget::changeEvent(event);
}

// Works from the start side to the end for the horizontal places, then sums the heights. The
// handle and the photo begin at y 0 and move down at the end, because the row's height is known
// only after the text has been measured.
ModifierCard::Lines ModifierCard::measure(int width) const {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  Lines lines;
  const int left = scale.px(8);
  const int top = scale.px(10);
  const int spacing = scale.px(10);
  const int handle = scale.px(20);
  const QSize button = edit_->sizeHint();
  lines.handle = QRect(left, 0, handle, handle);
  int x = left + handle + spacing;
  if (content_.hasPhoto) {
    const int side = scale.px(kAddonCardPhoto);
    lines.photo = QRect(x, 0, side, side);
    x += side + spacing;
  }
  lines.textLeft = x;
  // Room for both buttons, the gap between them and the end margin. These figures must match
  // placeButtons, since the text column ends exactly where the edit button begins.
  const int buttons = 2 * button.width() + spacing + scale.px(6);
  // Unscaled example with buttons 30 wide: an add-on card of 360 has its text at 8 + 20 + 10 + 48
  // + 10 = 96, the buttons take 76, and 188 is left for the text. The lower bound of 40 keeps the
  // wrapping width positive on a very narrow card.
  lines.textWidth = std::max(scale.px(40), width - x - buttons);
  const QFontMetrics title(modifierCardFont(theme.textTheme.bodyMedium, true));
  lines.titleHeight = title.height();
  if (content_.code) lines.titleHeight = std::max(lines.titleHeight, modifierCardChipSize(*content_.code, true).height());
  if (content_.subtitle) {
    const QFontMetrics small(modifierCardFont(theme.textTheme.bodySmall, false));
    // The rectangle's width is what matters here, as it decides where lines break. The string goes
    // through isolatedText just as in paintEvent, so that the measured text is the one drawn.
    const int wrapped = small.boundingRect(QRect(0, 0, lines.textWidth, 10 * small.height()), Qt::TextWordWrap,
                                           isolatedText(*content_.subtitle)).height();
    // At most two lines are reserved. With a line spacing of 15, a subtitle that wraps to 45 gets
    // 30, and the rest is cut off by the rectangle it is drawn in.
    lines.subtitleHeight = std::min(wrapped, 2 * small.lineSpacing());
  }
  lines.priceHeight = title.height();
  if (content_.chip) lines.priceHeight = std::max(lines.priceHeight, modifierCardChipSize(*content_.chip, false).height());
  const int gap = scale.px(4);
  int text = lines.titleHeight + gap + lines.priceHeight;
  if (content_.subtitle) text += lines.subtitleHeight + gap;
  // The tallest part decides; without a photo its rectangle is empty and counts as 0. With text
  // rows of 20, 30 and 20 and two gaps of 4 the text is 78 high, which beats a photo of 48, and
  // the card becomes 10 + 78 + 10 = 98. The photo then starts at 10 + (78 - 48) / 2 = 25.
  const int body = std::max({text, lines.photo.height(), button.height()});
  lines.height = top + body + scale.px(10);
  // Centred in the row, as the row's widgets would be.
  lines.handle.moveTop(top + (body - handle) / 2);
  if (content_.hasPhoto) lines.photo.moveTop(top + (body - lines.photo.height()) / 2);
  return lines;
}

// The height depends on the width, so a hint has to assume one. The height returned is the true
// one for that assumed width, not for the card's present width.
QSize ModifierCard::sizeHint() const {
  const int width = UiScale::instance().px(360);
  return {width, linesFor(width).height};
}

QSize ModifierCard::minimumSizeHint() const {
  const int width = UiScale::instance().px(200);
  return {width, linesFor(width).height};
}

int ModifierCard::heightForWidth(int width) const { return linesFor(width).height; }

void ModifierCard::resizeEvent(QResizeEvent*) { placeButtons(); }

// The card has no layout, so the buttons are placed by hand after each resize. Delete sits at the
// end and edit before it.
void ModifierCard::placeButtons() {
  const UiScale& scale = UiScale::instance();
  const QSize button = edit_->sizeHint();
  const int y = (height() - button.height()) / 2;
  const int end = width() - scale.px(6);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const auto place = [&](QToolButton* which, int fromEnd) {
    const int x = end - fromEnd - button.width();
    // Mirrors the place for right-to-left windows. In a card of 360 with buttons 30 wide,
    // unscaled, delete is at 324 and edit at 284; mirrored they are at 6 and 46.
    which->setGeometry(rtl ? width() - x - button.width() : x, y, button.width(), button.height());
  };
  place(remove_, 0);
  place(edit_, button.width() + scale.px(10));
}

void ModifierCard::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  // Taken as a copy, so the drawing does not depend on the cache slot staying unchanged.
  const Lines lines = linesFor(width());
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const auto mirrored = [&](QRect box) {
    // Moves the box to the other side and keeps its width: in a card of 360, a box at 38 that is
    // 20 wide goes to 302. Boxes must be mirrored once only, as a second time would bring them
    // back.
    if (rtl) box.moveLeft(width() - box.left() - box.width());
    return box;
  };
  const Qt::Alignment start = Qt::AlignVCenter | startSide(*this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setLayoutDirection(layoutDirection());
  painter.setPen(QPen(withOpacity(theme.colorScheme.outlineVariant, 80), 1));
  painter.setBrush(theme.colorScheme.surface);
  const double radius = scale.px(12);
  // The inset of half a pixel puts the one-pixel border on pixel centres. Without it antialiasing
  // would blur the line and its outer half would fall outside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  handle_.paint(&painter, mirrored(lines.handle));
  if (content_.hasPhoto) {
    const QRect photo = mirrored(lines.photo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(theme.colorScheme.primary, 10));
    painter.drawRoundedRect(photo, scale.px(10), scale.px(10));
    // The picture is centred at its own logical size and never stretched: the small add-on icon
    // keeps a tinted margin, while a loaded photo made for the full side covers the box. The
    // logical size also holds for pixmaps with a higher pixel ratio.
    const QSize shown = photo_.deviceIndependentSize().toSize();
    painter.drawPixmap(QRect(photo.center() - QPoint(shown.width() / 2, shown.height() / 2), shown), photo_);
  }
  // One chip: its tinted box and its text in `ink`.
  const auto chip = [&](const QString& text, bool monospace, const QColor& ink, int x, int y) {
    const QSize size = modifierCardChipSize(text, monospace);
    // Callers pass x in left-to-right coordinates; the chip does the mirroring itself.
    const QRect box = mirrored(QRect(x, y, size.width(), size.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(ink, 12));
    painter.drawRoundedRect(box, scale.px(6), scale.px(6));
    painter.setPen(ink);
    painter.setFont(modifierCardChipFont(monospace));
    painter.drawText(box, Qt::AlignCenter, text);
    return size.width();
  };
  const int gap = scale.px(4);
  const int textWidth = lines.textWidth;
  // Must add up the same rows and gaps as measure. The block is then centred in the real height,
  // so it lines up with the buttons even when a photo makes the card taller than its text.
  const int textHeight =
      lines.titleHeight + gap + lines.priceHeight + (content_.subtitle ? lines.subtitleHeight + gap : 0);
  int y = (height() - textHeight) / 2;
  // The title, cut before the code chip at the line's end.
  const QFont titleFont = modifierCardFont(theme.textTheme.bodyMedium, true);
  const QFontMetrics title(titleFont);
  int titleWidth = textWidth;
  if (content_.code) {
    const int codeWidth = modifierCardChipSize(*content_.code, true).width();
    // The title gives up the chip's width and a gap of 8: of 246 with a chip of 52, 186 remain. A
    // very long code can bring this below zero, hence the bound at 0 where the title is cut and
    // drawn.
    titleWidth -= codeWidth + scale.px(8);
    chip(*content_.code, true, theme.colorScheme.onSurfaceVariant, lines.textLeft + textWidth - codeWidth,
         y + (lines.titleHeight - modifierCardChipSize(*content_.code, true).height()) / 2);
  }
  // Set after the code chip, because drawing a chip leaves its own font and pen on the painter.
  // The same holds for the price below, which follows the subtitle's font.
  painter.setFont(titleFont);
  painter.setPen(theme.colorScheme.onSurface);
  painter.drawText(mirrored(QRect(lines.textLeft, y, std::max(0, titleWidth), lines.titleHeight)), start,
                   elidedDataText(content_.title, title, std::max(0, titleWidth)));
  y += lines.titleHeight + gap;
  if (content_.subtitle) {
    painter.setFont(modifierCardFont(theme.textTheme.bodySmall, false));
    painter.setPen(theme.roles.mutedText);
    painter.drawText(mirrored(QRect(lines.textLeft, y, textWidth, lines.subtitleHeight)),
                     Qt::TextWordWrap | startSide(*this) | Qt::AlignTop,
                     isolatedText(*content_.subtitle));
    y += lines.subtitleHeight + gap;
  }
  painter.setFont(titleFont);
  painter.setPen(theme.colorScheme.primary);
  const int priceWidth = title.horizontalAdvance(content_.price);
  // Isolated: a figure and a Latin sign in a right-to-left line would show
  // the other way round ("DA 23000").
  painter.drawText(mirrored(QRect(lines.textLeft, y, priceWidth, lines.priceHeight)), start,
                   isolatedText(content_.price));
  if (content_.chip) {
    // This chip follows the price directly instead of going to the line's end: with the text at 38
    // and a price 60 wide it starts at 106, unscaled.
    chip(*content_.chip, false, theme.roles.success, lines.textLeft + priceWidth + scale.px(8),
         y + (lines.priceHeight - modifierCardChipSize(*content_.chip, false).height()) / 2);
  }
}

void ModifierCard::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A release counts only inside the card, so sliding off before letting go cancels the tap. The
  // edit and delete buttons take their own mouse events, so pressing them does not also open the
  // card.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
}

ModifierSectionTile::ModifierSectionTile(LineIcon icon, const QString& title, bool enabled,
                                         std::function<void(bool)> onToggle, QWidget* aiButton, QWidget* parent)
    : QFrame(parent), enabled_(enabled), onToggle_(std::move(onToggle)) {
  setObjectName(QStringLiteral("modifierSectionTile"));
  setCursor(Qt::PointingHandCursor);
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(scale.margins(16, 8, 16, 8));
  row->setSpacing(0);
  row->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, scale.px(22)));
  row->addSpacing(scale.px(16));
  title_ = new QLabel(title);
  title_->setObjectName(QStringLiteral("modifierSectionTitle"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(scale.font(theme.textTheme.titleSmall));
  row->addWidget(title_, 1);
  if (aiButton != nullptr) row->addWidget(aiButton);
  switch_ = new QCheckBox;
  switch_->setObjectName(QStringLiteral("modifierSectionSwitch"));
  switch_->setAccessibleName(title);
  switch_->setChecked(enabled_);
  // Uses clicked and not toggled: clicked comes from the user, while setChecked does not emit it,
  // so setEnabledValue can move the switch without asking the owner again.
  connect(switch_, &QCheckBox::clicked, this, [this](bool checked) {
    // The switch shows the holder's value; the owner decides whether it changes.
    switch_->setChecked(enabled_);
    // Called after the switch was put back. If the owner answers at once through setEnabledValue,
    // the new value stays; in the other order it would be overwritten. For a switch that is off, a
    // click sends true while the switch shows off until the owner agrees.
    if (onToggle_) onToggle_(checked);
  });
  row->addWidget(switch_);
}

// The one place where the shown value changes after construction. enabled_ has to follow the
// switch, because both the click handler and a tap on the tile start from it.
void ModifierSectionTile::setEnabledValue(bool enabled) {
  enabled_ = enabled;
  switch_->setChecked(enabled);
}

void ModifierSectionTile::setTitle(const QString& title) {
  title_->setText(title);
  switch_->setAccessibleName(title);
}

void ModifierSectionTile::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // A tap on the row outside its controls works like the switch: it asks for the opposite of the
  // current value and changes nothing itself.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_)
    onToggle_(!enabled_);
}

ModifierSectionTile* offersOrAddonsSectionTile(LineIcon icon, std::function<void(bool)> onToggle, const QString& title,
                                               QWidget* aiButton, bool enabled) {
  return new ModifierSectionTile(icon, title, enabled, std::move(onToggle), aiButton);
}

ModifierListPanel::ModifierListPanel(Kind kind, ProductEditorBloc& editor, ModifierListServices services,
                                     QWidget* aiButton, QWidget* parent)
    : QWidget(parent), kind_(kind), editor_(editor), services_(std::move(services)) {
  const bool offers = kind_ == Kind::offers;
  setObjectName(offers ? QStringLiteral("offersPanel") : QStringLiteral("addonsPanel"));
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const LineIcon icon = offers ? LineIcon::label : LineIcon::shoppingBag;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new QuelvaCard(nullptr);
  outer->addWidget(card);
  QVBoxLayout* column = card->contentLayout();
  column->setSpacing(scale.px(8));

  // The tile starts without a title and switched off; the texts bound below and renderItems fill
  // in both. toggle returns a task that is dropped here: a QCoro task starts at once and goes on
  // without a holder, which is why the coroutines below check that the panel still exists after
  // waiting.
  header_ = offersOrAddonsSectionTile(
      icon, [this](bool on) { toggle(on); }, QString(), aiButton, false);
  column->addWidget(header_);

  body_ = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(scale.margins(12, 0, 12, 12));
  bodyColumn->setSpacing(scale.px(10));
  add_ = new QPushButton;
  add_->setObjectName(offers ? QStringLiteral("offersAddButton") : QStringLiteral("addonsAddButton"));
  setThemeRole(add_, ThemeRole::outlinedButton);
  add_->setIcon(lineIcon(LineIcon::add, theme.colorScheme.primary, scale.px(18)));
  connect(add_, &QPushButton::clicked, this, [this] { add(); });
  bodyColumn->addWidget(add_);
  list_ = new ReorderableCardList;
  list_->setSpacing(8);
  auto icons = std::make_shared<ModifierCardIcons>();
  icons->edit = lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(18));
  icons->remove = lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18));
  icons->handle = lineIcon(LineIcon::dragHandle, theme.colorScheme.onSurfaceVariant, scale.px(20));
  icons->addon = lineIcon(LineIcon::shoppingBag, theme.colorScheme.primary, scale.px(24)).pixmap(scale.px(24));
  // Has to be set before the first render, as makeCard dereferences it for each card.
  icons_ = std::move(icons);
  list_->onMove = [this](int from, int to) { move(from, to); };
  bodyColumn->addWidget(list_);

  empty_ = new QFrame;
  empty_->setObjectName(QStringLiteral("modifierListEmpty"));
  empty_->setStyleSheet(QStringLiteral("QFrame#modifierListEmpty { border: 1px solid %1; border-radius: %2px; }")
                            .arg(cssColor(withOpacity(theme.colorScheme.outlineVariant, 80)))
                            .arg(scale.px(16)));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(scale.margins(20));
  emptyColumn->setSpacing(scale.px(8));
  emptyColumn->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, scale.px(40)), 0, Qt::AlignHCenter);
  auto* emptyTitle = new QLabel;
  emptyTitle->setTextFormat(Qt::PlainText);
  emptyTitle->setAlignment(Qt::AlignCenter);
  emptyTitle->setFont(scale.font(theme.textTheme.titleSmall));
  auto* emptyLine = new QLabel;
  emptyLine->setTextFormat(Qt::PlainText);
  emptyLine->setAlignment(Qt::AlignCenter);
  emptyLine->setWordWrap(true);
  emptyLine->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.roles.mutedText)));
  emptyAdd_ = new QPushButton;
  emptyAdd_->setObjectName(offers ? QStringLiteral("offersEmptyAdd") : QStringLiteral("addonsEmptyAdd"));
  setThemeRole(emptyAdd_, ThemeRole::filledButton);
  emptyAdd_->setIcon(lineIcon(LineIcon::add, filledButtonForeground(theme), scale.px(18)));
  connect(emptyAdd_, &QPushButton::clicked, this, [this] { add(); });
  emptyColumn->addWidget(emptyTitle);
  emptyColumn->addWidget(emptyLine);
  emptyColumn->addWidget(emptyAdd_, 0, Qt::AlignHCenter);
  bodyColumn->addWidget(empty_);
  column->addWidget(body_);

  // Comes last because the function uses the header, the buttons and the empty box, and through
  // render also the card list and the icons. It clears rendered_ since a new language leaves list
  // and currency equal, and renderItems would otherwise return early.
  bindTexts(this, [this, offers, emptyTitle, emptyLine] {
    const Translations& texts = modifierListTexts();
    const auto& offerTexts = texts.merchantStoreProductsCreateView().offers();
    const auto& addonTexts = texts.merchantStoreProductsCreateView().addons();
    header_->setTitle(offers ? texts.app().products().fields().offers().label() : addonTexts.addons());
    add_->setText(offers ? texts.app().products().fields().offers().addOffer() : addonTexts.addNew());
    emptyTitle->setText(offers ? offerTexts.noOffersYet() : addonTexts.noAddonsYet());
    emptyLine->setText(offers ? offerTexts.addOfferFirstAppear() : addonTexts.addAddonFirstAppear());
    emptyAdd_->setText(offers ? offerTexts.addOffer() : addonTexts.addNew());
    // The cards' chips and tooltips speak the new language too.
    rendered_ = false;
    render();
  });
}

template <typename Item>
ModifierList<Item>& ModifierListPanel::shownList() {
  if constexpr (std::is_same_v<Item, ProductOffer>) return shownOffers_;
  else return shownAddons_;
}

void ModifierListPanel::render() {
  const ProductEditorValues& values = editor_.state().values;
  if (kind_ == Kind::offers) renderItems(values.offers);
  else renderItems(values.addons);
}

// The list has three states. None means switched off and hides the body; an empty list shows the
// box with its own add button; a list with items shows the upper add button and the cards.
template <typename Item>
void ModifierListPanel::renderItems(const ModifierList<Item>& list) {
  const QString currency = services_.currencySymbol ? services_.currencySymbol() : QString();
  ModifierList<Item>& shown = shownList<Item>();
  // Building the cards again would also request their photos again, so an unchanged list and
  // currency end here. rendered_ covers the first call, when a list that is none could equal the
  // untouched copy.
  if (rendered_ && shown == list && currency == shownCurrency_) return;
  rendered_ = true;
  shown = list;
  // Stored before the cards are made, because makeCard reads the currency from here.
  shownCurrency_ = currency;
  const bool on = list.has_value();
  const bool listed = on && !list->isEmpty();
  header_->setEnabledValue(on);
  body_->setVisible(on);
  add_->setVisible(listed);
  list_->setVisible(listed);
  empty_->setVisible(on && !listed);
  QList<QWidget*> cards;
  if (listed) {
    cards.reserve(list->size());
    for (const Item& item : *list) cards.append(makeCard(item));
  }
  list_->setCards(cards);
}

int ModifierListPanel::positionOf(const QWidget* card) const {
  // Gives -1 for a card that is no longer in the list; editItem and removeItem refuse that
  // position. The cast only fits the pointer to the list's element type, and the card is not
  // changed.
  return int(list_->cards().indexOf(const_cast<QWidget*>(card)));
}

std::function<void(QWidget*)> ModifierListPanel::editCard() {
  return [this](QWidget* card) { edit(positionOf(card)); };
}

std::function<void(QWidget*)> ModifierListPanel::removeCard() {
  return [this](QWidget* card) { remove(positionOf(card)); };
}

// The card's edit and delete act on its place when pressed, which a drag may
// have changed since it was made.
ModifierCard* ModifierListPanel::finishCard(ModifierCard* card) {
  const std::function<void(QWidget*)> edit = editCard();
  const std::function<void(QWidget*)> remove = removeCard();
  // The card is the context of its own connections, so they end with it. The functions are copied
  // into the lambdas because they are used long after this call has returned.
  connect(card->editButton(), &QToolButton::clicked, card, [card, edit] { edit(card); });
  connect(card->removeButton(), &QToolButton::clicked, card, [card, remove] { remove(card); });
  card->onTap = [card, edit] { edit(card); };
  return card;
}

namespace {

std::optional<QString> modifierCardSubtitle(const std::optional<QString>& subtitle) {
  // A subtitle of spaces counts as none, so the card reserves no line for it. Any other text is
  // passed on as it is, with its outer spaces.
  if (!subtitle || subtitle->trimmed().isEmpty()) return std::nullopt;
  return subtitle;
}

}  // namespace

QWidget* ModifierListPanel::makeCard(const ProductOffer& offer) {
  ModifierCard::Content content;
  content.title = offer.title;
  content.code = offer.code;
  content.subtitle = modifierCardSubtitle(offer.subtitle);
  // An offer without a price shows as 0 rather than leaving the row empty.
  content.price = moneyText(MoneyForm::productModifierPrice, offer.price.value_or(0), shownCurrency_);
  if (offer.freeShipping) content.chip = modifierListTexts().merchantStoreProductsCreateView().offers().freeDelivery();
  auto* card = new ModifierCard(std::move(content), *icons_);
  card->setObjectName(QStringLiteral("offerCard"));
  return finishCard(card);
}

QWidget* ModifierListPanel::makeCard(const ProductAddon& addon) {
  ModifierCard::Content content;
  content.title = addon.title;
  content.subtitle = modifierCardSubtitle(addon.subtitle);
  content.price = moneyText(MoneyForm::productModifierPrice, addon.price.value_or(0), shownCurrency_);
  // Set even when the add-on has no photo, so that the text of all add-on cards starts at the same
  // place.
  content.hasPhoto = true;
  auto* card = new ModifierCard(std::move(content), *icons_);
  card->setObjectName(QStringLiteral("addonCard"));
  // Without a photo the add-on icon stays; a picture that does not load
  // shows the picture icon.
  if (addon.photoUrl) {
    const int side = UiScale::instance().px(kAddonCardPhoto);
    // Everything arrives as a parameter, not as a capture: parameters are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first wait.
    // The card is held by QPointer because a new render may delete it while the picture is
    // loading.
    [](QPointer<ModifierCard> shown, QUrl address, int size, QColor placeholder) -> QCoro::Task<void> {
      const QImage image = co_await NetworkImageCache::instance().load(address);
      if (!shown) co_return;
      if (image.isNull()) {
        shown->setPhoto(lineIcon(LineIcon::image, placeholder, size).pixmap(size));
        co_return;
      }
      // The corner radius is a fifth of the side, so 48 gives 9.6, close to the tinted box's
      // corners. Dividing by 5.0 keeps the fraction.
      shown->setPhoto(addonPhotoCover(image, size, size / 5.0));
    }(QPointer<ModifierCard>(card), QUrl(*addon.photoUrl), side, currentTheme().colorScheme.onSurfaceVariant);
  }
  return finishCard(card);
}

template <typename Item>
QCoro::Task<std::optional<Item>> ModifierListPanel::openForm(std::optional<Item> item) {
  const QString currency = services_.currencySymbol ? services_.currencySymbol() : QString();
  if constexpr (std::is_same_v<Item, ProductOffer>) {
    return showOfferFormPanel(this, currency, std::move(item));
  } else {
    // A caller may supply its own way of choosing photos; otherwise the media library is used.
    AddonPhotoOpener& photos = services_.photos ? *services_.photos : mediaLibraryAddonPhotoOpener();
    return showAddonFormPanel(this, services_.productId, currency, photos, std::move(item));
  }
}

template <typename Item>
QCoro::Task<void> ModifierListPanel::addItem() {
  QPointer<ModifierListPanel> self(this);
  auto opening = openForm<Item>(std::nullopt);
  const std::optional<Item> record = co_await std::move(opening);
  // The panel may have been destroyed while the form was open, so self is checked before anything
  // of the panel is used. No record means the form was closed without submitting, and nothing is
  // posted.
  if (!self || !record) co_return;
  const Item added = *record;
  // Posts a step to apply, not a finished list, so changes made to the values while the form was
  // open are kept. The item is captured by copy and does not depend on this coroutine's life.
  self->editor_.add(product_editor_event::Change{[added](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierAdded(list, added);
  }});
}

template <typename Item>
QCoro::Task<void> ModifierListPanel::editItem(int position) {
  const ModifierList<Item>& shown = shownList<Item>();
  // Also catches the -1 of a card that has left the list, and a list that is switched off.
  if (!shown || position < 0 || position >= shown->size()) co_return;
  // A copy, because shown may be replaced by a render while the form is open; the reference is not
  // used after the wait.
  const Item edited = shown->at(position);
  QPointer<ModifierListPanel> self(this);
  auto opening = openForm<Item>(edited);
  const std::optional<Item> record = co_await std::move(opening);
  if (!self || !record) co_return;
  const Item result = *record;
  // After the wait the position alone may be out of date, so the item as it was before editing
  // goes along with it.
  self->editor_.add(product_editor_event::Change{[position, edited, result](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierReplaced(list, position, edited, result);
  }});
}

template <typename Item>
QCoro::Task<void> ModifierListPanel::removeItem(int position) {
  const ModifierList<Item>& shown = shownList<Item>();
  if (!shown || position < 0 || position >= shown->size()) co_return;
  // Copied before the question for the same reason as in editItem: the title is needed for the
  // text now, and the whole item is needed to remove it later.
  const Item removed = shown->at(position);
  const Translations& texts = modifierListTexts();
  const auto& general = texts.app().general();
  SnackbarContextX::ConfirmTexts question{general.delete_(), modifierRemovalText(removed.title, texts),
                                          general.cancel(), general.confirm()};
  QPointer<ModifierListPanel> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(question));
  if (!self || !confirmed) co_return;
  self->editor_.add(product_editor_event::Change{[position, removed](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierRemoved(list, position, removed);
  }});
}

template <typename Item>
void ModifierListPanel::moveItem(int from, int to) {
  ModifierList<Item>& shown = shownList<Item>();
  // to may equal the size, one place past the last item, while from must name an existing item.
  if (!shown || from < 0 || from >= shown->size() || to < 0 || to > shown->size()) return;
  // The cards keep their items: they go into the new order at once, and the
  // holder's list then equals the one shown, so nothing is built again.
  const ModifierList<QWidget*> cards = withModifierMoved(ModifierList<QWidget*>(list_->cards()), from, to);
  list_->setCards(*cards);
  // Must happen before the change is posted: a render that sees the new order first would find a
  // difference and build every card again.
  shown = withModifierMoved(shown, from, to);
  editor_.add(product_editor_event::Change{[from, to](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierMoved(list, from, to);
  }});
}

// Turns the panel's kind into the item type of the templates, as do edit, remove and move below.
QCoro::Task<void> ModifierListPanel::add() {
  if (kind_ == Kind::offers) co_await addItem<ProductOffer>();
  else co_await addItem<ProductAddon>();
}

QCoro::Task<void> ModifierListPanel::edit(int position) {
  if (kind_ == Kind::offers) co_await editItem<ProductOffer>(position);
  else co_await editItem<ProductAddon>(position);
}

QCoro::Task<void> ModifierListPanel::remove(int position) {
  if (kind_ == Kind::offers) co_await removeItem<ProductOffer>(position);
  else co_await removeItem<ProductAddon>(position);
}

void ModifierListPanel::move(int from, int to) {
  if (kind_ == Kind::offers) moveItem<ProductOffer>(from, to);
  else moveItem<ProductAddon>(from, to);
}

QCoro::Task<void> ModifierListPanel::toggle(bool on) {
  const bool offers = kind_ == Kind::offers;
  if (on) {
    // Switching on loses nothing, so it is posted without a question.
    editor_.add(product_editor_event::Change{[offers](ProductEditorValues& values) {
      if (offers) values.offers = withModifiersSwitched(values.offers, true);
      else values.addons = withModifiersSwitched(values.addons, true);
    }});
    co_return;
  }
  // Switching off drops every item: asked even for an empty list.
  const Translations& texts = modifierListTexts();
  const auto& general = texts.app().general();
  const auto& deleteAll = texts.merchantStoreProductsCreateView().addons().deleteAllConfirm();
  SnackbarContextX::ConfirmTexts question{
      offers ? texts.app().products().fields().offers().label() : deleteAll.addons(),
      offers ? texts.app().products().fields().offers().addProductOffers() : deleteAll.sureWantDeleteAll(),
      general.cancel(), general.confirm()};
  QPointer<ModifierListPanel> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(question));
  // On refusal there is nothing to undo, since the tile has kept showing the old value all along.
  if (!self || !confirmed) co_return;
  self->editor_.add(product_editor_event::Change{[offers](ProductEditorValues& values) {
    // Resets to none, which is the switched-off state; an empty list would leave the section on
    // and show the empty box.
    if (offers) values.offers.reset();
    else values.addons.reset();
  }});
}

}  // namespace ravureda

#include "moc_product_modifier_lists.cpp"
