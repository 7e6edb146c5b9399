/*
 * Builds the widgets of the wizard's steps and its bottom bar from the wizard state or a few
 * values taken from it, and reports taps and typing through callbacks and signals without changing
 * the state itself. The type step, the template grids, the confirm steps and the bar can be
 * brought up to date in place through setSelected or render; the config and generation steps lay
 * out their content in the constructor. Pictures load in coroutines that outlive the call that
 * starts them, so these hold their widget by QPointer and test it after the wait.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_product_landing_page_wizard.h"
#include "quelva_ravureda/i18n/strings_record_pickers.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/fitted_button.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace ravureda {

namespace {

using WizardType = ProductLandingPageWizardType;

// Sizes are written in logical units and become pixels here, so they follow the interface scale. A
// value that has been through this once must not go through it again.
int wizardPx(double logical) { return UiScale::instance().px(logical); }

// Asked for at each use, not kept, so a widget built or rendered after a language change gets the
// texts of the new language.
const Translations& wizardTexts() { return LocaleSettings::instance().currentTranslations(); }

QLabel* wizardHeading(const QString& text, double scale, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = scaledFont(label->font(), scale);
  if (bold) font.setWeight(QFont::Bold);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

QLabel* wizardMuted(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, currentTheme().colorScheme.onSurfaceVariant);
  label->setPalette(colours);
  label->setWordWrap(true);
  return label;
}

// A centred column at most `maxWidth` wide.
QVBoxLayout* wizardCentredColumn(QWidget* host, int maxWidth, QMargins margins) {
  // `maxWidth` is in logical units and scaled below, while `margins` must already be in pixels, as
  // the callers pass them.
  auto* outer = new QHBoxLayout(host);
  outer->setContentsMargins(margins);
  auto* inner = new QWidget(host);
  inner->setMaximumWidth(wizardPx(maxWidth));
  outer->addStretch(0);
  // The middle has the only stretch factor, so it takes all the width up to its maximum; beyond
  // that the two side stretches share the rest and centre it.
  outer->addWidget(inner, 1);
  outer->addStretch(0);
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(wizardPx(12));
  return column;
}

QLabel* wizardIconLabel(LineIcon icon, const QColor& colour, int side, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(lineIcon(icon, colour, wizardPx(side)).pixmap(wizardPx(side), wizardPx(side)));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// A picture box of a width-to-height ratio that draws its image cropped
// to cover, an error icon when it cannot be loaded, a spinner while it loads.
class WizardCoverPicture final : public QWidget {
 public:
  WizardCoverPicture(const QString& url, double ratio, QWidget* parent) : QWidget(parent), ratio_(ratio) {
    setObjectName(QStringLiteral("wizardGeneratedImage"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height follows from the width through heightForWidth: at a ratio of 9:32 a width of 90
    // asks for a height of 320. A fixed size set by the owner overrides this.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    (void)load(QPointer<WizardCoverPicture>(this), QUrl(url));
  }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override { return int(width / ratio_); }
  [[nodiscard]] bool failed() const { return failed_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, wizardPx(12), wizardPx(12));
    painter.setClipPath(clip);
    painter.fillRect(box, currentTheme().colorScheme.surfaceContainerHighest);
    if (!image_.isNull()) {
      // Scaled until both sides cover the box, then centred with a negative offset where it
      // overhangs. A square picture in a 200 by 700 box becomes 700 by 700 and is drawn at x =
      // -250; the rounded clip set above cuts off the rest.
      const QImage filled = image_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
      painter.drawImage(QPointF((width() - filled.width()) / 2.0, (height() - filled.height()) / 2.0), filled);
      return;
    }
    const int side = wizardPx(40);
    const QRectF iconBox(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side);
    // Reached while no picture is there. failed_ stays false until the load returns, so the plain
    // picture icon stands for loading and the error icon for a load that gave nothing.
    paintLineIcon(painter, iconBox, failed_ ? LineIcon::errorOutline : LineIcon::image,
                  failed_ ? currentTheme().colorScheme.error : currentTheme().colorScheme.onSurfaceVariant);
  }

 private:
  // Static and with its arguments by value, because the coroutine goes on after the constructor
  // has returned and the widget may be deleted before the picture arrives. Touching members
  // without the test of `self` after the wait would then reach freed memory.
  static QCoro::Task<void> load(QPointer<WizardCoverPicture> self, QUrl url) {
    const QImage image = co_await NetworkImageCache::instance().load(std::move(url));
    if (!self) co_return;
    self->image_ = image;
    // A null image is how a failed load shows itself here; the repaint is asked for in both cases.
    self->failed_ = image.isNull();
    self->update();
  }
  double ratio_;
  QImage image_;
  bool failed_ = false;
};

QList<WizardTypeCard*> makeWizardTypeCards(WizardType selected, const std::function<void(WizardType)>& onChosen) {
  const auto& t = wizardTexts().productLandingPageWizard().step1();
  struct Option {
    WizardType type;
    QString title;
    QString description;
  };
  // The order here is the order of the cards in the grid and of their entrance, since the type
  // step uses a card's position as its index. `custom` has no card: while it is the selected type,
  // none is marked.
  const QList<Option> options = {
      {WizardType::empty, t.empty(), t.emptyDescription()},
      {WizardType::image, t.image() + t.aiSuffix(), t.imageNext()},
      {WizardType::template_, t.template_(), t.templateNext()},
      {WizardType::ai, t.aiLandingPage(), t.aiDescription()},
  };
  QList<WizardTypeCard*> cards;
  // The lambda copies the type and the callback. A captured reference to `option` would dangle as
  // soon as this function returns, long before a tap.
  for (const Option& option : options)
    cards.append(new WizardTypeCard(option.type, option.title, option.description, option.type == selected,
                                    [onChosen, type = option.type] { onChosen(type); }));
  return cards;
}

LineIcon wizardTypeIcon(WizardType type) {
  switch (type) {
    case WizardType::empty: return LineIcon::file;
    case WizardType::image: return LineIcon::image;
    case WizardType::template_: return LineIcon::apps;
    case WizardType::ai: return LineIcon::sparkle;
    case WizardType::custom: return LineIcon::add;
  }
  return LineIcon::add;
}

}  // namespace

// ---- type step --------------------------------------------------------------

WizardTypeCard::WizardTypeCard(ProductLandingPageWizardType type, QString title, QString description, bool selected,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      type_(type),
      title_(std::move(title)),
      description_(std::move(description)),
      selected_(selected),
      onTap_(std::move(onTap)) {
  // The name ends in the enum's number, so the card of `empty` is wizardTypeCard_2. Reordering
  // ProductLandingPageWizardType changes these names.
  setObjectName(QStringLiteral("wizardTypeCard_") + QString::number(int(type)));
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(title_);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumHeight(wizardPx(150));
}

QColor WizardTypeCard::accentOf(ProductLandingPageWizardType type) {
  switch (type) {
    case WizardType::custom: return QColor(0x61, 0x61, 0x61);
    case WizardType::image: return QColor(0x15, 0x65, 0xC0);
    case WizardType::empty: return QColor(0x2E, 0x7D, 0x32);
    case WizardType::template_: return QColor(0xE6, 0x51, 0x00);
    case WizardType::ai: return QColor(0x7B, 0x1F, 0xA2);
  }
  return QColor(0x61, 0x61, 0x61);
}

void WizardTypeCard::setProgress(double progress) {
  progress = std::clamp(progress, 0.0, 1.0);
  // The entrance sets the progress of every card at each tick; a card still waiting at 0 or
  // already whole at 1 is not painted again.
  if (progress == progress_) return;
  progress_ = progress;
  update();
}

void WizardTypeCard::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

void WizardTypeCard::paintEvent(QPaintEvent*) {
  // At zero the card draws nothing but keeps its place in the grid, so the layout does not move as
  // the cards appear.
  if (progress_ <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(progress_);
  // Arrives from below, growing to its size.
  const double eased = wizardEaseOutCubic(progress_);
  // At progress 0.5 the card is half opaque, at 0.94 of its size, and 0.125 of 150 logical units,
  // about 19, below its place: the eased value there is 0.875. At 1 the scale is 1 and the shift
  // is gone.
  const double scale = 0.88 + 0.12 * progress_;
  // The painter moves to the card's centre, scales, and moves back, so the card grows about its
  // middle. Without the move back everything below would be drawn half a card too far right and
  // down.
  painter.translate(width() / 2.0, height() / 2.0 + (1 - eased) * wizardPx(150));
  painter.scale(scale, scale);
  painter.translate(-width() / 2.0, -height() / 2.0);

  const Theme& theme = currentTheme();
  const QColor accent = accentOf(type_);
  const bool dark = theme.brightness == Brightness::dark;
  // The accents are dark colours; on a dark theme a lighter shade is used for the icon and the
  // selected border, and the fill below is made more opaque.
  const QColor primary = dark ? accent.lighter(150) : accent;
  QColor fill = accent;
  fill.setAlphaF(dark ? 0.16 : 0.07);
  // A pen is drawn half on each side of its line. The widest one here, 2.5, reaches 1.25 outwards,
  // so the inset of 1.5 keeps the selected border inside the widget.
  const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor border = selected_ ? primary : theme.colorScheme.outline;
  if (!selected_) border.setAlphaF(0.35);
  painter.setPen(QPen(border, selected_ ? 2.5 : 1.0));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, wizardPx(18), wizardPx(18));

  const int pad = wizardPx(12);
  painter.setFont(scaledFont(font(), 0.85));
  painter.setPen(theme.colorScheme.onSurfaceVariant);
  // The description has the top 30 % of the box and the title the bottom 25 %, each within the
  // padding, which leaves the middle to the icon. Text wraps inside its own part.
  const QRectF top(box.left() + pad, box.top() + pad, box.width() - 2 * pad, box.height() * 0.3);
  painter.drawText(top, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, description_);

  // A third of the width at most, so the icon shrinks on a narrow card: a box 120 wide gets an
  // icon of 40 instead of the scaled 56.
  const int iconSide = std::min(wizardPx(56), int(box.width() / 3));
  const QRectF iconBox(box.center().x() - iconSide / 2.0, box.center().y() - iconSide / 2.0, iconSide, iconSide);
  paintLineIcon(painter, iconBox, wizardTypeIcon(type_), primary, 1.6);

  QFont bold = font();
  bold.setWeight(QFont::Bold);
  painter.setFont(bold);
  painter.setPen(theme.colorScheme.onSurface);
  const QRectF bottom(box.left() + pad, box.bottom() - pad - box.height() * 0.25, box.width() - 2 * pad,
                      box.height() * 0.25);
  painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, title_);
}

void WizardTypeCard::mouseReleaseEvent(QMouseEvent* event) {
  // The tap counts on release and only inside the card, so a press that is dragged off it chooses
  // nothing. An empty callback is tested first because calling one would throw.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

WizardTypeStep::WizardTypeStep(ProductLandingPageWizardType selected,
                               std::function<void(ProductLandingPageWizardType)> onChosen, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("wizardTypeStep"));
  cards_ = makeWizardTypeCards(selected, onChosen);
  // The grid takes plain widgets; cards_ keeps the same pointers with their own type, in the same
  // order, for setProgress and setSelected.
  QList<QWidget*> children(cards_.begin(), cards_.end());
  auto* column = new QHBoxLayout(this);
  column->setContentsMargins(wizardPx(24), wizardPx(24), wizardPx(24), wizardPx(102));
  // The column count and the width bound depend on the window, which the step may not have yet.
  // Both are worked out again in placeGrid at each resize.
  grid_ = new FlexGrid(columns(), wizardPx(16), children);
  column->addStretch(0);
  column->addWidget(grid_, 1);
  column->addStretch(0);
  entrance_ = new AnimationController(std::chrono::milliseconds(2000), this);
  // Connected before forward() starts the run, so no value is missed. The time is eased first and
  // then spread over the cards: at value 0.5, v is 0.875, card 0 is already whole (1.4, cut to 1)
  // and card 3 stands at 0.8.
  connect(entrance_, &AnimationController::valueChanged, this, [this](double value) {
    const double v = wizardEaseOutCubic(value);
    for (int i = 0; i < cards_.size(); ++i) cards_.at(i)->setProgress(wizardTypeCardProgress(v, i));
  });
  entrance_->forward();
}

void WizardTypeStep::setSelected(ProductLandingPageWizardType type) {
  // Each card is set, so the former choice loses its mark in the same pass; `custom` matches no
  // card and clears them all.
  for (WizardTypeCard* card : cards_) card->setSelected(card->type() == type);
}

int WizardTypeStep::columns() const {
  // Until the step sits in a window, the narrow grid.
  const double windowWidth = window() != this ? logicalWindowWidthOf(this) : 0;
  // The four cards stand in one row or in two rows of two. The width that counts is the window's
  // in logical units, not the step's own.
  return windowWidth >= 600 ? 4 : 2;
}

void WizardTypeStep::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeGrid();
}

void WizardTypeStep::placeGrid() {
  // Compared first, because this runs at each resize and the column count changes only when the
  // window crosses the 600 mark.
  if (grid_->columnCount() != columns()) grid_->setColumns(columns());
  // Bounded by the window's width (no bound until the step sits in one);
  // within it the grid takes the width it has, centred.
  if (window() != this) grid_->setMaximumWidth(wizardPx(wizardTypeGridMaxWidth(logicalWindowWidthOf(this))));
}

// ---- config step ------------------------------------------------------------

WizardConfigStep::WizardConfigStep(const QString& name, const std::optional<quelva::Product>& product,
                                   std::function<void(QString)> onName, std::function<void()> onPick,
                                   std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), onPick_(std::move(onPick)) {
  setObjectName(QStringLiteral("wizardConfigStep"));
  const auto& t = wizardTexts().productLandingPageWizard().step1();
  const Theme& theme = currentTheme();
  QVBoxLayout* column = wizardCentredColumn(this, 560, QMargins(wizardPx(24), wizardPx(24), wizardPx(24), wizardPx(102)));
  column->addWidget(wizardHeading(t.nameLabel(), 1.05, true, this));
  name_ = new QLineEdit(name, this);
  name_->setObjectName(QStringLiteral("wizardNameField"));
  name_->setPlaceholderText(t.nameHint());
  name_->setMinimumHeight(wizardPx(44));
  // textEdited comes from the user's typing alone; text set by the program would not be reported
  // back as a change of name.
  connect(name_, &QLineEdit::textEdited, this, [onName = std::move(onName)](const QString& text) { onName(text); });
  // A press anywhere outside the field drops its focus.
  new PressOutsideWatcher(name_, [field = name_] {
    if (field->hasFocus()) field->clearFocus();
  });
  column->addWidget(name_);
  column->addSpacing(wizardPx(8));
  column->addWidget(wizardHeading(t.product(), 1.05, true, this));

  productRow_ = new QWidget(this);
  productRow_->setObjectName(QStringLiteral("wizardProductRow"));
  // A plain QWidget paints the border of its style sheet only with this attribute.
  productRow_->setAttribute(Qt::WA_StyledBackground);
  productRow_->setCursor(Qt::PointingHandCursor);
  // The rule names the row's id, so the border does not spread to the avatar, title and button
  // inside it.
  productRow_->setStyleSheet(QStringLiteral("#wizardProductRow { border: 1px solid %1; border-radius: %2px; }")
                                 .arg(theme.colorScheme.outline.name())
                                 .arg(wizardPx(14)));
  // A plain widget has no clicked signal; eventFilter below turns a mouse release on the row into
  // onPick_.
  productRow_->installEventFilter(this);
  auto* row = new QHBoxLayout(productRow_);
  row->setContentsMargins(wizardPx(12), wizardPx(10), wizardPx(12), wizardPx(10));
  auto* avatar = new QLabel(productRow_);
  avatar->setObjectName(QStringLiteral("wizardProductAvatar"));
  const int side = wizardPx(40);
  avatar->setFixedSize(side, side);
  // The bag icon is there at once and stays when the product has no photo or the photo fails to
  // load.
  avatar->setPixmap(roundPicture(QImage(), side, LineIcon::shoppingBag));
  if (product && product->photoUrl && !product->photoUrl->isEmpty()) {
    // The lambda captures nothing on purpose: it is gone at the end of this block while its
    // coroutine may still be waiting, and captures would be gone with it. Parameters are copied
    // into the coroutine and live as long as it does.
    auto load = [](QPointer<QLabel> label, QUrl url, int side) -> QCoro::Task<void> {
      const QImage image = co_await NetworkImageCache::instance().load(std::move(url));
      // The label may have been deleted while the photo loaded, and a null image must not replace
      // the placeholder.
      if (!label || image.isNull()) co_return;
      label->setPixmap(roundPicture(image, side, LineIcon::shoppingBag));
    };
    (void)load(avatar, QUrl(*product->photoUrl), side);
  }
  row->addWidget(avatar);
  // A chosen product without a name shows the hint text, though it still gets the clear button and
  // not the chevron.
  const bool named = product && !product->name.isEmpty();
  productTitle_ = new DataLabel(named ? product->name : t.productHint(), 2, productRow_);
  productTitle_->setObjectName(QStringLiteral("wizardProductTitle"));
  row->addWidget(productTitle_, 1);
  if (product) {
    // The button handles its own mouse events, so clearing the product does not also reach the
    // row's filter and open the picker.
    clear_ = new QToolButton(productRow_);
    clear_->setObjectName(QStringLiteral("wizardProductClear"));
    clear_->setToolTip(t.clear());
    clear_->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurfaceVariant, wizardPx(18)));
    clear_->setAutoRaise(true);
    connect(clear_, &QToolButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
    row->addWidget(clear_);
  } else {
    auto* forward = new QLabel(productRow_);
    forward->setAlignment(Qt::AlignCenter);
    showReadingChevron(forward, ReadingWay::ahead, theme.colorScheme.onSurfaceVariant, wizardPx(18));
    row->addWidget(forward);
  }
  column->addWidget(productRow_);
  column->addStretch(1);
}

bool WizardConfigStep::eventFilter(QObject* watched, QEvent* event) {
  // Each mouse release on the row ends here, whichever button it was, but only the left one opens
  // the picker. Everything else goes on to the base class.
  if (watched == productRow_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && onPick_) onPick_();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- template steps ---------------------------------------------------------

WizardImageTemplateGrid::WizardImageTemplateGrid(int selected, std::function<void(int)> onChosen, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("wizardImageTemplateGrid"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wizardPx(16), wizardPx(16), wizardPx(16), wizardPx(16));
  column->addWidget(wizardHeading(wizardTexts().productLandingPageWizard().step2().designGallery(), 1.2, true, this));
  const QList<LandingPageTemplate>& rows = builtInLandingPageTemplates();
  QList<QWidget*> cells;
  // A template is known by its position: `i` is what onChosen reports and what setSelected
  // compares, so the cards must stay in the order of the built-in list.
  for (int i = 0; i < rows.size(); ++i) {
    LandingPageTemplateCard::Options card;
    // The shown number counts from one: an unnamed template at index 2 reads "Template 3".
    card.name = rows.at(i).name.isEmpty() ? QStringLiteral("Template ") + QString::number(i + 1) : rows.at(i).name;
    card.previewImageUrl = rows.at(i).previewImageUrl;
    card.selected = i == selected;
    card.aspectRatio = 9.0 / 16.0;
    card.onTap = [onChosen, i] { onChosen(i); };
    auto* made = new LandingPageTemplateCard(std::move(card));
    cards_.append(made);
    cells.append(made);
  }
  grid_ = new FlexGrid(columns(), wizardPx(12), cells);
  column->addWidget(grid_);
}

void WizardImageTemplateGrid::setSelected(int index) {
  // An index outside the list, such as -1, takes the mark off all the cards.
  for (int i = 0; i < cards_.size(); ++i) cards_.at(i)->setSelected(i == index);
}

int WizardImageTemplateGrid::columns() const {
  // The layout's side margins, 16 each, are taken off in pixels, and the rest is divided by the
  // zoom, as the column limits are in logical units. At zoom 1 a width of 992 leaves 960, which
  // gives 4 columns.
  return wizardTemplateGridColumns((width() - wizardPx(32)) / UiScale::instance().zoom());
}

void WizardImageTemplateGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The first count was taken in the constructor, before the layout gave the grid its width, so
  // the resize has to correct it; later ones change it only when a limit is crossed.
  if (grid_->columnCount() != columns()) grid_->setColumns(columns());
}

WizardApiTemplateGrid::WizardApiTemplateGrid(
    ProductLandingPageTemplateResourceController* controller,
    const std::optional<quelva::ProductLandingPageTemplate>& selected,
    std::function<void(quelva::ProductLandingPageTemplate)> onTapped, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("wizardApiTemplateGrid"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wizardPx(16), wizardPx(16), wizardPx(16), wizardPx(16));
  const auto& stepper = wizardTexts().productLandingPage().stepper();
  // Without a controller there is nothing to list, and the step ends with the loading text. list_
  // is not made on this path, which is why cards() tests it and setSelected then marks nothing.
  if (!controller) {
    auto* loading = wizardMuted(stepper.templatesLoading(), this);
    loading->setObjectName(QStringLiteral("wizardTemplatesLoading"));
    loading->setAlignment(Qt::AlignCenter);
    column->addWidget(loading);
    return;
  }
  ResourceViewConfig<ProductLandingPageTemplateResourceController, quelva::ProductLandingPageTemplate> config;
  config.searchHint = wizardTexts().recordPickers().searchHint();
  config.expand = false;
  const std::optional<QString> selectedId = selected ? std::optional<QString>(selected->id) : std::nullopt;
  selected_ = selectedId;
  // The builder below is stored in the list's configuration and called when records are to be
  // drawn, after this constructor has returned. It reaches the grid through this pointer, so that
  // it can tell when the grid is gone.
  QPointer<WizardApiTemplateGrid> self(this);
  config.listBuilder = [selectedId, onTapped, self](const SharedRecordList<quelva::ProductLandingPageTemplate>& items,
                                                    ProductLandingPageTemplateResourceController&) -> QWidget* {
    // The builder also runs for an empty result, and the text made here takes the place of the
    // grid. It is worded at that moment, in the language then current.
    if (items.isEmpty()) {
      auto* empty = wizardMuted(wizardTexts().productLandingPage().stepper().noTemplates(), nullptr);
      empty->setAlignment(Qt::AlignCenter);
      return empty;
    }
    QList<QWidget*> cells;
    for (const quelva::ProductLandingPageTemplate& item : items) {
      LandingPageTemplateCard::Options card;
      card.name = item.name;
      card.previewImageUrl = item.imageUrl;
      // The selection as it is when the list is drawn; later taps mark it in place.
      card.selected = self && self->selected_ ? *self->selected_ == item.id : selectedId == item.id;
      card.aspectRatio = 9.0 / 16.0;
      // The whole record is copied into the callback, so a tap hands over the template even after
      // the list has been replaced.
      card.onTap = [onTapped, item] { onTapped(item); };
      auto* made = new LandingPageTemplateCard(std::move(card));
      // The id travels on the card itself, so setSelected can match a card without knowing its
      // record or its position.
      made->setProperty("templateId", item.id);
      cells.append(made);
    }
    // Works as in the built-in grid, with the width at the time the list is drawn. With the grid
    // gone the width counts as 0, which gives 2 columns.
    const double width = self ? (self->width() - wizardPx(32)) / UiScale::instance().zoom() : 0;
    return new FlexGrid(wizardTemplateGridColumns(width), wizardPx(12), cells);
  };
  list_ = makeResourceView<ProductLandingPageTemplateResourceController, quelva::ProductLandingPageTemplate>(
      *controller, std::move(config), this);
  list_->setObjectName(QStringLiteral("wizard_api_template_step"));
  column->addWidget(list_);
}

void WizardApiTemplateGrid::setSelected(const std::optional<QString>& templateId) {
  // Stored before the cards are marked, because lists drawn later read the choice from here. The
  // cards on show are changed in place, so a tap does not build the list again.
  selected_ = templateId;
  for (LandingPageTemplateCard* card : cards())
    card->setSelected(templateId && card->property("templateId").toString() == *templateId);
}

QList<LandingPageTemplateCard*> WizardApiTemplateGrid::cards() const {
  // Searched for at each call: the builder makes new cards whenever the list is drawn, and
  // pointers kept from an earlier list could be dangling.
  return list_ ? list_->findChildren<LandingPageTemplateCard*>() : QList<LandingPageTemplateCard*>{};
}

// ---- confirm steps ----------------------------------------------------------

namespace {

ComposerFieldCard* makeWizardComposer(AttachmentStrip* strip, const QString& hint, const QString& prompt, int maxHeight,
                                      std::function<void(QString)> onPrompt, std::vector<QWidget*> leading,
                                      std::function<void()> onPaste) {
  ComposerFieldCardOptions card;
  card.attachmentStrip = strip;
  card.field.hintText = hint;
  card.field.maxHeight = wizardPx(maxHeight);
  card.field.padding = QMargins(wizardPx(12), wizardPx(12), wizardPx(12), 0);
  // The text keeps 56 clear below it when there are buttons in the card and 12 when there are
  // none. This has to be read before `leading` is moved into the options further down.
  card.field.contentPadding = QMargins(0, 0, 0, leading.empty() ? wizardPx(12) : wizardPx(56));
  // Tested before the move in the next line, after which `onPaste` may hold nothing. Without a
  // callback pastes are not intercepted.
  card.field.interceptPaste = static_cast<bool>(onPaste);
  card.field.onPaste = std::move(onPaste);
  card.leadingActions = std::move(leading);
  card.borderRadius = 24;
  // A press outside the field drops its focus.
  auto field = std::make_shared<QPointer<QWidget>>();
  // The options need this callback before the editor exists, so it holds a shared pointer that is
  // filled once the composer is made. The QPointer inside turns null if the editor is deleted
  // first.
  card.field.onTapOutside = [field] {
    if (*field && (*field)->hasFocus()) (*field)->clearFocus();
  };
  auto* composer = new ComposerFieldCard(std::move(card));
  ComposerTextEdit* editor = composer->field()->editor();
  *field = editor;
  // Set before textChanged is connected, so filling in the stored prompt is not reported as an
  // edit. The cursor then goes to the end, where typing continues.
  editor->setPlainText(prompt);
  editor->moveCursor(QTextCursor::End);
  QObject::connect(editor, &QPlainTextEdit::textChanged, composer,
                   [editor, onPrompt = std::move(onPrompt)] { onPrompt(editor->toPlainText()); });
  return composer;
}

AttachmentStrip* makeWizardStrip(const QList<quelva::Attachment>& attachments, AttachmentStripServices services,
                                 std::function<void(QList<quelva::Attachment>)> onChanged) {
  AttachmentStripOptions options;
  // Both confirm steps make their strip here, so the merchant can attach the same kinds of things
  // in the image way and in the AI way.
  options.types = AttachmentPresets::landingPage();
  options.attachments = attachments;
  options.onChanged = std::move(onChanged);
  return new AttachmentStrip(std::move(options), std::move(services));
}

}  // namespace

WizardConfirmStep::WizardConfirmStep(const ProductLandingPageWizardState& state, AttachmentStripServices strip,
                                     WizardConfirmCallbacks callbacks, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("wizardConfirmStep"));
  const auto& t = wizardTexts();
  const Theme& theme = currentTheme();
  QVBoxLayout* column = wizardCentredColumn(this, 560, QMargins(wizardPx(16), wizardPx(16), wizardPx(16), wizardPx(16)));
  column->addWidget(wizardHeading(t.productLandingPageWizard().step2Confirm().confirm(), 1.4, true, this));
  column->addWidget(wizardMuted(t.productLandingPageWizard().step2Confirm().reviewContext(), this));
  column->addWidget(wizardHeading(t.productLandingPageWizard().step2().designGallery(), 1.05, true, this));
  // A holder with its own row keeps the preview's place in the column, so showPreview can replace
  // the card without touching the rest of the step.
  previewHolder_ = new QWidget(this);
  auto* previewRow = new QHBoxLayout(previewHolder_);
  previewRow->setContentsMargins(0, 0, 0, 0);
  column->addWidget(previewHolder_);
  column->addWidget(wizardHeading(t.productLandingPageWizard().step2Confirm().promptLabel(), 1.05, true, this));

  // The strip and the two buttons are made first because the composer takes them in; the buttons
  // get no parent here for the same reason.
  strip_ = makeWizardStrip(state.attachments, std::move(strip), callbacks.onAttachments);
  templateButton_ = new QPushButton;
  templateButton_->setObjectName(QStringLiteral("wizardTemplateButton"));
  templateButton_->setIcon(lineIcon(LineIcon::apps, theme.colorScheme.onSecondaryContainer, wizardPx(18)));
  templateButton_->setMinimumHeight(wizardPx(36));
  templateButton_->setMaximumWidth(wizardPx(220));
  connect(templateButton_, &QPushButton::clicked, this, [open = callbacks.onTemplatePanel] { open(); });
  settingsButton_ = new QToolButton;
  settingsButton_->setObjectName(QStringLiteral("wizardSettingsButton"));
  settingsButton_->setToolTip(t.imageLandingPageGen().options().title());
  settingsButton_->setIcon(lineIcon(LineIcon::settings, theme.colorScheme.onSecondaryContainer, wizardPx(20)));
  settingsButton_->setFixedSize(wizardPx(36), wizardPx(36));
  connect(settingsButton_, &QToolButton::clicked, this, [open = callbacks.onSettingsPanel] { open(); });
  composer_ = makeWizardComposer(strip_, t.imageLandingPageGen().input().hint(), state.prompt, 180, callbacks.onPrompt,
                                 {templateButton_, settingsButton_}, callbacks.onPaste);
  composer_->setObjectName(QStringLiteral("wizardConfirmComposer"));
  column->addWidget(composer_);
  column->addStretch(1);
  // The button's label and the preview are not set above. The same code that follows later changes
  // fills them in the first time.
  render(state);
}

void WizardConfirmStep::render(const ProductLandingPageWizardState& state) {
  // A change made in the strip comes back through the state, and an equal list is left alone. What
  // changed elsewhere is put in, for example a pasted picture whose placeholder has become its
  // stored address. The prompt is not written back, which would disturb the cursor while the
  // merchant types.
  if (strip_->attachments() != state.attachments) strip_->setAttachments(state.attachments);
  const std::optional<int> row = state.imageTemplateIndex();
  const QString name = row ? builtInLandingPageTemplates().at(*row).name.trimmed() : QString();
  // No template, an index out of range and a blank name all give the general "choose" text.
  templateButton_->setText(name.isEmpty() ? wizardTexts().imageLandingPageGen().templates().chooseTemplate() : name);
  // A render can follow each typed letter; the preview card is rebuilt only when the template is
  // another one.
  if (shownRow_ != row) showPreview(row);
}

void WizardConfirmStep::showPreview(std::optional<int> row) {
  shownRow_ = row;
  // Deleting the widget also takes it out of its parent and its layout, so the new one stands
  // alone in the row. Both branches below set preview_ again, so it does not stay dangling.
  delete preview_;
  if (row) {
    const LandingPageTemplate& design = builtInLandingPageTemplates().at(*row);
    LandingPageTemplateCard::Options card;
    card.name = design.name.isEmpty() ? QStringLiteral("—") : design.name;
    card.previewImageUrl = design.previewImageUrl;
    card.aspectRatio = 9.0 / 16.0;
    preview_ = new LandingPageTemplateCard(std::move(card), previewHolder_);
  } else {
    // A dash takes the preview's place when no template is chosen, and is given the same fixed
    // size, so the composer does not jump.
    auto* none = new QLabel(QStringLiteral("—"), previewHolder_);
    none->setAlignment(Qt::AlignCenter);
    none->setMinimumHeight(wizardPx(200));
    preview_ = none;
  }
  preview_->setObjectName(QStringLiteral("wizardConfirmPreview"));
  // 9:16, at a size that leaves the composer in view.
  preview_->setFixedSize(wizardPx(200), wizardPx(200 * 16 / 9.0));
  // The cast holds because the constructor gives the holder a QHBoxLayout; QLayout itself has no
  // addWidget that takes a stretch and an alignment.
  static_cast<QHBoxLayout*>(previewHolder_->layout())->addWidget(preview_, 1, Qt::AlignHCenter);
}

QString wizardAiSummary(const ProductLandingPageWizardState& state) {
  const auto& t = wizardTexts().productLandingPageWizard();
  // A name of spaces alone counts as none and is replaced by the field's hint; a missing or
  // unnamed product is shown as a dash.
  const QString name = state.name.trimmed();
  const QString product =
      state.selectedProduct && !state.selectedProduct->name.isEmpty() ? state.selectedProduct->name : QStringLiteral("—");
  // Names are data: isolated, so that their direction cannot turn the line.
  return t.stepAiConfirm().pageAndProduct(isolatedText(name.isEmpty() ? t.step1().nameHint() : name),
                                          isolatedText(product));
}

WizardAiConfirmStep::WizardAiConfirmStep(const ProductLandingPageWizardState& state, AttachmentStripServices strip,
                                         std::function<void(QList<quelva::Attachment>)> onAttachments,
                                         std::function<void(QString)> onPrompt, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("wizardAiConfirmStep"));
  const auto& t = wizardTexts().productLandingPageWizard().stepAiConfirm();
  QVBoxLayout* column = wizardCentredColumn(this, 560, QMargins(wizardPx(16), wizardPx(16), wizardPx(16), wizardPx(16)));
  column->addWidget(wizardHeading(t.title(), 1.4, true, this));
  summary_ = wizardMuted(QString(), this);
  summary_->setObjectName(QStringLiteral("wizardAiSummary"));
  // The summary holds names typed by people. As plain text, a name with angle brackets is shown as
  // it is and not read as markup.
  summary_->setTextFormat(Qt::PlainText);
  column->addWidget(summary_);
  column->addWidget(wizardHeading(t.instructionsLabel(), 1.05, true, this));
  strip_ = makeWizardStrip(state.attachments, std::move(strip), std::move(onAttachments));
  // There are no buttons and no paste callback here, so the text goes down to the smaller bottom
  // padding and pastes are left to the editor.
  composer_ = makeWizardComposer(strip_, t.instructionsHint(), state.prompt, 140, std::move(onPrompt), {}, nullptr);
  composer_->setObjectName(QStringLiteral("wizardAiComposer"));
  column->addWidget(composer_);
  column->addStretch(1);
  render(state);
}

void WizardAiConfirmStep::render(const ProductLandingPageWizardState& state) {
  // Unlike the composer's text, the summary is written at each render, as the name and product it
  // shows come from other steps.
  summary_->setText(wizardAiSummary(state));
  if (strip_->attachments() != state.attachments) strip_->setAttachments(state.attachments);
}

// ---- generation steps -------------------------------------------------------

QString wizardFailureText(const ProductLandingPageWizardState& state, bool aiPage) {
  const auto& t = wizardTexts();
  switch (state.failure) {
    // The reason is put into words at this moment, so the text is in the language current when the
    // step is built.
    case WizardFailure::message: return failureText(state.reason, t);
    case WizardFailure::selectProduct: return t.productLandingPageWizard().errors().selectProduct();
    case WizardFailure::enterName: return t.productLandingPageWizard().errors().enterName();
    case WizardFailure::noModels: return t.imageLandingPageGen().options().noModels();
    case WizardFailure::imageStartFailed: return t.imageLandingPageGen().errors().startFailed();
    // A failure without a message: each step's own words, below.
    case WizardFailure::generationFailed:
    case WizardFailure::none: break;
  }
  return aiPage ? t.productLandingPageWizard().stepAiGenerate().failed()
                : t.productLandingPageWizard().step3().unknownError();
}

WizardGenerationStep::WizardGenerationStep(const ProductLandingPageWizardState& state, bool aiPage, QWidget* parent)
    : QWidget(parent) {
  setObjectName(aiPage ? QStringLiteral("wizardAiGenerateStep") : QStringLiteral("wizardGenerateStep"));
  const auto& t = wizardTexts().productLandingPageWizard();
  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wizardPx(16), wizardPx(32), wizardPx(16), wizardPx(16));
  column->setSpacing(wizardPx(12));
  column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  const auto centred = [&](QWidget* widget) { column->addWidget(widget, 0, Qt::AlignHCenter); };
  // One branch fills the step, and shown_ records which content that was. The branches are not
  // always one per state: a completed generation has two forms, and one without a picture looks
  // like an idle one.
  switch (state.generationState) {
    case WizardGenerationState::generating: {
      shown_ = Shown::generating;
      auto* logo = new QuelvaAnimatedLogo(this);
      logo->setFixedSize(wizardPx(72), wizardPx(72));
      centred(logo);
      message_ = wizardHeading(aiPage ? t.stepAiGenerate().generating() : t.step3().generatingImage(), 1.1, true, this);
      message_->setAlignment(Qt::AlignCenter);
      centred(message_);
      // The AI job alone gets a line about how long it takes.
      if (aiPage) {
        auto* hint = wizardMuted(t.stepAiGenerate().timeHint(), this);
        hint->setFont(scaledFont(hint->font(), 0.85));
        centred(hint);
      }
      break;
    }
    case WizardGenerationState::failed: {
      shown_ = Shown::failed;
      centred(wizardIconLabel(LineIcon::errorOutline, theme.colorScheme.error, 48, this));
      message_ = new DataLabel(wizardFailureText(state, aiPage), 6, this);
      message_->setAlignment(Qt::AlignCenter);
      message_->setWordWrap(true);
      // Bounded so that a long message from the platform wraps into a readable block instead of
      // widening the step.
      message_->setMaximumWidth(wizardPx(480));
      centred(message_);
      break;
    }
    case WizardGenerationState::completed:
      // The AI way has a page to open and no picture to show; the primary button does the opening.
      if (aiPage) {
        shown_ = Shown::pageReady;
        centred(wizardIconLabel(LineIcon::checkCircleOutline, theme.colorScheme.primary, 56, this));
        message_ = wizardHeading(t.step3().imageReady(), 1.2, true, this);
        centred(message_);
        centred(wizardMuted(t.stepAiGenerate().openEditor(), this));
        break;
      }
      if (state.generatedImageUrl) {
        shown_ = Shown::image;
        message_ = wizardHeading(t.step3().imageReady(), 1.2, true, this);
        centred(message_);
        // The height decides the size: with 700 pixels of height, 700 * 9 / 32 is 196.875, cut to
        // 196, well below the bound of 360. The fixed size also overrides the picture's own
        // height-for-width.
        auto* picture = new WizardCoverPicture(*state.generatedImageUrl, 9.0 / 32.0, this);
        // At most 360 wide and 700 high, in 9:32.
        picture->setFixedSize(std::min(wizardPx(360), int(wizardPx(700) * 9.0 / 32.0)), wizardPx(700));
        centred(picture);
        break;
      }
      // Completed, but without an address for the picture: the spinner below is shown, as there is
      // nothing to draw.
      [[fallthrough]];
    case WizardGenerationState::idle: {
      shown_ = Shown::progress;
      auto* spinner = new ProgressSpinner(wizardPx(36), this);
      centred(spinner);
      break;
    }
  }
}

// ---- bottom bar -------------------------------------------------------------

WizardBottomBar::WizardBottomBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("wizardBottomBar"));
  setAttribute(Qt::WA_StyledBackground);
  const Theme& theme = currentTheme();
  QColor frost = theme.colorScheme.surface;
  frost.setAlphaF(0.92);
  // The background is written with its alpha, which QColor::name() leaves out by default; the bar
  // would be opaque otherwise. The rule names the bar's id, so its children keep their own looks.
  setStyleSheet(QStringLiteral("#wizardBottomBar { background: %1; border: 1px solid %2; border-radius: %3px; }")
                    .arg(frost.name(QColor::HexArgb), theme.colorScheme.outlineVariant.name())
                    .arg(wizardPx(28)));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wizardPx(8), wizardPx(8), wizardPx(8), wizardPx(8));
  row->setSpacing(wizardPx(8));
  previous_ = new QPushButton(this);
  bindTexts(previous_, [this] {
    previous_->setText(wizardTexts().productLandingPageWizard().previous());
    // The primary label is worded by the view: drawn again whatever it says.
    rendered_ = false;
  });
  previous_->setObjectName(QStringLiteral("wizardPrevious"));
  previous_->setFlat(true);
  previous_->setMinimumHeight(wizardPx(40));
  showReadingChevron(previous_, ReadingWay::back, theme.colorScheme.primary, wizardPx(18));
  connect(previous_, &QPushButton::clicked, this, &WizardBottomBar::previousPressed);
  row->addWidget(previous_);

  // Its size comes from what it holds: the whole label and price where the
  // window leaves room (its hint), the price and an elided label at the least.
  primary_ = new FittedButton(this);
  primary_->setObjectName(QStringLiteral("wizardPrimary"));
  primary_->setMinimumHeight(wizardPx(40));
  // The theme's filled button, greyed out as every filled button while disabled.
  setThemeRole(primary_, ThemeRole::filledButton);
  // The button's content is a layout of its own and not the button's text, so a spinner, a priced
  // label and an arrow can stand in it. The label sits in a holder because render replaces it.
  auto* inside = new QHBoxLayout(primary_);
  inside->setContentsMargins(wizardPx(16), 0, wizardPx(12), 0);
  inside->setSpacing(wizardPx(6));
  spinner_ = new ProgressSpinner(wizardPx(16), primary_);
  spinner_->hide();
  inside->addWidget(spinner_);
  labelHolder_ = new QWidget(primary_);
  // The holder, the label and the arrow let the mouse through, so a press on them is a press on
  // the button.
  labelHolder_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* holderRow = new QHBoxLayout(labelHolder_);
  holderRow->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(labelHolder_, 1);
  auto* arrow = new QLabel(primary_);
  showReadingChevron(arrow, ReadingWay::ahead, theme.colorScheme.onPrimary, wizardPx(18));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(arrow);
  connect(primary_, &QPushButton::clicked, this, &WizardBottomBar::primaryPressed);
  row->addWidget(primary_);
}

void WizardBottomBar::render(const Shown& shown) {
  // Nothing is rebuilt while the content is the same. rendered_ is false before the first call and
  // again after a language change, and then even equal content is drawn.
  if (rendered_ && shown == shown_) return;
  rendered_ = true;
  shown_ = shown;
  previous_->setEnabled(shown.previousEnabled);
  // While a request runs the button stays disabled whatever the state allows, so a second press
  // cannot start the same work again.
  primary_->setEnabled(shown.primaryEnabled && !shown.busy);
  spinner_->setVisible(shown.busy);
  // The former label goes at once, before the new one is added. Only direct children are listed: a
  // priced label deletes its own children, and listing those too would delete them twice.
  qDeleteAll(labelHolder_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  QWidget* label = nullptr;
  // The price is left out while busy, when the spinner is shown beside a plain label.
  if (shown.busy || !shown.priceDzd) {
    auto* plain = new QLabel(shown.label, labelHolder_);
    // The label's own rule: the application's rule for labels would win
    // over a palette. Greyed out with its button.
    const ColorScheme& scheme = currentTheme().colorScheme;
    plain->setStyleSheet(QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: %2; }")
                             .arg(cssColor(scheme.onPrimary), cssColor(withOpacity(scheme.onSurface, 38))));
    label = plain;
  } else {
    label = new AiGenerateLabelWithPrice(shown.label, shown.priceDzd, wizardTexts().app().wallet().dzd(), false,
                                         AiPriceBadgeTone::onFilled, 8, labelHolder_);
  }
  label->setObjectName(QStringLiteral("wizardPrimaryLabel"));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  labelHolder_->layout()->addWidget(label);
  // The order matters: the label must be in the layout before the button measures its content, and
  // the button must have its new measure before the bar adjusts to it. The cast holds because the
  // constructor makes primary_ as a FittedButton.
  static_cast<FittedButton*>(primary_)->fitContent();
  adjustSize();
}

std::optional<double> WizardBottomBar::shownPrice() const {
  // Read from the label on show and not from shown_, so it gives none while a plain label is up,
  // even if a price was passed in, and none when the label has no badge.
  if (auto* label = labelHolder_->findChild<AiGenerateLabelWithPrice*>())
    if (label->badge()) return label->badge()->priceDzd();
  return std::nullopt;
}

}  // namespace ravureda

#include "moc_product_landing_page_wizard_steps.cpp"
