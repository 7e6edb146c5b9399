/*
 * Builds the partner programme's screen once and then keeps it in step with the app configuration,
 * the source's user and the available width. render() chooses between a waiting page and the
 * portal, sets what is visible and gives the action cards their actions or takes them away; it
 * ends in relayout(), which turns the viewport's width into card sizes and grid cells. The deposit
 * and send flows are coroutines that await a dialog, refresh the user and show a failure in a
 * snack bar. While a deposit runs, busy_ keeps both cards disabled.
 */
#include "quelva_ravureda/src/partner/partner_portal_view.h"

#include "quelva/configs/app_config.h"
#include "quelva/users/user.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"
#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/partner/widgets/wallet_actions.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

// Digits in international form, without a plus sign.
QString& partnerSupportNumberSetting() {
  // A local static made at first use: the getter and the setter share this one value for the whole
  // process, and it can be set before a view exists.
  static QString number = QStringLiteral("213550000000");
  return number;
}

const char kPartnerWhatsappLinkBase[] = "https://wa.me/";

// Below this content width (logical pixels) the pending banner's button
// stands under its message.
constexpr int kPartnerBannerLineWidth = 600;

// Looked up at each call, so callbacks that run after a language change get the new tables.
const auto& partnerPortalTexts() { return LocaleSettings::instance().currentTranslations().partnersProgram(); }

// Null stands both for a missing configuration and for one without the entry, so callers need one
// check. The pointer leads into `config` and is valid only while that configuration lives
// unchanged.
const quelva::FeatureConfig* partnersProgramEntry(const quelva::AppConfig* config) {
  if (!config) return nullptr;
  const auto found = config->features.constFind(QStringLiteral("partnersProgram"));
  return found == config->features.constEnd() ? nullptr : &*found;
}

// Scales the colour's own alpha instead of replacing it: alpha 0.5 with opacity 0.4 gives 0.2.
QColor partnerPortalFaded(QColor color, double opacity) {
  color.setAlphaF(color.alphaF() * opacity);
  return color;
}

