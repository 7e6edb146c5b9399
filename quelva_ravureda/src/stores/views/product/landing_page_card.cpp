/*
 * Builds, lays out and paints one landing page card and turns mouse input into its owner's
 * callbacks. The name, description, time and open button sit in a layout, while the check box,
 * menu and badge float over the painted picture and are positioned by hand. pictureBox() is the
 * one measure both placing and painting use, so they stay aligned. The constructor starts the
 * picture's load, and a placeholder is painted until an image arrives. A press starts a timer, and
 * whichever comes first, its timeout or the release, decides between long press and tap.
 */
#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "timing/clock.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// One address shared by all cards. Changing it affects addresses worked out afterwards; a card
// already built does not load its picture again.
QUrl& landingPageScreenshotService() {
  static QUrl url(QStringLiteral("https://screenshot.quelva.app"));
  return url;
}

// Turns a logical size into pixels at the current interface scale; sizes in this code go through
// it before they reach a font or a layout.
int landingCardPx(double logical) { return UiScale::instance().px(logical); }

QColor landingCardAlpha(QColor colour, double alpha) {
  colour.setAlphaF(alpha);
  return colour;
}

constexpr double kLandingCardRadius = 20;
// The picture takes the top three fifths of the card.
constexpr double kLandingCardPictureShare = 0.6;

}  // namespace

QString landingPageScreenshotUrl(const QUrl& service, const QString& previewUrl, const quelva::DateTime& updatedAt) {
  // The whole target, with its own "?v=", is encoded as one value. Left bare, an "&" in the
  // preview address would end the "url" parameter early. The characters listed as exceptions stay
  // literal, as in JavaScript's encodeURIComponent.
  const QString target = previewUrl + QStringLiteral("?v=") + updatedAt.toIso8601();
  QString base = service.toString(QUrl::StripTrailingSlash);
  return base + QStringLiteral("/v1/screenshot?url=") +
         QString::fromLatin1(QUrl::toPercentEncoding(target, QByteArrayLiteral("!~*'()"))) +
         QStringLiteral("&width=1024&height=512.0");
}

QUrl LandingPageCard::screenshotServiceUrl() { return landingPageScreenshotService(); }
void LandingPageCard::setScreenshotServiceUrl(const QUrl& url) { landingPageScreenshotService() = url; }

