/*
 * Draws a variant as nested cards: a node tile shows one level and its options, and an option tile
 * may hold a further node tile. Data goes down through setVariant() and setOption(). No tile edits
 * its own record: it changes a copy and calls onChange_, and each level wraps the result in its
 * own record until the root's callback gets the whole variant. The view follows when the owner
 * passes the new variant back to setVariant(). Rows are matched by position, name and value, so
 * that typing a price keeps the tile and its focus.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_tree.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_settings_dialogs.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

using quelva::ProductVariant;
using quelva::ProductVariantOption;
using quelva::VariantOptionType;

namespace {

// The small preview of an option's value in its row: the type's name when
// there is no value, else the text, a colour swatch, or a thumbnail and the
// address.
class VariantOptionValuePreview final : public QWidget {
 public:
  // Maximum lets the preview shrink below its hint but not grow past it, so spare width in the row
  // goes to the option's name.
  VariantOptionValuePreview() {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bindTexts(this, [this] { update(); });
  }

  // A repeated type and text returns at once, so re-rendering a row after a price edit neither
  // blanks the thumbnail nor loads it again. On a real change the old picture is cleared first,
  // and the placeholder stands until the new one arrives.
  void show(VariantOptionType type, const QString& text) {
    if (type == type_ && text == text_) return;
    type_ = type;
    text_ = text;
    image_ = QImage();
    if (type == VariantOptionType::image && !text.isEmpty()) load(text);
    updateGeometry();
    update();
  }

  // Content width plus 2, capped at 72 scaled pixels. At scale 1 an image address 30 wide asks for
  // 18 + 30 + 2 = 50, while one 200 wide gets 72. The 18 is the thumbnail of 14 plus the gap of 4
  // that paintEvent() uses, so these numbers must change together.
  [[nodiscard]] QSize sizeHint() const override {
    const UiScale& scale = UiScale::instance();
    const QFontMetrics metrics(font11());
    int width = 0;
    if (text_.isEmpty())
      width = metrics.horizontalAdvance(variantTypeName(type_));
    else if (type_ == VariantOptionType::color)
      width = scale.px(10);
    else if (type_ == VariantOptionType::image)
      width = scale.px(18) + metrics.horizontalAdvance(text_);
    else
      width = metrics.horizontalAdvance(text_);
    return {std::min(width + 2, scale.px(72)), std::max(metrics.height(), scale.px(14))};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    painter.setFont(font11());
    // On the tiles it is nested in, which darken with each level.
    const QColor muted = theme.readable(theme.roles.mutedText, cardsGround(this));
    painter.setPen(muted);
    const int flags = Qt::AlignVCenter | Qt::AlignLeading;
    if (text_.isEmpty()) {
      painter.drawText(rect(), flags, variantTypeName(type_));
      return;
    }
    if (type_ == VariantOptionType::text) {
      drawDataText(painter, rect(), flags, text_);
      return;
    }
    // The box is centred in height and stands at the reading start. With a widget 60 by 20 and a
    // side of 14, y is 3, and x is 0, or 46 when the layout runs right to left.
    const double side = scale.scaled(type_ == VariantOptionType::color ? 10 : 14);
    const double x = isRightToLeft() ? width() - side : 0;
    const QRectF box(x, (height() - side) / 2, side, side);
    if (type_ == VariantOptionType::color) {
      // Text that parses as no colour gets a light grey swatch. The outline is drawn either way,
      // so a swatch close to the ground's colour can still be seen.
      const std::optional<QColor> color = parseColor(text_);
      painter.setPen(QPen(QColor::fromRgba(0xFF9E9E9E), 1));
      painter.setBrush(color ? *color : QColor::fromRgba(0xFFE0E0E0));
      painter.drawRoundedRect(box, 2, 2);
      return;
    }
    painter.setPen(QPen(theme.pictures.frame, 1));
    painter.setBrush(theme.pictures.placeholder);
    painter.drawRoundedRect(box, 3, 3);
    if (!image_.isNull()) {
      paintVariantsCover(painter, box, image_, 3);
    } else {
      paintLineIcon(painter, box.adjusted(2, 2, -2, -2), LineIcon::image, theme.pictures.onPlaceholder);
    }
    // The address starts beyond the thumbnail, at 4 + 14 = 18 for scale 1, and the room is taken
    // from whichever side the thumbnail is on.
    const int gap = scale.px(4) + int(side);
    QRect textBox = rect();
    if (isRightToLeft())
      textBox.setRight(textBox.right() - gap);
    else
      textBox.setLeft(gap);
    painter.setPen(muted);
    drawDataText(painter, textBox, flags, text_);
  }

 private:
  [[nodiscard]] QFont font11() const {
    TextStyle style = currentTheme().textTheme.bodySmall;
    style.size = 11;
    return UiScale::instance().font(style);
  }

  // show() drops the returned task; a QCoro task starts at once and runs on by itself. The address
  // is a by-value parameter, so it lives in the coroutine's frame while text_ may change.
  QCoro::Task<void> load(QString url) {
    QPointer<VariantOptionValuePreview> self(this);
    const QImage image = co_await NetworkImageCache::instance().load(QUrl(url));
    // During the wait the row may have been deleted, or show() may have set another text. A late
    // picture for the old address is then dropped instead of covering the new value.
    if (!self || url != text_) co_return;
    image_ = image;
    update();
  }

  VariantOptionType type_ = VariantOptionType::text;
  // Not empty, so that the first show() of a text option without a value still counts as a change
  // and lays the widget out.
  QString text_ = QStringLiteral("\x01");
  QImage image_;
};

// The button has no parent yet, so the caller must put it in a layout, which gives it one. The
// clickable square is 28 by 28 scaled pixels whatever the icon's size, so buttons with icons of 16
// and 18 line up.
QToolButton* variantTreeIconButton(LineIcon icon, const QColor& color, double iconSize) {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(lineIcon(icon, color, int(iconSize)));
  UiScale::instance().bind(button, [button, iconSize] {
    button->setIconSize(UiScale::instance().size(iconSize, iconSize));
    button->setFixedSize(UiScale::instance().size(28, 28));
  });
  return button;
}

// Colours only the icon. The word's colour is set later, by a style sheet or by
// variantTreeInkOn().
QPushButton* variantTreeCompactButton(LineIcon icon, const QColor& color) {
  auto* button = new QPushButton;
  button->setCursor(Qt::PointingHandCursor);
  setThemeRole(button, ThemeRole::textButton);
  button->setIcon(lineIcon(icon, color, 14));
  return button;
}

// A compact button's word and icon in `ink`, on the ground it was placed on.
void variantTreeInkOn(QPushButton& button, LineIcon icon, const QColor& ink) {
  // name() writes the colour without its alpha, while the icon is drawn from the full colour. Pass
  // an opaque ink, or the word and the icon will differ.
  button.setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(ink.name()));
  button.setIcon(lineIcon(icon, ink, 14));
}

// Whether the price field should take the option's price: it reads as
// another number, or holds text while the option has no price.
bool variantTreePriceFieldStale(const QString& field, const std::optional<quelva::Number>& price) {
  // With no price, an empty field is already right; setting it again would serve nothing.
  if (!price) return !field.isEmpty();
  // Numbers are compared, not texts, so a field that already reads as the price keeps the user's
  // own spelling and cursor while the edit comes back through setOption().
  return readFieldNumber(field) != price;
}

}  // namespace

// Builds the header row, then a folded body for the nested level and its two buttons. The position
// is fixed for the tile's life and is part of its key, so a row that moves gets a new tile.
VariantOptionTile::VariantOptionTile(int position, ProductVariantOption option, QStringList images,
                                     std::function<void(const ProductVariantOption&)> onChange,
                                     std::function<void()> onDelete, QWidget* parent)
    : QuelvaCard(nullptr,
                 Options{withAlpha(currentTheme().colorScheme.onSurface, 20), {}, ClipBehavior::none, 10,
                         QColor(Qt::transparent), 0},
                 parent),
      position_(position),
      option_(std::move(option)),
      images_(std::move(images)),
      onChange_(std::move(onChange)),
      onDelete_(std::move(onDelete)),
      key_(identity(position, option_)) {
  setObjectName(key_);
  const Theme& theme = currentTheme();
  header_ = new QWidget;
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new LineIconWidget(LineIcon::dragHandle, withOpacity(theme.roles.mutedText, 60), 14));
  name_ = new DataLabel;
  {
    TextStyle medium = theme.textTheme.bodyMedium;
    medium.weight = 500;
    name_->setFont(UiScale::instance().font(medium));
  }
  row->addWidget(name_, 1);
  preview_ = new VariantOptionValuePreview;
  row->addWidget(preview_);
  price_ = new QLineEdit;
  price_->setObjectName(QStringLiteral("optionPrice"));
  price_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  price_->setText(optionPriceText(option_.price));
  // Both colours go into the sheet as text. The background is translucent, so it needs the form
  // with alpha to let the tile's tint show through.
  price_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 6px; "
                                       "padding: 4px 6px; }")
                            .arg(withOpacity(theme.colorScheme.surfaceContainerHighest, 50).name(QColor::HexArgb),
                                 theme.colorScheme.outlineVariant.name()));
  UiScale::instance().bind(price_, [this] { price_->setFixedWidth(UiScale::instance().px(64)); });
  row->addWidget(price_);
  edit_ = variantTreeIconButton(LineIcon::edit, theme.colorScheme.onSurfaceVariant, 16);
  delete_ = variantTreeIconButton(LineIcon::trash, withOpacity(theme.colorScheme.error, 85), 18);
  row->addWidget(edit_);
  row->addWidget(delete_);
  contentLayout()->addWidget(header_);

  body_ = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(UiScale::instance().px(4), 0, 0, 0);
  addChild_ = variantTreeCompactButton(LineIcon::add, theme.colorScheme.primary);
  removeChild_ = variantTreeCompactButton(LineIcon::trash, withOpacity(theme.colorScheme.error, 90));
  // A first colour that keeps its alpha, since the ground is not known yet; showEvent() replaces
  // it with an opaque one worked out for the real ground.
  removeChild_->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; }").arg(withOpacity(theme.colorScheme.error, 90).name(QColor::HexArgb)));
  bodyColumn->addWidget(addChild_, 0, Qt::AlignHCenter);
  bodyColumn->addWidget(removeChild_, 0, Qt::AlignHCenter);
  body_->hide();
  contentLayout()->addWidget(body_);

  // textEdited fires for typing but not for setText(). With textChanged, the setText() in
  // renderOption() would report a change of its own and start another round.
  connect(price_, &QLineEdit::textEdited, this,
          [this](const QString& text) { onChange_(optionWithPriceText(option_, text)); });
  connect(edit_, &QToolButton::clicked, this, [this] { editOption(); });
  connect(delete_, &QToolButton::clicked, this, [this] { confirmDelete(); });
  // Adds an empty level to a copy. The node tile appears, and this button gives way to the remove
  // button, only when the option comes back through setOption().
  connect(addChild_, &QPushButton::clicked, this, [this] {
    ProductVariantOption changed = option_;
    changed.child = ProductVariant{};
    onChange_(changed);
  });
  connect(removeChild_, &QPushButton::clicked, this, [this] { confirmRemoveSubOptions(); });

  bindTexts(this, [this] {
    const auto& texts = variantsWizardTexts();
    price_->setPlaceholderText(texts.price());
    price_->setToolTip(texts.price());
    edit_->setToolTip(texts.edit());
    delete_->setToolTip(texts.delete_());
    addChild_->setText(texts.addSubOptions());
    removeChild_->setText(texts.removeSubOptions());
  });
  UiScale::instance().bind(this, [this, row, bodyColumn] {
    const UiScale& scale = UiScale::instance();
    contentLayout()->setContentsMargins(scale.margins(8, 4, 4, 4));
    contentLayout()->setSpacing(scale.px(2));
    row->setSpacing(scale.px(6));
    bodyColumn->setSpacing(scale.px(4));
  });
  // Comes last because it writes to the name, preview, price, buttons and body, which must all
  // exist by now.
  renderOption();
}

// Two options with the same key share a tile across renders. Position 0, name "Red" and no value
// give "option-0-Red-null". The price and the nested level are left out on purpose, so that
// editing them does not replace the tile being edited.
QString VariantOptionTile::identity(int position, const ProductVariantOption& option) {
  const QString value = option.value.isNull() ? QStringLiteral("null") : optionValueText(option.value);
  // Name and value are filled in by one call, so a name that itself contains "%3" is not taken for
  // the value's place.
  return QStringLiteral("option-%1-%2-%3").arg(position).arg(option.name, value);
}

// key_ is not worked out again here, so the new option must have the same identity as the old one.
// renderRows() checks this before it calls.
void VariantOptionTile::setOption(const ProductVariantOption& option) {
  option_ = option;
  renderOption();
}

void VariantOptionTile::renderOption() {
  name_->setDataText(option_.name);
  // Beside the drag handle, in the interface's direction whatever the name's script.
  placeDataTextAtStart(*name_);
  // The cast relies on the constructor, which puts a VariantOptionValuePreview in preview_.
  static_cast<VariantOptionValuePreview*>(preview_)->show(option_.type, optionValueText(option_.value));
  if (variantTreePriceFieldStale(price_->text(), option_.price)) price_->setText(optionPriceText(option_.price));
  // Exactly one of the two buttons applies: an option either has a nested level to remove or has
  // room for one.
  addChild_->setVisible(!option_.child);
  removeChild_->setVisible(bool(option_.child));
  if (option_.child) {
    // The node tile is made once and then updated in place, so the fold states and focus inside it
    // outlast a change at this level.
    if (childNode_ == nullptr) {
      childNode_ = new VariantNodeTile(*option_.child, images_, [this](const ProductVariant& child) {
        // The copy is made when the nested level reports, not when the node is built, so it
        // carries the option's current price and other fields.
        ProductVariantOption changed = option_;
        changed.child = child;
        onChange_(changed);
      });
      // Index 0 puts the nested level above the add and remove buttons, which were added first.
      static_cast<QVBoxLayout*>(body_->layout())->insertWidget(0, childNode_);
    } else {
      childNode_->setVariant(*option_.child);
    }
  } else if (childNode_ != nullptr) {
    // Hidden at once, but deleted from the event loop, so that a handler of the node still on the
    // stack does not lose its object. The pointer is cleared so that a level added later gets a
    // fresh tile.
    childNode_->hide();
    childNode_->deleteLater();
    childNode_ = nullptr;
  }
}

// The fold is view state only and is not reported. A tile that is rebuilt starts folded again.
void VariantOptionTile::setExpanded(bool expanded) {
  expanded_ = expanded;
  body_->setVisible(expanded);
}

void VariantOptionTile::showEvent(QShowEvent* event) {
  QuelvaCard::showEvent(event);
  // Nested tiles darken with each level: the hint and the red label take
  // what this one sits on once it is placed.
  const Theme& theme = currentTheme();
  const QColor ground = cardsGround(this);
  QPalette palette = price_->palette();
  // The hint lies on the field's own translucent fill, so contrast is measured against that fill
  // laid over the ground, not against the ground alone.
  palette.setColor(QPalette::PlaceholderText,
                   theme.readable(theme.roles.mutedText,
                                  laidOver(withOpacity(theme.colorScheme.surfaceContainerHighest, 50), ground)));
  price_->setPalette(palette);
  removeChild_->setStyleSheet(QStringLiteral("QPushButton { color: %1; }")
                                  .arg(theme.readable(withOpacity(theme.colorScheme.error, 90), ground).name()));
  variantTreeInkOn(*addChild_, LineIcon::add, theme.readable(theme.colorScheme.primary, ground));
}

void VariantOptionTile::mouseReleaseEvent(QMouseEvent* event) {
  // Only the header folds the row; the body holds the nested level.
  if (event->button() == Qt::LeftButton && header_->geometry().contains(event->position().toPoint()))
    setExpanded(!expanded_);
  QuelvaCard::mouseReleaseEvent(event);
}

// The dialog gets a copy of the option, and its answer replaces the whole option rather than
// single fields.
QCoro::Task<void> VariantOptionTile::editOption() {
  QPointer<VariantOptionTile> self(this);
  const ProductVariantOption shown = option_;
  const QStringList images = images_;
  const std::optional<ProductVariantOption> saved = co_await showOptionSettingsDialog(this, shown, images);
  // The row may have gone while the dialog was open.
  if (!self || !saved) co_return;
  // Last step on purpose: the report may lead the owner to re-render and replace this tile, so
  // members should not be touched after it.
  onChange_(*saved);
}

QCoro::Task<void> VariantOptionTile::confirmDelete() {
  QPointer<VariantOptionTile> self(this);
  const auto& texts = variantsWizardTexts();
  const bool confirmed = co_await confirmVariantsWizardDelete(this, texts.deleteOption(), texts.optionRemovedVariantList());
  if (!self || !confirmed) co_return;
  // The tile does not remove itself. The node that owns the list drops the entry at this tile's
  // position and reports the shorter list.
  onDelete_();
}

QCoro::Task<void> VariantOptionTile::confirmRemoveSubOptions() {
  QPointer<VariantOptionTile> self(this);
  const auto& texts = variantsWizardTexts();
  const bool confirmed =
      co_await confirmVariantsWizardDelete(this, texts.removeSubOptionsConfirm(), texts.allNestedVariantLevels());
  if (!self || !confirmed) co_return;
  // Copied after the wait, so that changes that reached the option while the question was open are
  // kept; only the nested level is dropped.
  ProductVariantOption changed = option_;
  changed.child = std::nullopt;
  onChange_(changed);
}

// The fill is a translucent tint, so nested cards add up to a darker ground. Unlike an option's
// body, this one is not hidden here, so a level starts unfolded with its options in view.
VariantNodeTile::VariantNodeTile(ProductVariant variant, QStringList images,
                                 std::function<void(const ProductVariant&)> onChange, QWidget* parent)
    : QuelvaCard(nullptr,
                 Options{withAlpha(currentTheme().colorScheme.onSurface, 10), {}, ClipBehavior::none, 10,
                         QColor(Qt::transparent), 0},
                 parent),
      variant_(std::move(variant)),
      images_(std::move(images)),
      onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("variantNode"));
  const Theme& theme = currentTheme();
  header_ = new QWidget;
  auto* head = new QHBoxLayout(header_);
  head->setContentsMargins(0, 0, 0, 0);
  title_ = new DataLabel;
  title_->setFont(UiScale::instance().font(theme.textTheme.titleSmall));
  head->addWidget(title_, 1);
  settings_ = variantTreeIconButton(LineIcon::settings, theme.colorScheme.onSurfaceVariant, 18);
  head->addWidget(settings_);
  head->addWidget(new LineIconWidget(LineIcon::unfold, theme.roles.mutedText, 18));
  contentLayout()->addWidget(header_);

  body_ = new QWidget;
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(UiScale::instance().px(4), 0, 0, 0);
  list_ = new ReorderableCardList;
  list_->setSpacing(4);
  list_->setDivider(ReorderableCardList::Divider{28, 4, 25});
  list_->onMove = [this](int from, int to) { moveOption(from, to); };
  column->addWidget(list_);
  empty_ = new QFrame;
  empty_->setObjectName(QStringLiteral("variantNodeEmpty"));
  // The name in the selector keeps the border on this frame alone. QLabel is itself a QFrame, so a
  // bare QFrame rule would also draw a box around the text inside.
  empty_->setStyleSheet(QStringLiteral("QFrame#variantNodeEmpty { border: 1px solid %1; border-radius: 6px; "
                                       "background: %2; }")
                            .arg(withOpacity(theme.colorScheme.outlineVariant, 50).name(QColor::HexArgb),
                                 withOpacity(theme.colorScheme.surfaceTint, 4).name(QColor::HexArgb)));
  auto* emptyRow = new QHBoxLayout(empty_);
  emptyRow->setContentsMargins(UiScale::instance().margins(8, 10, 8, 10));
  emptyRow->setSpacing(UiScale::instance().px(6));
  emptyRow->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.roles.mutedText, 18));
  auto* emptyText = new QLabel;
  emptyText->setWordWrap(true);
  {
    TextStyle small = theme.textTheme.bodySmall;
    small.size = 11;
    emptyText->setFont(UiScale::instance().font(small));
  }
  emptyRow->addWidget(emptyText, 1);
  column->addWidget(empty_);
  add_ = variantTreeCompactButton(LineIcon::add, theme.colorScheme.primary);
  add_->setObjectName(QStringLiteral("variantNodeAddOption"));
  // AlignAbsolute keeps the button on the left even in a right-to-left layout, where AlignLeft
  // alone would be mirrored.
  column->addWidget(add_, 0, Qt::AlignLeft | Qt::AlignAbsolute);
  contentLayout()->addWidget(body_);

  connect(settings_, &QToolButton::clicked, this, [this] { editSettings(); });
  connect(add_, &QPushButton::clicked, this, [this] { addOption(); });
  bindTexts(this, [this, emptyText] {
    emptyText->setText(variantsWizardTexts().noOptionsTapAdd());
    add_->setText(variantsWizardTexts().addOption());
  });
  UiScale::instance().bind(this, [this, column] {
    contentLayout()->setContentsMargins(UiScale::instance().margins(10, 6, 8, 8));
    column->setSpacing(UiScale::instance().px(4));
  });
  renderRows();
}

// The static_cast relies on renderRows(), which fills the list with option tiles alone. The order
// is that of the cards on screen.
QList<VariantOptionTile*> VariantNodeTile::rows() const {
  QList<VariantOptionTile*> rows;
  for (QWidget* card : list_->cards()) rows.append(static_cast<VariantOptionTile*>(card));
  return rows;
}

void VariantNodeTile::setVariant(const ProductVariant& variant) {
  variant_ = variant;
  renderRows();
}

// Goes through the options by index and keeps each tile whose key still matches, with its fold
// state, focus and nested level; the others are built anew. With A, B, C and B removed, A keeps
// its tile, while C moves from position 2 to 1, so its key changes and it gets a new one.
void VariantNodeTile::renderRows() {
  title_->setDataText(variant_.name);
  placeDataTextAtStart(*title_);
  const QList<VariantOptionTile*> shown = rows();
  QList<QWidget*> cards;
  // The sizes are compared first because the loop cannot notice a row dropped from the end: going
  // from three options to two, both remaining keys match.
  bool same = shown.size() == variant_.options.size();
  for (qsizetype i = 0; i < variant_.options.size(); ++i) {
    const int position = int(i);
    const ProductVariantOption& option = variant_.options[i];
    const QString key = VariantOptionTile::identity(position, option);
    if (i < shown.size() && shown[i]->key() == key) {
      shown[i]->setOption(option);
      cards.append(shown[i]);
      continue;
    }
    same = false;
    cards.append(new VariantOptionTile(
        position, option, images_,
        [this, position](const ProductVariantOption& changed) {
          // Starts from the list as it is when the callback runs, since variant_ may have been
          // replaced since the tile was made. The bound check ignores a tile whose row is gone:
          // position 2 with two options left does nothing.
          QList<ProductVariantOption> options = variant_.options;
          if (position >= options.size()) return;
          options[position] = changed;
          report(std::move(options));
        },
        [this, position] {
          QList<ProductVariantOption> options = variant_.options;
          if (position >= options.size()) return;
          options.removeAt(position);
          report(std::move(options));
        }));
  }
  // The list is handed new cards only when a row was added, dropped or rebuilt. After a price edit
  // it is left alone, so the field being typed in is not disturbed.
  if (!same) list_->setCards(cards);
  // The list and the "no options" frame are never shown together; the test is on the record, not
  // on the cards.
  list_->setVisible(!variant_.options.isEmpty());
  empty_->setVisible(variant_.options.isEmpty());
}

// Passes up a variant built from the current one and the new list. variant_ and the rows stay as
// they are until setVariant() brings the result back.
void VariantNodeTile::report(QList<ProductVariantOption> options) {
  onChange_(variantWithOptions(variant_, std::move(options)));
}

void VariantNodeTile::addOption() {
  // A new option goes to the end, so the options before it keep their positions, keys and tiles,
  // and unfolded rows stay open.
  QList<ProductVariantOption> options = variant_.options;
  // The name is fixed in the language of the moment.
  options.append(newVariantOption(variantsWizardTexts().new_()));
  report(std::move(options));
}

// A move changes the positions, and so the keys. If A and B trade places in A, B, C, with
// different names, both get new, folded tiles, while C at position 2 keeps its own.
void VariantNodeTile::moveOption(int from, int to) {
  QList<ProductVariantOption> options = variant_.options;
  moveReorderedEntry(options, from, to);
  report(std::move(options));
}

// The saved record replaces this level as a whole. As in the option tile, the guard covers a node
// deleted while the dialog was open, and the report comes last.
QCoro::Task<void> VariantNodeTile::editSettings() {
  QPointer<VariantNodeTile> self(this);
  const ProductVariant shown = variant_;
  const std::optional<ProductVariant> saved = co_await showVariantSettingsDialog(this, shown);
  if (!self || !saved) co_return;
  onChange_(*saved);
}

void VariantNodeTile::setExpanded(bool expanded) {
  expanded_ = expanded;
  body_->setVisible(expanded);
}

void VariantNodeTile::showEvent(QShowEvent* event) {
  QuelvaCard::showEvent(event);
  // A nested node stands on the tiles that hold it, which darken with each
  // level: its add button's word takes what it sits on once it is placed.
  const Theme& theme = currentTheme();
  variantTreeInkOn(*add_, LineIcon::add, theme.readable(theme.colorScheme.primary, cardsGround(this)));
}

void VariantNodeTile::mousePressEvent(QMouseEvent* event) {
  // Kept here, so that a press on a nested level never reaches (or drags)
  // the row that holds it.
  event->accept();
}

void VariantNodeTile::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release over the header folds the level. The settings button inside the header
  // handles its own clicks, so using it does not fold anything.
  if (event->button() == Qt::LeftButton && header_->geometry().contains(event->position().toPoint()))
    setExpanded(!expanded_);
  QuelvaCard::mouseReleaseEvent(event);
}

// A thin shell around the root node. The callback goes to the root as it is, so an edit at a
// deeper level still arrives here as one complete variant.
VariantTree::VariantTree(ProductVariant variant, QStringList images, std::function<void(const ProductVariant&)> onChange,
                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("variantTree"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  root_ = new VariantNodeTile(std::move(variant), std::move(images), std::move(onChange));
  column->addWidget(root_);
}

// The way back for every reported edit: unless the owner calls this with the new variant, the tree
// goes on showing and editing the old one.
void VariantTree::setVariant(const ProductVariant& variant) { root_->setVariant(variant); }

}  // namespace ravureda

#include "moc_variant_tree.cpp"
