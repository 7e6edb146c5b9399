/*
 * Shows a store's order protection page and passes what the user does to the controller. The
 * widgets are built once; after that render copies the state of the stores holder and the
 * controller into them, and runs again when either changes or the language does. Input goes the
 * other way: a switch, count or unit calls a controller setter, whose stateChanged brings render
 * back. Until the holder has this page's store a loading logo stands in for the page, and the
 * values are taken from that store one event loop turn after it first appears. Saving the orders
 * section passes through the form check first.
 */
#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {
namespace {

const QColor kSecurityPageGreen(0x2E, 0x7D, 0x32);
const QColor kSecurityPageGrey(0x9E, 0x9E, 0x9E);

// Looks the tables up at the moment of the call, so a Wording that calls it gives the current
// language each time it is read; a text kept from it would not follow a language change.
const auto& securityPageTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().security(); }

// Every text of the page is worded when the language is applied: the helpers
// take Wordings, read from the tables again on each language change.
QLabel* securityPageHeading(Wording text, const TextStyle& style) {
  return integrationTextLine(std::move(text), style, currentTheme().colorScheme.onSurface);
}

// A title over its line, close together.
QVBoxLayout* securityTitleOverLine(Wording title, const TextStyle& style, Wording line) {
  const Theme& theme = currentTheme();
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(UiScale::instance().px(2));
  texts->addWidget(securityPageHeading(std::move(title), style));
  texts->addWidget(integrationTextLine(std::move(line), theme.textTheme.bodySmall, theme.roles.mutedText));
  return texts;
}

// The icon, the title over the line, and what goes at the end.
QWidget* securityCardHead(QWidget* icon, Wording title, Wording line, QWidget* trailing = nullptr) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  row->addWidget(icon, 0, Qt::AlignTop);
  // The stretch of 1 gives the titles the spare width, which pushes a trailing widget to the far
  // end.
  row->addLayout(securityTitleOverLine(std::move(title), theme.textTheme.titleMedium, std::move(line)), 1);
  if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
  return head;
}

QFrame* securityDivider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(currentTheme().roles.divider)));
  return line;
}

// Starts without a value or a connection: render sets whether it is on, and build connects its
// click.
ToggleSwitch* securitySwitch(const QString& name) {
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(name);
  return toggle;
}

}  // namespace

// Tells whether closing the page would lose edits of the orders section, by rebuilding the state
// the stored record would give and comparing it with the page's. An empty result means there is
// nothing to lose.
QString SecurityIntegrationSettingsView::unsavedDraft() const {
  const SecuritySettingsState& page = controller_->state();
  const auto& store = holder_.state().store;
  // Before hydration the page holds its built-in defaults, which would look like edits against the
  // stored values. While a save runs, or when the holder has another store, no draft is reported
  // either.
  if (!page.hydrated || page.saving || !store || store->id != storeId_) return QString();
  // The store's values, with what the section does not save taken from the page.
  SecuritySettingsState stored = securitySettingsFromRecord(store->integrations.security);
  // The general switch has its own save, so a difference there is not a draft of this section.
  stored.securityActive = page.securityActive;
  stored.saving = page.saving;
  // Counts are compared as text along with their units, so 24 hours typed over a stored 1 day is
  // reported as unsaved although the length is the same.
  if (stored == page) return QString();
  return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().orderProtection();
}

