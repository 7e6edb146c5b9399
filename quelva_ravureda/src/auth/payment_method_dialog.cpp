/*
 * Builds the top-up flow in a sheet: pick a payment type, a method and an amount, then confirm or
 * upload proof, and report the created request to the caller. User input is sent to the TopUpBloc
 * as events, and its stateChanged signal brings the new state back to render(), which replaces the
 * whole page of the current step unless only the amount text changed. The pages are therefore
 * throwaway views, and what must survive a rebuild has to live in the bloc's state. A request
 * number in that state closes the route with the number as its result, which
 * showPaymentMethodDialog awaits and turns into a snack bar.
 */
#include "quelva_ravureda/src/auth/payment_method_dialog.h"

#include "quelva/configs/config_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_payment_method_dialog.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTransform>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

namespace ravureda {

using namespace std::chrono_literals;

namespace {

// Looked up anew at each call, so a page built after a language change gets the new words. The
// step builders hold the reference just while they build; nothing here stores it between renders.
const auto& topUpViewTexts() { return LocaleSettings::instance().currentTranslations().paymentMethodDialog(); }

// Plain text keeps any markup in a string that comes from the payment configuration visible as
// typed instead of being interpreted. The label has no parent yet; the layout it is added to gives
// it one, and so an owner.
QLabel* topUpLabel(const QString& text, const TextStyle& style, const QColor& color, bool wrap = true) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  // The platform's instructions (in Latin letters) start where the rows do.
  placeDataTextAtStart(*label);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(cssColor(color)));
  return label;
}

// Takes the style by value because it changes the weight; the theme's own style stays untouched.
QLabel* topUpBold(const QString& text, TextStyle style) {
  style.weight = 700;
  return topUpLabel(text, style, currentTheme().colorScheme.onSurface);
}

QLabel* topUpSmall(const QString& text) {
  const Theme& theme = currentTheme();
  return topUpLabel(text, theme.textTheme.bodySmall, withOpacity(theme.colorScheme.onSurface, 70));
}

// A rounded box of `background`, optionally outlined.
QWidget* topUpBox(const QString& name, const QColor& background, std::optional<QColor> border = std::nullopt) {
  // The style rule names the box by its object name, so the background and border do not cascade
  // to the labels and buttons placed inside. WA_StyledBackground makes a plain QWidget paint that
  // rule.
  const UiScale& scale = UiScale::instance();
  auto* box = new QWidget;
  box->setObjectName(name);
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: %3; border-radius: %4px; }")
                         .arg(name, cssColor(background),
                              border ? QStringLiteral("%1px solid %2").arg(scale.px(2)).arg(cssColor(*border))
                                     : QStringLiteral("none"))
                         .arg(scale.px(12)));
  // Callers cast box->layout() back to QVBoxLayout to add nested layouts, so the layout made here
  // has to remain a QVBoxLayout.
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(scale.margins(12));
  layout->setSpacing(scale.px(6));
  return box;
}

// Gateways other than ccp share the general payments icon, so a newly added one gets an icon
// without a change here.
LineIcon topUpGatewayIcon(PaymentMethod method) {
  return method == PaymentMethod::ccp ? LineIcon::store : LineIcon::payments;
}

// Keys come from the payment configuration and are compared case-sensitively. A key not listed
// here falls through to the general payments icon, so a method added by configuration alone still
// gets a card with a picture.
LineIcon topUpManualIcon(const QString& key) {
  if (key == u"myfin") return LineIcon::wallet;
  if (key == u"binance") return LineIcon::refresh;
  return LineIcon::payments;
}

// A choice card: the icon, the bold title and the small subtitle, and the
// radio; the chosen one in the primary container colour. The whole card is
// the button.
QPushButton* topUpChoiceCard(const QString& name, LineIcon icon, const QString& title, const QString& subtitle,
                             bool chosen, bool elideSubtitle) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* card = new QPushButton;
  card->setObjectName(name);
  card->setCursor(Qt::PointingHandCursor);
  card->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: %4px; "
                                     "text-align: left; }")
                          .arg(name,
                               cssColor(chosen ? theme.colorScheme.primaryContainer : theme.colorScheme.surface),
                               cssColor(withOpacity(theme.colorScheme.outline, chosen ? 0 : 40)))
                          .arg(scale.px(12)));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(scale.margins(12));
  row->setSpacing(scale.px(12));
  row->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, 28), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  QLabel* heading = topUpBold(title, theme.textTheme.titleSmall);
  texts->addWidget(heading);
  QLabel* sub = nullptr;
  // The type cards of step 1 ask for the one-line form. The method cards of step 2 pass false, so
  // that instructions from the configuration wrap and can be read in full.
  if (elideSubtitle) {
    // One line, cut with an ellipsis where the card is narrow.
    sub = new DataLabel(subtitle, 1);
    sub->setFont(UiScale::instance().font(theme.textTheme.bodySmall));
    sub->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                           .arg(cssColor(withOpacity(theme.colorScheme.onSurface, 70))));
  } else {
    sub = topUpSmall(subtitle);
  }
  // Both lines at the reading side, beside the icon: a gateway's Latin name
  // and instructions, isolated, would otherwise take the left edge in Arabic.
  for (QLabel* line : {heading, sub}) placeDataTextAtStart(*line);
  texts->addWidget(sub);
  row->addLayout(texts, 1);
  // The radio is only a picture of the choice. Being transparent to the mouse, it lets a click on
  // it reach the card, and without focus it adds no second tab stop; otherwise it could be toggled
  // by itself and disagree with the state.
  auto* radio = new QRadioButton;
  radio->setChecked(chosen);
  radio->setAttribute(Qt::WA_TransparentForMouseEvents);
  radio->setFocusPolicy(Qt::NoFocus);
  row->addWidget(radio, 0, Qt::AlignVCenter);
  // A button does not take its layout's height by itself.
  card->setMinimumHeight(row->sizeHint().height());
  // With Minimum as the vertical policy the card may grow but is not squeezed below its hint when
  // the column runs short of room; the scroll area takes up the excess instead.
  card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  return card;
}

