/*
 * Shows a user's wallet in three places: a small badge for the app bar, a coloured card, and a
 * sheet that holds the card above two paged lists, transfers and deposits. The badge and the card
 * read the user and the active flag through the callbacks of a WalletSource and draw themselves
 * again when its watch callback reports. A tap on the app bar badge opens the sheet in a panel,
 * with the same services. In the sheet each tab has a model, a delegate that paints its rows and a
 * stack of three states, and renderPage() picks the state from the model. Deposit and send run as
 * dialogs that share one flag, and both lists are loaded again when either ends.
 */
#include "quelva_ravureda/src/stores/views/widgets/wallet.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/list_response.h"
#include "quelva/deposits/deposit.h"
#include "quelva/transfers/transfer.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/partner/widgets/wallet_actions.h"
#include "quelva_ravureda/src/orders/update/order_form_details_panel.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/round_picture.h"

#include <QHBoxLayout>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

// The texts are looked up on each call, so a callback that runs after a change of language gets
// the new words. A reference kept from before the change would not follow it.
const auto& walletEntryTexts() { return LocaleSettings::instance().currentTranslations().app().wallet(); }

// In unscaled units. The constructor and showPhoto() both pass it through UiScale::px(), so the
// label and the picture in it stay the same size.
constexpr int kWalletCardAvatar = 36;

// A source without a user callback, or one that returns null, counts as a balance of 0, which the
// badge then draws in its muted colours.
double walletBalanceOf(const WalletSource& source) {
  const quelva::User* user = source.user ? source.user() : nullptr;
  return user ? user->wallet.balance : 0.0;
}

// A source that gives no walletActive callback keeps the wallet hidden.
bool walletShown(const WalletSource& source) { return source.walletActive && source.walletActive(); }

// Plain text, because names and addresses from the account pass through these labels: a name such
// as <b>x</b> must appear as typed. The label has no parent yet and gets one from the layout it is
// added to.
QLabel* walletPlainLabel(const TextStyle& style, const QColor& color) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
  return label;
}

// The badge's pill, painted: a style sheet's corner radius larger than
// half the box is dropped by Qt, which then draws a plain square.
class WalletBadgePillFrame final : public QWidget {
 public:
  // Only stores the colours and asks for a repaint; paintEvent() reads them later.
  void setColors(const QColor& fill, const QColor& border) {
    fill_ = fill;
    border_ = border;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1 px pen is centred on the outline, so the box is drawn in by half a pixel on each side
    // to keep the whole line inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height is the most the ends can be rounded. A widget 40 high gives a box of 39 and
    // a radius of 19.5, as long as px(100) is larger than that.
    const double radius = std::min(double(UiScale::instance().px(100)), box.height() / 2);
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    painter.drawRoundedRect(box, radius, radius);
  }

 private:
  QColor fill_;
  QColor border_;
};

}  // namespace

// ---- badge

WalletBadge::WalletBadge(std::function<void(QWidget* context)> onTap, WalletSource source, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), source_(std::move(source)) {
  // The parts are built once and the caption and balance labels stay empty here; render() writes
  // their words, colours and sizes, so whatever can change later belongs there.
  setObjectName(QStringLiteral("walletBadge"));
  setCursor(Qt::PointingHandCursor);
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pill_ = new WalletBadgePillFrame;
  pill_->setObjectName(QStringLiteral("walletBadgePill"));
  // Presses go straight to the badge, so mouseReleaseEvent() gets them with positions in the
  // badge's own coordinates, whichever part of the pill was hit.
  pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(pill_);
  row->setContentsMargins(scale.margins(2));
  row->setSpacing(scale.px(4));
  circle_ = new QWidget;
  circle_->setObjectName(QStringLiteral("walletBadgeCircle"));
  // The circle's fill and rounding come from the style sheet set in render(); this attribute makes
  // the widget paint that background.
  circle_->setAttribute(Qt::WA_StyledBackground);
  auto* circleLayout = new QHBoxLayout(circle_);
  circleLayout->setContentsMargins(scale.margins(8));
  icon_ = new LineIconWidget(LineIcon::wallet, theme.colorScheme.primary, 18);
  circleLayout->addWidget(icon_);
  row->addWidget(circle_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  TextStyle captionStyle = theme.textTheme.labelMedium;
  captionStyle.size = 9;
  caption_ = walletPlainLabel(captionStyle, withOpacity(theme.colorScheme.onSurface, 70));
  TextStyle balanceStyle = theme.textTheme.titleMedium;
  balanceStyle.weight = 700;
  balance_ = walletPlainLabel(balanceStyle, theme.colorScheme.onSurface);
  balance_->setObjectName(QStringLiteral("walletBadgeBalance"));
  // This stretch and the one after the balance keep the two lines together in the middle of the
  // pill's height.
  texts->addStretch(1);
  texts->addWidget(caption_);
  texts->addWidget(balance_);
  texts->addStretch(1);
  row->addLayout(texts);
  row->addSpacing(scale.px(10));
  outer->addWidget(pill_);
  // Each report of the source reads the user afresh through render(). A source without watch
  // leaves the badge to change with the language and the theme.
  if (source_.watch) source_.watch(this, [this] { render(); });
  // The caption and the amount's form follow a change of language, the
  // colours a change of theme.
  bindTexts(this, [this] { render(); });
  onThemeChanged(this, [this] { render(); });
}

QString WalletBadge::balanceText() const { return balance_->text(); }

// A hidden badge returns early and keeps its old words and colours. That does no harm, as the pass
// that shows it again writes them all before it ends.
void WalletBadge::render() {
  const bool shown = walletShown(source_);
  setVisible(shown);
  if (!shown) return;
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const double balance = walletBalanceOf(source_);
  // Written as a negation so that zero, a negative balance and a value that is not a number are
  // all muted: 0 and -5 are, 0.01 is not.
  muted_ = !(balance > 0);
  caption_->setText(LocaleSettings::instance().currentTranslations().app().auth().user().wallet().wallet());
  caption_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(cssColor(withOpacity(theme.colorScheme.onSurface, 70))));
  balance_->setStyleSheet(
      QStringLiteral("color: %1; background: transparent;").arg(cssColor(theme.colorScheme.onSurface)));
  balance_->setText(moneyText(MoneyForm::walletBadgeBalance, balance));
  // The icon's side plus the circle's margin on both sides, so it must follow the 18 and the 8 of
  // the constructor: at a scale of 1 that is 18 + 16 = 34, with a corner radius of 17. The
  // whole-number division rounds down for an odd side (35 gives 17), so the radius never exceeds
  // half the box, beyond which Qt would draw a square.
  const int circleSide = scale.px(18) + 2 * scale.px(8);
  circle_->setFixedSize(circleSide, circleSide);
  circle_->setStyleSheet(
      QStringLiteral("QWidget#walletBadgeCircle { background: %1; border-radius: %2px; }")
          .arg(cssColor(muted_ ? withOpacity(theme.colorScheme.outlineVariant, 24)
                               : withOpacity(theme.colorScheme.primary, 12)))
          .arg(circleSide / 2));
  const QColor iconColor = muted_ ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.primary;
  // The icon widget gets its colour when it is made, so another colour means another widget. The
  // new one takes the old one's place in the layout before the old one is deleted, and icon_ is
  // moved on so that the next comparison reads the live widget. An unchanged colour costs nothing.
  if (icon_->color() != iconColor) {
    auto* fresh = new LineIconWidget(LineIcon::wallet, iconColor, 18);
    circle_->layout()->replaceWidget(icon_, fresh);
    delete icon_;
    icon_ = fresh;
  }
  // The constructor fills pill_ with a WalletBadgePillFrame, and this cast relies on it: any other
  // widget put there would make the call undefined.
  static_cast<WalletBadgePillFrame*>(pill_)->setColors(theme.colorScheme.surfaceContainer,
                                                       withOpacity(theme.colorScheme.outline, 24));
}