// A `weight` of zero or less keeps the style's own weight. Plain text makes Qt show markup
// characters as they are, and word wrap ties a label's height to its width, which relayout() has
// to measure.
QLabel* partnerPortalLabel(const QString& text, const TextStyle& style, int weight = -1) {
  auto* label = new QLabel(text);
  QFont font = UiScale::instance().font(style);
  if (weight > 0) font.setWeight(QFont::Weight(weight));
  label->setFont(font);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// One action of the programme: a fixed-width box whose button runs the
// action; drawn faded with its button disabled while it has none.
class PartnerActionCard final : public QWidget {
 public:
  PartnerActionCard(const QString& name, LineIcon icon) : icon_(icon) {
    // The name is also the selector of the card's style sheet and the stem of the button's name,
    // so it has to be set before setAction() runs below.
    setObjectName(name);
    // Has Qt paint the style sheet's background and border for this plain widget.
    setAttribute(Qt::WA_StyledBackground);
    const UiScale& scale = UiScale::instance();
    const Theme& theme = currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(scale.margins(16));
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(scale.px(10));
    tile_ = new QLabel;
    tile_->setObjectName(QStringLiteral("partnerActionTile"));
    tile_->setAlignment(Qt::AlignCenter);
    tile_->setFixedSize(scale.size(36, 36));
    head->addWidget(tile_);
    title_ = partnerPortalLabel(QString(), theme.textTheme.titleMedium, 700);
    head->addWidget(title_, 1);
    column->addLayout(head);
    column->addSpacing(scale.px(8));
    description_ = partnerPortalLabel(QString(), theme.textTheme.bodySmall);
    column->addWidget(description_);
    column->addSpacing(scale.px(12));
    // Takes up the spare height, so that in two columns, where both cards are equally tall, their
    // buttons stand on one line at the bottom.
    column->addStretch(1);
    button_ = new QPushButton;
    button_->setObjectName(name + QStringLiteral("Button"));
    setThemeRole(button_, ThemeRole::filledButton);
    button_->setMinimumHeight(scale.px(40));
    column->addWidget(button_);
    // Connected once. The slot reads action_ at the time of the click, so setAction() can change
    // or clear the action without connecting again.
    QObject::connect(button_, &QPushButton::clicked, this, [this] {
      if (action_) action_();
    });
    // A card starts disabled and stays so until render() hands it an action.
    setAction({});
  }

  [[nodiscard]] QPushButton* button() const { return button_; }
  // Its size is set for its width by the portal's layout.
  [[nodiscard]] bool hasHeightForWidth() const override { return false; }

  void setTexts(const QString& title, const QString& description, const QString& buttonLabel) {
    title_->setText(title);
    description_->setText(description);
    button_->setText(buttonLabel);
  }

  // Empty: the card is disabled.
  void setAction(std::function<void()> action) {
    // The presence of an action is the card's only enabled flag: border, tile, icon, texts and
    // button are all derived from it, so they cannot disagree. Theme and scale are read again at
    // each call.
    action_ = std::move(action);
    const bool enabled = static_cast<bool>(action_);
    const Theme& theme = currentTheme();
    const ColorScheme& colors = theme.colorScheme;
    const UiScale& scale = UiScale::instance();
    // The `#` selector limits the border and background to the card itself, leaving out the labels
    // and the button inside it. The three strings fill %1 to %3 in one pass and the radius then
    // takes %4.
    setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:%4px;}")
                      .arg(objectName(), cssColor(colors.surface),
                           cssColor(partnerPortalFaded(colors.outline, enabled ? 0.12 : 0.06)))
                      .arg(scale.px(14)));
    tile_->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                             .arg(cssColor(partnerPortalFaded(colors.primary, enabled ? 0.08 : 0.04)))
                             .arg(scale.px(10)));
    const QColor iconColor = partnerPortalFaded(colors.primary, enabled ? 1.0 : 0.5);
    tile_->setPixmap(lineIcon(icon_, iconColor, scale.px(20)).pixmap(scale.px(20), scale.px(20)));
    title_->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;")
                              .arg(cssColor(partnerPortalFaded(colors.onSurface, enabled ? 1.0 : 0.5))));
    description_->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;")
                                    .arg(cssColor(partnerPortalFaded(colors.onSurface, enabled ? 0.65 : 0.4))));
    // The whole card is the inactive control, its texts faded with it.
    setEnabled(enabled);
  }

 private:
  LineIcon icon_;
  QLabel* tile_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QPushButton* button_ = nullptr;
  std::function<void()> action_;
};

// The message and its button share a line (`line`), or stand one above
// the other where the banner is narrow (PartnerPortalView::relayout).
QWidget* partnerPendingBanner(std::function<void()> contact, QPushButton** contactButton, QBoxLayout** line) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  auto* banner = new QWidget;
  banner->setObjectName(QStringLiteral("partnerPendingBanner"));
  banner->setAttribute(Qt::WA_StyledBackground);
  banner->setStyleSheet(QStringLiteral("#partnerPendingBanner{background:%1;border:1px solid %2;border-radius:%3px;}")
                            .arg(cssColor(partnerPortalFaded(colors.secondaryContainer, 0.4)),
                                 cssColor(partnerPortalFaded(colors.secondary, 0.3)))
                            .arg(scale.px(12)));
  auto* row = new QHBoxLayout(banner);
  row->setContentsMargins(scale.margins(14));
  row->setSpacing(scale.px(10));
  auto* icon = new LineIconWidget(LineIcon::infoOutline, colors.secondary, 20);
  row->addWidget(icon, 0, Qt::AlignTop);
  // Handed out through `line`, so that relayout() can turn the direction without rebuilding the
  // banner.
  auto* texts = new QBoxLayout(QBoxLayout::LeftToRight);
  texts->setSpacing(scale.px(10));
  QLabel* message = partnerPortalLabel(QString(), theme.textTheme.bodyMedium);
  message->setObjectName(QStringLiteral("partnerBannerMessage"));
  message->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
  texts->addWidget(message, 1);
  auto* button = new QPushButton;
  button->setObjectName(QStringLiteral("partnerBannerContact"));
  setThemeRole(button, ThemeRole::textButton);
  button->setIcon(lineIcon(LineIcon::phone, colors.primary, scale.px(18)));
  // With the banner as context, the connection ends when the banner is destroyed.
  QObject::connect(button, &QPushButton::clicked, banner, std::move(contact));
  texts->addWidget(button, 0, Qt::AlignVCenter);
  row->addLayout(texts, 1);
  // The label and the button are made without words and get them here, now and again in a new
  // language.
  bindTexts(banner, [message, button] {
    const auto& words = partnerPortalTexts().pendingBanner();
    message->setText(words.message());
    button->setText(words.contact());
  });
  *contactButton = button;
  *line = texts;
  // The banner has no parent yet and belongs to the layout's widget it is added to. The button and
  // line handed out live only as long as the banner.
  return banner;
}