// The controller is given the member storeId_, because the parameter of the same value has already
// been moved from. As a child of the view it is destroyed together with it.
SecurityIntegrationSettingsView::SecurityIntegrationSettingsView(ReravuzaStoresBloc& holder, QString storeId,
                                                                 QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      holder_(holder),
      storeId_(std::move(storeId)),
      controller_(new SecurityIntegrationSettingsController(holder, storeId_, this)),
      key_(new FormKey(this)) {
  setObjectName(QStringLiteral("SecurityIntegrationSettingsView"));
  // Must come before the connections and the first render, since render uses the widgets made here
  // without testing most of them.
  build();
  connect(&holder_, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
  connect(controller_, &SecurityIntegrationSettingsController::stateChanged, this, [this] { render(); });
  // Turns the end of a save into a message. The on or off wording comes from the value the signal
  // carries, which is the one that was requested, and a failure's text goes on a second line under
  // the general message.
  connect(controller_, &SecurityIntegrationSettingsController::saveEnded, this,
          [this](SecurityIntegrationSettingsController::Save save, bool active, const std::optional<QString>& failure) {
            const auto& texts = securityPageTexts();
            if (save == SecurityIntegrationSettingsController::Save::toggle) {
              if (failure)
                SnackbarContextX::showErrorSnackBar(this, texts.general().couldntUpdateSecuritySettings() +
                                                              QLatin1Char('\n') + *failure);
              else
                SnackbarContextX::showSuccessSnackBar(this, active ? texts.general().securityEnabledSuccessfully()
                                                                   : texts.general().securityDisabledSuccessfully());
            } else if (failure) {
              SnackbarContextX::showErrorSnackBar(this, texts.orders().couldntSaveOrdersProtection() +
                                                            QLatin1Char('\n') + *failure);
            } else {
              SnackbarContextX::showSuccessSnackBar(this, texts.orders().ordersProtectionSaved());
            }
          });
  // The Save button's words are set by render.
  onLanguageChange(this, [this] { render(); });
  // Brings the page to the holder's present state at once, and schedules the hydration if the
  // store is already there.
  render();
}

SecurityIntegrationSettingsView::~SecurityIntegrationSettingsView() = default;

// Builds one cooldown's row and hands its two inputs back through field and units, so that render
// can fill them later. The flag ip decides which pair of the controller's values the row reads and
// writes: true for the IP cooldown, false for the phone's.
QWidget* SecurityIntegrationSettingsView::durationRow(FormTextField*& field, QComboBox*& units, const QString& name,
                                                      const Wording& label, const Wording& caption, bool ip) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(scale.px(12));
  auto* column = new QVBoxLayout;
  column->setSpacing(scale.px(2));
  // The callbacks below live in child widgets, so they hold a guarded pointer and test it instead
  // of relying on the controller outliving them.
  const QPointer<SecurityIntegrationSettingsController> controller(controller_);
  // Read when the form is checked: the count with the unit picked then.
  field = new FormTextField(*key_, label(), name, [controller, ip](const QString& text) -> std::optional<QString> {
    if (!controller) return std::nullopt;
    const SecuritySettingsState& state = controller->state();
    // Picking another unit changes the answer without a change of text: a huge count can fit in 64
    // bits as seconds and fail as days. With server protection off, any count passes.
    return validateDuration(text, ip ? state.ipUnit : state.phoneUnit, state.serverProtection,
                            LocaleSettings::instance().currentTranslations());
  });
  field->setObjectName(name);
  // Keeps signs, points and letters from being typed. An empty field and "0" still match, so those
  // two are left to validateDuration.
  field->edit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field->edit()));
  field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  // textEdited fires for the user's typing but not for setText, so the text render writes does not
  // come back as an edit.
  connect(field->edit(), &QLineEdit::textEdited, this, [controller, ip](const QString& text) {
    if (!controller) return;
    if (ip) controller->setIpCount(text);
    else controller->setPhoneCount(text);
  });
  column->addWidget(field);
  column->addWidget(integrationTextLine(caption, theme.textTheme.bodySmall, theme.roles.mutedText));
  // The field was given its label as plain text, so the label has to be set again on a language
  // change.
  onLanguageChange(field, [field, label] { field->setLabel(label()); });
  layout->addLayout(column, 2);

  auto* unitColumn = new QVBoxLayout;
  unitColumn->setSpacing(scale.px(2));
  unitColumn->addWidget(integrationTextLine([] { return securityPageTexts().orders().unit(); },
                                            theme.textTheme.labelMedium, theme.colorScheme.onSurface));
  units = new QComboBox;
  units->setObjectName(name + QStringLiteral("Unit"));
  // Items start without text and carry the unit's value as data. The code reads and finds a unit
  // by that data, so neither the wording nor the position of an item matters.
  for (DurationUnit unit : {DurationUnit::seconds, DurationUnit::minutes, DurationUnit::hours, DurationUnit::days})
    units->addItem(QString(), static_cast<int>(unit));
  // Rewords the items in place rather than refilling the box, which keeps the chosen item and the
  // data.
  bindTexts(units, [units] {
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    for (int index = 0; index < units->count(); ++index)
      units->setItemText(index, durationUnitLabel(static_cast<DurationUnit>(units->itemData(index).toInt()), texts));
  });
  // activated is sent for a choice by the user, not for setCurrentIndex, so the selection made by
  // render does not call the setter again.
  connect(units, &QComboBox::activated, this, [controller, ip, units](int index) {
    if (!controller || index < 0) return;
    const auto unit = static_cast<DurationUnit>(units->itemData(index).toInt());
    if (ip) controller->setIpUnit(unit);
    else controller->setPhoneUnit(unit);
  });
  unitColumn->addWidget(units);
  unitColumn->addStretch(1);
  layout->addLayout(unitColumn, 1);
  return row;
}

