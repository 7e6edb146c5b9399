#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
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

namespace ravureda {
namespace {

const QColor kSecurityPageGreen(0x2E, 0x7D, 0x32);
const QColor kSecurityPageGrey(0x9E, 0x9E, 0x9E);

const auto& securityPageTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().security(); }

QLabel* securityPageHeading(const QString& text, const TextStyle& style) {
  return integrationTextLine(text, style, currentTheme().colorScheme.onSurface);
}

// A title over its line, close together.
QVBoxLayout* securityTitleOverLine(const QString& title, const TextStyle& style, const QString& line) {
  const Theme& theme = currentTheme();
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(UiScale::instance().px(2));
  texts->addWidget(securityPageHeading(title, style));
  texts->addWidget(integrationTextLine(line, theme.textTheme.bodySmall, theme.roles.mutedText));
  return texts;
}

// The icon, the title over the line, and what goes at the end.
QWidget* securityCardHead(QWidget* icon, const QString& title, const QString& line, QWidget* trailing = nullptr) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(securityTitleOverLine(title, theme.textTheme.titleMedium, line), 1);
  if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
  return head;
}

QFrame* securityDivider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(currentTheme().roles.divider)));
  return line;
}

ToggleSwitch* securitySwitch(const QString& name) {
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(name);
  return toggle;
}

}  // namespace

QString SecurityIntegrationSettingsView::unsavedDraft() const {
  const SecuritySettingsState& page = controller_->state();
  const auto& store = holder_.state().store;
  if (!page.hydrated || page.saving || !store || store->id != storeId_) return QString();
  // The store's values, with what the section does not save taken from the page.
  SecuritySettingsState stored = securitySettingsFromRecord(store->integrations.security);
  stored.securityActive = page.securityActive;
  stored.saving = page.saving;
  if (stored == page) return QString();
  return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().orderProtection();
}

SecurityIntegrationSettingsView::SecurityIntegrationSettingsView(ReravuzaStoresBloc& holder, QString storeId,
                                                                 QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      holder_(holder),
      storeId_(std::move(storeId)),
      controller_(new SecurityIntegrationSettingsController(holder, storeId_, this)),
      key_(new FormKey(this)) {
  setObjectName(QStringLiteral("SecurityIntegrationSettingsView"));
  build();
  connect(&holder_, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
  connect(controller_, &SecurityIntegrationSettingsController::stateChanged, this, [this] { render(); });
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
  render();
}

SecurityIntegrationSettingsView::~SecurityIntegrationSettingsView() = default;

QWidget* SecurityIntegrationSettingsView::durationRow(FormTextField*& field, QComboBox*& units, const QString& name,
                                                      const QString& label, const QString& caption, bool ip) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(scale.px(12));
  auto* column = new QVBoxLayout;
  column->setSpacing(scale.px(2));
  const QPointer<SecurityIntegrationSettingsController> controller(controller_);
  // Read when the form is checked: the count with the unit picked then.
  field = new FormTextField(*key_, label, name, [controller, ip](const QString& text) -> std::optional<QString> {
    if (!controller) return std::nullopt;
    const SecuritySettingsState& state = controller->state();
    return validateDuration(text, ip ? state.ipUnit : state.phoneUnit, state.serverProtection,
                            LocaleSettings::instance().currentTranslations());
  });
  field->setObjectName(name);
  field->edit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field->edit()));
  field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  connect(field->edit(), &QLineEdit::textEdited, this, [controller, ip](const QString& text) {
    if (!controller) return;
    if (ip) controller->setIpCount(text);
    else controller->setPhoneCount(text);
  });
  column->addWidget(field);
  column->addWidget(integrationTextLine(caption, theme.textTheme.bodySmall, theme.roles.mutedText));
  layout->addLayout(column, 2);

  auto* unitColumn = new QVBoxLayout;
  unitColumn->setSpacing(scale.px(2));
  unitColumn->addWidget(integrationTextLine(securityPageTexts().orders().unit(), theme.textTheme.labelMedium,
                                            theme.colorScheme.onSurface));
  units = new QComboBox;
  units->setObjectName(name + QStringLiteral("Unit"));
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  for (DurationUnit unit : {DurationUnit::seconds, DurationUnit::minutes, DurationUnit::hours, DurationUnit::days})
    units->addItem(durationUnitLabel(unit, texts), static_cast<int>(unit));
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