// A tap is a left button let go inside the badge, so a press that is dragged off and released
// outside does nothing. The badge hands itself over as the context, and an empty onTap_ is
// allowed.
void WalletBadge::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_(this);
}

// ---- card

WalletCard::WalletCard(std::function<void()> onTap, WalletCardActions actions, WalletSource source, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), actions_(std::move(actions)), source_(std::move(source)) {
  setObjectName(QStringLiteral("walletCard"));
  // A card without onTap_, such as the one in WalletSheet, shows no hand cursor, because a press
  // on its surface does nothing.
  if (onTap_) setCursor(Qt::PointingHandCursor);
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const QColor onPrimary = theme.colorScheme.onPrimary;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  body_ = new QWidget;
  // The card's colour is painted by paintEvent() below this widget, so the body must let it
  // through.
  body_->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(scale.margins(20));
  column->setSpacing(0);
  QLabel* title = walletPlainLabel(theme.textTheme.labelLarge, onPrimary);
  bindTexts(title, [title] { title->setText(walletEntryTexts().balance()); });
  column->addWidget(title);
  column->addSpacing(scale.px(6));
  auto* balanceRow = new QHBoxLayout;
  TextStyle balanceStyle = theme.textTheme.headlineMedium;
  balanceStyle.weight = 800;
  balance_ = walletPlainLabel(balanceStyle, onPrimary);
  balance_->setObjectName(QStringLiteral("walletCardBalance"));
  balanceRow->addWidget(balance_, 1);
  deposit_ = new QToolButton;
  deposit_->setObjectName(QStringLiteral("walletCardDeposit"));
  deposit_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bindTexts(deposit_, [deposit = deposit_] { deposit->setText(walletEntryTexts().deposit()); });
  // A callback given by the owner takes the place of the built-in dialog. The receive and scan
  // buttons follow the same rule, so a card made with empty actions, as in WalletSheet, still has
  // three working buttons.
  connect(deposit_, &QToolButton::clicked, this, [this] {
    if (actions_.deposit) {
      actions_.deposit(this);
      return;
    }
    showPaymentMethodDialog(this);
  });
  balanceRow->addWidget(deposit_);
  column->addLayout(balanceRow);
  column->addSpacing(scale.px(12));
  auto* userRow = new QHBoxLayout;
  userRow->setSpacing(scale.px(10));
  avatar_ = new QLabel;
  avatar_->setFixedSize(scale.px(kWalletCardAvatar), scale.px(kWalletCardAvatar));
  avatar_->setAlignment(Qt::AlignCenter);
  userRow->addWidget(avatar_);
  auto* names = new QVBoxLayout;
  names->setSpacing(scale.px(2));
  TextStyle nameStyle = theme.textTheme.titleMedium;
  nameStyle.weight = 700;
  name_ = walletPlainLabel(nameStyle, onPrimary);
  name_->setObjectName(QStringLiteral("walletCardName"));
  email_ = walletPlainLabel(theme.textTheme.bodySmall, onPrimary);
  for (QLabel* line : {name_, email_}) {
    // The width of the text is left out of the layout's reckoning, so a long name or address
    // cannot widen the card; the labels take what the avatar and the buttons leave.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(line);
  }
  userRow->addLayout(names, 1);
  // Each call adds its button at the end of the row, so the order of the calls is the order on the
  // card. The icons are set in the theme callback below, as they depend on its colour.
  const auto iconButton = [&](const QString& name, LineIcon icon, const QString& tip) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; padding: %1px; }")
                              .arg(scale.px(6)));
    userRow->addWidget(button);
    return button;
  };
  receive_ = iconButton(QStringLiteral("walletCardReceive"), LineIcon::qrCode, walletEntryTexts().showReceiveQrCode());
  scan_ = iconButton(QStringLiteral("walletCardScan"), LineIcon::camera, walletEntryTexts().scanSendCode());
  // The card's words and icons are in the colour on the card's own: a new
  // theme colours them again.
  bindTheme(this, [this, title] {
    const UiScale& scale = UiScale::instance();
    const QColor on = currentTheme().colorScheme.onPrimary;
    for (QLabel* label : {title, balance_, name_, email_})
      label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(on)));
    deposit_->setIcon(lineIcon(LineIcon::add, on, scale.px(18)));
    deposit_->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; padding: "
                                           "%2px; border-radius: %2px; } QToolButton:hover { background: %3; }")
                                .arg(cssColor(on))
                                .arg(scale.px(8))
                                .arg(cssColor(withOpacity(on, 15))));
    receive_->setIcon(lineIcon(LineIcon::qrCode, on, scale.px(22)));
    scan_->setIcon(lineIcon(LineIcon::camera, on, scale.px(22)));
    // The placeholder circle is painted in those colours too.
    const QString shown = photoUrl_;
    // showPhoto() returns at once when the address is the same and a picture is present, and the
    // circle would keep the old theme's colour. Emptying both the address and the label makes it
    // draw the placeholder again and load the picture once more. The address is copied first
    // because it is needed for that call.
    photoUrl_.clear();
    avatar_->clear();
    showPhoto(shown.isEmpty() ? std::nullopt : std::optional<QString>(shown));
  });
  connect(receive_, &QToolButton::clicked, this, [this] {
    if (actions_.receive) {
      // userId_ is read at the press, not when the button is connected, so the code is for the
      // user that render() saw last.
      actions_.receive(this, userId_);
      return;
    }
    showWalletReceiveQRCode(this, userId_);
  });
  connect(scan_, &QToolButton::clicked, this, [this] {
    if (actions_.scan) {
      actions_.scan(this);
      return;
    }
    scanAndSendMoney(this);
  });
  column->addLayout(userRow);
  outer->addWidget(body_);
  // The figure and a Latin name would sit at the left of an Arabic card, away
  // from the caption above and the avatar beside them: all start where the
  // caption does, in either direction.
  bindTexts(this, [this] {
    for (QLabel* line : {balance_, name_, email_}) placeDataTextAtStart(*line);
  });
  if (source_.watch) source_.watch(this, [this] { render(); });
  // Gives the card its first state without waiting for a report; with a source that has no watch
  // callback this is also what fills it.
  render();
}

