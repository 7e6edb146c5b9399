/*
 * Builds the pieces the integrations pages are made of: the card, the header of a panel, the
 * tappable tile, and the marks that stand in for a carrier's logo. Labels come from one helper
 * that fixes the font when built but takes the colour as a function, so colours follow the theme.
 * Card and tile share one painted frame and the same tap rule. The card also moves its button
 * between the top row and the foot of its column as its width changes, which relies on the order
 * in which its constructor fills the column.
 */
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QMouseEvent>
#include <QMetaObject>
#include <QPainter>
#include <QResizeEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

// The box every logo sits in, so that cards of different carriers line up.
QWidget* integrationLogoBox(QWidget* logo, double side) {
  // Without a logo the empty box still takes its full side, so the rest of the row stays where it
  // is. The box has no parent until a layout takes it.
  auto* box = new QWidget;
  box->setFixedSize(UiScale::instance().size(side, side));
  auto* layout = new QVBoxLayout(box);
  // A layout's default margins would eat into the fixed side and squeeze a logo as large as the
  // box.
  layout->setContentsMargins(0, 0, 0, 0);
  if (logo) layout->addWidget(logo, 0, Qt::AlignCenter);
  return box;
}

// Starts at the reading edge of its widget's direction whatever script its
// text is in: a Latin name in an Arabic card stays on the right.
class IntegrationLabel final : public WrappedLabel {
 public:
  // One line unless the caller turns wrapping on or calls limitLines().
  explicit IntegrationLabel(const QString& text) : WrappedLabel(text) { setWordWrap(false); }
  void setCentred() {
    centred_ = true;
    alignByDirection();
  }
  // Capped at `lines` lines; the rule is in the header.
  void limitLines(int lines) {
    setWordWrap(true);
    // The uncut text is kept apart because text() is later replaced by the cut lines; a wider
    // label can then win words back. It is taken once, so the text has to be set before this call:
    // a later setText() would be overwritten at the next resize.
    full_ = text();
    lineLimit_ = lines;
    updateGeometry();
  }
  // A layout asks for this before it resizes the label, so the height is worked out from full_ at
  // the width asked for, not from the text on show, which may be cut for an earlier width. It cuts
  // with linesWithin() just as resizeEvent() does, so that room and text agree.
  [[nodiscard]] int heightForWidth(int width) const override {
    if (lineLimit_ == 0) return WrappedLabel::heightForWidth(width);
    const QMargins around = contentsMargins();
    // With a width of 200, 6 of contents margin on each side and a margin() of 2, inner is 200 -
    // 12 - 4 = 184. Below it is held at 1 or more, so a very narrow width can still be measured.
    const int inner = width - around.left() - around.right() - 2 * margin();
    // Measured as the label draws them.
    const QString shown = linesWithin(full_, font(), std::max(inner, 1), lineLimit_).join(u'\n');
    const QRect drawn = fontMetrics().boundingRect(QRect(0, 0, std::max(inner, 1), QWIDGETSIZE_MAX),
                                                   Qt::TextWordWrap, shown);
    return drawn.height() + around.top() + around.bottom() + 2 * margin();
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LayoutDirectionChange) alignByDirection();
    WrappedLabel::changeEvent(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    WrappedLabel::resizeEvent(event);
    if (lineLimit_ == 0) return;
    const QString shown = linesWithin(full_, font(), contentsRect().width() - 2 * margin(), lineLimit_).join(u'\n');
    // Set only when the cut differs: a new text asks for a new layout, which can bring another
    // resize, and this comparison ends the round.
    if (shown != text()) setText(shown);
  }
  void showEvent(QShowEvent* event) override {
    // The constructor sets no alignment, and the direction may be inherited from a parent the
    // label gets later, so it is settled when the label is shown.
    alignByDirection();
    QLabel::showEvent(event);
  }

