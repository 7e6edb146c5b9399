/*
 * Builds the side panel that edits one variant attribute: its name, type, required flag and
 * ordered values, with a chooser for pictures. The panel's list of values is the draft, and each
 * card reports edits back by its position in that list. Changes to the number, order, type, colour
 * or picture of the values go through renderValues, which refills or rebuilds the cards and then
 * refreshes the header. Colours and pictures are picked while the panel stays usable, so their
 * answers check that the panel and the position still exist. Nothing leaves the panel until save
 * hands a complete attribute to the callback.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/attribute_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

using quelva::VariantOptionType;

namespace {

// The type buttons are created in this order and matched to it by index, so typeButtons_[i] always
// stands for entry i.
constexpr VariantOptionType kAttributePanelTypes[] = {VariantOptionType::text, VariantOptionType::color,
                                                      VariantOptionType::image};

// The value card's 32 by 32 preview, by the attribute's type.
class VariantValuePreview final : public QWidget {
 public:
  VariantValuePreview(std::function<void()> onPickColor, std::function<void()> onPickImage)
      : onPickColor_(std::move(onPickColor)), onPickImage_(std::move(onPickImage)) {
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(32, 32)); });
  }

  // Runs each time the card is refilled, so the picture is fetched only when its address changed.
  // The old picture is dropped at once and the placeholder shows until the new one arrives; an
  // empty address just clears it.
  void show(int position, const VariantValue& value, VariantOptionType type) {
    position_ = position;
    type_ = type;
    const QString image = value.image.value_or(QString());
    if (image != imageUrl_) {
      imageUrl_ = image;
      image_ = QImage();
      if (!image.isEmpty()) load(image);
    }
    // A colour field that is set decides alone, even when it cannot be parsed; the value's text is
    // tried as a colour only when the field is absent.
    color_ = parseColor(value.color ? *value.color : value.text);
    setCursor(type == VariantOptionType::text ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
  }
  [[nodiscard]] const std::optional<QColor>& swatch() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    // The half pixel inset keeps a 1 pixel outline, which is centred on its path, inside the
    // widget. At 32 pixels the box is 31 wide, and the icon box, inset by 22 percent on each side,
    // is about 17.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = UiScale::instance().scaled(8);
    const QRectF iconBox = box.adjusted(box.width() * 0.22, box.height() * 0.22, -box.width() * 0.22,
                                        -box.height() * 0.22);
    switch (type_) {
      case VariantOptionType::text:
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(theme.colorScheme.primaryContainer, 50));
        painter.drawRoundedRect(box, radius, radius);
        painter.setPen(theme.colorScheme.onPrimaryContainer);
        {
          TextStyle bold = theme.textTheme.labelLarge;
          bold.weight = 700;
          painter.setFont(UiScale::instance().font(bold));
        }
        // Positions count from 0 and the label from 1, so the first value shows 1.
        painter.drawText(box, Qt::AlignCenter, QString::number(position_ + 1));
        break;
      case VariantOptionType::image:
        painter.setPen(QPen(theme.pictures.frame, 1));
        painter.setBrush(theme.pictures.placeholder);
        painter.drawRoundedRect(box, radius, radius);
        // The picture is null before it has loaded as well as when the value has none, and both
        // show the icon.
        if (!image_.isNull())
          paintVariantsCover(painter, box, image_, radius);
        else
          paintLineIcon(painter, iconBox, LineIcon::image, theme.pictures.onPlaceholder);
        break;
      case VariantOptionType::color:
        // Grey 400 around a colour, grey 300 where none can be read: the
        // swatch's own greys, apart from the theme like the colour inside.
        painter.setPen(QPen(QColor::fromRgba(0xFFBDBDBD), 1));
        painter.setBrush(color_ ? *color_ : QColor::fromRgba(0xFFE0E0E0));
        painter.drawRoundedRect(box, radius, radius);
        if (!color_) paintLineIcon(painter, iconBox, LineIcon::palette, theme.roles.mutedText);
        break;
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A press that is dragged off the preview and released outside picks nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (type_ == VariantOptionType::color) onPickColor_();
    if (type_ == VariantOptionType::image) onPickImage_();
  }
  // An accepted press brings the matching release to this widget. For a text value the press is
  // ignored, so Qt passes it on to the parent card.
  void mousePressEvent(QMouseEvent* event) override { event->setAccepted(type_ != VariantOptionType::text); }

 private:
  // The address is taken by value because the coroutine goes on after its caller has returned.
  QCoro::Task<void> load(QString url) {
    QPointer<VariantValuePreview> self(this);
    const QImage image = co_await NetworkImageCache::instance().load(QUrl(url));
    // The preview may be destroyed during the wait, or show another picture by then. If the
    // address changes from A to B and A arrives last, A is dropped.
    if (!self || url != imageUrl_) co_return;
    image_ = image;
    update();
  }

  std::function<void()> onPickColor_;
  std::function<void()> onPickImage_;
  int position_ = 0;
  VariantOptionType type_ = VariantOptionType::text;
  QString imageUrl_;
  QImage image_;
  std::optional<QColor> color_;
};

// The text type leaves the switch and takes the general hint at the end.
QString attributePanelHint(VariantOptionType type) {
  switch (type) {
    case VariantOptionType::image:
      return variantsWizardTexts().optionNameEG();
    case VariantOptionType::color:
      return variantsWizardTexts().colorNameEG();
    case VariantOptionType::text:
      break;
  }
  return variantsWizardTexts().optionNameValue();
}

// The small rounded tile with an icon at the head of the panels.
class AttributePanelIconTile final : public QWidget {
 public:
  explicit AttributePanelIconTile(LineIcon icon) : icon_(icon) {
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(40, 40)); });
  }
  void setIcon(LineIcon icon) {
    icon_ = icon;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.primaryContainer);
    const double radius = UiScale::instance().scaled(10);
    painter.drawRoundedRect(rect(), radius, radius);
    // A quarter is cut from each side: a 40 pixel tile leaves 20 for the icon.
    paintLineIcon(painter, QRectF(rect()).adjusted(width() * 0.25, height() * 0.25, -width() * 0.25, -height() * 0.25),
                  icon_, theme.colorScheme.onPrimaryContainer);
  }

 private:
  LineIcon icon_;
};

// A header of the panels: icon tile, title and the line under it.
QWidget* attributePanelHeader(AttributePanelIconTile* tile, QLabel* title, QLabel* subtitle) {
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(tile);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(title);
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);
  const Theme& theme = currentTheme();
  // Plain text keeps Qt from reading markup in the labels, whose default format would detect and
  // render it.
  title->setTextFormat(Qt::PlainText);
  subtitle->setTextFormat(Qt::PlainText);
  QPalette muted = subtitle->palette();
  muted.setColor(QPalette::WindowText, theme.roles.mutedText);
  subtitle->setPalette(muted);
  // The theme is copied into the callback, so every later change of scale uses the fonts of the
  // theme the header was built with.
  UiScale::instance().bind(header, [row, title, subtitle, theme] {
    row->setSpacing(UiScale::instance().px(12));
    title->setFont(UiScale::instance().font(theme.textTheme.titleMedium));
    subtitle->setFont(UiScale::instance().font(theme.textTheme.bodySmall));
  });
  return header;
}

}  // namespace

// The button has no parent yet; the caller's layout takes it. The icon's colour is fixed here, and
// only the sizes follow the interface scale.
QToolButton* variantsActionIcon(LineIcon icon, const QString& toolTip, const QColor& color) {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(toolTip);
  button->setIcon(lineIcon(icon, color, 16));
  UiScale::instance().bind(button, [button] {
    button->setIconSize(UiScale::instance().size(16, 16));
    button->setMinimumSize(UiScale::instance().size(32, 32));
  });
  return button;
}

VariantsMediaTile::VariantsMediaTile(QString url, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), selected_(selected), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The minimum is computed once for the scale at creation; it is not bound to later scale
  // changes.
  setMinimumSize(UiScale::instance().size(60, 60));
  load();
}

// The coroutine may resume after the chooser has closed and the tile is gone, so the guard is
// tested before any member is touched.
QCoro::Task<void> VariantsMediaTile::load() {
  QPointer<VariantsMediaTile> self(this);
  const QUrl url(url_);
  const QImage image = co_await NetworkImageCache::instance().load(url);
  if (!self) co_return;
  image_ = image;
  update();
}

void VariantsMediaTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const double radius = scale.scaled(12);
  const double border = selected_ ? scale.scaled(2.5) : 1;
  // The box is inset by the full border width while the pen is centred on its edge, so the outline
  // is never cut off. Selected at scale 1, the inset is 2.5 and the stroke runs from 1.25 to 3.75
  // pixels.
  const QRectF box = QRectF(rect()).adjusted(border, border, -border, -border);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme.colorScheme.surface);
  painter.drawRoundedRect(box, radius, radius);
  if (!image_.isNull()) {
    paintVariantsCover(painter, box, image_, radius);
  } else {
    const double side = std::min(box.width(), box.height()) * 0.35;
    paintLineIcon(painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), LineIcon::image,
                  theme.roles.mutedText);
  }
  const QColor primary = theme.colorScheme.primary;
  if (selected_) {
    // The tint goes over the picture and under the outline and badge, so those keep their full
    // colour.
    painter.setBrush(withOpacity(primary, 15));
    painter.drawRoundedRect(box, radius, radius);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(selected_ ? primary : withOpacity(theme.colorScheme.outline, 30), border));
  painter.drawRoundedRect(box, radius, radius);
  if (selected_) {
    const double disc = scale.scaled(22);
    // The badge sits 6 units from the box's top and right edges. Its check is inset by a fifth on
    // each side, so a disc of 22 leaves about 13 for it.
    const QRectF badge(box.right() - disc - scale.scaled(6), box.top() + scale.scaled(6), disc, disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(primary);
    painter.drawEllipse(badge);
    paintLineIcon(painter, badge.adjusted(disc * 0.2, disc * 0.2, -disc * 0.2, -disc * 0.2), LineIcon::check,
                  Qt::white, 3);
  }
}

void VariantsMediaTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// Lays the pictures out in three equal columns inside a scroll area, which owns the tiles. The
// optional tiles list only receives pointers to them. An address that occurs twice in the images
// is marked as current in both tiles.
QWidget* variantsImageGrid(const QStringList& images, const QString& current,
                           const std::function<void(const QString& url, int place)>& onTap, QList<QWidget*>* tiles) {
  auto* host = new QWidget;
  auto* grid = new QGridLayout(host);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(UiScale::instance().px(8));
  for (qsizetype i = 0; i < images.size(); ++i) {
    const QString url = images[i];
    // The place handed to the callback counts from 1: the fifth picture has index 4, goes to row
    // 1, column 1 and reports place 5.
    const int place = int(i) + 1;
    // Each tile keeps its own copy of the callback, so the caller's may end before a tap.
    auto* tile = new VariantsMediaTile(url, url == current, [onTap, url, place] { onTap(url, place); });
    if (tiles != nullptr) tiles->append(tile);
    grid->addWidget(tile, int(i / 3), int(i % 3));
  }
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(host);
  return scroll;
}

VariantValueCard::VariantValueCard(int position, VariantValue value, VariantOptionType type, bool mayRemove,
                                   Actions actions, QWidget* parent)
    : QFrame(parent), position_(position), value_(std::move(value)), type_(type), actions_(std::move(actions)) {
  // The name exists so that the style rule below can address this frame alone; a plain QFrame rule
  // would also draw the border around nested frames such as labels.
  setObjectName(QStringLiteral("val-%1").arg(position));
  const Theme& theme = currentTheme();
  setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 10px; background: %3; }")
                    .arg(objectName(), withOpacity(theme.colorScheme.outlineVariant, 70).name(QColor::HexArgb),
                         theme.colorScheme.surface.name()));
  auto* row = new QHBoxLayout(this);
  row->addWidget(new LineIconWidget(LineIcon::dragHandle, withOpacity(theme.roles.mutedText, 60), 18));
  // The preview is told what to do on a tap but not which value it shows; the actions given by the
  // panel already carry the position.
  auto* preview = new VariantValuePreview([this] { actions_.onPickColor(); }, [this] { actions_.onPickImage(); });
  preview_ = preview;
  row->addWidget(preview_);
  input_ = new QLineEdit(value_.text);
  input_->setFrame(false);
  input_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
  row->addWidget(input_, 1);
  remove_ = variantsActionIcon(LineIcon::close, QString(), withOpacity(theme.colorScheme.error, 70));
  row->addWidget(remove_);
  // The signal textEdited fires for typing only, so the setText call in setValue does not come
  // back through onChange. The card updates its own copy first and then reports the whole value.
  connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
    value_ = value_.copyWith(text);
    actions_.onChange(value_);
  });
  connect(remove_, &QToolButton::clicked, this, [this] { actions_.onRemove(); });
  // The callback uses the input and the remove button, so both have to be created before it is
  // bound.
  bindTexts(this, [this] {
    remove_->setToolTip(variantsWizardTexts().delete_());
    applyHint();
  });
  UiScale::instance().bind(this, [row] {
    row->setContentsMargins(UiScale::instance().margins(8, 4, 4, 4));
    row->setSpacing(UiScale::instance().px(8));
  });
  // The first fill takes the same path as later updates, which need the input, the button and the
  // preview in place.
  setValue(value_, type, mayRemove);
}

// Takes over the panel's value without reporting it back, so the panel can call this while it
// renders.
void VariantValueCard::setValue(const VariantValue& value, VariantOptionType type, bool mayRemove) {
  value_ = value;
  type_ = type;
  // Setting an equal text would still move the cursor and clear the undo history, so an input that
  // already matches is left alone.
  if (input_->text() != value.text) {
    input_->setText(value.text);
    input_->setCursorPosition(int(value.text.size()));
  }
  remove_->setVisible(mayRemove);
  // The constructor always stores a VariantValuePreview here, which makes the cast valid.
  static_cast<VariantValuePreview*>(preview_)->show(position_, value_, type_);
  applyHint();
}

void VariantValueCard::applyHint() { input_->setPlaceholderText(attributePanelHint(type_)); }

// Copies the attribute into a draft, or starts one with a single value when none is given, then
// creates the controls, binds their texts and fills the list. The order matters: the bound texts
// call renderHeader, which touches the count, badge, tile, type buttons and required chip.
AttributePanel::AttributePanel(PanelRoute& route, std::optional<VariantAttribute> attribute, QStringList images,
                               std::function<void(const VariantAttribute&)> onSave, QWidget* parent)
    : QWidget(parent),
      route_(route),
      isNew_(!attribute),
      images_(std::move(images)),
      onSave_(std::move(onSave)) {
  setObjectName(QStringLiteral("attributePanel"));
  const auto& texts = variantsWizardTexts();
  if (attribute) {
    selectedType_ = attribute->type;
    isRequired_ = attribute->required;
    // The stored values are plain texts; the attribute's type decides how each one is turned back
    // into a value.
    for (const QString& text : attribute->values) values_.append(variantValueFromText(attribute->type, text));
  } else {
    // This text and the default name below become part of the draft in the language of the moment.
    // A later change of language leaves them as they are, since the user may have edited them.
    values_.append(VariantValue{texts.item1(), std::nullopt, std::nullopt});
  }
  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(this);

  auto* tile = new AttributePanelIconTile(variantTypeIcon(selectedType_));
  typeTile_ = tile;
  title_ = new QLabel;
  count_ = new QLabel;
  column->addWidget(attributePanelHeader(tile, title_, count_));

  name_ = variantsDialogLineEdit(LineIcon::edit);
  name_->setObjectName(QStringLiteral("attributeName"));
  name_->setText(attribute ? attribute->name : texts.option());
  auto* nameLabel = new QLabel;
  column->addWidget(nameLabel);
  column->addWidget(name_);

  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  for (VariantOptionType type : kAttributePanelTypes) {
    auto* button = variantsButton(VariantsButtonKind::outlined, variantTypeIcon(type), theme.colorScheme.primary);
    button->setCheckable(true);
    // A click toggles the checkable button by itself; selectType ends in renderHeader, which sets
    // the checked state of all three again. Pressing the type already chosen therefore leaves it
    // checked.
    connect(button, &QPushButton::clicked, this, [this, type] { selectType(type); });
    segments->addWidget(button, 1);
    typeButtons_.append(button);
  }
  column->addLayout(segments);

  required_ = new FilterChip;
  required_->setObjectName(QStringLiteral("attributeRequired"));
  // The flag is the truth and the chip only shows it: the flag is flipped first, then renderHeader
  // writes it to the chip.
  connect(required_, &FilterChip::clicked, this, [this] {
    isRequired_ = !isRequired_;
    renderHeader();
  });
  column->addWidget(required_, 0, Qt::AlignLeading);

  auto* valuesHead = new QHBoxLayout;
  auto* valuesTitle = new QLabel;
  valuesBadge_ = new QLabel;
  valuesBadge_->setAlignment(Qt::AlignCenter);
  valuesBadge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 0 6px; }")
                                  .arg(theme.colorScheme.primaryContainer.name(),
                                       theme.colorScheme.onPrimaryContainer.name()));
  add_ = variantsButton(VariantsButtonKind::text, LineIcon::add, theme.colorScheme.primary);
  add_->setObjectName(QStringLiteral("attributeAddValue"));
  connect(add_, &QPushButton::clicked, this, [this] { addValue(); });
  valuesHead->addWidget(valuesTitle);
  valuesHead->addWidget(valuesBadge_, 0, Qt::AlignVCenter);
  valuesHead->addStretch(1);
  valuesHead->addWidget(add_);
  column->addLayout(valuesHead);

  list_ = new ReorderableCardList;
  // The list reports a move by its two indexes; the values are reordered here, and the cards are
  // filled from them.
  list_->onMove = [this](int from, int to) { reorderValues(from, to); };
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(list_);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(scroll, 1);

  // Cancel and save are not put into this column. They are handed out through actions, and
  // showAttributePanel gives them to the surrounding panel content.
  cancel_ = new QPushButton;
  cancel_->setObjectName(QStringLiteral("attributeCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  connect(cancel_, &QPushButton::clicked, this, [this] { route_.dismiss(); });
  save_ = variantsButton(VariantsButtonKind::filled, LineIcon::check, filledButtonForeground(theme));
  save_->setObjectName(QStringLiteral("attributeSave"));
  connect(save_, &QPushButton::clicked, this, [this] { save(); });

  bindTexts(this, [this, nameLabel, valuesTitle] {
    const auto& texts = variantsWizardTexts();
    const auto& general = LocaleSettings::instance().currentTranslations().app().general();
    title_->setText(isNew_ ? texts.addNewAttribute() : texts.editAttribute());
    nameLabel->setText(texts.attributeName());
    name_->setPlaceholderText(texts.eGColorSize());
    for (qsizetype i = 0; i < typeButtons_.size(); ++i) typeButtons_[i]->setText(variantTypeName(kAttributePanelTypes[i]));
    required_->setText(texts.required());
    valuesTitle->setText(texts.values());
    add_->setText(texts.add());
    cancel_->setText(general.cancel());
    save_->setText(general.save());
    // The count line is a translated text with a number in it, so the header is written again with
    // each change of language.
    renderHeader();
  });
  UiScale::instance().bind(this, [column, valuesTitle, theme] {
    column->setContentsMargins(UiScale::instance().margins(20));
    column->setSpacing(UiScale::instance().px(10));
    valuesTitle->setFont(UiScale::instance().font(theme.textTheme.titleSmall));
  });
  // The cards are created only here, after the list and the header's widgets exist.
  renderValues();
}

// Relies on the buttons being in the order of kAttributePanelTypes; a type without a button gives
// null.
QPushButton* AttributePanel::typeButton(VariantOptionType type) const {
  for (qsizetype i = 0; i < typeButtons_.size(); ++i)
    if (kAttributePanelTypes[i] == type) return typeButtons_[i];
  return nullptr;
}

QList<QWidget*> AttributePanel::actions() const { return {cancel_, save_}; }

// Writes everything around the list from the draft, so it can be called after any change and as
// often as needed.
void AttributePanel::renderHeader() {
  const auto& texts = variantsWizardTexts();
  count_->setText(texts.valuesWithCount(QString::number(values_.size())));
  valuesBadge_->setText(QString::number(values_.size()));
  static_cast<AttributePanelIconTile*>(typeTile_)->setIcon(variantTypeIcon(selectedType_));
  for (qsizetype i = 0; i < typeButtons_.size(); ++i) {
    const bool selected = kAttributePanelTypes[i] == selectedType_;
    typeButtons_[i]->setChecked(selected);
    setThemeRole(typeButtons_[i], selected ? ThemeRole::filledButton : ThemeRole::outlinedButton);
    // The icon is drawn in a fixed colour, so it has to be made again when a button changes
    // between filled and outlined.
    const QColor iconColor = selected ? filledButtonForeground(currentTheme()) : currentTheme().colorScheme.primary;
    typeButtons_[i]->setIcon(lineIcon(variantTypeIcon(kAttributePanelTypes[i]), iconColor, 16));
  }
  required_->setChecked(isRequired_);
}

// Brings the cards in line with values_ and then refreshes the header. Anything that changes the
// values from outside a card's input has to end here.
void AttributePanel::renderValues() {
  // The last remaining value cannot be removed, so its card hides the button; removeValue checks
  // the same rule.
  const bool mayRemove = values_.size() > 1;
  const QList<QWidget*> shown = list_->cards();
  if (shown.size() == values_.size()) {
    // The same places: the cards follow their values, keeping their inputs.
    for (qsizetype i = 0; i < shown.size(); ++i)
      static_cast<VariantValueCard*>(shown[i])->setValue(values_[i], selectedType_, mayRemove);
  } else {
    // A different count makes new cards for all values, because each card's actions hold a fixed
    // position. Removing the second of three values leaves two, so the cards are built again with
    // positions 0 and 1.
    QList<QWidget*> cards;
    for (qsizetype i = 0; i < values_.size(); ++i) {
      const int position = int(i);
      VariantValueCard::Actions actions{
          [this, position](const VariantValue& value) {
            // Typing changes the draft directly without a render, which leaves the input and its
            // cursor undisturbed. The check ignores a card whose position lies past the end of the
            // list.
            if (position < values_.size()) values_[position] = value;
          },
          [this, position] { removeValue(position); },
          [this, position] { selectColor(position); },
          [this, position] { selectImage(position); }};
      cards.append(new VariantValueCard(position, values_[i], selectedType_, mayRemove, actions));
    }
    list_->setCards(cards);
  }
  renderHeader();
}

void AttributePanel::addValue() {
  // The number is the count after the addition: with two values in the list the new one is
  // numbered 3.
  values_.append(VariantValue{variantsWizardTexts().item(QString::number(values_.size() + 1)), std::nullopt,
                              std::nullopt});
  renderValues();
}

void AttributePanel::removeValue(int position) {
  // An index outside the list is ignored, and so is an attempt to remove the only value.
  if (values_.size() <= 1 || position < 0 || position >= values_.size()) return;
  values_.removeAt(position);
  renderValues();
}

// A move leaves the count unchanged, so renderValues refills the cards at their places and does
// not create new ones.
void AttributePanel::reorderValues(int from, int to) {
  moveReorderedEntry(values_, from, to);
  renderValues();
}

void AttributePanel::selectType(VariantOptionType type) {
  // Only the type changes. Colours and pictures already in the values stay there, so going to
  // another type and back shows them again.
  selectedType_ = type;
  // The same card count: every card switches preview and hint in place.
  renderValues();
}

QCoro::Task<void> AttributePanel::selectColor(int position) {
  if (position < 0 || position >= values_.size()) co_return;
  // The panel can be destroyed while the picker is open; this guard becomes null then and is
  // tested before any member is read.
  QPointer<AttributePanel> self(this);
  const QColor start = valuePickerStartColor(values_[position]);
  ColorPickerOptions options;
  const QColor picked = co_await pickColor(this, start, options);
  // An answer after the panel closed changes nothing.
  if (!self || route_.isClosed() || position >= values_.size()) co_return;
  // The colour is stored as text, and no new text is given for the value's name.
  values_[position] = values_[position].copyWith(std::nullopt, colorValueText(picked));
  renderValues();
}

// Opens a second panel with the product's pictures for one value, and returns null without opening
// anything when the position is out of range.
PanelRoute* AttributePanel::selectImage(int position) {
  if (position < 0 || position >= values_.size()) return nullptr;
  QPointer<AttributePanel> self(this);
  // The picture to mark is read once, as the chooser opens.
  const QString current = values_[position].image.value_or(QString());
  return showPanel(this, [this, self, position, current](PanelRoute& route) -> QWidget* {
    // A picture pressed goes to the value at once.
    route.holdsNoDraft();
    const auto& texts = variantsWizardTexts();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("attributeImageChooser"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(UiScale::instance().margins(20));
    auto* title = new QLabel(texts.chooseImage());
    auto* subtitle = new QLabel(texts.imagesAvailable(QString::number(images_.size())));
    column->addWidget(attributePanelHeader(new AttributePanelIconTile(LineIcon::image), title, subtitle));
    // The buttons and tiles hold the route through a guarded pointer, so a tap after the route is
    // gone does nothing.
    QPointer<PanelRoute> chooser(&route);
    // Without pictures a message takes the place of the grid, and cancel is the only action.
    if (images_.isEmpty()) {
      column->addStretch(1);
      auto* icon = new LineIconWidget(LineIcon::image, withOpacity(currentTheme().roles.mutedText, 40), 64);
      column->addWidget(icon, 0, Qt::AlignHCenter);
      auto* none = new QLabel(texts.noImagesAvailable());
      auto* hint = new QLabel(texts.addProductImagesFirst());
      for (QLabel* label : {none, hint}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
      }
      column->addStretch(1);
    } else {
      QWidget* grid = variantsImageGrid(images_, current, [self, chooser, position](const QString& url, int place) {
        // The attribute panel and the chooser are checked separately, so the chooser still closes
        // when the value it was opened for no longer exists.
        if (self && position < self->values_.size()) {
          VariantValue& value = self->values_[position];
          // Only a value without text gets one from the picture. The number is the picture's place
          // in the grid: the third picture gives the text for 3, whichever value it is set on.
          const std::optional<QString> text =
              value.text.isEmpty() ? std::optional<QString>(variantsWizardTexts().imageWithNumber(QString::number(place)))
                                   : std::nullopt;
          value = value.copyWith(text, std::nullopt, url);
          // The value is written and shown before the chooser is dismissed.
          self->renderValues();
        }
        if (chooser) chooser->dismiss();
      });
      column->addWidget(grid, 1);
    }
    auto* cancel = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().cancel());
    setThemeRole(cancel, ThemeRole::textButton);
    QObject::connect(cancel, &QPushButton::clicked, body, [chooser] {
      if (chooser) chooser->dismiss();
    });
    StandardPanelContent::Options options;
    options.width = 460;
    options.actions = {cancel};
    return new StandardPanelContent(route, body, options);
  });
}

// Builds the attribute from the name as typed and the current draft. When attributeFromPanel
// returns none, the callback is not called and the draft stays as it is. This method does not
// dismiss the route, so closing after a save is up to the callback.
void AttributePanel::save() {
  const std::optional<VariantAttribute> attribute =
      attributeFromPanel(name_->text(), selectedType_, values_, isRequired_);
  if (attribute && onSave_) onSave_(*attribute);
}

// Joins the panel to its route: the title label names the draft, and the panel's own cancel and
// save buttons become the actions of the surrounding content.
PanelRoute* showAttributePanel(QWidget* context, std::optional<VariantAttribute> attribute, QStringList images,
                               std::function<void(const VariantAttribute&)> onSave) {
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    auto* panel = new AttributePanel(route, attribute, images, onSave);
    route.nameDraft(panel->titleLabel());
    StandardPanelContent::Options options;
    options.actions = panel->actions();
    return new StandardPanelContent(route, panel, options);
  });
}

}  // namespace ravureda

#include "moc_attribute_panel.cpp"