QString WalletCard::balanceText() const { return balance_->text(); }

QString WalletCard::nameText() const { return name_->text(); }

// Stricter than the badge: without a user the card hides, where the badge would show 0. On the
// early return userId_ and the labels keep their last values, out of sight.
void WalletCard::render() {
  const quelva::User* user = source_.user ? source_.user() : nullptr;
  const bool shown = walletShown(source_) && user != nullptr;
  setVisible(shown);
  if (!shown) return;
  userId_ = user->id;
  balance_->setText(moneyText(MoneyForm::walletAmount, user->wallet.balance));
  // Only an absent name is replaced by the substitute text; a name that is present but empty stays
  // empty.
  const QString name = user->name.value_or(walletEntryTexts().noName());
  // Cut to the width the label has at this moment, but to no less than 200, since before the first
  // layout that width says little: a label 120 wide is treated as 200. A later resize does not cut
  // it anew until the next render(), and the tooltip holds the full name.
  name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, std::max(name_->width(), 200)));
  name_->setToolTip(name);
  email_->setText(user->email);
  showPhoto(user->photoUrl);
}

// Puts the placeholder in the label at once and then, if there is an address, starts a load that
// replaces it. The placeholder stays when there is no address, the load fails or the reply is an
// empty image.
void WalletCard::showPhoto(const std::optional<QString>& url) {
  const Theme& theme = currentTheme();
  const int side = UiScale::instance().px(kWalletCardAvatar);
  const QString address = url.value_or(QString());
  // The test on the pixmap matters on the first call: photoUrl_ starts empty, so a user without a
  // photo would match it and get no placeholder. Later calls with the same address end here, so a
  // change of balance does not load the picture again.
  if (address == photoUrl_ && !avatar_->pixmap().isNull()) return;
  // Set before the load starts, because the coroutine compares its own address with this one to
  // learn whether it is still wanted.
  photoUrl_ = address;
  // The person icon in the light circle until the picture has come.
  QPixmap placeholder(side * devicePixelRatio(), side * devicePixelRatio());
  // The pixmap holds device pixels while the painting below uses logical ones: a side of 36 on a
  // screen with ratio 2 is a picture of 72 by 72, still drawn as 36 by 36.
  placeholder.setDevicePixelRatio(devicePixelRatio());
  placeholder.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed to the label.
    QPainter painter(&placeholder);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(theme.colorScheme.onPrimary, 20));
    painter.drawEllipse(QRectF(0, 0, side, side));
    const double icon = UiScale::instance().px(18);
    paintLineIcon(painter, QRectF((side - icon) / 2, (side - icon) / 2, icon, icon), LineIcon::person,
                  theme.colorScheme.onPrimary);
  }
  avatar_->setPixmap(placeholder);
  if (address.isEmpty()) return;
  QPointer<WalletCard> self(this);
  // The lambda captures nothing and takes all it needs as parameters, which are copied into the
  // coroutine. Captures would live in the lambda object, which is gone at the end of this
  // statement while the load may still be waiting.
  [](QPointer<WalletCard> card, QString wanted, int px) -> QCoro::Task<void> {
    QImage picture;
    try {
      // The function is suspended here and the card may be deleted or given another user
      // meanwhile, so nothing of the card is touched before the check below. A failed load ends
      // quietly with the placeholder in place.
      picture = co_await NetworkImageCache::instance().load(QUrl(wanted));
    } catch (const std::exception&) {
      co_return;
    }
    // The null test must come first, as the others read the card. If the address changed from A to
    // B while A was loading, A's late reply differs from photoUrl_ and is dropped, so it cannot
    // cover B's picture.
    if (!card || card->photoUrl_ != wanted || picture.isNull()) co_return;
    card->avatar_->setPixmap(roundPicture(picture, px, LineIcon::person));
  }(self, address, side);
}

// The same rule as for the badge: left button, released inside. The card's own buttons take their
// clicks themselves, so pressing one does not also run onTap_.
void WalletCard::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// The rounded ground is painted from the current theme each time, so no colour is stored that
// could go stale.
void WalletCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  const double radius = UiScale::instance().px(20);
  shape.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(shape, currentTheme().colorScheme.primary);
}