void SecurityIntegrationSettingsView::build() {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = securityPageTexts();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  appBar_ = new QWidget;
  appBar_->setObjectName(QStringLiteral("securityAppBar"));
  setThemeRole(appBar_, ThemeRole::appBar);
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(scale.margins(16, 12, 16, 12));
  QLabel* title = securityPageHeading(texts.securityIntegration(), theme.textTheme.titleLarge);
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
  generalIconSlot_ = new QWidget;
  generalIconSlot_->setFixedSize(scale.px(32), scale.px(32));
  new QVBoxLayout(generalIconSlot_);
  generalIconSlot_->layout()->setContentsMargins(0, 0, 0, 0);
  general->contentLayout()->addWidget(
      securityCardHead(generalIconSlot_, texts.general().securityIntegration(), texts.general().protectStoreSpamAbuse()));
  enable_ = securitySwitch(QStringLiteral("securityEnableSwitch"));
  connect(enable_, &ToggleSwitch::clicked, this, [this](bool on) {
    controller_->saveSecurityToggle(on);
    // The switch moves once the platform holds the change.
    render();
  });
  general->contentLayout()->addWidget(
      integrationSwitchRow(enable_, texts.general().enableSecurity(), texts.general().activateSecurityProtectionStore()));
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
                                                      texts.orders().ordersProtection(),
                                                      texts.orders().configureProtectionRulesIncoming(), fold));
  ordersBody_ = new QWidget;
  ordersBody_->setObjectName(QStringLiteral("securityOrdersBody"));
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
  connect(storefront_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setStorefrontProtection(on); });
  connect(server_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setServerProtection(on); });
  connect(blockDirect_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setBlockDirectOrders(on); });
  connect(adsOnly_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setAdsOnlyMode(on); });
  const auto& o = texts.orders();
  form->addWidget(integrationSwitchRow(storefront_, o.enableStorefrontProtection(), o.addsInstantChecksPublic()));
  form->addWidget(integrationSwitchRow(server_, o.enableServerProtection(), o.validatesLeadSourceRate()));
  form->addWidget(integrationSwitchRow(blockDirect_, o.blockDirectSourceOrders(), o.rejectOrderWhoseSource()));
  form->addWidget(integrationSwitchRow(adsOnly_, o.acceptOnlyAdSourced(), o.requiresValidFbclidParameter()));
  form->addWidget(securityDivider());
  form->addLayout(securityTitleOverLine(o.rateLimitDurations(), theme.textTheme.titleSmall, o.chooseHowLongDuplicated()));
  form->addWidget(durationRow(ipCount_, ipUnit_, QStringLiteral("securityIpCount"), o.ipCooldown(), o.example24Hours(), true));
  form->addWidget(
      durationRow(phoneCount_, phoneUnit_, QStringLiteral("securityPhoneCount"), o.phoneCooldown(), o.example3Days(), false));
  save_ = new QPushButton;
  save_->setObjectName(QStringLiteral("securitySaveOrders"));
  setThemeRole(save_, ThemeRole::filledButton);
  save_->setMinimumHeight(scale.px(40));
  connect(save_, &QPushButton::clicked, this, [this] { submitOrdersProtection(); });
  form->addWidget(save_, 0, Qt::AlignTrailing);
  orders->contentLayout()->addWidget(ordersBody_);
  column->addWidget(orders);
  column->addStretch(1);
  scroll_->setWidget(body);
  outer->addWidget(scroll_, 1);
}

void SecurityIntegrationSettingsView::submitOrdersProtection() {
  if (controller_->state().saving) return;
  if (!key_->validate()) return;
  controller_->saveOrdersProtection();
}

void SecurityIntegrationSettingsView::render() {
  const std::optional<quelva::Store>& store = holder_.state().store;
  const bool ours = store && store->id == storeId_;
  loading_->setVisible(!ours);
  appBar_->setVisible(ours);
  scroll_->setVisible(ours);
  if (!ours) return;
  if (!controller_->state().hydrated && !hydrationScheduled_) {
    // After the first frame, and only while the page is still shown.
    hydrationScheduled_ = true;
    const QPointer<SecurityIntegrationSettingsView> self(this);
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      const std::optional<quelva::Store>& now = self->holder_.state().store;
      if (now && now->id == self->storeId_) self->controller_->hydrate(*now);
      else self->hydrationScheduled_ = false;
    });
  }
  const SecuritySettingsState& state = controller_->state();
  const auto& texts = securityPageTexts();
  if (!generalIcon_ || generalIcon_->property("on").toBool() != state.securityActive) {
    delete generalIcon_;
    generalIcon_ = new LineIconWidget(LineIcon::shield, state.securityActive ? kSecurityPageGreen : kSecurityPageGrey, 32);
    generalIcon_->setObjectName(QStringLiteral("securityGeneralIcon"));
    generalIcon_->setProperty("on", state.securityActive);
    generalIconSlot_->layout()->addWidget(generalIcon_);
  }
  enable_->setChecked(state.securityActive);
  enable_->setEnabled(!state.saving);
  storefront_->setChecked(state.storefrontProtection);
  server_->setChecked(state.serverProtection);
  blockDirect_->setChecked(state.blockDirectOrders);
  adsOnly_->setChecked(state.adsOnlyMode);
  const bool sourceRules = state.securityActive && state.serverProtection;
  storefront_->setEnabled(state.securityActive);
  server_->setEnabled(state.securityActive);
  blockDirect_->setEnabled(sourceRules);
  adsOnly_->setEnabled(sourceRules);
  for (FormTextField* field : {ipCount_, phoneCount_}) field->setEnabled(sourceRules);
  ipUnit_->setEnabled(sourceRules);
  phoneUnit_->setEnabled(sourceRules);
  if (ipCount_->text() != state.ipCount) ipCount_->edit()->setText(state.ipCount);
  if (phoneCount_->text() != state.phoneCount) phoneCount_->edit()->setText(state.phoneCount);
  ipUnit_->setCurrentIndex(ipUnit_->findData(static_cast<int>(state.ipUnit)));
  phoneUnit_->setCurrentIndex(phoneUnit_->findData(static_cast<int>(state.phoneUnit)));
  save_->setEnabled(state.securityActive && !state.saving);
  save_->setText(state.saving ? texts.orders().saving() : texts.orders().saveOrdersProtection());
  save_->setIcon(state.saving ? QIcon() : lineIcon(LineIcon::check, filledButtonForeground(currentTheme()), 18));
}

void registerSecurityIntegrationSettingsView(PageRegistry& pages, ReravuzaStoresBloc& stores) {
  pages.registerPage(QStringLiteral("SecurityIntegrationSettingsView"),
                     [stores = &stores](const PageRequest& request) -> QWidget* {
                       return new SecurityIntegrationSettingsView(
                           *stores, request.arguments.value(QStringLiteral("storeId")).toString());
                     });
}

}  // namespace ravureda

#include "moc_security_integration_settings_view.cpp"