// Returns a card without a parent, to be added to a layout at once. `contactButton` must not be
// null; it receives the card's button, which is destroyed with the card.
QWidget* partnerLegalCard(std::function<void()> contact, QPushButton** contactButton) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("partnerLegalCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(QStringLiteral("#partnerLegalCard{background:%1;border-radius:%2px;}")
                          .arg(cssColor(theme.cardColor))
                          .arg(scale.px(16)));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(0);
  QLabel* title = partnerPortalLabel(QString(), theme.textTheme.titleMedium, 700);
  column->addWidget(title);
  column->addSpacing(scale.px(8));
  QLabel* body = partnerPortalLabel(QString(), theme.textTheme.bodySmall);
  body->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(partnerPortalFaded(colors.onSurface, 0.7))));
  column->addWidget(body);
  column->addSpacing(scale.px(12));
  auto* button = new QPushButton;
  button->setObjectName(QStringLiteral("partnerLegalContact"));
  setThemeRole(button, ThemeRole::outlinedButton);
  button->setIcon(lineIcon(LineIcon::phone, colors.primary, scale.px(18)));
  QObject::connect(button, &QPushButton::clicked, card, std::move(contact));
  // The end of the line in either direction ("right" in left to right).
  column->addWidget(button, 0, Qt::AlignTrailing);
  bindTexts(card, [title, body, button] {
    const auto& words = partnerPortalTexts().legal();
    title->setText(words.title());
    body->setText(words.body());
    button->setText(words.contact());
  });
  *contactButton = button;
  return card;
}

// `height` is in logical pixels and zoomed here. A widget is used because, unlike spacing in a
// layout, it can be hidden together with the part it separates, as render() does with two of the
// gaps.
QWidget* partnerPortalGap(int height) {
  auto* gap = new QWidget;
  gap->setFixedHeight(UiScale::instance().px(height));
  return gap;
}

}  // namespace

QString partnerSupportWhatsappNumber() { return partnerSupportNumberSetting(); }

// An empty number is ignored and the former one stays. A new number takes effect at the next link
// built, as nothing keeps a copy.
void setPartnerSupportWhatsappNumber(const QString& number) {
  if (!number.isEmpty()) partnerSupportNumberSetting() = number;
}

// Each missing level (configuration, entry, subfeatures) and each unknown name reads as off. The
// entry's `active` flag is not looked at here; render() tests it before asking.
bool isPartnerSubfeatureEnabled(const quelva::AppConfig* config, const QString& name) {
  const quelva::FeatureConfig* entry = partnersProgramEntry(config);
  if (!entry || !entry->subfeatures) return false;
  if (name == QLatin1String("deposit")) return entry->subfeatures->deposit;
  if (name == QLatin1String("send")) return entry->subfeatures->send;
  if (name == QLatin1String("receive")) return entry->subfeatures->receive;
  return false;
}