// ---- sheet

namespace {

// The delegates call this while painting, so each repaint uses the words of the language in force.
const auto& walletSheetTexts() { return LocaleSettings::instance().currentTranslations().app().wallet(); }

// A circle of `fill` holding `icon` in `ink`, radius 24.
void walletPaintBadge(QPainter* painter, const RecordCardPaint& card, const QRect& logical, LineIcon icon,
                      const QColor& fill, const QColor& ink) {
  // The caller gives the place as in a left-to-right row; visual() turns it into the place on the
  // screen, and the icon is centred on that result so that both move together.
  const QRect circle = card.visual(logical);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawEllipse(circle);
  const int side = card.px(24);
  paintLineIcon(*painter, QRectF(circle.center().x() - side / 2.0, circle.center().y() - side / 2.0, side, side), icon,
                ink);
}

// Filled by position in walletTransferLook() and walletDepositLook(), so the order of the fields
// matters: three neighbours have the same type, and a swap would compile. The ink goes on the
// fill, while amount colours the figure at the row's end.
struct WalletRowLook {
  QString label;
  QColor fill;
  QColor ink;
  QColor amount;
  LineIcon icon;
};

WalletRowLook walletTransferLook(const quelva::Transfer& transfer, const QString& userId) {
  const Theme& theme = currentTheme();
  const auto& c = theme.colorScheme;
  const auto& types = walletSheetTexts().transferTypes();
  // The debit side is tested first, so a transfer from the user to the same user counts as
  // outgoing. One that names the user on neither side is neither, and a user transfer then gets
  // the neutral label and the refresh icon.
  const bool outgoing = transfer.debitAccountId == userId;
  const bool incoming = !outgoing && transfer.creditAccountId == userId;
  WalletRowLook look;
  switch (transfer.type) {
    case quelva::TransferType::deposit:
      look = {types.deposit(), c.tertiaryContainer, c.onTertiaryContainer, {}, LineIcon::add};
      break;
    case quelva::TransferType::userTransfer:
      if (outgoing)
        look = {types.send(), c.errorContainer, c.onErrorContainer, {}, LineIcon::arrowUp};
      else if (incoming)
        look = {types.receive(), c.primaryContainer, c.onPrimaryContainer, {}, LineIcon::download};
      else
        look = {types.transaction(), c.secondaryContainer, c.onSecondaryContainer, {}, LineIcon::refresh};
      break;
    case quelva::TransferType::aiGeneration:
      look = {types.aiGeneration(), c.tertiaryContainer, c.onTertiaryContainer, {}, LineIcon::sparkle};
      break;
    case quelva::TransferType::refund:
      look = {types.refund(), c.primaryContainer, c.onPrimaryContainer, {}, LineIcon::undo};
      break;
    case quelva::TransferType::adjustment:
      look = {types.adjustment(), c.secondaryContainer, c.onSecondaryContainer, {}, LineIcon::tune};
      break;
  }
  // The cases leave the amount's colour empty and it is settled here for every type, by direction
  // alone: a refund debited from the user is in the error colour too. transferAmountText() picks
  // its sign by the same comparison, so colour and sign agree only while both use it.
  look.amount = outgoing ? c.error : c.primary;
  return look;
}

WalletRowLook walletDepositLook(const quelva::Deposit& deposit) {
  const auto& c = currentTheme().colorScheme;
  const auto& status = walletSheetTexts().depositStatus();
  // Cancelled leaves the switch and takes the return at the end, which also serves a status
  // outside the known ones. It differs from failed in its label alone.
  switch (deposit.status) {
    case quelva::DepositStatus::completed:
      return {status.completed(), c.primaryContainer, c.onPrimaryContainer, c.primary, LineIcon::checkCircleOutline};
    case quelva::DepositStatus::pending:
      return {status.pending(), c.secondaryContainer, c.onSecondaryContainer, c.secondary, LineIcon::calendar};
    case quelva::DepositStatus::failed:
      return {status.failed(), c.errorContainer, c.onErrorContainer, c.error, LineIcon::errorOutline};
    case quelva::DepositStatus::cancelled:
      break;
  }
  return {status.cancelled(), c.errorContainer, c.onErrorContainer, c.error, LineIcon::errorOutline};
}

// A weight of 0 keeps the style's own. The style is taken by value, so the theme's copy is not
// altered.
void walletSetFont(QPainter* painter, TextStyle style, int weight = 0) {
  if (weight) style.weight = weight;
  painter->setFont(UiScale::instance().font(style));
}

// The card's content: the circle, the title and subtitle, the amount column.
class WalletRowPainter {
 public:
  // Both delegates pass this height on, so the rows of the two lists are equally high.
  static constexpr double kRowHeight = 72;