// The back arrow and the title of steps 2, 2.5 and 3.
QWidget* topUpHeader(const QString& title, bool backEnabled, const std::function<void()>& onBack) {
  const Theme& theme = currentTheme();
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* back = new QPushButton;
  back->setObjectName(QStringLiteral("topUpHeaderBack"));
  setThemeRole(back, ThemeRole::iconButton);
  showReadingChevron(back, ReadingWay::back, theme.colorScheme.onSurface, UiScale::instance().px(20));
  back->setEnabled(backEnabled);
  // A round icon button (the role's look is drawn for tool buttons only).
  const int side = UiScale::instance().px(40);
  // Width and height are both pinned to `side` and the radius is half of it, which gives a circle:
  // where px(40) yields 40, the button is 40 by 40 with a radius of 20.
  back->setStyleSheet(QStringLiteral("QPushButton#topUpHeaderBack { padding: 0; border: none; border-radius: %1px; "
                                     "min-width: %2px; max-width: %2px; min-height: %2px; max-height: %2px; "
                                     "background: transparent; } "
                                     "QPushButton#topUpHeaderBack:hover { background: %3; }")
                          .arg(side / 2)
                          .arg(side)
                          .arg(cssColor(withOpacity(theme.colorScheme.onSurface, 8))));
  // The header is the context object, so the connection ends with the page it belongs to and the
  // callback cannot run for a header that has been deleted.
  QObject::connect(back, &QPushButton::clicked, header, onBack);
  row->addWidget(back);
  QLabel* label = topUpBold(title, theme.textTheme.titleMedium);
  label->setAlignment(Qt::AlignCenter);
  row->addWidget(label, 1);
  // Empty room as wide as the back button, on the opposite side. Without it the title would be
  // centred in what the button leaves over and sit off the middle of the sheet.
  row->addSpacing(UiScale::instance().px(40));
  return header;
}

// A label and value row of the summary boxes.
void topUpSummaryRow(QGridLayout* grid, int row, const QString& label, QWidget* value) {
  // The value widget is made by the caller, since rows differ in kind: bold money text, small text
  // or a data label. The grid's widget takes ownership once the layout is installed.
  const Theme& theme = currentTheme();
  grid->addWidget(topUpLabel(label, theme.textTheme.bodyMedium, withOpacity(theme.colorScheme.onSurface, 75)), row, 0);
  grid->addWidget(value, row, 1);
}

// The media picker over the dialog: the proof goes to "deposit-proofs".
QCoro::Task<std::optional<QList<quelva::FileObject>>> topUpPickProof(QPointer<QWidget> over) {
  // The guarded pointer is empty if the dialog has been destroyed by the time a proof is asked
  // for; then there is nothing to open the picker over, and the caller gets no files.
  if (!over) co_return std::nullopt;
  MediaPickerOptions options;
  options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("pdf")};
  auto picking = showMediaPicker(over, QStringLiteral("deposit-proofs"), options);
  co_return co_await std::move(picking);
}

}  // namespace