// Creates the app bar, the loading area and the scrolled page together, once. Which of them is
// seen is left to render, so a change of store does not rebuild anything. The values, the enabled
// states and the Save button's text are missing until render has run.
void SecurityIntegrationSettingsView::build() {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  appBar_ = new QWidget;
  appBar_->setObjectName(QStringLiteral("securityAppBar"));
  setThemeRole(appBar_, ThemeRole::appBar);
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(scale.margins(16, 12, 16, 12));
  QLabel* title = securityPageHeading([] { return securityPageTexts().securityIntegration(); }, theme.textTheme.titleLarge);
  title->setObjectName(QStringLiteral("securityTitle"));
  bar->addWidget(title, 1);
  outer->addWidget(appBar_);

  loading_ = new QWidget;
  auto* loadingColumn = new QVBoxLayout(loading_);
  auto* logo = new QuelvaAnimatedLogo;
  logo->setObjectName(QStringLiteral("securityLoading"));
  loadingColumn->addStretch(1);
  loadingColumn->addWidget(logo, 0, Qt::AlignCenter);
  loadingColumn->addStretch(1);
  outer->addWidget(loading_, 1);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("securityScroll"));
  // The body follows the width of the viewport, so with the horizontal bar off the content has to
  // fit by wrapping or shrinking.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(scale.px(16));

  // The general card.
  auto* general = new QuelvaCard(nullptr);
  general->setObjectName(QStringLiteral("securityGeneralCard"));
  general->contentLayout()->setContentsMargins(scale.margins(16));
  general->contentLayout()->setSpacing(scale.px(12));
  // A slot of fixed size holds the shield, so the heading does not shift when render replaces the
  // icon.
  generalIconSlot_ = new QWidget;
  generalIconSlot_->setFixedSize(scale.px(32), scale.px(32));
  // Constructing a layout on a widget installs it there; the next line and render reach it again
  // through layout().
  new QVBoxLayout(generalIconSlot_);
  generalIconSlot_->layout()->setContentsMargins(0, 0, 0, 0);
  general->contentLayout()->addWidget(
      securityCardHead(generalIconSlot_, [] { return securityPageTexts().general().securityIntegration(); },
                       [] { return securityPageTexts().general().protectStoreSpamAbuse(); }));
  enable_ = securitySwitch(QStringLiteral("securityEnableSwitch"));
  connect(enable_, &ToggleSwitch::clicked, this, [this](bool on) {
    // When a save is already running this returns without a stateChanged, so the render after it
    // is what puts the switch back to the held value.
    controller_->saveSecurityToggle(on);
    // The switch moves once the platform holds the change.
    render();
  });
  general->contentLayout()->addWidget(
      integrationSwitchRow(enable_, [] { return securityPageTexts().general().enableSecurity(); },
                           [] { return securityPageTexts().general().activateSecurityProtectionStore(); }));
  column->addWidget(general);

  // The orders protection section: a tile that folds its form away.
  auto* orders = new QuelvaCard(nullptr);
  orders->setObjectName(QStringLiteral("securityOrdersCard"));
  orders->contentLayout()->setContentsMargins(scale.margins(16));
  orders->contentLayout()->setSpacing(scale.px(12));
  auto* fold = new QPushButton;
  fold->setObjectName(QStringLiteral("securityOrdersFold"));
  fold->setFlat(true);
  fold->setCursor(Qt::PointingHandCursor);
  fold->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
  fold->setFixedSize(scale.px(32), scale.px(32));
  fold->setText(QStringLiteral("⌃"));
  orders->contentLayout()->addWidget(securityCardHead(new LineIconWidget(LineIcon::shoppingBag, theme.colorScheme.primary, 28),
                                                      [] { return securityPageTexts().orders().ordersProtection(); },
                                                      [] { return securityPageTexts().orders().configureProtectionRulesIncoming(); },
                                                      fold));
  ordersBody_ = new QWidget;
  ordersBody_->setObjectName(QStringLiteral("securityOrdersBody"));
  // Folding just hides the body: the typed values stay in the controller and render goes on
  // updating the hidden widgets. The Save button is inside the body and is hidden with it.
  connect(fold, &QPushButton::clicked, this, [this, fold] {
    ordersBody_->setVisible(!ordersBody_->isVisible());
    fold->setText(ordersBody_->isVisible() ? QStringLiteral("⌃") : QStringLiteral("⌄"));
  });
  auto* form = new QVBoxLayout(ordersBody_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(scale.px(12));
  storefront_ = securitySwitch(QStringLiteral("securityStorefrontSwitch"));
  server_ = securitySwitch(QStringLiteral("securityServerSwitch"));
  blockDirect_ = securitySwitch(QStringLiteral("securityBlockDirectSwitch"));
  adsOnly_ = securitySwitch(QStringLiteral("securityAdsOnlySwitch"));
  // These four change the page's state and send nothing; the resulting stateChanged makes render
  // set the switches and their dependents.
  connect(storefront_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setStorefrontProtection(on); });
  connect(server_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setServerProtection(on); });
  connect(blockDirect_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setBlockDirectOrders(on); });
  connect(adsOnly_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setAdsOnlyMode(on); });
  form->addWidget(integrationSwitchRow(storefront_, [] { return securityPageTexts().orders().enableStorefrontProtection(); },
                                       [] { return securityPageTexts().orders().addsInstantChecksPublic(); }));
  form->addWidget(
      integrationSwitchRow(server_, [] { return securityPageTexts().orders().enableServerProtection(); }, [] { return securityPageTexts().orders().validatesLeadSourceRate(); }));
  form->addWidget(integrationSwitchRow(blockDirect_, [] { return securityPageTexts().orders().blockDirectSourceOrders(); },
                                       [] { return securityPageTexts().orders().rejectOrderWhoseSource(); }));
  form->addWidget(integrationSwitchRow(adsOnly_, [] { return securityPageTexts().orders().acceptOnlyAdSourced(); },
                                       [] { return securityPageTexts().orders().requiresValidFbclidParameter(); }));
  form->addWidget(securityDivider());
  form->addLayout(securityTitleOverLine([] { return securityPageTexts().orders().rateLimitDurations(); }, theme.textTheme.titleSmall,
                                        [] { return securityPageTexts().orders().chooseHowLongDuplicated(); }));
  // The last argument ties the row to its values: swapping true and false between these two calls
  // would make the IP row edit the phone cooldown.
  form->addWidget(durationRow(ipCount_, ipUnit_, QStringLiteral("securityIpCount"), [] { return securityPageTexts().orders().ipCooldown(); },
                              [] { return securityPageTexts().orders().example24Hours(); }, true));
  form->addWidget(durationRow(phoneCount_, phoneUnit_, QStringLiteral("securityPhoneCount"),
                              [] { return securityPageTexts().orders().phoneCooldown(); }, [] { return securityPageTexts().orders().example3Days(); }, false));
  save_ = new QPushButton;
  save_->setObjectName(QStringLiteral("securitySaveOrders"));
  setThemeRole(save_, ThemeRole::filledButton);
  save_->setMinimumHeight(scale.px(40));
  connect(save_, &QPushButton::clicked, this, [this] { submitOrdersProtection(); });
  form->addWidget(save_, 0, Qt::AlignTrailing);
  orders->contentLayout()->addWidget(ordersBody_);
  column->addWidget(orders);
  // Takes up the spare height, so the cards stay at the top of a tall window.
  column->addStretch(1);
  scroll_->setWidget(body);
  outer->addWidget(scroll_, 1);
}

