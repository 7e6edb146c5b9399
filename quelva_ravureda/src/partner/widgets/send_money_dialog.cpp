/*
 * Shows the send-money form as a modal card with two stacked steps, choosing the recipient and
 * entering the amount. Input goes to the bloc as events, and each state change comes back through
 * render(), which sets up both steps from the state alone. A state with a sent amount closes the
 * dialog with that amount as its result, and showSendMoneyDialog() waits for this and reports it.
 * Card sizes and the indicators placed inside the field and button are worked out by hand, after
 * renders and resizes.
 */
#include "quelva_ravureda/src/partner/widgets/send_money_dialog.h"

#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"
#include "quelva_ravureda/src/partner/widgets/send_money_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

namespace ravureda {

namespace {

// Read anew for each use, so that render() words its texts in the language of the moment.
const auto& sendMoneyViewTexts() {
  return LocaleSettings::instance().currentTranslations().partnersProgram().actions().sendMoney().dialog();
}

// Unscaled; passed through UiScale::px() wherever the avatar is sized or drawn.
constexpr int kSendMoneyAvatar = 44;

// Plain text format, because some of these labels show messages from outside, and markup in them
// must appear as written. The label has no parent yet; the layout that takes it provides one.
QLabel* sendMoneyPlainLabel(const QString& text, const TextStyle& style, const QColor& color) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
  return label;
}

// The icon in a small rounded box, the title in large bold and the subtitle
// small and dimmed under it.
QWidget* sendMoneyHeader(LineIcon icon, const QString& title, const QString& subtitle) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  auto* badge = new QWidget;
  badge->setObjectName(QStringLiteral("sendMoneyBadge"));
  badge->setAttribute(Qt::WA_StyledBackground);
  // The selector names this one widget, so the background and the rounding don't spread to the
  // icon inside.
  badge->setStyleSheet(QStringLiteral("QWidget#sendMoneyBadge { background: %1; border-radius: %2px; }")
                           .arg(cssColor(theme.colorScheme.primaryContainer))
                           .arg(scale.px(12)));
  auto* badgeLayout = new QVBoxLayout(badge);
  badgeLayout->setContentsMargins(scale.margins(10));
  badgeLayout->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, 24));
  row->addWidget(badge, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(scale.px(2));
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  titles->addWidget(sendMoneyPlainLabel(title, titleStyle, theme.colorScheme.onSurface));
  titles->addWidget(sendMoneyPlainLabel(subtitle, theme.textTheme.bodySmall, withOpacity(theme.colorScheme.onSurface, 60)));
  row->addLayout(titles, 1);
  return header;
}

// A rounded strip: a leading widget, then the text.
QWidget* sendMoneyStrip(const QString& name, QWidget* leading, QLabel* text, const QColor& background) {
  const UiScale& scale = UiScale::instance();
  auto* strip = new QWidget;
  strip->setObjectName(name);
  strip->setAttribute(Qt::WA_StyledBackground);
  // The name serves as object name and as style selector at once, so it has to be usable as a
  // style sheet id.
  strip->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: %3px; }")
                           .arg(name, cssColor(background))
                           .arg(scale.px(12)));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(scale.margins(12));
  row->setSpacing(scale.px(10));
  row->addWidget(leading, 0, Qt::AlignVCenter);
  row->addWidget(text, 1);
  return strip;
}

QLabel* sendMoneyFieldLabel(const QString& text) {
  const Theme& theme = currentTheme();
  TextStyle style = theme.textTheme.titleSmall;
  style.weight = 600;
  return sendMoneyPlainLabel(text, style, theme.colorScheme.onSurface);
}

// An id and a text of unknown kind share the badge icon.
LineIcon sendMoneyKindIcon(UserInputType kind) {
  switch (kind) {
    case UserInputType::email:
      return LineIcon::mail;
    case UserInputType::phone:
      return LineIcon::phone;
    case UserInputType::id:
    case UserInputType::unknown:
      break;
  }
  return LineIcon::badge;
}

}  // namespace