// The route is held by reference and must outlive the dialog. The bloc is passed as a raw pointer
// and becomes the dialog's child at once, so callers must not delete it themselves.
PaymentMethodDialog::PaymentMethodDialog(PanelRoute& route, TopUpBloc* bloc, QWidget* parent)
    : QWidget(parent), route_(route), bloc_(bloc) {
  bloc_->setParent(this);
  setObjectName(QStringLiteral("paymentMethodDialog"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* inner = new QWidget;
  // Only the page itself: a rule without a selector would reach every button
  // of the steps and take the filled ones' colour away.
  inner->setObjectName(QStringLiteral("topUpPage"));
  inner->setStyleSheet(QStringLiteral("QWidget#topUpPage { background: transparent; }"));
  column_ = new QVBoxLayout(inner);
  column_->setContentsMargins(UiScale::instance().margins(12));
  // The stretch stays last in the column: render() inserts the page at index 0, above it, so that
  // spare height gathers below the step and does not spread its rows apart.
  column_->addStretch(1);
  scroll->setWidget(inner);
  outer->addWidget(scroll);
  // Watching the route gives the dialog two things it would not learn from its own events: the
  // route's new height, which limits the scroll area, and the Escape key.
  route_.installEventFilter(this);
  // Every state change goes through render(), which decides by comparison whether widgets have to
  // be rebuilt.
  connect(bloc_, &BlocBase::stateChanged, this, &PaymentMethodDialog::render);
  // The step is built again in the new words, its failures worded anew.
  onLanguageChange(this, [this] {
    // The state itself has not changed, so render() would take its early return; forgetting the
    // drawn state forces the rebuild. The typed amount survives because the new field is filled
    // from the bloc's state.
    drawn_.reset();
    render();
  });
  // The sheet's drag and Escape close it; the holder ends first.
  connect(&route_, &ModalOverlay::closed, bloc_, [this] { bloc_->close(); });
  // The first page is drawn by hand, since stateChanged reports only later changes.
  render();
}

PaymentMethodDialog::~PaymentMethodDialog() = default;

PaymentStep PaymentMethodDialog::step() const { return bloc_->state().model.step; }

// Gives the scroll area the height of its page, capped by the height of the route; a page taller
// than the cap scrolls. It has to run again whenever the page, the width or the route's height
// changes, hence the calls from render(), resizeEvent() and eventFilter().
void PaymentMethodDialog::fitHeight() {
  auto* scroll = findChild<QScrollArea*>();
  if (!scroll || !scroll->widget() || !scroll->widget()->layout()) return;
  const UiScale& scale = UiScale::instance();
  QLayout* layout = scroll->widget()->layout();
  // Wrapped labels need more lines on a narrow sheet, so the height is asked for at the viewport's
  // real width. Before the first layout there may be no width, and the plain size hint serves
  // until a resize brings one.
  const int width = scroll->viewport()->width();
  const int wanted = (width > 0 && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                                : layout->totalSizeHint().height()) +
                     scale.px(8);
  // Room is four fifths of the route less a fixed margin. Where px() leaves sizes as they are, a
  // route 1000 high gives 800 - 48 = 752: a page wanting 600 gets 600, one wanting 900 gets 752
  // and scrolls. A route only 40 high gives 32 - 48 = -16, which the outer max raises to 0. A
  // route with no height yet uses the fixed fallback.
  const int room = route_.height() > 0 ? int(route_.height() * 0.8) - scale.px(48) : scale.px(640);
  // Fixed, not a minimum: the scroll area's own size hint is the page's
  // hint at the width the page would like (taller than the step at the
  // sheet's width) and is kept from the step it measured first, so a step
  // built again in other words would keep the old step's height.
  scroll->setFixedHeight(std::max(0, std::min(wanted, room)));
}

// A new width wraps the texts differently and so changes the height the page wants.
void PaymentMethodDialog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitHeight();
}

bool PaymentMethodDialog::eventFilter(QObject* watched, QEvent* event) {
  // A resize is only observed and passes on to the route. Escape is consumed by returning true, so
  // the route's own key handling does not act on the same press a second time.
  if (watched == &route_ && event->type() == QEvent::Resize) fitHeight();
  if (watched == &route_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    closeByBackAction();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void PaymentMethodDialog::closeByBackAction() {
  // The bloc is closed before the route starts to go. The handler of the route's closed() signal
  // calls close() too, so close() has to bear being called more than once.
  bloc_->close();
  route_.dismiss();
}

// A busy button keeps its name and role but shows the animated logo in place of its text. It is
// not disabled here: callers set that themselves, as their conditions differ.
QPushButton* PaymentMethodDialog::actionButton(const QString& name, const QString& text, bool filled, bool busy) {
  auto* button = new QPushButton(busy ? QString() : text);
  button->setObjectName(name);
  setThemeRole(button, filled ? ThemeRole::filledButton : ThemeRole::textButton);
  button->setMinimumHeight(UiScale::instance().px(40));
  if (busy) {
    auto* logo = new QuelvaAnimatedLogo(button);
    logo->setFixedSize(UiScale::instance().px(20), UiScale::instance().px(20));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(logo, 0, Qt::AlignCenter);
  }
  return button;
}

// With atEnd the leading stretch pushes both buttons to the end of the row at their natural
// widths; otherwise they share the width by equal stretch factors. `first` precedes `second` in
// either case, following the layout direction.
QWidget* PaymentMethodDialog::buttonRow(QPushButton* first, QPushButton* second, bool atEnd) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, UiScale::instance().px(8), 0, 0);
  layout->setSpacing(UiScale::instance().px(12));
  if (atEnd) layout->addStretch(1);
  layout->addWidget(first, atEnd ? 0 : 1);
  layout->addWidget(second, atEnd ? 0 : 1);
  return row;
}

// Returns null when the state carries no failure, so callers test the result before adding it. The
// object name of the text label is what errorText() searches for; renaming one without the other
// would make that method return an empty string.
QWidget* PaymentMethodDialog::buildErrorBox() {
  const TopUpState& state = bloc_->state();
  const std::optional<QString> failure = state.errorMessage();
  if (!failure) return nullptr;
  const Theme& theme = currentTheme();
  QWidget* box = topUpBox(QStringLiteral("topUpErrorBox"), theme.colorScheme.errorContainer);
  auto* row = new QHBoxLayout;
  row->setSpacing(UiScale::instance().px(8));
  row->addWidget(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 20), 0, Qt::AlignTop);
  QLabel* text = topUpLabel(*failure, theme.textTheme.bodyMedium, theme.colorScheme.error);
  text->setObjectName(QStringLiteral("topUpErrorText"));
  row->addWidget(text, 1);
  static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
  return box;
}