LandingPageCard::LandingPageCard(LandingPageCardOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("landingPageCard_") + options_.page.id);
  setAttribute(Qt::WA_Hover);
  const ColorScheme& scheme = currentTheme().colorScheme;

  check_ = new QCheckBox(this);
  check_->setObjectName(QStringLiteral("landingPageCardCheck"));
  check_->setChecked(options_.selected);
  // `clicked` fires for the user's clicks and not for setChecked, so the owner hears only of real
  // input. A click flips just the box; options_.selected, and the border drawn from it, wait for
  // the owner to call setSelected.
  connect(check_, &QCheckBox::clicked, this, [this](bool on) {
    if (options_.onSelectionChanged) options_.onSelectionChanged(on);
  });
  // Without a builder menu_ stays null, which place() checks before positioning it.
  if (options_.menuBuilder) menu_ = options_.menuBuilder(options_.page, this);
  if (options_.badge) {
    badgeBox_ = new QWidget(this);
    badgeBox_->setObjectName(QStringLiteral("landingPageCardBadge"));
    auto* box = new QHBoxLayout(badgeBox_);
    box->setContentsMargins(landingCardPx(3), landingCardPx(3), landingCardPx(3), landingCardPx(3));
    // The badge becomes a child of the box, so it is destroyed together with the card.
    options_.badge->setParent(badgeBox_);
    box->addWidget(options_.badge);
  }

  name_ = new DataLabel(options_.page.name, 1, this);
  name_->setObjectName(QStringLiteral("landingPageCardName"));
  QFont nameFont = name_->font();
  nameFont.setPixelSize(landingCardPx(16));
  nameFont.setWeight(QFont::DemiBold);
  name_->setFont(nameFont);
  // A missing or blank description gets no label at all, so description_ can be null and is tested
  // wherever it is used.
  const QString description = options_.page.description.value_or(QString()).trimmed();
  if (!description.isEmpty()) {
    description_ = new DataLabel(description, 1, this);
    description_->setObjectName(QStringLiteral("landingPageCardDescription"));
    QFont small = description_->font();
    small.setPixelSize(landingCardPx(12));
    description_->setFont(small);
  }
  updated_ = new QLabel(this);
  updated_->setObjectName(QStringLiteral("landingPageCardUpdated"));
  QFont tiny = updated_->font();
  tiny.setPixelSize(landingCardPx(11));
  updated_->setFont(tiny);
  open_ = new QToolButton(this);
  open_->setObjectName(QStringLiteral("landingPageCardOpen"));
  open_->setAutoRaise(true);
  connect(open_, &QToolButton::clicked, this, [this] { openPage(); });

  auto* column = new QVBoxLayout(this);
  const int pad = landingCardPx(12);
  // The zero top margin is provisional: place() replaces it with the picture's height once the
  // card has a size.
  column->setContentsMargins(pad, 0, pad, landingCardPx(10));
  column->setSpacing(landingCardPx(2));
  column->addStretch(0);
  auto* bottom = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(landingCardPx(2));
  texts->addWidget(name_);
  if (description_) texts->addWidget(description_);
  // The stretch takes up spare height, which keeps the time row at the bottom whether or not there
  // is a description.
  texts->addStretch(1);
  auto* time = new QHBoxLayout;
  time->setSpacing(landingCardPx(4));
  auto* calendar = new LineIconWidget(LineIcon::calendar, scheme.onSurfaceVariant, 12, this);
  time->addWidget(calendar);
  time->addWidget(updated_, 1);
  texts->addLayout(time);
  bottom->addLayout(texts, 1);
  bottom->addWidget(open_, 0, Qt::AlignVCenter);
  column->addLayout(bottom);
  // The colours follow the theme: a card built before a switch looks as one
  // built after it.
  bindTheme(this, [this, calendar] {
    // The palette is read again inside the binding, since the reference taken at the top of the
    // constructor belongs to the moment of building. The badge's style names its object so that it
    // does not spread to the badge inside, and HexArgb keeps the alpha that a plain colour name
    // would drop.
    const ColorScheme& colours = currentTheme().colorScheme;
    if (badgeBox_)
      badgeBox_->setStyleSheet(QStringLiteral("#landingPageCardBadge{background:%1;border-radius:%2px;}")
                                   .arg(landingCardAlpha(colours.surface, 0.82).name(QColor::HexArgb))
                                   .arg(landingCardPx(6)));
    const QString muted = QStringLiteral("color:%1;").arg(colours.onSurfaceVariant.name());
    if (description_) description_->setStyleSheet(muted);
    updated_->setStyleSheet(muted);
    open_->setIcon(lineIcon(LineIcon::openInNew, colours.primary, landingCardPx(18)));
    calendar->setColor(colours.onSurfaceVariant);
  });

  bindTexts(this, [this] {
    const auto& texts = LocaleSettings::instance().currentTranslations().productLandingPage().card();
    check_->setAccessibleName(texts.select());
    open_->setToolTip(texts.openPage());
    const qint64 nowMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                 timing::clock().wallNow().time_since_epoch())
                                 .count();
    // The age is worked out when this binding runs. Division drops the part of a second:
    // 90,500,000 microseconds become 90 seconds.
    const qint64 micros = nowMicros - options_.page.updatedAt.microsecondsSinceEpoch();
    updated_->setText(
        formatRelativeTime(LocaleSettings::instance().currentLocale(), std::chrono::seconds(micros / 1000000)));
  });

  longPress_ = new QTimer(this);
  longPress_->setSingleShot(true);
  longPress_->setInterval(kLongPressMs);
  // longPressed_ is set before the callback so that the release which follows is not counted as a
  // tap too.
  connect(longPress_, &QTimer::timeout, this, [this] {
    if (!pressed_) return;
    longPressed_ = true;
    if (options_.onLongPress) options_.onLongPress();
  });
  // The task is dropped on purpose: a QCoro task starts at once and carries on without its handle.
  // Without a preview address nothing is requested and the placeholder stays.
  if (!screenshotUrl().isEmpty()) (void)loadPicture();
}

LandingPageCard::~LandingPageCard() = default;

QString LandingPageCard::screenshotUrl() const {
  const QString preview = options_.previewUrl.value_or(QString());
  if (preview.isEmpty()) return {};
  return landingPageScreenshotUrl(landingPageScreenshotService(), preview, options_.page.updatedAt);
}

QCoro::Task<void> LandingPageCard::loadPicture() {
  // The card may be destroyed while the picture loads. The guard is made before the wait and
  // checked right after it, before any member is touched.
  QPointer<LandingPageCard> self(this);
  auto loading = NetworkImageCache::instance().load(QUrl(screenshotUrl()));
  const QImage picture = co_await std::move(loading);
  if (!self) co_return;
  // A null image is stored like any other and simply leaves the placeholder showing.
  picture_ = picture;
  update();
}

void LandingPageCard::setSelected(bool selected) {
  // Returning early on an equal value spares a repaint when an owner sets the selection on many
  // cards.
  if (options_.selected == selected) return;
  options_.selected = selected;
  // Keeps the box from emitting its change signals for a change that came from the owner.
  const QSignalBlocker quiet(check_);
  check_->setChecked(selected);
  update();
}