 private:
  void alignByDirection() {
    if (centred_) {
      setAlignment(Qt::AlignCenter);
      return;
    }
    // Overwrites whatever alignment was set from outside; setCentred() is the way to keep a label
    // centred.
    setAlignment(startSide(*this) | Qt::AlignVCenter);
  }
  bool centred_ = false;
  QString full_;
  int lineLimit_ = 0;
};

// A colour of the current theme, read again when the theme changes.
using ThemeColour = QColor (*)(const Theme&);

QColor onSurfaceColour(const Theme& theme) { return theme.colorScheme.onSurface; }
QColor onSurfaceVariantColour(const Theme& theme) { return theme.colorScheme.onSurfaceVariant; }
QColor primaryColour(const Theme& theme) { return theme.colorScheme.primary; }
// The "Enabled" badge's tint, and its word in the primary colour taken just
// far enough to read on it.
QColor enabledBadgeTint(const Theme& theme) { return withOpacity(theme.colorScheme.primary, 15); }
QColor enabledBadgeColour(const Theme& theme) { return theme.readable(theme.colorScheme.primary, enabledBadgeTint(theme)); }

// The style is turned into a font once, here, while the colour is passed as a function and asked
// again for each theme.
IntegrationLabel* integrationPlainLabel(const QString& text, const TextStyle& style, ThemeColour colour) {
  auto* label = new IntegrationLabel(text);
  // QLabel guesses the format by default; a title holding markup signs would then be rendered
  // instead of shown as written.
  label->setTextFormat(Qt::PlainText);
  label->setFont(UiScale::instance().font(style));
  bindTheme(label, [label, colour] {
    // Starts from the label's own palette, so the roles other than the text colour stay as they
    // are.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour(currentTheme()));
    label->setPalette(palette);
  });
  return label;
}

void paintIntegrationFrame(QWidget* widget, double radius) {
  const Theme& theme = currentTheme();
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  const double r = UiScale::instance().scaled(radius);
  QPainterPath path;
  // The half pixel keeps the outline whole: a pen of width 1 runs centred on the path, so in a
  // widget 100 wide the path goes from 0.5 to 99.5 and the stroke covers 0 to 100.
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
  painter.fillPath(path, theme.cardColor);
  painter.setPen(QPen(withAlpha(theme.colorScheme.outline, 50), 1));
  painter.drawPath(path);
}

// The mark itself: a rounded square of the colour, the initials over it.
void paintCarrierMarkSquare(QPainter& painter, const QRectF& box, const QString& initials, const QColor& color) {
  // Saved and restored so that the caller's painter gets its font, pen and hints back.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(box, box.width() * 0.28, box.width() * 0.28);
  painter.fillPath(path, color);
  // Only the family and the like come from the theme's style, as the size is replaced below: a box
  // 38 high gives 38 * 0.4 = 15.2, cut to 15 pixels, and a tiny box stops at 6.
  QFont font = UiScale::instance().font(currentTheme().textTheme.titleMedium);
  font.setBold(true);
  // Two letters fill about half the square whatever its size.
  font.setPixelSize(std::max(6, static_cast<int>(box.height() * 0.4)));
  painter.setFont(font);
  // White where the mark's colour is dark enough for it, else as dark as
  // the colour needs.
  painter.setPen(currentTheme().readable(currentTheme().roles.onAccent, color));
  // The initials are the carrier's name, not words of the interface.
  drawDataText(painter, box.toRect(), Qt::AlignCenter, initials);
  painter.restore();
}