QWidget* PaymentMethodDialog::buildStep1() {
  const TopUpState& state = bloc_->state();
  const auto& texts = topUpViewTexts();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  // The highlighted card is derived from the state, not from the click: choosing sends an event,
  // and the card changes when the resulting state is rendered. The lambda copies `type`, as the
  // loop variable is gone by the time of a click.
  for (const PaymentType type : {PaymentType::automatic, PaymentType::manual}) {
    const bool automatic = type == PaymentType::automatic;
    QPushButton* card = topUpChoiceCard(
        automatic ? QStringLiteral("topUpType:automatic") : QStringLiteral("topUpType:manual"),
        automatic ? LineIcon::refresh : LineIcon::briefcase,
        automatic ? texts.topUp().automaticTitle() : texts.topUp().manualTitle(),
        automatic ? texts.topUp().automaticSubtitle() : texts.topUp().manualSubtitle(), state.model.type == type, true);
    connect(card, &QPushButton::clicked, this, [this, type] { bloc_->add(top_up_event::ChooseType{type}); });
    column->addWidget(card);
  }
  if (QWidget* error = buildErrorBox()) column->addWidget(error);
  QPushButton* cancel = actionButton(QStringLiteral("topUpCancel"), texts.steps().cancel(), false, false);
  cancel->setEnabled(!state.isBusy());
  // Leaves through the route alone; its closed() signal then closes the bloc. No result is set
  // here, so showPaymentMethodDialog finds no request number and stays silent.
  connect(cancel, &QPushButton::clicked, this, [this] { route_.dismiss(); });
  QPushButton* next = actionButton(QStringLiteral("topUpNext"), texts.topUp().next(), true, state.isProcessing);
  next->setEnabled(!state.isProcessing);
  connect(next, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Proceed{}); });
  column->addWidget(buttonRow(cancel, next, false));
  return page;
}