void SecurityIntegrationSettingsView::submitOrdersProtection() {
  // Checked before the form, so a press during a save does not bring up field messages.
  if (controller_->state().saving) return;
  // The two count fields were created with this key, and a message from either keeps the save from
  // starting. This check matters because the controller does not repeat it: a changed count that
  // gives no seconds would be stored as absent.
  if (!key_->validate()) return;
  controller_->saveOrdersProtection();
}

// Writes the whole state into the widgets and can be run at any time, any number of times. It
// changes no setting itself; the one thing it starts is the hydration.
void SecurityIntegrationSettingsView::render() {
  const std::optional<quelva::Store>& store = holder_.state().store;
  // The holder may have no store or a different one, for instance after another store is chosen.
  // The page then goes back to the loading logo instead of showing values under the wrong store.
  const bool ours = store && store->id == storeId_;
  loading_->setVisible(!ours);
  appBar_->setVisible(ours);
  scroll_->setVisible(ours);
  if (!ours) return;
  if (!controller_->state().hydrated && !hydrationScheduled_) {
    // After the first frame, and only while the page is still shown.
    hydrationScheduled_ = true;
    const QPointer<SecurityIntegrationSettingsView> self(this);
    // A zero timer runs when control is back in the event loop, so hydrate and its stateChanged do
    // not run inside this render. With the view as context, the timer is dropped if the view is
    // destroyed first.
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      // The store is read again because the holder may have moved on since the timer was set. If
      // it has, the flag is cleared and a later render can schedule a new attempt.
      const std::optional<quelva::Store>& now = self->holder_.state().store;
      if (now && now->id == self->storeId_) self->controller_->hydrate(*now);
      else self->hydrationScheduled_ = false;
    });
  }
  // Until the hydration has run this is the default state, with security off, so the orders
  // section is shown disabled.
  const SecuritySettingsState& state = controller_->state();
  const auto& texts = securityPageTexts();
  // The property "on" remembers which colour the present icon was made for, so it is replaced just
  // when the switch's held value changes, not on each render. Deleting the old widget also takes
  // it out of the slot's layout.
  if (!generalIcon_ || generalIcon_->property("on").toBool() != state.securityActive) {
    delete generalIcon_;
    generalIcon_ = new LineIconWidget(LineIcon::shield, state.securityActive ? kSecurityPageGreen : kSecurityPageGrey, 32);
    generalIcon_->setObjectName(QStringLiteral("securityGeneralIcon"));
    generalIcon_->setProperty("on", state.securityActive);
    generalIconSlot_->layout()->addWidget(generalIcon_);
  }
  enable_->setChecked(state.securityActive);
  // During a save the general switch is locked but the orders inputs are not; edits made there
  // meanwhile stay on the page and are not part of the running request.
  enable_->setEnabled(!state.saving);
  storefront_->setChecked(state.storefrontProtection);
  server_->setChecked(state.serverProtection);
  blockDirect_->setChecked(state.blockDirectOrders);
  adsOnly_->setChecked(state.adsOnlyMode);
  // The source rules and cooldowns need both security and server protection. Disabling them does
  // not clear them: with ads-only mode on, turning server protection off greys the switch but
  // keeps it on, and a save still sends it.
  const bool sourceRules = state.securityActive && state.serverProtection;
  storefront_->setEnabled(state.securityActive);
  server_->setEnabled(state.securityActive);
  blockDirect_->setEnabled(sourceRules);
  adsOnly_->setEnabled(sourceRules);
  for (FormTextField* field : {ipCount_, phoneCount_}) field->setEnabled(sourceRules);
  ipUnit_->setEnabled(sourceRules);
  phoneUnit_->setEnabled(sourceRules);
  // setText moves the cursor to the end, so it is called just when the texts differ. While the
  // user types in the middle of a count, the state already equals the field and the cursor stays
  // put.
  if (ipCount_->text() != state.ipCount) ipCount_->edit()->setText(state.ipCount);
  if (phoneCount_->text() != state.phoneCount) phoneCount_->edit()->setText(state.phoneCount);
  // The index is looked up from the unit's value, which is present because durationRow adds the
  // four units.
  ipUnit_->setCurrentIndex(ipUnit_->findData(static_cast<int>(state.ipUnit)));
  phoneUnit_->setCurrentIndex(phoneUnit_->findData(static_cast<int>(state.phoneUnit)));
  save_->setEnabled(state.securityActive && !state.saving);
  // As wide as its wider label, so that a save started beside it (the
  // security switch's) does not change its width under the pointer.
  const QIcon check = lineIcon(LineIcon::check, filledButtonForeground(currentTheme()), 18);
  int widest = 0;
  // Both labels are tried on the real button, because its size hint depends on the text and icon
  // it has. This leaves the idle label in place, so the lines after the loop must set the right
  // one. Measuring on each render also covers a new language.
  for (const bool saving : {true, false}) {
    save_->setText(saving ? texts.orders().saving() : texts.orders().saveOrdersProtection());
    save_->setIcon(saving ? QIcon() : check);
    widest = std::max(widest, save_->sizeHint().width());
  }
  save_->setMinimumWidth(widest);
  save_->setText(state.saving ? texts.orders().saving() : texts.orders().saveOrdersProtection());
  save_->setIcon(state.saving ? QIcon() : check);
}

// Makes the page available by name; a new view is built for each request and given the request's
// parent. The function keeps a pointer to stores, so stores must outlive the registration and the
// pages made from it.
void registerSecurityIntegrationSettingsView(PageRegistry& pages, ReravuzaStoresBloc& stores) {
  pages.registerPage(QStringLiteral("SecurityIntegrationSettingsView"),
                     [stores = &stores](const PageRequest& request) -> QWidget* {
                       return new SecurityIntegrationSettingsView(
                           *stores, request.arguments.value(QStringLiteral("storeId")).toString(), request.parent);
                     });
}

}  // namespace ravureda

#include "moc_security_integration_settings_view.cpp"