class CarrierMark final : public QWidget {
 public:
  CarrierMark(FormText name, QColor color) : color_(std::move(color)) {
    setFixedSize(UiScale::instance().size(40, 40));
    // A name that words itself draws its initials again in a new language.
    bindTexts(this, [this, name = std::move(name)] {
      initials_ = carrierMarkInitials(name.text());
      update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // One pixel is left free on each side, so at a scale of 1 the 40 wide widget holds a 38 wide
    // square.
    paintCarrierMarkSquare(painter, QRectF(rect()).adjusted(1, 1, -1, -1), initials_, color_);
  }

 private:
  QString initials_;
  QColor color_;
};

}  // namespace

// The tap handler is moved out of the options first, so from here on onTap_ is the one to test;
// options.onTap no longer holds it.
IntegrationCard::IntegrationCard(Options options, QWidget* parent) : QFrame(parent), onTap_(std::move(options.onTap)) {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  setObjectName(QStringLiteral("integrationCard"));
  // Cards of one grid row line up at this height and grow past it.
  setMinimumHeight(scale.px(180));
  if (onTap_) setCursor(Qt::PointingHandCursor);
  // The logo and the action share the top row; the texts take the card's
  // whole width under it, so a narrow grid cell never squeezes them.
  auto* column = new QVBoxLayout(this);
  // The column and the top row are kept because placeAction() later moves the button between them.
  column_ = column;
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(scale.px(12));
  auto* row = new QHBoxLayout;
  topRow_ = row;
  row->setSpacing(scale.px(12));
  logoBox_ = integrationLogoBox(options.logo, 48);
  row->addWidget(logoBox_, 0, Qt::AlignTop);
  row->addStretch(1);
  // A button needs both a handler and a label. Trailing elements are laid out only when there is
  // no button, so the two never share the row.
  if (options.onAction && !options.actionLabel.isEmpty()) {
    action_ = new QPushButton(options.actionLabel);
    action_->setObjectName(QStringLiteral("integrationAction"));
    action_->setProperty("filled", true);
    action_->setEnabled(options.actionEnabled);
    action_->setCursor(Qt::PointingHandCursor);
    action_->setMinimumHeight(scale.px(40));
    // The card is the connection's context, so the handler is dropped together with the card.
    QObject::connect(action_, &QPushButton::clicked, this, std::move(options.onAction));
    row->addWidget(action_, 0, Qt::AlignTop);
  } else if (!options.trailing.isEmpty()) {
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(scale.px(4));
    for (QWidget* element : options.trailing) trailing->addWidget(element);
    row->addLayout(trailing);
    row->setAlignment(trailing, Qt::AlignTop);
  }
  column->addLayout(row);

  auto* body = new QVBoxLayout;
  body->setSpacing(scale.px(4));
  title_ = integrationPlainLabel(options.title, theme.textTheme.titleMedium, onSurfaceColour);
  title_->setObjectName(QStringLiteral("integrationTitle"));
  title_->setWordWrap(true);
  auto* description =
      integrationPlainLabel(options.description, theme.textTheme.bodySmall, onSurfaceVariantColour);
  description->setWordWrap(true);
  description->setObjectName(QStringLiteral("integrationDescription"));
  body->addWidget(title_);
  body->addWidget(description);
  // The column ends up with three items: top row, texts, stretch. The stretch has to stay last,
  // since placeAction() puts the button at count() - 1, here index 2, right under the texts.
  column->addLayout(body);
  // Held at the top while the card stands taller than its texts.
  column->addStretch(1);
}

QString IntegrationCard::title() const { return title_->text(); }

void IntegrationCard::paintEvent(QPaintEvent*) { paintIntegrationFrame(this, 19); }

void IntegrationCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // width() is already the new one here, so the button's place is chosen for the size the card has
  // just been given.
  placeAction();
}