// Serves both payment types: the type in the state selects the headings, the list of cards and the
// placeholder of the amount field. This is the one step that has an amount field, so amount_ is
// null while another step is shown.
QWidget* PaymentMethodDialog::buildStep2() {
  const TopUpState& state = bloc_->state();
  const auto& texts = topUpViewTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const bool manual = state.model.type == PaymentType::manual;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  column->addWidget(topUpHeader(manual ? texts.topUp().chooseManual() : texts.topUp().chooseAutomatic(), true,
                                [this] { bloc_->add(top_up_event::Back{}); }));
  column->addWidget(topUpBold(manual ? texts.topUp().manualMethodSection() : texts.topUp().paymentMethodSection(),
                              theme.textTheme.titleSmall));
  const quelva::PaymentConfig* payments = state.model.payments ? &*state.model.payments : nullptr;
  if (manual) {
    for (const QString& key : state.model.manualCards()) {
      // The keys from manualCards() have to exist in the same configuration, because the entry
      // found here is used directly. Instructions are optional and become an empty subtitle when
      // absent.
      const quelva::PaymentMethodConfig* entry = payments->manual.find(key);
      // The method's name and instructions come from the configuration: data,
      // isolated in the card's direction.
      QPushButton* card = topUpChoiceCard(QStringLiteral("topUpManual:") + key, topUpManualIcon(key),
                                          isolatedText(entry->name), isolatedText(entry->instructions.value_or(QString())),
                                          state.model.manualMethod == key, false);
      connect(card, &QPushButton::clicked, this, [this, key] { bloc_->add(top_up_event::ChooseManual{key}); });
      column->addWidget(card);
    }
  } else {
    for (const PaymentMethod method : state.model.automaticCards()) {
      const quelva::PaymentMethodConfig* entry = payments->automatic.find(paymentMethodKey(method));
      QPushButton* card = topUpChoiceCard(QStringLiteral("topUpGateway:") + paymentMethodKey(method),
                                          topUpGatewayIcon(method), isolatedText(entry->name),
                                          isolatedText(entry->instructions.value_or(QString())),
                                          state.model.method == method, false);
      connect(card, &QPushButton::clicked, this, [this, method] { bloc_->add(top_up_event::ChooseGateway{method}); });
      column->addWidget(card);
    }
  }
  column->addWidget(topUpBold(texts.topUp().amountSection(), theme.textTheme.titleSmall));
  column->addWidget(topUpSmall(texts.topUp().amountLabel(state.model.currency())));
  // Filled from the state so that the text outlives rebuilds, for example when another method is
  // chosen after the amount was typed.
  amount_ = new QLineEdit(state.amountText);
  amount_->setObjectName(QStringLiteral("topUpAmount"));
  // Automatic payments show the allowed limits as the placeholder; manual ones show a plain
  // prompt.
  amount_->setPlaceholderText(manual ? texts.topUp().enterTopUpAmount() : state.model.amountLimits());
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  amount_->addAction(lineIcon(LineIcon::payments, withOpacity(theme.colorScheme.onSurface, 60), scale.px(18)),
                     QLineEdit::LeadingPosition);
  TextStyle amountStyle = theme.textTheme.titleMedium;
  amountStyle.size = 18;
  amountStyle.weight = 500;
  amount_->setFont(scale.font(amountStyle));
  amount_->setMinimumHeight(scale.px(48));
  const std::optional<QString> amountError = state.amountError();
  setFieldError(amount_, amountError.has_value());
  // textEdited reports changes made by the user, unlike textChanged, which would also answer to
  // text set by the program. The event updates the state, and render() then recognises pure typing
  // and leaves this field, its cursor and its focus alone.
  connect(amount_, &QLineEdit::textEdited, this,
          [this](const QString& text) { bloc_->add(top_up_event::AmountEdited{text}); });
  connect(amount_, &QLineEdit::returnPressed, this, [this] { bloc_->add(top_up_event::Proceed{}); });
  column->addWidget(amount_);
  // A copy of the message in the label below, kept for amountMessage(). render() clears it before
  // each rebuild, so no message from an earlier page remains on a step without the field.
  amountMessage_ = amountError.value_or(QString());
  if (amountError) {
    QLabel* message = topUpLabel(*amountError, theme.textTheme.bodySmall, theme.colorScheme.error);
    message->setObjectName(QStringLiteral("topUpAmountMessage"));
    column->addWidget(message);
  }
  if (QWidget* error = buildErrorBox()) column->addWidget(error);
  QPushButton* back = actionButton(QStringLiteral("topUpBack"), texts.topUp().back(), false, false);
  back->setEnabled(!state.isBusy());
  connect(back, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Back{}); });
  QPushButton* next = actionButton(QStringLiteral("topUpNext"), texts.topUp().next(), true, state.isProcessing);
  next->setEnabled(!state.isProcessing);
  connect(next, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Proceed{}); });
  column->addWidget(buttonRow(back, next, false));
  return page;
}

QWidget* PaymentMethodDialog::buildStep2_5() {
  const TopUpState& state = bloc_->state();
  const auto& texts = topUpViewTexts().topUp();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  // While the link is being prepared the page is just the logo and two lines, returned early
  // without header or buttons. When processing ends, the changed state brings render() back to
  // build the summary or show the failure.
  if (state.isProcessing) {
    column->addSpacing(scale.px(48));
    column->addWidget(new QuelvaAnimatedLogo, 0, Qt::AlignHCenter);
    for (QLabel* label : {topUpBold(texts.preparingLink(), theme.textTheme.titleSmall), topUpSmall(texts.pleaseWait())}) {
      label->setAlignment(Qt::AlignCenter);
      column->addWidget(label);
    }
    column->addSpacing(scale.px(48));
    return page;
  }
  column->addWidget(topUpHeader(texts.confirmPayment(), !state.isBusy(), [this] { bloc_->add(top_up_event::Back{}); }));
  QWidget* summary = topUpBox(QStringLiteral("topUpSummary"), theme.colorScheme.primaryContainer);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(scale.px(12));
  grid->setColumnStretch(1, 1);
  topUpSummaryRow(grid, 0, texts.methodRow(), new DataLabel(state.model.paymentMethodTitle()));
  // Shows the amount as typed. The typing that render() skipped is not lost: moving to this step
  // changes the state in more than the amount, so the page is rebuilt from the latest text.
  topUpSummaryRow(grid, 1, texts.amountRow(),
                  topUpBold(moneyTextAsGiven(MoneyForm::topUpAmount, state.amountText, state.model.currency()),
                            theme.textTheme.bodyLarge));
  topUpSummaryRow(grid, 2, texts.limitsRow(), topUpSmall(state.model.amountLimits()));
  static_cast<QVBoxLayout*>(summary->layout())->addLayout(grid);
  column->addWidget(summary);
  QWidget* next = topUpBox(QStringLiteral("topUpWhatNext"), withOpacity(theme.colorScheme.surfaceVariant, 60));
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.colorScheme.primary, 18));
  titleRow->addWidget(topUpBold(texts.whatNext(), theme.textTheme.titleSmall), 1);
  auto* nextLayout = static_cast<QVBoxLayout*>(next->layout());
  nextLayout->addLayout(titleRow);
  // Both the configuration and the entry may be missing here. In either case, or when the entry
  // has no instructions, the general text about the redirect is shown. Instructions that are
  // present but empty count as present.
  const quelva::PaymentMethodConfig* entry =
      state.model.payments ? state.model.payments->automatic.find(paymentMethodKey(state.model.method)) : nullptr;
  nextLayout->addWidget(topUpLabel(entry && entry->instructions ? *entry->instructions : texts.secureRedirect(),
                                   theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  nextLayout->addWidget(topUpSmall(texts.browserNotes()));
  column->addWidget(next);
  if (QWidget* error = buildErrorBox()) {
    column->addWidget(error);
    column->addSpacing(scale.px(24));
  }
  QPushButton* back = actionButton(QStringLiteral("topUpBack"), texts.back(), false, false);
  back->setEnabled(!state.isBusy());
  connect(back, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Back{}); });
  QPushButton* go = actionButton(QStringLiteral("topUpNext"), texts.continuePayment(), true, state.isProcessing);
  go->setEnabled(!state.isProcessing);
  connect(go, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Proceed{}); });
  column->addWidget(buttonRow(back, go, true));
  return page;
}