  // Places the circle at the row's start and the amount column at its end, in left-to-right
  // coordinates that visual() adapts. At a scale of 1, with a content 400 wide from 0, the column
  // starts at 399 - 110 - 16 = 273; textArea() must leave that space free.
  static void paintBase(QPainter* painter, const RecordCardPaint& card, const WalletRowLook& look,
                        const QString& amount, const QString& currency) {
    const Theme& theme = currentTheme();
    const QRect content = card.content;
    const int circle = card.px(48);
    walletPaintBadge(painter, card,
                     QRect(content.left() + card.px(6), content.center().y() - circle / 2, circle, circle), look.icon,
                     look.fill, look.ink);
    const int endWidth = card.px(110);
    const QRect end(content.right() - endWidth - card.px(16), content.top(), endWidth, content.height());
    painter->setPen(look.amount);
    walletSetFont(painter, theme.textTheme.titleLarge, 700);
    // The amount sits at the bottom of the upper part and the currency at the top of the lower
    // one. In a content 72 high the first box covers 0 to 39 and the second starts at 35 + 6 = 41,
    // so they do not overlap.
    drawText(painter, card, QRect(end.left(), end.top(), end.width(), end.height() / 2 + card.px(4)), amount,
             Qt::AlignTrailing | Qt::AlignBottom);
    painter->setPen(theme.colorScheme.onSurfaceVariant);
    walletSetFont(painter, theme.textTheme.bodySmall);
    drawText(painter, card, QRect(end.left(), end.center().y() + card.px(6), end.width(), end.height() / 2 - card.px(6)),
             currency, Qt::AlignTrailing | Qt::AlignTop);
  }
  // The space between circle and amount column, built from the same numbers as paintBase(): a
  // start of 6 + 48 + 16, and 126 for the column's 110 and its margin of 16. For a content 400
  // wide that is a start of 70 and a width of 399 - 126 - 70 - 8 = 195, which ends 8 short of the
  // column at 273. A change in one method needs the same change in the other.
  static QRect textArea(const RecordCardPaint& card) {
    const QRect content = card.content;
    const int start = content.left() + card.px(6) + card.px(48) + card.px(16);
    return QRect(start, content.top(), content.right() - card.px(126) - start - card.px(8), content.height());
  }
  // Draws one line, shortened to the box. The pen and the font must be set on the painter
  // beforehand, since the shortening measures with the font in force.
  static void drawText(QPainter* painter, const RecordCardPaint& card, const QRect& logical, const QString& text,
                       Qt::Alignment alignment) {
    const QRect box = card.visual(logical);
    // The side is decided here, on the visual box: absolute, so that a
    // painter laid out right to left does not mirror it once more.
    Qt::Alignment shown = alignment;
    if (card.rightToLeft()) {
      // Both tests read the alignment passed in, not the one being built. In Qt leading and left
      // are the same flag, as are trailing and right, so testing the new value would turn a
      // leading text to the right and then straight back to the left.
      if (alignment & Qt::AlignLeading) shown = (alignment & ~Qt::AlignLeading) | Qt::AlignRight;
      if (alignment & Qt::AlignTrailing) shown = (alignment & ~Qt::AlignTrailing) | Qt::AlignLeft;
    } else {
      if (alignment & Qt::AlignLeading) shown = (alignment & ~Qt::AlignLeading) | Qt::AlignLeft;
      if (alignment & Qt::AlignTrailing) shown = (alignment & ~Qt::AlignTrailing) | Qt::AlignRight;
    }
    shown |= Qt::AlignAbsolute;
    painter->drawText(box, int(shown) | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
  }
};

class WalletTransferDelegate final : public RecordCardDelegate<quelva::Transfer> {
 public:
  // The user's id is needed in each row to tell whether money went out or came in.
  WalletTransferDelegate(QString userId, QObject* parent)
      : RecordCardDelegate({WalletRowPainter::kRowHeight, 8, 8}, parent), userId_(std::move(userId)) {}

 protected:
  void paintSurface(QPainter* painter, const RecordCardPaint& card) const override { walletRowSurface(painter, card); }
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const quelva::Transfer& transfer) const override {
    const Theme& theme = currentTheme();
    const WalletRowLook look = walletTransferLook(transfer, userId_);
    WalletRowPainter::paintBase(painter, card, look, WalletSheet::transferAmountText(transfer, userId_),
                                walletSheetTexts().dzd());
    const QRect text = WalletRowPainter::textArea(card);
    painter->setPen(theme.colorScheme.onSurface);
    walletSetFont(painter, theme.textTheme.titleMedium, 600);
    WalletRowPainter::drawText(painter, card, QRect(text.left(), text.top(), text.width(), text.height() / 2), look.label,
                               Qt::AlignLeading | Qt::AlignBottom);
    painter->setPen(theme.colorScheme.onSurfaceVariant);
    walletSetFont(painter, theme.textTheme.bodySmall);
    // The time is turned into the device's local zone and written with the Arabic locale, whatever
    // language the app is set to.
    const QString when =
        QLocale(QStringLiteral("ar")).toString(transfer.createdAt.toQDateTime().toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
    WalletRowPainter::drawText(painter, card,
                               QRect(text.left(), text.center().y() + card.px(4), text.width(), text.height() / 2),
                               when, Qt::AlignLeading | Qt::AlignTop);
  }

 public:
  // Static and public because the deposit rows use it too. The frame is drawn in from the card by
  // 16 on each side, with the half pixel that keeps the 1 px line sharp.
  static void walletRowSurface(QPainter* painter, const RecordCardPaint& card) {
    const auto& c = currentTheme().colorScheme;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(withOpacity(c.outlineVariant, 50), 1));
    painter->setBrush(c.surface);
    const QRect shown = card.card.adjusted(card.px(16), 0, -card.px(16), 0);
    painter->drawRoundedRect(QRectF(shown).adjusted(0.5, 0.5, -0.5, -0.5), card.px(16), card.px(16));
  }

 private:
  QString userId_;
};

class WalletDepositDelegate final : public RecordCardDelegate<quelva::Deposit> {
 public:
  explicit WalletDepositDelegate(QObject* parent) : RecordCardDelegate({WalletRowPainter::kRowHeight, 8, 8}, parent) {}