QUrl partnerWhatsappUrl(const quelva::AppConfig* config) {
  // The entry's own number wins whenever it is present, whether or not the programme is active;
  // only without one is the process-wide setting used. As an example of the encoding below, "1/2"
  // becomes "1%2F2".
  const quelva::FeatureConfig* entry = partnersProgramEntry(config);
  const QString number =
      entry && entry->whatsappNumber ? *entry->whatsappNumber : partnerSupportWhatsappNumber();
  // The number as one segment: a "/" or "?" in it cannot lead elsewhere.
  return QUrl(QString::fromLatin1(kPartnerWhatsappLinkBase) + QString::fromLatin1(QUrl::toPercentEncoding(number)),
              QUrl::StrictMode);
}

// All widths here are logical pixels. A width of 1300 gives two columns, margin 32, a content of
// 1300 - 64 = 1236 cut to 1100, and cards of (1100 - 16) / 2 = 542. A width of 700 gives one
// column, margin 24, and a content and card of 652.
PartnerPortalLayout partnerPortalLayout(int width) {
  PartnerPortalLayout layout;
  layout.columns = width < 960 ? 1 : 2;
  layout.margin = width < 640 ? 16 : width < 1024 ? 24 : 32;
  // Keeps very small widths from going negative: 20 - 2 * 16 would be -12 and becomes 0.
  layout.contentWidth = std::max(0, width - 2 * layout.margin);
  if (width >= 1200) layout.contentWidth = std::min(layout.contentWidth, 1100);
  // The 16 is the gap between two cards and has to match the grid's spacing set in the
  // constructor.
  layout.cardWidth = layout.columns == 1 ? layout.contentWidth : (layout.contentWidth - 16) / 2;
  return layout;
}

PartnerPortalServices PartnerPortalServices::platform(std::function<void(const QString&)> go,
                                                     quelva::UserRepository& users) {
  PartnerPortalServices services;
  // Holds `users` by reference, so the services must not be used after that repository is gone.
  services.refreshUser = [&users]() -> QCoro::Task<void> {
    // The result of the read is dropped: the view takes the user from its source at the next
    // render().
    auto reading = users.me();
    co_await std::move(reading);
  };
  services.topUp = [](QWidget* context) { return showPaymentMethodDialog(context); };
  services.sendMoney = [](QWidget* context) { return openSendMoneyDialog(context); };
  services.go = std::move(go);
  services.launcher = nativeFacilities().launcher;
  // `source` and `walletCard` are not set here and keep their defaults, so a caller that needs
  // them fills them in afterwards.
  return services;
}