QWidget* PaymentMethodDialog::buildStep3() {
  const TopUpState& state = bloc_->state();
  const auto& texts = topUpViewTexts().topUp();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  column->addWidget(topUpHeader(texts.uploadProofTitle(), !state.isBusy(), [this] { bloc_->add(top_up_event::Back{}); }));
  QWidget* summary = topUpBox(QStringLiteral("topUpSummary"), theme.colorScheme.primaryContainer);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(scale.px(12));
  grid->setColumnStretch(1, 1);
  topUpSummaryRow(grid, 0, texts.methodRow(), new DataLabel(state.model.manualMethodTitle()));
  TextStyle big = theme.textTheme.titleMedium;
  big.size = 18;
  topUpSummaryRow(grid, 1, texts.amountRow(),
                  topUpBold(moneyTextAsGiven(MoneyForm::topUpAmount, state.amountText, state.model.currency()), big));
  static_cast<QVBoxLayout*>(summary->layout())->addLayout(grid);
  column->addWidget(summary);
  column->addWidget(topUpBold(texts.uploadProofPrompt(), theme.textTheme.titleSmall));

  // The account details, always left to right.
  QWidget* accounts = topUpBox(QStringLiteral("topUpAccounts"), theme.colorScheme.surface,
                               withOpacity(theme.colorScheme.outline, 30));
  accounts->setLayoutDirection(Qt::LeftToRight);
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(scale.px(12));
  table->setColumnStretch(1, 1);
  int row = 0;
  // One row per credential, with name, value and copy button. The value can be selected with the
  // mouse as well, so it can be picked up by hand if the copy button reports a failure.
  for (const auto& [label, value] : state.model.manualMethodCredentials()) {
    auto* name = new DataLabel(label + u':');
    table->addWidget(name, row, 0);
    auto* shown = new DataLabel(value);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table->addWidget(shown, row, 1);
    auto* copy = new QPushButton;
    copy->setObjectName(QStringLiteral("topUpCopy:") + label);
    setThemeRole(copy, ThemeRole::iconButton);
    copy->setIcon(lineIcon(LineIcon::copy, theme.colorScheme.primary, scale.px(16)));
    // The init captures copy both strings into the handler. The structured bindings refer to the
    // list being walked and cannot be relied on after the loop, while the click comes much later.
    connect(copy, &QPushButton::clicked, this, [this, label = label, value = value] {
      if (!copyToClipboard(nativeClipboard(), value)) {
        SnackbarContextX::showErrorSnackBar(this, copyFailedText());
        return;
      }
      SnackbarContextX::showSnackBar(this, topUpViewTexts().topUp().copied(label), std::nullopt, std::nullopt, 2s);
    });
    table->addWidget(copy, row, 2);
    ++row;
  }
  static_cast<QVBoxLayout*>(accounts->layout())->addLayout(table);
  column->addWidget(accounts);

  QWidget* hints = topUpBox(QStringLiteral("topUpProofHints"), withOpacity(theme.colorScheme.surfaceVariant, 60));
  hints->layout()->addWidget(topUpBold(texts.proofMustShow(), theme.textTheme.bodyMedium));
  hints->layout()->addWidget(topUpSmall(texts.proofDetails()));
  column->addWidget(hints);

  // The proof URL decides which control is shown: without it the choose button, with it the
  // confirmation and its clear button. Clearing sends an event, and the state without the URL
  // brings the choose button back.
  if (!state.proofImageUrl) {
    auto* choose = new QPushButton(state.isUploading ? texts.uploading() : texts.chooseProof());
    choose->setObjectName(QStringLiteral("topUpChooseProof"));
    setThemeRole(choose, ThemeRole::outlinedButton);
    choose->setMinimumHeight(scale.px(44));
    if (state.isUploading) {
      auto* logo = new QuelvaAnimatedLogo(choose);
      logo->setFixedSize(scale.px(20), scale.px(20));
      // The logo is placed by hand because the button still draws its own text and has no layout.
      // Centred against the minimum height: where px() leaves sizes as they are, (44 - 20) / 2
      // puts it 12 from the top.
      logo->move(scale.px(12), (scale.px(44) - scale.px(20)) / 2);
    } else {
      choose->setIcon(lineIcon(LineIcon::upload, theme.colorScheme.primary, scale.px(18)));
    }
    choose->setEnabled(!state.isUploading);
    connect(choose, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::UploadProof{}); });
    column->addWidget(choose);
  } else {
    QWidget* done = topUpBox(QStringLiteral("topUpProofDone"), withOpacity(theme.colorScheme.primaryContainer, 50),
                             theme.colorScheme.primary);
    auto* line = new QHBoxLayout;
    line->addWidget(new LineIconWidget(LineIcon::checkCircleOutline, theme.colorScheme.primary, 20));
    line->addWidget(topUpLabel(texts.proofUploaded(), theme.textTheme.bodyMedium, theme.colorScheme.primary), 1);
    auto* clear = new QPushButton;
    clear->setObjectName(QStringLiteral("topUpClearProof"));
    setThemeRole(clear, ThemeRole::iconButton);
    clear->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(18)));
    connect(clear, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::ClearProof{}); });
    line->addWidget(clear);
    static_cast<QVBoxLayout*>(done->layout())->addLayout(line);
    column->addWidget(done);
  }
  if (QWidget* error = buildErrorBox()) {
    column->addWidget(error);
    column->addSpacing(scale.px(24));
  }
  QPushButton* back = actionButton(QStringLiteral("topUpBack"), texts.back(), false, false);
  back->setEnabled(!state.isBusy());
  connect(back, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Back{}); });
  QPushButton* send = actionButton(QStringLiteral("topUpSend"), texts.sendRequest(), true, state.isProcessing);
  // Sending needs an uploaded proof and no request under way. The button is rebuilt with each new
  // state, so it becomes usable as soon as the URL arrives.
  send->setEnabled(state.proofImageUrl.has_value() && !state.isProcessing);
  connect(send, &QPushButton::clicked, this, [this] { bloc_->add(top_up_event::Proceed{}); });
  column->addWidget(buttonRow(back, send, false));
  return page;
}