 protected:
  void paintSurface(QPainter* painter, const RecordCardPaint& card) const override {
    WalletTransferDelegate::walletRowSurface(painter, card);
  }
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const quelva::Deposit& deposit) const override {
    const Theme& theme = currentTheme();
    const WalletRowLook look = walletDepositLook(deposit);
    WalletRowPainter::paintBase(painter, card, look, WalletSheet::depositAmountText(deposit), deposit.currency);
    const QRect text = WalletRowPainter::textArea(card);
    painter->setPen(theme.colorScheme.onSurface);
    walletSetFont(painter, theme.textTheme.titleMedium, 600);
    const QString title = walletSheetTexts().deposit();
    // Measured while the title's font is still set; after the change to the small font below, the
    // time would start at the wrong place.
    const int titleWidth = painter->fontMetrics().horizontalAdvance(title);
    WalletRowPainter::drawText(painter, card, QRect(text.left(), text.top(), text.width(), text.height() / 2), title,
                               Qt::AlignLeading | Qt::AlignBottom);
    painter->setPen(theme.colorScheme.onSurfaceVariant);
    walletSetFont(painter, theme.textTheme.bodySmall);
    const QString ago = orderFormTimeAgo(deposit.createdAt, LocaleSettings::instance().currentTranslations());
    // The time follows the title on the same line. With a text area 195 wide and a title of 60 it
    // starts 64 in and has 131 left; a title wider than the area leaves a width of 0, not a
    // negative one.
    WalletRowPainter::drawText(painter, card,
                               QRect(text.left() + titleWidth + card.px(4), text.top(),
                                     std::max(0, text.width() - titleWidth - card.px(4)), text.height() / 2),
                               ago, Qt::AlignLeading | Qt::AlignBottom);
    // The status chip, then the method as the server names it.
    TextStyle chipStyle = theme.textTheme.labelSmall;
    chipStyle.weight = 600;
    walletSetFont(painter, chipStyle);
    // The chip is sized with its own font, which is why the font is set first: the label's width
    // plus 8 on each side, and its height plus 2 above and below.
    const int chipWidth = painter->fontMetrics().horizontalAdvance(look.label) + card.px(16);
    const int chipHeight = painter->fontMetrics().height() + card.px(4);
    const QRect chip(text.left(), text.center().y() + card.px(6), chipWidth, chipHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(look.fill, 30));
    painter->drawRoundedRect(card.visual(chip), card.px(8), card.px(8));
    painter->setPen(look.ink);
    // Centred text needs no choice of side, so this goes to the painter directly and not through
    // drawText().
    painter->drawText(card.visual(chip), Qt::AlignCenter, look.label);
    // The method is optional. When present it gets what the chip leaves of the line, down to a
    // width of 0 when the chip takes it all.
    if (deposit.paymentMethod) {
      painter->setPen(theme.colorScheme.onSurfaceVariant);
      walletSetFont(painter, theme.textTheme.bodySmall);
      WalletRowPainter::drawText(painter, card,
                                 QRect(chip.right() + card.px(8), chip.top(),
                                       std::max(0, text.right() - chip.right() - card.px(8)), chip.height()),
                                 *deposit.paymentMethod, Qt::AlignLeading | Qt::AlignVCenter);
    }
  }
};

// Returns a widget without a parent; the stack it is added to takes it over. The stretches at top
// and bottom keep the group in the middle.
QWidget* walletEmptyState(LineIcon icon, const QString& title, const QString& hint) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(scale.margins(32));
  column->addStretch(1);
  auto* circle = new QLabel;
  const int side = scale.px(80);
  // Twice the pixels with a ratio of 2, so that the painting below stays in logical units: a side
  // of 80 is a picture of 160 by 160.
  QPixmap picture(side * 2, side * 2);
  picture.setDevicePixelRatio(2);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.surfaceVariant);
    painter.drawEllipse(QRectF(0, 0, side, side));
    const double iconSide = scale.px(40);
    paintLineIcon(painter, QRectF((side - iconSide) / 2, (side - iconSide) / 2, iconSide, iconSide), icon,
                  theme.colorScheme.onSurfaceVariant);
  }
  circle->setPixmap(picture);
  column->addWidget(circle, 0, Qt::AlignHCenter);
  column->addSpacing(scale.px(16));
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.weight = 500;
  QLabel* titleLabel = walletPlainLabel(titleStyle, theme.colorScheme.onSurfaceVariant);
  titleLabel->setText(title);
  titleLabel->setAlignment(Qt::AlignCenter);
  column->addWidget(titleLabel);
  column->addSpacing(scale.px(8));
  QLabel* hintLabel = walletPlainLabel(theme.textTheme.bodySmall, withOpacity(theme.colorScheme.onSurfaceVariant, 70));
  hintLabel->setText(hint);
  hintLabel->setAlignment(Qt::AlignCenter);
  hintLabel->setWordWrap(true);
  column->addWidget(hintLabel);
  column->addStretch(1);
  return box;
}

}  // namespace

// The sign comes from the direction and the figure from the absolute value, so an amount stored as
// -250 and debited from the user has one minus, not two. A transfer that is not debited from the
// user gets a plus.
QString WalletSheet::transferAmountText(const quelva::Transfer& transfer, const QString& userId) {
  const QChar sign = transfer.debitAccountId == userId ? u'-' : u'+';
  return signedMoneyText(MoneyForm::walletAmount, sign, std::abs(transfer.amount.toDouble()));
}

// A plus for every status, failed and cancelled included; there the row's colour and chip tell
// that no money came.
QString WalletSheet::depositAmountText(const quelva::Deposit& deposit) {
  return signedMoneyText(MoneyForm::walletAmount, u'+', deposit.amount);
}

// One tab page: the progress, the list with its Load More button, or the
// empty state.
struct WalletSheet::Page {
  // Its pages are, in this order, 0 progress, 1 list and 2 empty state. renderPage() and
  // shownState() go by these numbers, so the order in which the constructor adds them must not
  // change.
  QStackedWidget* stack = nullptr;
  QListView* list = nullptr;
  QPushButton* loadMore = nullptr;
  ProgressSpinner* spinner = nullptr;
  RecordListModelBase* model = nullptr;
  // The page owns its delegate, while the widgets belong to their Qt parents and the model to the
  // sheet. The destructor therefore has to mind the order.
  std::unique_ptr<RecordCardDelegateBase> delegate;
};