// A recipient card: the avatar, the title (with a check mark when chosen),
// a second line after its icon and, for the chosen one, the change button.
struct SendMoneyDialog::Card {
  // The widgets belong to Qt: they hang under widget, which the step's layout adopts. The Card
  // itself is held by the dialog and keeps plain pointers to them.
  QWidget* widget = nullptr;
  QLabel* avatar = nullptr;
  DataLabel* title = nullptr;
  LineIconWidget* check = nullptr;
  QWidget* line = nullptr;
  LineIconWidget* lineIcon = nullptr;
  DataLabel* lineText = nullptr;
  // With shownFallback, remembers what the avatar was last drawn for, so that show() can tell
  // whether it has to draw again.
  QString photoUrl;
  LineIcon shownFallback = LineIcon::person;

  // Builds the widgets once, without content; show() fills them at each render. A trailing button,
  // if given, moves into the card's row, and null leaves the row without one.
  Card(const QString& name, QToolButton* trailing) {
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    widget = new QWidget;
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                              .arg(name, cssColor(withOpacity(theme.colorScheme.primaryContainer, 40)),
                                   cssColor(withOpacity(theme.colorScheme.primary, 25)))
                              .arg(scale.px(14)));
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(scale.margins(12));
    row->setSpacing(scale.px(12));
    avatar = new QLabel;
    avatar->setFixedSize(scale.px(kSendMoneyAvatar), scale.px(kSendMoneyAvatar));
    avatar->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(scale.px(4));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(scale.px(6));
    title = new DataLabel;
    TextStyle titleStyle = theme.textTheme.titleMedium;
    titleStyle.weight = 700;
    title->setFont(scale.font(titleStyle));
    title->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    titleRow->addWidget(title);
    check = new LineIconWidget(LineIcon::checkCircleOutline, theme.colorScheme.primary, 16);
    titleRow->addWidget(check);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    line = new QWidget;
    line->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto* lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->setSpacing(scale.px(6));
    // Mail is just the starting icon; show() swaps it when the line is of another kind.
    lineIcon = new LineIconWidget(LineIcon::mail, withOpacity(theme.colorScheme.onSurface, 60), 14);
    lineRow->addWidget(lineIcon);
    lineText = new DataLabel;
    lineText->setFont(scale.font(theme.textTheme.bodySmall));
    lineRow->addWidget(lineText, 1);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    if (trailing != nullptr) row->addWidget(trailing);
  }

  // Fills the card for one render. Without a lineKind the second line is hidden and its old text
  // is left alone; without a photo the fallback icon stands in the avatar.
  void show(LineIcon fallback, const QString& titleText, bool checked, std::optional<LineIcon> lineKind,
            const QString& lineValue, const std::optional<QString>& photo) {
    title->setDataText(titleText);
    check->setVisible(checked);
    line->setVisible(lineKind.has_value());
    if (lineKind && lineIcon->icon() != *lineKind) {
      const Theme& theme = currentTheme();
      auto* fresh = new LineIconWidget(*lineKind, withOpacity(theme.colorScheme.onSurface, 60), 14);
      line->layout()->replaceWidget(lineIcon, fresh);
      delete lineIcon;
      lineIcon = fresh;
    }
    if (lineKind) lineText->setDataText(lineValue);
    const int side = UiScale::instance().px(kSendMoneyAvatar);
    const QString url = photo.value_or(QString());
    // Every render shows the card again; the picture is asked for once per address.
    if (url == photoUrl && fallback == shownFallback && !avatar->pixmap().isNull()) return;
    photoUrl = url;
    shownFallback = fallback;
    // The fallback is drawn at once, so the avatar is never empty while the picture loads.
    avatar->setPixmap(roundPicture(QImage(), side, fallback));
    if (!url.isEmpty()) loadPhoto(QPointer<QLabel>(avatar), url, side, fallback);
  }

  // What the user can read on the card: nothing while it is hidden, else the title and, if shown,
  // the second line. Visibility is asked relative to the window, so the answer doesn't depend on
  // the window itself being shown.
  [[nodiscard]] QStringList texts() const {
    if (!widget->isVisibleTo(widget->window())) return {};
    QStringList out{title->dataText()};
    if (line->isVisibleTo(widget)) out << lineText->dataText();
    return out;
  }

  // Static, with everything passed by value: the load may outlast the card and the dialog, so it
  // refers to neither. The guarded pointer tells whether the label still exists.
  static QCoro::Task<void> loadPhoto(QPointer<QLabel> avatar, QString url, int side, LineIcon fallback) {
    QImage picture;
    try {
      auto load = NetworkImageCache::instance().load(QUrl(url));
      picture = co_await std::move(load);
    } catch (...) {
      // A picture that can't be loaded leaves the fallback in place.
      co_return;
    }
    if (avatar) avatar->setPixmap(roundPicture(picture, side, fallback));
  }
};