// Brings the widgets in line with the bloc's state. The order is finish if a request exists, skip
// if only typing happened, otherwise replace the page, size the sheet and restore the focus.
void PaymentMethodDialog::render() {
  const TopUpState& state = bloc_->state();
  if (state.requestNumber) {
    // The number becomes the route's result, read by requestNumberOf() after the route has closed.
    // The check keeps a further state change, arriving while the sheet is going away, from
    // dismissing it twice.
    if (!route_.isClosed()) route_.dismissWith(*state.requestNumber);
    return;
  }
  // Typing changes only the amount text: the field stays as it is.
  TopUpState key = state;
  // The drawn amount is put into the copy, so that the comparison sees every difference except
  // typing. With "10" drawn and "105" in an otherwise equal state, the copy holds "10", matches,
  // and no page is built.
  if (drawn_) key.amountText = drawn_->amountText;
  if (drawn_ && *drawn_ == key && shown_) {
    // The newest text is still recorded, so drawn_ follows the state even when nothing is rebuilt.
    drawn_ = state;
    return;
  }
  // Has to be read before the old page is hidden, as hiding a widget takes its focus away, and
  // before amount_ is cleared.
  const bool amountFocused = amount_ && amount_->hasFocus();
  drawn_ = state;
  amount_ = nullptr;
  amountMessage_.clear();
  if (shown_) {
    column_->removeWidget(shown_);
    // Deletion is deferred because this call may come from a click on a button of that very page,
    // which must outlive its own signal. Until then the page is still a child of the scroll
    // content, so it is also hidden; leaving the layout alone would not stop it from being
    // painted.
    shown_->deleteLater();
    shown_->hide();
  }
  // A new step needs its own case here: without one, shown_ would go on referring to the page just
  // scheduled for deletion and be inserted again below.
  switch (state.model.step) {
    case PaymentStep::one:
      shown_ = buildStep1();
      break;
    case PaymentStep::two:
      shown_ = buildStep2();
      break;
    case PaymentStep::twoAndHalf:
      shown_ = buildStep2_5();
      break;
    case PaymentStep::three:
      shown_ = buildStep3();
      break;
  }
  column_->insertWidget(0, shown_);
  // Shown now rather than later in the loop, so that its height counts.
  shown_->show();
  fitHeight();
  // The sheet takes the new step's height at once. Laid out one posted
  // event a level, it would show the step cut to the old step's height
  // for a few turns of the loop, its lower cards below the window.
  for (QWidget* up = this; up != nullptr && up != route_.parentWidget(); up = up->parentWidget())
    if (up->layout() != nullptr) up->layout()->activate();
  // A rebuild while the user is in the field must not throw the keyboard out of it, and a refused
  // amount leads the user back to it. On steps without the field amount_ is null and the focus is
  // left alone.
  if (amount_ && (amountFocused || state.refusedAmount)) amount_->setFocus();
}