WalletSheet::WalletSheet(QString userId, WalletSheetServices services, QWidget* parent)
    : QWidget(parent), userId_(std::move(userId)), services_(std::move(services)) {
  setObjectName(QStringLiteral("walletSheet"));
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = walletSheetTexts();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* top = new QWidget;
  auto* topColumn = new QVBoxLayout(top);
  topColumn->setContentsMargins(scale.px(16), scale.px(16), scale.px(16), scale.px(8));
  topColumn->setSpacing(scale.px(12));
  // No tap and no actions of its own, so the card uses its built-in dialogs. The source is read
  // from services_, because the parameter was moved into it above and must not be used any more.
  card_ = new WalletCard({}, {}, services_.source);
  topColumn->addWidget(card_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(scale.px(8));
  deposit_ = new QPushButton(texts.deposit());
  deposit_->setObjectName(QStringLiteral("walletSheetDeposit"));
  setThemeRole(deposit_, ThemeRole::filledButton);
  deposit_->setIcon(lineIcon(LineIcon::add, filledButtonForeground(theme), scale.px(18)));
  send_ = new QPushButton(texts.send());
  send_->setObjectName(QStringLiteral("walletSheetSend"));
  setThemeRole(send_, ThemeRole::outlinedButton);
  send_->setIcon(lineIcon(LineIcon::send, theme.colorScheme.primary, scale.px(18)));
  for (QPushButton* button : {deposit_, send_}) {
    button->setMinimumHeight(scale.px(40));
    buttons->addWidget(button, 1);
  }
  connect(deposit_, &QPushButton::clicked, this, [this] { openDeposit(); });
  connect(send_, &QPushButton::clicked, this, [this] { openSend(); });
  topColumn->addLayout(buttons);
  column->addWidget(top);

  tabs_ = new QTabBar;
  tabs_->setObjectName(QStringLiteral("walletSheetTabs"));
  tabs_->setExpanding(true);
  tabs_->setDrawBase(false);
  tabs_->addTab(texts.transfers());
  tabs_->addTab(texts.deposits());
  // The tabs that are not selected have a transparent line of the same 3 px, so the words do not
  // jump when the selection moves. The two colours go in with one arg() call, the padding with the
  // next.
  tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; padding: %3px; border: none; border-bottom: 3px solid "
                                      "transparent; } QTabBar::tab:selected { color: %2; font-weight: 600; "
                                      "border-bottom: 3px solid %2; }")
                           .arg(cssColor(theme.colorScheme.onSurfaceVariant), cssColor(theme.colorScheme.primary))
                           .arg(scale.px(10)));
  column->addWidget(tabs_);
  pages_ = new QStackedWidget;
  column->addWidget(pages_, 1);
  // The tab's number is also the page's number and the index into pageOf_: 0 for transfers, 1 for
  // deposits. Tabs and pages must be added in the same order.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

  transfers_ = new RecordListModel<quelva::Transfer>(this);
  deposits_ = new RecordListModel<quelva::Deposit>(this);
  // A reply without a current page leaves Load More shown: an empty page ends these lists.
  transfers_->setBareRepliesContinue(true);
  deposits_->setBareRepliesContinue(true);
  for (int tab = 0; tab < 2; ++tab) {
    auto page = std::make_unique<Page>();
    // The two models are of different types, so one side is cast to the common base for the
    // conditional to have a type.
    page->model = tab == 0 ? static_cast<RecordListModelBase*>(transfers_) : deposits_;
    page->stack = new QStackedWidget;
    auto* progress = new QWidget;
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(new ProgressSpinner(scale.px(32)), 0, Qt::AlignCenter);
    page->stack->addWidget(progress);
    auto* listPage = new QWidget;
    auto* listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(0, scale.px(8), 0, scale.px(8));
    page->list = new QListView;
    page->list->setObjectName(tab == 0 ? QStringLiteral("walletTransfers") : QStringLiteral("walletDeposits"));
    page->list->setModel(page->model);
    if (tab == 0)
      page->delegate = std::make_unique<WalletTransferDelegate>(userId_, nullptr);
    else
      page->delegate = std::make_unique<WalletDepositDelegate>(nullptr);
    page->delegate->installOn(page->list);
    listColumn->addWidget(page->list, 1);
    page->loadMore = new QPushButton;
    page->loadMore->setObjectName(QStringLiteral("walletLoadMore"));
    setThemeRole(page->loadMore, ThemeRole::outlinedButton);
    page->loadMore->setMinimumHeight(scale.px(40));
    auto* moreRow = new QHBoxLayout;
    moreRow->setContentsMargins(scale.margins(16));
    moreRow->addWidget(page->loadMore);
    listColumn->addLayout(moreRow);
    page->stack->addWidget(listPage);
    page->stack->addWidget(tab == 0 ? walletEmptyState(LineIcon::refresh, texts.noTransfersYet(), texts.allTransfersAppearHere())
                                    : walletEmptyState(LineIcon::wallet, texts.noDepositsYet(), texts.allDepositsAppearHere()));
    RecordListModelBase* model = page->model;
    connect(page->loadMore, &QPushButton::clicked, this, [model] {
      // One button does two things: after a failure it repeats the request that failed, otherwise
      // it asks for the next page. A press during a request is ignored.
      if (model->isFetching()) return;
      if (model->fetchError()) {
        model->retryFetch();
        return;
      }
      model->fetchMore(QModelIndex());
    });
    // The progress, the rows and the button depend on the fetching state and the row count, so
    // every signal that tells of a change in either leads to renderPage(). The tab is captured by
    // value, as the loop's variable is gone when they arrive.
    connect(model, &RecordListModelBase::fetchingChanged, this, [this, tab] { renderPage(tab); });
    connect(model, &QAbstractItemModel::modelReset, this, [this, tab] { renderPage(tab); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, tab] { renderPage(tab); });
    connect(model, &RecordListModelBase::pageLoaded, this, [this, tab](qint64 loaded) {
      // Only the transfers are logged, and the lines below read transfers_ directly.
      if (tab != 0) return;
      const std::optional<qint64> total = transfers_->lastPageTotal();
      qCInfo(lcApp).noquote() << QStringLiteral("Transfers loaded: page=%1, count=%2, total=%3, hasMore=%4")
                                     .arg(loaded)
                                     .arg(transfers_->lastPageCount())
                                     .arg(total ? QString::number(*total) : QStringLiteral("null"))
                                     .arg(transfers_->hasMorePages() ? QStringLiteral("true") : QStringLiteral("false"));
    });
    // The words are read when the failure happens, so they are in the language of that moment. The
    // page is rendered again afterwards because the recorded error keeps Load More visible.
    connect(model, &RecordListModelBase::fetchFailed, this, [this, tab](qint64, std::exception_ptr error) {
      const QString base = tab == 0 ? walletSheetTexts().errorLoadingTransfers() : walletSheetTexts().errorLoadingDeposits();
      qCWarning(lcApp).noquote() << (tab == 0 ? "Error loading transfers:" : "Error loading deposits:")
                                 << errorLogText(error);
      SnackbarContextX::showSnackBar(this, base + QStringLiteral(": ") + errorText(error));
      renderPage(tab);
    });
    pages_->addWidget(page->stack);
    // renderPage() reaches the page through this array, so the slot must be filled before a model
    // can send a signal. That is why the loaders are set and the first requests made only after
    // the loop.
    pageOf_[tab] = std::move(page);
  }
  // The loaders hold copies of the id and of the service, so a request does not reach back into
  // the sheet.
  const QString owner = userId_;
  // A list without its loader asks nothing and shows its empty state.
  if (const auto transfersLoader = services_.transfers) {
    transfers_->setPageLoader([transfersLoader, owner](qint64 page, quelva::CancelToken token) {
      return transfersLoader(page, owner, std::move(token));
    });
  }
  if (const auto depositsLoader = services_.deposits) {
    deposits_->setPageLoader([depositsLoader, owner](qint64 page, quelva::CancelToken token) {
      return depositsLoader(page, owner, std::move(token));
    });
  }
  deposit_->setEnabled(static_cast<bool>(services_.topUp));
  send_->setEnabled(static_cast<bool>(services_.sendMoney));
  // Both requests go out together.
  if (services_.transfers) transfers_->fetchMore();
  if (services_.deposits) deposits_->fetchMore();
  // Needed for a list without a loader, which sends no signal: its stack would stay on the
  // progress page, its first one. With no rows and no request it moves to the empty state here.
  renderPage(0);
  renderPage(1);
}