SendMoneyDialog::SendMoneyDialog(QWidget* context, SendMoneyBloc* bloc, std::optional<QRCodePayload> initialPayload,
                                 SendMoneyServices services)
    : ModalOverlay(context), bloc_(bloc), services_(std::move(services)) {
  setObjectName(QStringLiteral("sendMoneyDialog"));
  nameDraft([] {
    return LocaleSettings::instance().currentTranslations().partnersProgram().actions().sendMoney().title();
  });
  // Takes ownership of the bloc, which therefore lives exactly as long as the dialog or shorter.
  bloc_->setParent(this);
  const UiScale& scale = UiScale::instance();
  // The extra 48 holds the page's margin of 24 on each side.
  card()->setMaximumWidth(scale.px(kContentWidth + 48));
  auto* outer = new QVBoxLayout(card());
  outer->setContentsMargins(0, 0, 0, 0);

  auto* scroll = new QScrollArea;
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  steps_ = new QStackedWidget;
  // The order is relied on elsewhere: index 0 is the recipient step, index 1 the amount step.
  steps_->addWidget(buildRecipientStep());
  steps_->addWidget(buildAmountStep());
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(scale.margins(24));
  pageLayout->addWidget(steps_);
  scroll->setWidget(page);
  // Wraps the whole scroll area, so the loading cover lies over both steps while a transfer runs.
  loading_ = new LoadingBox(scroll, false);
  outer->addWidget(loading_);

  connect(bloc_, &BlocBase::stateChanged, this, [this] { render(bloc_->state()); });
  // The signal reports changes only, so the initial state has to be rendered by hand.
  render(bloc_->state());
  // The problem shown is worded again in the new language.
  onLanguageChange(this, [this] { render(bloc_->state()); });
  // render() moves the focus when the step changes, which has not happened yet.
  recipient_->setFocus();
  // Added last, when the view is built and connected, so the states of this lookup reach render()
  // like any other.
  if (initialPayload) bloc_->add(send_money_event::PayloadScanned{*initialPayload});
}

// Defined here, where Card is a complete type: the pointers that own the cards need that to delete
// them.
SendMoneyDialog::~SendMoneyDialog() = default;