PartnerPortalView::PartnerPortalView(PartnerPortalServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("PartnerPortalView"));
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pages_ = new QStackedWidget;
  outer->addWidget(pages_);

  auto* waiting = new QWidget;
  auto* waitingLayout = new QVBoxLayout(waiting);
  waitingLayout->addWidget(new ProgressSpinner(scale.px(36)), 0, Qt::AlignCenter);
  // Added first, so it is index 0 and the portal index 1. isWaiting() and render() use these
  // numbers, and the order of the two addWidget calls must stay.
  pages_->addWidget(waiting);

  auto* shown = new QWidget;
  auto* shownLayout = new QVBoxLayout(shown);
  shownLayout->setContentsMargins(0, 0, 0, 0);
  shownLayout->setSpacing(0);
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("partnerPortalAppBar"));
  setThemeRole(bar, ThemeRole::appBar);
  bar->setFixedHeight(scale.px(56));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(scale.px(4), 0, scale.px(8), 0);
  barRow->setSpacing(scale.px(4));
  auto* home = new QToolButton;
  home->setObjectName(QStringLiteral("partnerPortalHome"));
  setThemeRole(home, ThemeRole::iconButton);
  home->setIconSize(scale.size(22, 22));
  connect(home, &QToolButton::clicked, this, [this] {
    if (services_.go) services_.go(QStringLiteral("/"));
  });
  barRow->addWidget(home);
  QLabel* title = partnerPortalLabel(QString(), theme.textTheme.titleLarge, 600);
  barRow->addWidget(title, 1);
  whatsapp_ = new QToolButton;
  whatsapp_->setObjectName(QStringLiteral("partnerPortalWhatsapp"));
  setThemeRole(whatsapp_, ThemeRole::iconButton);
  whatsapp_->setIcon(lineIcon(LineIcon::phone, colors.primary, scale.px(22)));
  whatsapp_->setIconSize(scale.size(22, 22));
  connect(whatsapp_, &QToolButton::clicked, this, &PartnerPortalView::openWhatsapp);
  barRow->addWidget(whatsapp_);
  shownLayout->addWidget(bar);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("partnerPortalScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The body always takes the viewport's width. With the horizontal bar off, anything wider would
  // be out of reach, which is why relayout() caps the content at that width.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("partnerPortalBody"));
  auto* bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(0, scale.px(20), 0, scale.px(20));
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("partnerPortalContent"));
  // The alignment keeps the layout from stretching content_, so the fixed width set by relayout()
  // stands centred, with the margins as what is left on both sides.
  bodyRow->addWidget(content_, 0, Qt::AlignTop | Qt::AlignHCenter);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The card shows or hides itself by the feature "wallet"; the portal
  // shows or hides its slot by the programme's wallet flag.
  walletCard_ = new QWidget;
  walletCard_->setObjectName(QStringLiteral("partnerWalletSlot"));
  auto* walletSlot = new QVBoxLayout(walletCard_);
  walletSlot->setContentsMargins(0, 0, 0, 0);
  // A factory given in the services replaces the built-in card. It is called once, here, and its
  // widget then belongs to the slot.
  walletSlot->addWidget(services_.walletCard ? services_.walletCard() : new WalletCard({}, {}, services_.source));
  column->addWidget(walletCard_);
  bannerGap_ = partnerPortalGap(12);
  column->addWidget(bannerGap_);
  // Both contact buttons end in the same call as the bar's button, and the link is built from the
  // configuration at the time of the click.
  const auto contact = [this] { openWhatsapp(); };
  banner_ = partnerPendingBanner(contact, &bannerContact_, &bannerLine_);
  column->addWidget(banner_);
  walletGap_ = partnerPortalGap(20);
  column->addWidget(walletGap_);
  cardsArea_ = new QWidget;
  cardsArea_->setObjectName(QStringLiteral("partnerActionCards"));
  cardsGrid_ = new QGridLayout(cardsArea_);
  cardsGrid_->setContentsMargins(0, 0, 0, 0);
  cardsGrid_->setSpacing(scale.px(16));
  // The two cards are not put into the grid here: relayout() places those that are not hidden,
  // again at each run.
  depositCard_ = new PartnerActionCard(QStringLiteral("partnerDepositCard"), LineIcon::payments);
  sendCard_ = new PartnerActionCard(QStringLiteral("partnerSendCard"), LineIcon::send);
  column->addWidget(cardsArea_);
  column->addWidget(partnerPortalGap(24));
  legalCard_ = partnerLegalCard(contact, &legalContact_);
  column->addWidget(legalCard_);
  scroll_->setWidget(body);
  // A vertical scroll bar that comes or goes changes the viewport's width without resizing the
  // view, so resizeEvent() alone would miss it.
  scroll_->viewport()->installEventFilter(this);
  shownLayout->addWidget(scroll_, 1);
  pages_->addWidget(shown);

  // The texts and the back arrow's side follow a change of language.
  bindTexts(this, [this, home, title] {
    // This also runs right away, so the binding has to come after the creation of each widget used
    // here or in relayout().
    const auto& texts = partnerPortalTexts();
    const UiScale& zoom = UiScale::instance();
    // The back arrow points to the start side in either direction.
    const bool rightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    QImage chevron =
        lineIcon(LineIcon::chevron, currentTheme().colorScheme.onSurface, zoom.px(22)).pixmap(zoom.px(22)).toImage();
    // The chevron is used as drawn for right to left, where back points right, and is flipped
    // horizontally for left to right.
    home->setIcon(QIcon(QPixmap::fromImage(rightToLeft ? chevron : chevron.mirrored(true, false))));
    title->setText(texts.title());
    whatsapp_->setToolTip(texts.whatsapp());
    const auto& deposit = texts.actions().deposit();
    // The constructor stores a PartnerActionCard in both members, which is what makes this cast
    // and the others like it valid.
    static_cast<PartnerActionCard*>(depositCard_)->setTexts(deposit.title(), deposit.description(), deposit.button());
    const auto& send = texts.actions().sendMoney();
    static_cast<PartnerActionCard*>(sendCard_)->setTexts(send.title(), send.description(), send.button());
    // The new texts may wrap to another number of lines.
    relayout();
  });
  // Lets a change in the source, such as another user, render again. Without `watch` such a change
  // shows only when something else calls render().
  if (services_.source.watch) services_.source.watch(this, [this] { render(); });
  // The view is not visible yet, so a missing provider does not count as decided here and no
  // redirect is queued by this first call.
  render();
}