// Members are destroyed before QWidget deletes its children, so without this the list views would
// outlive the delegates held by pageOf_.
WalletSheet::~WalletSheet() {
  // The lists go before the delegates that paint them.
  delete pages_;
}

// The tab must be 0 or 1; the index is not checked here or in shownState().
QPushButton* WalletSheet::loadMoreButton(int tab) const { return pageOf_[tab]->loadMore; }

QString WalletSheet::shownState(int tab) const {
  switch (pageOf_[tab]->stack->currentIndex()) {
    case 0:
      return QStringLiteral("progress");
    case 1:
      return QStringLiteral("list");
    default:
      break;
  }
  return QStringLiteral("empty");
}

void WalletSheet::renderPage(int tab) {
  Page& page = *pageOf_[tab];
  const auto& texts = walletSheetTexts();
  const bool loading = page.model->isFetching();
  const bool rows = page.model->rowCount() > 0;
  // Progress is for a first load only. Loading with no rows gives 0, loading with 20 rows gives 1,
  // so the rows stay in view while more are fetched, and no rows without loading gives 2.
  page.stack->setCurrentIndex(loading && !rows ? 0 : rows ? 1 : 2);
  // A failed page keeps the button too, even if the model knows of no further page, so that a
  // press can repeat the request.
  const bool more = page.model->hasMorePages() || page.model->fetchError();
  page.loadMore->setVisible(more);
  page.loadMore->setEnabled(!loading);
  page.loadMore->setText(loading ? texts.loading() : texts.loadMore());
  page.loadMore->setIcon(loading ? QIcon() : lineIcon(LineIcon::refresh, currentTheme().colorScheme.primary,
                                                      UiScale::instance().px(16)));
}

// Each list is restarted before it is asked again. Without a loader it is restarted but asks
// nothing, as in the constructor.
void WalletSheet::reloadBoth() {
  transfers_->restart();
  if (services_.transfers) transfers_->fetchMore();
  deposits_->restart();
  if (services_.deposits) deposits_->fetchMore();
}

// The flag is shared with openSend(), so while one dialog is open the other button opens nothing
// either. How the dialog ended is not looked at: both lists are loaded again even if nothing was
// paid.
QCoro::Task<void> WalletSheet::openDeposit() {
  if (dialogOpen_ || !services_.topUp) co_return;
  dialogOpen_ = true;
  QPointer<WalletSheet> self(this);
  auto dialog = services_.topUp(this);
  co_await std::move(dialog);
  // The sheet may have been closed and deleted while the dialog was open. Its members, the flag
  // included, may be touched only after this test.
  if (!self) co_return;
  dialogOpen_ = false;
  reloadBoth();
}

// The counterpart of openDeposit() for sending money, with the same flag, the same test after the
// wait and the same reload.
QCoro::Task<void> WalletSheet::openSend() {
  // A second press while the dialog opens opens no second one.
  if (dialogOpen_ || !services_.sendMoney) co_return;
  dialogOpen_ = true;
  QPointer<WalletSheet> self(this);
  auto dialog = services_.sendMoney(this);
  co_await std::move(dialog);
  if (!self) co_return;
  dialogOpen_ = false;
  reloadBoth();
}

void showWalletSheet(QWidget* context, WalletSheetServices services) {
  const quelva::User* user = services.source.user ? services.source.user() : nullptr;
  // Without a user or with an inactive wallet the call ends without a panel or a message.
  if (!user || !walletShown(services.source)) return;
  // Copied now, because the user belongs to the source and the services are moved away below.
  const QString userId = user->id;
  // The builder refers to local variables and moves the services out of this function, so it has
  // to run before showPanel() returns, and only once.
  showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // The wallet's balance and lists; a deposit or a transfer is made in its
    // own dialog.
    route.holdsNoDraft();
    auto* sheet = new WalletSheet(userId, std::move(services));
    StandardPanelContent::Options options;
    options.mode = PanelMode::automatic;
    options.width = 460;
    return new StandardPanelContent(route, sheet, options);
  });
}

WalletBadge* makeAppBarWalletBadge(WalletSheetServices services, QWidget* parent) {
  // Copied out first, since the next statement moves the services into the callback and the badge
  // needs a source of its own.
  WalletSource source = services.source;
  // showWalletSheet() takes its services by value, so each tap hands it a fresh copy and the badge
  // can open the sheet again later.
  return new WalletBadge([services = std::move(services)](QWidget* badge) { showWalletSheet(badge, services); },
                         std::move(source), parent);
}

}  // namespace ravureda

#include "moc_wallet.cpp"