// Creates all parts of the step once, including those that exclude each other; render() decides
// which are visible. Needs the dialog's layout direction and sizes later, not here, as the
// indicators are placed by placeIndicators().
QWidget* SendMoneyDialog::buildRecipientStep() {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = sendMoneyViewTexts();
  auto* step = new QWidget;
  auto* column = new QVBoxLayout(step);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(14));
  column->addWidget(sendMoneyHeader(LineIcon::person, texts.chooseRecipient(), texts.searchDescription()));
  column->addSpacing(scale.px(4));
  column->addWidget(sendMoneyFieldLabel(texts.to()));

  recipient_ = new QLineEdit;
  recipient_->setObjectName(QStringLiteral("sendMoneyRecipient"));
  recipient_->setPlaceholderText(texts.recipientHint());
  recipient_->setMinimumHeight(scale.px(44));
  // A child of the field but in no layout, like the spinner after it; both get their position from
  // placeIndicators().
  kindIcon_ = new LineIconWidget(LineIcon::badge, theme.colorScheme.primary, 18, recipient_);
  fieldSpinner_ = new ProgressSpinner(scale.px(16), recipient_);
  // The indicators sit inside the field's end, where the text margin leaves room.
  recipient_->installEventFilter(this);
  // textEdited comes from the user's typing alone. The setText() in render() doesn't raise it, so
  // a text set from the state is not sent back as a new edit.
  connect(recipient_, &QLineEdit::textEdited, this,
          [this](const QString& text) { bloc_->add(send_money_event::RecipientChanged{text}); });
  column->addWidget(recipient_);

  auto* searchingText = sendMoneyPlainLabel(texts.searching(), theme.textTheme.bodyMedium, theme.colorScheme.onSurface);
  searching_ = sendMoneyStrip(QStringLiteral("sendMoneySearching"), new ProgressSpinner(scale.px(16)), searchingText,
                              withOpacity(theme.colorScheme.surfaceVariant, 60));
  column->addWidget(searching_);

  // The found card shows a user the search returned, the preview a contact without one. render()
  // shows at most one of them, as one needs foundUser and the other needs it absent.
  found_ = std::make_unique<Card>(QStringLiteral("sendMoneyFound"), nullptr);
  column->addWidget(found_->widget);
  preview_ = std::make_unique<Card>(QStringLiteral("sendMoneyPreview"), nullptr);
  column->addWidget(preview_->widget);

  recipientErrorText_ = sendMoneyPlainLabel({}, theme.textTheme.bodyMedium, theme.colorScheme.onErrorContainer);
  recipientError_ = sendMoneyStrip(QStringLiteral("sendMoneyRecipientError"),
                                   new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 18),
                                   recipientErrorText_, theme.colorScheme.errorContainer);
  column->addWidget(recipientError_);

  scan_ = new QPushButton(texts.scanReceiveCode());
  scan_->setObjectName(QStringLiteral("sendMoneyScan"));
  setThemeRole(scan_, ThemeRole::outlinedButton);
  scan_->setIcon(lineIcon(LineIcon::qrCode, theme.colorScheme.primary, scale.px(18)));
  // The task scanCode() returns is let go here; it runs on and reports through the bloc or a snack
  // bar.
  connect(scan_, &QPushButton::clicked, this, [this] { scanCode(); });
  column->addWidget(scan_);

  confirm_ = new QPushButton(texts.confirmRecipient());
  confirm_->setObjectName(QStringLiteral("sendMoneyConfirm"));
  setThemeRole(confirm_, ThemeRole::filledButton);
  confirm_->setIcon(lineIcon(LineIcon::check, filledButtonForeground(theme), scale.px(18)));
  // Sits on the button where the check icon is otherwise, again without a layout.
  confirmSpinner_ = new ProgressSpinner(scale.px(16), confirm_);
  confirmSpinner_->setColor(filledButtonForeground(theme));
  // Resizes of the button and the field move the indicators; eventFilter() listens for both.
  confirm_->installEventFilter(this);
  connect(confirm_, &QPushButton::clicked, this, [this] { bloc_->add(send_money_event::ConfirmRecipient{}); });
  column->addWidget(confirm_);
  column->addStretch(1);
  return step;
}