QString PaymentMethodDialog::amountMessage() const { return amountMessage_; }

QString PaymentMethodDialog::errorText() const {
  // Reads the label really on the page, so the answer is what the user sees. It is empty when the
  // step has no error box.
  const auto* label = shown_ ? shown_->findChild<QLabel*>(QStringLiteral("topUpErrorText")) : nullptr;
  return label ? label->text() : QString();
}

// Searches the current page alone: a replaced page may still await deletion with buttons of the
// same names, such as "topUpNext". Returns null when the step has no such button.
QPushButton* PaymentMethodDialog::button(const QString& name) const {
  return shown_ ? shown_->findChild<QPushButton*>(name) : nullptr;
}

QStringList PaymentMethodDialog::shownTexts() const {
  QStringList texts;
  if (!shown_) return texts;
  // Finds labels at any depth, including the titles inside the choice cards and the labels derived
  // from QLabel. Text drawn by the buttons themselves, such as that of Next, is not part of the
  // list.
  for (const QLabel* label : shown_->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return texts;
}

// A route dismissed without a result, as by the cancel button, or with one that cannot become a
// string gives nullopt, which callers take to mean that no request was made.
std::optional<QString> PaymentMethodDialog::requestNumberOf(const PanelRoute& route) {
  if (!route.result() || !route.result()->canConvert<QString>()) return std::nullopt;
  return route.result()->toString();
}

QCoro::Task<void> showPaymentMethodDialog(QWidget* context, std::optional<TopUpServices> services) {
  // The caller may be destroyed while the sheet is open, so it is watched here and checked again
  // before the snack bar is shown.
  QPointer<QWidget> caller(context);
  // Services given by the caller replace the default set as a whole; the two are not merged.
  TopUpServices chosen = services ? std::move(*services) : TopUpServices::overPlatformClient();
  std::optional<quelva::PaymentConfig> payments = chosen.payments ? chosen.payments() : std::nullopt;
  PanelRoute* route = showPanel(
      context,
      [&](PanelRoute& r) -> QWidget* {
        r.nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::topUp);
        // `payments` and `chosen` are captured by reference and live in the coroutine's frame, so
        // this builder must run before that frame ends. The dialog becomes the bloc's owner in the
        // next line.
        auto* bloc = new TopUpBloc(payments, chosen);
        auto* dialog = new PaymentMethodDialog(r, bloc);
        // A picker supplied with the services is kept. The default one can be set only now, as it
        // opens over the dialog just made; it holds the dialog weakly, since the bloc that stores
        // it is the dialog's own child.
        if (!bloc->services().pickProof) {
          QPointer<QWidget> over(dialog);
          bloc->services().pickProof = [over] { return topUpPickProof(over); };
        }
        StandardPanelContent::Options options;
        options.mode = PanelMode::sheet;
        options.showCloseButton = false;
        return new StandardPanelContent(r, dialog, options);
      },
      PanelMode::sheet, false);
  const QPointer<PanelRoute> open(route);
  // Checked before waiting: the await below resumes on the next emission of closed(), so a route
  // that has already closed would leave the coroutine suspended.
  if (!open || open->isClosed()) co_return;
  co_await qCoro(open.data(), &ModalOverlay::closed);
  // closed() comes before the route deletes itself, so its result is still there.
  const std::optional<QString> number = open ? PaymentMethodDialog::requestNumberOf(*open) : std::nullopt;
  // No number means the sheet was closed without creating a request, which needs no message.
  if (!number || !caller) co_return;
  // Worded here, in the language current at closing, and copied into the lambda below, which may
  // be called after this coroutine has finished.
  const QString first = topUpViewTexts().topUp().requestCreated(*number);
  const QString second = topUpViewTexts().topUp().confirmationLater();
  SnackbarContextX::showSnackBar(
      caller,
      [first, second](const SnackBarLook&) -> QWidget* {
        // The theme is read when the content is built, not when the message is requested, so no
        // reference to a theme is carried inside the lambda.
        const Theme& theme = currentTheme();
        auto* box = new QWidget;
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(UiScale::instance().px(4));
        lines->addWidget(topUpLabel(first, theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
        TextStyle small = theme.textTheme.bodySmall;
        small.size = 12;
        lines->addWidget(topUpLabel(second, small, withOpacity(theme.colorScheme.onSurface, 70)));
        return box;
      },
      std::nullopt, currentTheme().colorScheme.surface, 6s);
}

}  // namespace ravureda

#include "moc_payment_method_dialog.cpp"