PartnerPortalView::~PartnerPortalView() = default;

bool PartnerPortalView::isWaiting() const { return pages_->currentIndex() == 0; }

QPushButton* PartnerPortalView::depositButton() const {
  return static_cast<PartnerActionCard*>(depositCard_)->button();
}

QPushButton* PartnerPortalView::sendButton() const { return static_cast<PartnerActionCard*>(sendCard_)->button(); }

// Null means either no provider above the view or a provider still without a configuration;
// render() tells the two apart.
const quelva::AppConfig* PartnerPortalView::config() const {
  const ConfigProvider* provider = ConfigProvider::of(this);
  return provider ? provider->config().get() : nullptr;
}

void PartnerPortalView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The provider is found once the screen is in the tree.
  if (!configWatched_) {
    if (ConfigProvider* provider = ConfigProvider::of(this)) {
      // Keeps a later show from connecting a second time, which would run render() twice for each
      // change.
      configWatched_ = true;
      connect(provider, &ConfigProvider::configChanged, this, &PartnerPortalView::render);
    }
  }
  // Needed even when no provider was found: the view now counts as visible, so render() can decide
  // that no configuration will come and queue the redirect.
  render();
}

void PartnerPortalView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

bool PartnerPortalView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) relayout();
  return QWidget::eventFilter(watched, event);
}

void PartnerPortalView::render() {
  const quelva::AppConfig* loaded = config();
  const quelva::FeatureConfig* entry = partnersProgramEntry(loaded);
  // Without any provider above it no configuration can ever arrive; with
  // one, a configuration still loading is waited for rather than taken as
  // the feature being off.
  const bool provided = ConfigProvider::of(this) != nullptr;
  // There are three cases. A loaded configuration decides at once, a provider without one is
  // waited for, and a missing provider decides only once the view is visible, because before that
  // the view may just not be in the tree yet.
  const bool decided = loaded || (!provided && isVisible());
  if (!entry || !entry->active) {
    pages_->setCurrentIndex(0);
    if (decided && !redirectQueued_) {
      // Repeated renders queue a single redirect. It runs from the event loop, not in the middle
      // of a render or show event, and is dropped if the view is destroyed before that.
      redirectQueued_ = true;
      QTimer::singleShot(0, this, [this] {
        if (services_.go) services_.go(QStringLiteral("/"));
      });
    }
    return;
  }
  pages_->setCurrentIndex(1);
  const quelva::User* user = services_.source.user ? services_.source.user() : nullptr;
  const bool approved = user && user->partnerApprovedAt.has_value();
  // The wallet shows unless it is explicitly switched off: a missing `extra` or `showWallet` reads
  // as true. `loaded` cannot be null here, since a null configuration gives a null entry and has
  // returned above.
  const bool walletShown = !loaded->extra || !loaded->extra->showWallet || *loaded->extra->showWallet;
  walletCard_->setVisible(walletShown);
  bannerGap_->setVisible(walletShown && !approved);
  banner_->setVisible(walletShown && !approved);
  walletGap_->setVisible(walletShown);
  // Approval and busy_ only enable or disable the cards, while the flags below decide whether they
  // are seen. A user without approval therefore still sees the cards, faded, with the banner above
  // them.
  const bool actionable = approved && !busy_;
  auto* deposit = static_cast<PartnerActionCard*>(depositCard_);
  auto* send = static_cast<PartnerActionCard*>(sendCard_);
  deposit->setVisible(walletShown && isPartnerSubfeatureEnabled(loaded, QStringLiteral("deposit")));
  send->setVisible(walletShown && isPartnerSubfeatureEnabled(loaded, QStringLiteral("send")));
  deposit->setAction(actionable ? std::function<void()>([this] { openDepositFlow(); }) : std::function<void()>());
  send->setAction(actionable ? std::function<void()>([this] { openSendMoneyFlow(); }) : std::function<void()>());
  // Must come after the visibility is set, as only cards that are not hidden get a grid cell and
  // count for the common height.
  relayout();
}