// Builds the second step, also once and in full. The recipient card stays empty until render()
// finds a confirmed recipient.
QWidget* SendMoneyDialog::buildAmountStep() {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = sendMoneyViewTexts();
  const auto& general = LocaleSettings::instance().currentTranslations().g();
  auto* step = new QWidget;
  auto* column = new QVBoxLayout(step);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(14));
  column->addWidget(sendMoneyHeader(LineIcon::send, texts.title(), texts.enterAmount()));

  change_ = new QToolButton;
  change_->setObjectName(QStringLiteral("sendMoneyChangeRecipient"));
  setThemeRole(change_, ThemeRole::iconButton);
  change_->setToolTip(texts.changeRecipient());
  change_->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(18)));
  connect(change_, &QToolButton::clicked, this, [this] {
    // The amount and note were meant for the recipient being left, so the next one starts with
    // empty fields. clear() doesn't raise textEdited; the render that follows the event updates
    // the send button.
    amount_->clear();
    note_->clear();
    bloc_->add(send_money_event::ChangeRecipient{});
  });
  confirmed_ = std::make_unique<Card>(QStringLiteral("sendMoneyRecipientCard"), change_);
  column->addWidget(confirmed_->widget);

  column->addWidget(sendMoneyFieldLabel(texts.amount()));
  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(scale.px(8));
  amount_ = new QLineEdit;
  amount_->setObjectName(QStringLiteral("sendMoneyAmount"));
  amount_->setPlaceholderText(texts.amountHint());
  amount_->setMinimumHeight(scale.px(44));
  // Merely a hint for on-screen keyboards; onAmountEdited() does the actual filtering.
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  amount_->addAction(lineIcon(LineIcon::payments, theme.colorScheme.primary, scale.px(18)), QLineEdit::LeadingPosition);
  connect(amount_, &QLineEdit::textEdited, this, &SendMoneyDialog::onAmountEdited);
  amountRow->addWidget(amount_, 1);
  TextStyle currencyStyle = theme.textTheme.titleMedium;
  currencyStyle.weight = 700;
  amountRow->addWidget(sendMoneyPlainLabel(texts.dzd(), currencyStyle, theme.colorScheme.primary));
  column->addLayout(amountRow);

  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("sendMoneyNote"));
  note_->setPlaceholderText(texts.noteOptional());
  // Tab leads on to the send button instead of putting a tab character into the note.
  note_->setTabChangesFocus(true);
  // Two lines of text.
  const int line = QFontMetrics(note_->font()).lineSpacing();
  // With a line spacing of 16 at scale 1 this gives 2 * 16 + 20 = 52 pixels.
  note_->setFixedHeight(2 * line + scale.px(20));
  column->addWidget(note_);

  amountErrorText_ = sendMoneyPlainLabel({}, theme.textTheme.bodyMedium, theme.colorScheme.onErrorContainer);
  amountError_ = sendMoneyStrip(QStringLiteral("sendMoneyAmountError"),
                                new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 18),
                                amountErrorText_, theme.colorScheme.errorContainer);
  column->addWidget(amountError_);

  send_ = new QPushButton(general.send());
  send_->setObjectName(QStringLiteral("sendMoneySend"));
  setThemeRole(send_, ThemeRole::filledButton);
  send_->setIcon(lineIcon(LineIcon::send, filledButtonForeground(theme), scale.px(18)));
  // Sends the texts as they stand; the bloc trims and checks them, and drops a second press while
  // the first is under way.
  connect(send_, &QPushButton::clicked, this, [this] {
    bloc_->add(send_money_event::Send{amount_->text(), note_->toPlainText()});
  });
  column->addWidget(send_);
  cancel_ = new QPushButton(general.cancel());
  cancel_->setObjectName(QStringLiteral("sendMoneyCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  column->addWidget(cancel_);
  column->addStretch(1);
  return step;
}

void SendMoneyDialog::onAmountEdited(const QString& text) {
  const QString kept = filterAmountText(text);
  // Written back only when something was filtered out, because setText() puts the cursor at the
  // end. It raises no textEdited, so this method is not entered again.
  if (kept != text) amount_->setText(kept);
  updateSendEnabled();
}

// Asks just for some text and no running transfer. Whether the amount is valid is the bloc's
// decision: a 0 leaves the button enabled and comes back as a problem in the banner.
void SendMoneyDialog::updateSendEnabled() {
  send_->setEnabled(!amount_->text().trimmed().isEmpty() && !bloc_->state().isSending);
}

// Brings both steps in line with the state and may run any number of times for the same one. The
// recipient field is written only when its text differs, since setText() would move the cursor of
// someone typing.
void SendMoneyDialog::render(const SendMoneyState& state) {
  // A state can still arrive after closing, when there is nothing left to show.
  if (isClosed()) return;
  if (state.sentAmount) {
    // The amount travels as a double in the result, where sentAmountOf() reads it.
    dismissWith(QVariant(*state.sentAmount));
    return;
  }
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = sendMoneyViewTexts();
  loading_->setLoading(state.isSending);

  const bool amountStep = state.isRecipientConfirmed();
  steps_->setCurrentIndex(amountStep ? 1 : 0);
  // Focus moves only on a change of step; moving it at each render would pull the user out of the
  // note or the amount.
  if (amountStep != amountShown_) {
    amountShown_ = amountStep;
    (amountStep ? static_cast<QWidget*>(amount_) : static_cast<QWidget*>(recipient_))->setFocus();
  }

  // ---- recipient step
  if (recipient_->text() != state.recipientText) recipient_->setText(state.recipientText);
  recipient_->setEnabled(!state.isSending);
  fieldSpinner_->setVisible(state.isSearching);
  // The icon and the spinner share one spot at the field's end, so the icon gives way during a
  // search.
  kindIcon_->setVisible(!state.isSearching && state.detectedType.has_value());
  if (state.detectedType && kindIcon_->icon() != sendMoneyKindIcon(*state.detectedType)) {
    auto* fresh = new LineIconWidget(sendMoneyKindIcon(*state.detectedType), theme.colorScheme.primary, 18, recipient_);
    // In no layout, the new icon has to be given its visibility and position by hand. The old
    // one's visibility was set just above, and asking relative to the field works before the
    // dialog is on screen.
    fresh->setVisible(kindIcon_->isVisibleTo(recipient_));
    delete kindIcon_;
    kindIcon_ = fresh;
    placeIndicators();
  }
  searching_->setVisible(state.isSearching);
  const bool showFound = !state.isSearching && state.foundUser.has_value();
  found_->widget->setVisible(showFound);
  if (showFound)
    found_->show(LineIcon::person, maskName(state.foundUser->name), false, LineIcon::mail,
                 maskEmail(state.foundUser->email), state.foundUser->photoUrl);
  const QString trimmed = state.recipientText.trimmed();
  const bool contact = state.detectedType == UserInputType::email || state.detectedType == UserInputType::phone;
  // Offered when an email or phone matched no user: the transfer can still go to that contact, and
  // the card says where, with the address or number masked.
  const bool showPreview = !state.isSearching && !state.foundUser && contact && !trimmed.isEmpty();
  preview_->widget->setVisible(showPreview);
  if (showPreview) {
    const bool email = state.detectedType == UserInputType::email;
    preview_->show(email ? LineIcon::mail : LineIcon::phone, email ? texts.willSendToEmail() : texts.willSendToNumber(),
                   false, email ? LineIcon::mail : LineIcon::phone, email ? maskEmail(trimmed) : maskPhone(trimmed),
                   std::nullopt);
  }
  // Both banners get the same problem. The stack shows one step at a time, so the user sees it
  // once, on the step where they are.
  const std::optional<QString> problem = state.errorMessage();
  for (auto [banner, label] : {std::pair{recipientError_, recipientErrorText_}, std::pair{amountError_, amountErrorText_}}) {
    banner->setVisible(problem.has_value());
    label->setText(problem.value_or(QString()));
  }
  scan_->setEnabled(!state.isSending);
  confirm_->setEnabled(state.canConfirmRecipient());
  confirmSpinner_->setVisible(state.isSearching);
  // The check icon is taken off while the spinner occupies its place.
  confirm_->setIcon(state.isSearching ? QIcon() : lineIcon(LineIcon::check, filledButtonForeground(theme), scale.px(18)));
  placeIndicators();

  // ---- amount step
  if (amountStep) {
    std::optional<QString> photo = state.confirmedUser ? state.confirmedUser->photoUrl : std::nullopt;
    // Asked first, because a store recipient has a confirmed user too, its owner. The card then
    // carries the store's name, with the masked owner in the second line and the owner's picture.
    if (state.confirmedStore) {
      const QString owner = maskName(state.confirmedUser ? state.confirmedUser->name : std::nullopt);
      confirmed_->show(LineIcon::store, state.confirmedStore->name, true, LineIcon::store,
                       texts.storeRecipient(owner), photo);
    } else if (state.confirmedUser) {
      confirmed_->show(LineIcon::person, maskName(state.confirmedUser->name), true, LineIcon::mail,
                       maskEmail(state.confirmedUser->email), photo);
    } else {
      // A bare contact has no name, so the masked address or number is the title and there is no
      // second line.
      const bool email = state.confirmedInputType == UserInputType::email;
      const QString input = state.confirmedInput.value_or(QString());
      confirmed_->show(email ? LineIcon::mail : LineIcon::phone, email ? maskEmail(input) : maskPhone(input), true,
                       std::nullopt, {}, std::nullopt);
    }
  }
  change_->setEnabled(!state.isSending);
  amount_->setEnabled(!state.isSending);
  note_->setEnabled(!state.isSending);
  cancel_->setEnabled(!state.isSending);
  updateSendEnabled();
  // The step on screen sets the height.
  for (int i = 0; i < steps_->count(); ++i)
    steps_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == steps_->currentIndex() ? QSizePolicy::Preferred
                                                                                          : QSizePolicy::Ignored);
  // Put off to the next turn of the event loop, so that the visibility and size policy changes
  // above are in effect when the height is measured. With this as context, the call is dropped if
  // the dialog is deleted first.
  QTimer::singleShot(0, this, [this] { fitCard(); });
}