void LandingPageCard::openPage() {
  // The store is asked for at the moment of opening, so a store switched after the card was built
  // is respected. With page id "p7" the result is the store's public address followed by
  // "/plp/p7"; the preview address plays no part.
  const std::optional<quelva::Store> store = options_.currentStore ? options_.currentStore() : std::nullopt;
  if (!store || !options_.openUrl) return;
  options_.openUrl(quelva::getPublicUrl(*store) + QStringLiteral("/plp/") + options_.page.id);
}

QRectF LandingPageCard::pictureBox() const {
  // Inset by one pixel to match the painted frame. A card of 302 by 202 gives a picture of 300 by
  // 120 whose bottom lies at 121.
  return QRectF(1, 1, width() - 2, (height() - 2) * kLandingCardPictureShare);
}

// Needs the layout to exist, because it sets its margins. Left to right, the check box is at the
// top right, the menu at the top left and the badge at the bottom right; right to left mirrors all
// three.
void LandingPageCard::place() {
  const QRectF picture = pictureBox();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const QSize check = check_->sizeHint();
  const int edge12 = landingCardPx(12);
  const int edge8 = landingCardPx(8);
  check_->setGeometry(rtl ? edge12 : width() - edge12 - check.width(), edge12, check.width(), check.height());
  if (menu_) {
    const QSize size = menu_->sizeHint();
    menu_->setGeometry(rtl ? width() - edge8 - size.width() : edge8, edge8, size.width(), size.height());
  }
  if (badgeBox_) {
    const QSize size = badgeBox_->sizeHint();
    badgeBox_->setGeometry(rtl ? edge8 : width() - edge8 - size.width(), int(picture.bottom()) - edge8 - size.height(),
                           size.width(), size.height());
  }
  // The top margin reserves the picture's area. With a picture bottom of 121 and a scale of 1, the
  // texts start at 129.
  layout()->setContentsMargins(landingCardPx(12), int(picture.bottom()) + landingCardPx(8), landingCardPx(12),
                               landingCardPx(10));
}

void LandingPageCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void LandingPageCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A change of direction does not resize the card, so without this call the floating widgets
  // would stay on their old sides.
  if (event->type() == QEvent::LayoutDirectionChange) place();
}

void LandingPageCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme& scheme = currentTheme().colorScheme;
  const double radius = landingCardPx(kLandingCardRadius);
  // The one pixel inset leaves room for the selected border, which is two pixels wide and centred
  // on the outline.
  const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath outline;
  outline.addRoundedRect(frame, radius, radius);
  QLinearGradient fill(frame.topLeft(), frame.bottomRight());
  fill.setColorAt(0, landingCardAlpha(scheme.surfaceContainerLowest, 0.9));
  fill.setColorAt(1, landingCardAlpha(scheme.surfaceContainerLow, 0.7));
  painter.fillPath(outline, fill);

  painter.save();
  // Clips the picture to the card's rounded top corners. The clip is undone before the border is
  // drawn, or its outer half would be cut off.
  painter.setClipPath(outline);
  const QRectF picture = pictureBox();
  if (!picture_.isNull()) {
    // Scales until the box is covered and cuts the overhang equally on both sides. A picture of
    // 1024 by 512 in a box of 300 by 120 becomes 300 by 150, and 15 pixels go from the top and
    // from the bottom.
    const QImage covered =
        picture_.scaled(picture.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QPointF offset((covered.width() - picture.width()) / 2, (covered.height() - picture.height()) / 2);
    painter.drawImage(picture, covered, QRectF(offset, picture.size()));
  } else {
    QLinearGradient placeholder(picture.topLeft(), picture.bottomRight());
    placeholder.setColorAt(0, landingCardAlpha(scheme.primary, 0.1));
    // A palette without a valid tertiary colour falls back to the secondary one.
    placeholder.setColorAt(1, landingCardAlpha(scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary, 0.1));
    painter.fillRect(picture, placeholder);
    const double side = landingCardPx(36);
    paintLineIcon(painter, QRectF(picture.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), LineIcon::link,
                  landingCardAlpha(scheme.primary, 0.6));
  }
  painter.restore();

  QPen border(options_.selected ? scheme.primary : landingCardAlpha(scheme.outlineVariant, 0.3),
              options_.selected ? 2 : 1);
  painter.setPen(border);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
}

void LandingPageCard::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class and never start a press, so they cause neither a tap nor a
  // long press.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  // Cleared on each press; a flag left from an earlier long press would swallow the next tap.
  longPressed_ = false;
  longPress_->start();
  event->accept();
}

void LandingPageCard::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only after a press this card took itself.
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  longPress_->stop();
  // A tap must end inside the card before the timer fires. Released inside after 200 ms it calls
  // onTap; after 700 ms onLongPress has already run and nothing more happens. Dragging off the
  // card before releasing cancels the tap.
  if (!longPressed_ && rect().contains(event->position().toPoint()) && options_.onTap) options_.onTap();
  event->accept();
}

}  // namespace ravureda

#include "moc_landing_page_card.cpp"