// Puts the button under the texts when it does not fit beside the logo. At a scale of 1, a card
// 300 wide with margins of 16 has 268 of room; a logo of 48, the spacing of 12 and a button of 220
// need 280, so the button goes below. At 320 wide there is room for 288 and it returns to the row.
void IntegrationCard::placeAction() {
  if (action_ == nullptr) return;
  const QMargins margins = column_->contentsMargins();
  const int room = width() - margins.left() - margins.right();
  // Each as wide as the row gives it: its hint, but never under its minimum
  // (the logo's box is held at 48 while it hints less).
  const auto wants = [](const QWidget* widget) { return widget->sizeHint().expandedTo(widget->minimumSize()).width(); };
  const bool below = wants(logoBox_) + topRow_->spacing() + wants(action_) > room;
  // The sum does not depend on where the button stands now, so an unchanged answer stops here and
  // the layouts are not disturbed at every resize.
  if (below == actionBelow_) return;
  actionBelow_ = below;
  // Taken out of both layouts without asking which one holds it, as removeWidget() does nothing
  // for a widget a layout lacks. The button keeps its parent throughout.
  topRow_->removeWidget(action_);
  column_->removeWidget(action_);
  if (below) {
    // Before the closing stretch: under the texts.
    column_->insertWidget(column_->count() - 1, action_);
  } else {
    // Appended after the row's stretch, which pushes it to the far edge again.
    topRow_->addWidget(action_, 0, Qt::AlignTop);
  }
}

// A tap counts on release, and only inside the card: pressing and then dragging off it cancels.
// Other releases go to the base class, which lets them travel on to the parent.
void IntegrationCard::mouseReleaseEvent(QMouseEvent* event) {
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

// Unlike the card, whose strings are set once, the title and description are bound to their labels
// and reworded when the language changes. Whether the badge exists is decided here, so a change of
// state needs a new header.
IntegrationHeader::IntegrationHeader(QWidget* logo, FormText title, FormText description, bool enabled,
                                     QWidget* parent)
    : QWidget(parent) {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setSpacing(scale.px(8));
  auto* logoCard = new QFrame;
  logoCard->setObjectName(QStringLiteral("integrationHeaderLogo"));
  auto* logoLayout = new QVBoxLayout(logoCard);
  logoLayout->setContentsMargins(scale.margins(8));
  logoLayout->addWidget(integrationLogoBox(logo, 48));
  column->addWidget(logoCard, 0, Qt::AlignHCenter);

  auto* titleRow = new QHBoxLayout;
  // A stretch at each end centres the title and the badge as one group, not the title alone.
  titleRow->addStretch();
  auto* titleLabel = integrationPlainLabel(QString(), theme.textTheme.titleLarge, onSurfaceColour);
  bindTexts(titleLabel, [titleLabel, title = std::move(title)] { titleLabel->setText(title.text()); });
  titleRow->addWidget(titleLabel);
  if (enabled) {
    auto* badge = integrationPlainLabel(QString(), theme.textTheme.labelSmall, enabledBadgeColour);
    bindTexts(badge, [badge] {
      badge->setText(LocaleSettings::instance().currentTranslations().app().general().enabled());
    });
    badge->setObjectName(QStringLiteral("integrationEnabledBadge"));
    // A second theme binding on the same label: this one sets only the background and shape, while
    // the word's colour comes from the palette bound in integrationPlainLabel().
    bindTheme(badge, [badge] {
      badge->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;padding:2px 8px;")
                               .arg(cssColor(enabledBadgeTint(currentTheme())))
                               .arg(UiScale::instance().px(8)));
    });
    titleRow->addWidget(badge);
  }
  titleRow->addStretch();
  column->addLayout(titleRow);
  // An empty description adds no label, so no spacing is left for one.
  if (!description.isEmpty()) {
    auto* text = integrationPlainLabel(QString(), theme.textTheme.bodyMedium, onSurfaceVariantColour);
    text->setCentred();
    text->setWordWrap(true);
    bindTexts(text, [text, description = std::move(description)] { text->setText(description.text()); });
    column->addWidget(text);
  }
}