bool SendMoneyDialog::eventFilter(QObject* watched, QEvent* event) {
  // Looks at the event without consuming it; the base class still gets each one.
  if ((watched == recipient_ || watched == confirm_) && event->type() == QEvent::Resize) placeIndicators();
  return ModalOverlay::eventFilter(watched, event);
}

void SendMoneyDialog::resizeEvent(QResizeEvent* event) {
  ModalOverlay::resizeEvent(event);
  fitCard();
}

// The card takes the content's width up to 480 and its height up to what the
// window leaves; beyond that the content scrolls.
void SendMoneyDialog::fitCard() {
  const UiScale& scale = UiScale::instance();
  const int edges = scale.px(80);
  // Before the overlay has its real size, subtracting the edges would give a width or height of
  // zero or less.
  if (width() <= edges || height() <= edges) return;
  // At scale 1, a window 1000 wide gives the full 480, and one of 500 gives 500 - 80 = 420.
  card()->setFixedWidth(std::min(scale.px(kContentWidth + 48), width() - edges));
  // The step on screen, in the page's margins of 24.
  QWidget* step = steps_->currentWidget();
  // The width left for the step itself: a card of 420 leaves 372. It must follow the line that
  // fixes the card's width.
  const int inner = card()->width() - scale.px(48);
  // Brings the layout up to date first, or the hints below could still count parts that were just
  // shown or hidden.
  step->layout()->activate();
  // Wrapped labels grow taller as the card gets narrower, so the height is asked for this width. A
  // step without such a dependence gives -1, which loses in the maximum below.
  const int stepHeight = step->hasHeightForWidth() ? step->heightForWidth(inner) : -1;
  const int wanted = std::max({stepHeight, step->sizeHint().height(), step->minimumSizeHint().height()}) +
                     scale.px(48) + scale.px(64);
  // In a window 600 high at scale 1, a wanted height of 700 is cut to 520 and the rest scrolls; a
  // wanted 400 stays 400.
  const int shown = std::min(wanted, height() - edges);
  scroll_->setFixedHeight(shown);
  // The loading cover lays its child out itself: it takes the height too.
  loading_->setFixedHeight(shown);
}