void PartnerPortalView::relayout() {
  const UiScale& scale = UiScale::instance();
  const int width = scroll_->viewport()->width();
  // The layout's widths are logical pixels; the widgets take zoomed ones.
  const PartnerPortalLayout layout = partnerPortalLayout(int(std::lround(width / scale.zoom())));
  // With a zoom of 1.5, a viewport of 1500 is 1000 logical pixels: two columns, margin 24 and a
  // content of 952, which is 1428 zoomed.
  const int contentWidth = std::min(width, scale.px(layout.contentWidth));
  content_->setFixedWidth(contentWidth);
  // Worked out from the zoomed content width, not by zooming the layout's card width, so two cards
  // and their gap never add up to more than the content. For 1428 and a gap of 24 each card gets
  // 702.
  const int cardWidth = layout.columns == 1 ? contentWidth : (contentWidth - scale.px(16)) / 2;
  // A narrow banner puts its button under the message, at the line's end.
  const bool bannerStacked = layout.contentWidth < kPartnerBannerLineWidth;
  // A logical width of 631 leaves a content of 599 and stacks the banner; 632 leaves 600 and keeps
  // it on one line.
  bannerLine_->setDirection(bannerStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  bannerLine_->setAlignment(bannerContact_, bannerStacked ? Qt::AlignTrailing : Qt::AlignVCenter);
  while (cardsGrid_->count() > 0) delete cardsGrid_->takeAt(0);
  // The loop above frees only the grid's items; the card widgets live on and are placed anew.
  // `slot` counts placed cards, so with the deposit card hidden the send card moves into the first
  // cell. Two columns give cells (0,0) and (0,1), one column (0,0) and (1,0).
  int slot = 0;
  // Both cards as tall as the taller one's texts wrapped at their width (the
  // grid, left to heights for widths, cut a two-line description to one).
  int cardHeight = 0;
  // isHidden() gives the card's own setting. isVisible() would also be false while a parent is not
  // shown, and the cards would then be measured as absent.
  for (QWidget* card : {depositCard_, sendCard_})
    if (!card->isHidden()) cardHeight = std::max(cardHeight, card->layout()->totalHeightForWidth(cardWidth));
  for (QWidget* card : {depositCard_, sendCard_}) {
    card->setFixedWidth(cardWidth);
    // In one column each card has its own height. Side by side both take the taller one's.
    card->setFixedHeight(layout.columns == 1 ? card->layout()->totalHeightForWidth(cardWidth) : cardHeight);
    if (card->isHidden()) continue;
    // No alignment: the cell gives the card the height its wrapped
    // description needs at its width (an alignment would give it its
    // preferred height, and cut the second line).
    cardsGrid_->addWidget(card, slot / layout.columns, slot % layout.columns);
    ++slot;
  }
  // The legal card follows the cards with its gap only.
  cardsArea_->setVisible(slot > 0);
  // Beside each other, the cards' area as tall as the cards.
  // In one column the column itself is held at least as tall as its parts
  // at its width (the heights for widths the body passes up are taken at
  // the body's width and squeezed the cards over the legal card).
  if (layout.columns == 2 && slot > 0) {
    cardsArea_->setFixedHeight(cardHeight);
    // Drops the minimum that an earlier run in one column may have left on the content.
    content_->setMinimumHeight(0);
  } else {
    // Undoes the fixed height of an earlier run in two columns, which would otherwise still hold
    // the area after the window is narrowed. QWIDGETSIZE_MAX is Qt's value for no maximum.
    cardsArea_->setMinimumHeight(0);
    cardsArea_->setMaximumHeight(QWIDGETSIZE_MAX);
    content_->setMinimumHeight(content_->layout()->totalHeightForWidth(contentWidth));
  }
}

void PartnerPortalView::openWhatsapp() {
  // The launcher is optional in the services; without one the user is told so and no link is
  // built.
  if (!services_.launcher) {
    SnackbarContextX::showErrorSnackBar(
        this, LocaleSettings::instance().currentTranslations().app().failures().notAvailableHere());
    return;
  }
  // Started and not checked: a link no application takes is not reported.
  services_.launcher->open(partnerWhatsappUrl(config()));
}

QCoro::Task<void> PartnerPortalView::openDepositFlow() {
  // Refuses a second start while one is running. busy_ is raised before the first co_await and
  // lowered at the end after success and failure alike, so an early exit added in between must
  // lower it too.
  if (busy_ || !services_.topUp) co_return;
  busy_ = true;
  render();
  // The view can be destroyed while the dialog or the refresh is awaited. The QPointer then turns
  // null, and it is tested after each wait before a member is touched.
  QPointer<PartnerPortalView> self(this);
  std::exception_ptr failure;
  try {
    auto dialog = services_.topUp(this);
    co_await std::move(dialog);
    // The dialog's result is not looked at, so the user is refreshed however the dialog was
    // closed; only an exception skips this.
    if (self && services_.refreshUser) {
      auto refresh = services_.refreshUser();
      co_await std::move(refresh);
    }
  } catch (...) {
    // Kept for later, as it may be shown only after the check below that the view still exists.
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) showError(failure);
  busy_ = false;
  // Gives the cards their actions back, with the approval read again from the source.
  render();
}

QCoro::Task<void> PartnerPortalView::openSendMoneyFlow() {
  // Follows the steps of the deposit flow but leaves busy_ alone, so the cards keep their state
  // while it runs. It does not call render() either: a refreshed user shows when the source
  // reports a change.
  if (!services_.sendMoney) co_return;
  QPointer<PartnerPortalView> self(this);
  std::exception_ptr failure;
  try {
    auto dialog = services_.sendMoney(this);
    co_await std::move(dialog);
    if (self && services_.refreshUser) {
      auto refresh = services_.refreshUser();
      co_await std::move(refresh);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (self && failure) showError(failure);
}

void PartnerPortalView::showError(std::exception_ptr error) {
  if (!window()) return;
  SnackbarContextX::showSnackBar(this, partnerPortalTexts().errorOccurred(errorText(error)));
}

// `services` is called without a test for each page request, so it must not be empty. Each page
// gets its own services, and the view is parented to the request's widget.
void registerPartnerPortalPage(PageRegistry& pages, std::function<PartnerPortalServices()> services) {
  pages.registerPage(QStringLiteral("PartnerPortalView"),
                     [services = std::move(services)](const PageRequest& request) -> QWidget* {
                       return new PartnerPortalView(services(), request.parent);
                     });
}

}  // namespace ravureda

#include "moc_partner_portal_view.cpp"