IntegrationActionTile::IntegrationActionTile(QWidget* icon, const QString& title, const QString& subtitle,
                                             std::function<void()> onTap, QWidget* parent, int subtitleLines)
    : QFrame(parent), onTap_(std::move(onTap)) {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(scale.margins(12));
  row->setSpacing(scale.px(12));
  if (icon) row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  // The large body style at weight 500, in the primary colour: the tile reads as the way on.
  TextStyle titleStyle = theme.textTheme.bodyLarge;
  titleStyle.weight = 500;
  auto* titleLabel = integrationPlainLabel(title, titleStyle, primaryColour);
  titleLabel->setObjectName(QStringLiteral("integrationTileTitle"));
  texts->addWidget(titleLabel);
  if (!subtitle.isEmpty()) {
    auto* sub = integrationPlainLabel(subtitle, theme.textTheme.bodySmall, onSurfaceVariantColour);
    // A positive count caps the subtitle at that many lines; zero or less lets it wrap freely.
    if (subtitleLines > 0)
      sub->limitLines(subtitleLines);
    else
      sub->setWordWrap(true);
    sub->setObjectName(QStringLiteral("integrationTileSubtitle"));
    texts->addWidget(sub);
  }
  // The texts take all the spare width, which holds the arrow at the far edge.
  row->addLayout(texts, 1);
  // Right-to-left in either the tile or the program turns the arrow. It is read once, so a tile
  // must be built again to follow a change of direction.
  const bool rtl = layoutDirection() == Qt::RightToLeft || QGuiApplication::layoutDirection() == Qt::RightToLeft;
  row->addWidget(integrationPlainLabel(rtl ? QStringLiteral("‹") : QStringLiteral("›"), theme.textTheme.titleLarge,
                                       onSurfaceVariantColour));
}

void IntegrationActionTile::mouseReleaseEvent(QMouseEvent* event) {
  // The same rule as the card's: the left button, let go inside the tile.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

void IntegrationActionTile::paintEvent(QPaintEvent*) { paintIntegrationFrame(this, 12); }

// The first letters of the first two words, in capitals; a single word gives its second letter
// too, in the case it was written. "alpha beta gamma" gives "AB", "delta" gives "De", "x" gives
// "X" and an empty name gives nothing.
QString carrierMarkInitials(const QString& name) {
  QString initials;
  // Skipping empty parts matters for double spaces: front() must not be called on an empty word.
  for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    initials += word.front().toUpper();
    if (initials.size() == 2) break;
  }
  if (initials.size() == 1 && name.size() > 1) initials += name.at(1);
  return initials;
}

QWidget* carrierMark(FormText name, const QColor& color) { return new CarrierMark(std::move(name), color); }

// Drawn at twice the side for sharp screens: a side of 20 makes 40 by 40 pixels with a ratio of 2.
// The ratio is set before the painter opens, so the painting is still measured in 0 to 20.
QPixmap carrierMarkPixmap(const QString& name, const QColor& color, int side) {
  QPixmap mark(side * 2, side * 2);
  mark.setDevicePixelRatio(2);
  // A new pixmap's pixels are undefined, and the corners outside the rounded square are not
  // painted over.
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  paintCarrierMarkSquare(painter, QRectF(0, 0, side, side), carrierMarkInitials(name), color);
  return mark;
}

QPushButton* integrationIconButton(const QString& glyph, const QString& tooltip, std::function<void()> onPressed) {
  auto* button = new QPushButton(glyph);
  button->setToolTip(tooltip);
  // The glyph alone says nothing to a screen reader, so the tooltip's words serve as the name.
  button->setAccessibleName(tooltip);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // The theme's button box (at least 60 wide, padded) would override the
  // fixed size when the style sheet polishes the button.
  const int side = UiScale::instance().px(36);
  // Half the side as radius makes the button round: a side of 36 gets a radius of 18.
  button->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-width: %1px; max-width: %1px; min-height: %1px; "
                                       "max-height: %1px; border-radius: %2px; }")
                            .arg(side)
                            .arg(side / 2));
  button->setFixedSize(side, side);
  QObject::connect(button, &QPushButton::clicked, button, std::move(onPressed));
  return button;
}

}  // namespace ravureda

#include "moc_integration_card.cpp"