// Positions the three indicators that no layout handles, mirrored for right-to-left languages. It
// must run again whenever the field or button changes size or an indicator is replaced.
void SendMoneyDialog::placeIndicators() {
  const UiScale& scale = UiScale::instance();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The text keeps clear of the indicator at the field's end.
  recipient_->setTextMargins(rtl ? scale.px(30) : 0, 0, rtl ? 0 : scale.px(30), 0);
  for (QWidget* indicator : {static_cast<QWidget*>(kindIcon_), static_cast<QWidget*>(fieldSpinner_)}) {
    // At scale 1, an 18 wide icon in a field of 300 starts at 300 - 10 - 18 = 272; right to left
    // it starts at 10.
    const int x = rtl ? scale.px(10) : recipient_->width() - scale.px(10) - indicator->width();
    indicator->move(x, (recipient_->height() - indicator->height()) / 2);
  }
  // In the place of the button's check mark, before its text.
  const int text = confirm_->fontMetrics().horizontalAdvance(confirm_->text());
  // The text is taken as centred in the button. At scale 1, with a width of 300, a text of 100 and
  // a spinner of 16, this is 100 - 8 - 16 = 76.
  const int before = (confirm_->width() - text) / 2 - scale.px(8) - confirmSpinner_->width();
  // Mirrored for right to left: the same numbers give 300 - 76 - 16 = 208, which is 8 beyond the
  // text's end at 200.
  const int x = rtl ? confirm_->width() - before - confirmSpinner_->width() : before;
  confirmSpinner_->move(x, (confirm_->height() - confirmSpinner_->height()) / 2);
}

QCoro::Task<void> SendMoneyDialog::scanCode() {
  // The user may close the dialog while the scanner is open, so after the wait this pointer is
  // checked before any member is used.
  QPointer<SendMoneyDialog> self(this);
  std::optional<QRCodePayload> payload;
  try {
    // A scan function given in the services takes the place of the real scanner sheet.
    auto scanning = services_.scan ? services_.scan(this) : showQRScanner(this);
    payload = co_await std::move(scanning);
  } catch (const std::exception& error) {
    if (!self) co_return;
    SnackbarContextX::showSnackBar(this, sendMoneyViewTexts().readCodeError(QString::fromUtf8(error.what())));
    co_return;
  }
  // Closing the scanner without a code is no error and ends quietly.
  if (!self || !payload || payload->data.isEmpty()) co_return;
  // From here a scanned code takes the same path as the payload given at opening.
  bloc_->add(send_money_event::PayloadScanned{*payload});
}

// Reads the stack rather than the bloc, so it tells what is on screen.
bool SendMoneyDialog::isAmountStep() const { return steps_->currentIndex() == 1; }

// The text of the banner on the current step, or empty when that banner is hidden. The label is
// read only after the visibility check.
QString SendMoneyDialog::errorBannerText() const {
  QWidget* banner = isAmountStep() ? amountError_ : recipientError_;
  QLabel* text = isAmountStep() ? amountErrorText_ : recipientErrorText_;
  return banner->isVisibleTo(steps_) ? text->text() : QString();
}

// Empty on the amount step, even though the card behind it may still be filled.
QStringList SendMoneyDialog::foundCardTexts() const {
  return found_->widget->isVisibleTo(steps_) && !isAmountStep() ? found_->texts() : QStringList();
}

QStringList SendMoneyDialog::previewCardTexts() const {
  return preview_->widget->isVisibleTo(steps_) && !isAmountStep() ? preview_->texts() : QStringList();
}

// The visibility check lies in Card::texts(); here just the step matters.
QStringList SendMoneyDialog::recipientCardTexts() const { return isAmountStep() ? confirmed_->texts() : QStringList(); }

bool SendMoneyDialog::isSearchingShown() const { return searching_->isVisibleTo(steps_); }

// Nothing when the dialog has no result or one that is not a number, which the caller takes as not
// sent.
std::optional<double> SendMoneyDialog::sentAmountOf(const ModalOverlay& dialog) {
  if (!dialog.result() || !dialog.result()->canConvert<double>()) return std::nullopt;
  return dialog.result()->toDouble();
}

// Completes with true once a transfer went through and the sender was read again, and with false
// when the dialog closed without one.
QCoro::Task<bool> showSendMoneyDialog(QWidget* context, std::optional<QRCodePayload> initialPayload,
                                      SendMoneyServices services) {
  // The widget that opened the dialog may be gone by the time it closes, and the snack bar is then
  // left out.
  QPointer<QWidget> caller(context);
  // The bloc is made without a parent, as the dialog's constructor adopts it.
  QPointer<SendMoneyDialog> dialog(
      new SendMoneyDialog(context, SendMoneyBloc::overPlatformClient(), std::move(initialPayload), std::move(services)));
  co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // closed() comes before the dialog deletes itself, so its result is still there.
  const std::optional<double> sent = dialog ? SendMoneyDialog::sentAmountOf(*dialog) : std::nullopt;
  if (!sent) co_return false;
  // Started while the holder is still there; it ends on its own.
  auto refresh = dialog->bloc().refreshSender();
  if (caller)
    SnackbarContextX::showSnackBar(caller, sendMoneyViewTexts().sent(moneyText(MoneyForm::walletAmount, *sent)));
  // Awaited after the snack bar, so the confirmation doesn't wait for the network, while the
  // caller resumes only when the new balance has been read.
  co_await std::move(refresh);
  co_return true;
}

}  // namespace ravureda

#include "moc_send_money_dialog.cpp"
