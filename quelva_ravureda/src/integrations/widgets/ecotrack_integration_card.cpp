/*
 * Builds the Ecotrack card by filling an IntegrationCardPattern with texts, tests and actions and
 * handing it to integrationPatternCard. Sync and finance follow one path: a plain function shows
 * an info snack bar, then starts a coroutine that waits for the answer and ends in a snack bar or
 * a dialog. Both coroutines own a copy of the store and watch the context widget through a
 * QPointer, because the caller has returned long before the answer comes. Texts are looked up at
 * the moment of use, in the language current then.
 */
#include "quelva_ravureda/src/integrations/widgets/ecotrack_integration_card.h"

#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_account_service.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_connection_panel.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_settings_panel.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

namespace {

// The mark's colour while the entry is active. It does not come from the theme, so it stays the
// same when the theme changes.
const QColor kEcotrackBlue(brand::ecotrack);

const Translations& ecoCardTexts() { return LocaleSettings::instance().currentTranslations(); }

// One of the three cards of the summary: amounts, fees and net as given.
QWidget* ecotrackFinanceCard(const QColor& color, const QString& title, double amounts, double fees, double net) {
  const auto& f = ecoCardTexts().app().integrations().ecotrack().finance();
  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  auto* heading = carrierTextLine(title);
  QFont semi = heading->font();
  semi.setWeight(QFont::DemiBold);
  heading->setFont(semi);
  grid->addWidget(heading, 0, 0, 1, 2);
  // The flag marks the net row, the one set in bold and in the card's colour. The net is shown as
  // given, not worked out from the two rows above it.
  const QList<std::tuple<QString, double, bool>> rows{{f.amounts(), amounts, false}, {f.fees(), fees, false},
                                                      {f.net(), net, true}};
  // Row 0 belongs to the heading, which spans both columns, so the figures start at row 1.
  int line = 1;
  for (const auto& [label, figure, bold] : rows) {
    auto* name = carrierTextLine(label);
    auto* value = carrierTextLine(moneyText(MoneyForm::carrierFinanceAmount, figure,
                                            ecoCardTexts().app().integrations().ecotrack().finance().dzd()));
    // Trailing follows the layout direction: the figures stand at the right in French and at the
    // left in Arabic.
    value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    if (bold) {
      QFont strong = value->font();
      strong.setBold(true);
      value->setFont(strong);
      value->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    }
    grid->addWidget(name, line, 0);
    grid->addWidget(value, line, 1);
    ++line;
  }
  return new QuelvaCard(body);
}

void showEcotrackFinanceSummary(QWidget* context, const quelva::EcotrackFinanceData& data) {
  const auto& f = ecoCardTexts().app().integrations().ecotrack().finance();
  const ThemeRoles& roles = currentTheme().roles;
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("ecotrackFinanceSummary"));
  auto* column = new QVBoxLayout(content);
  column->addWidget(ecotrackFinanceCard(roles.success, f.totalCollected(), data.amountsEncaissed, data.feesEncaissed,
                                        data.encaissed));
  column->addWidget(ecotrackFinanceCard(roles.warning, f.notCollected(), data.amountsNotEncaissed,
                                        data.feesNotEncaissed, data.notEncaissed));
  column->addWidget(ecotrackFinanceCard(roles.info, f.paymentReady(), data.amountsPaymentReady, data.feesPaymentReady,
                                        data.paymentReady));
  auto* ok = new QPushButton(QStringLiteral("OK"));  // the same in every language
  ok->setObjectName(QStringLiteral("ecotrackFinanceOk"));
  IconDialog* dialog =
      SnackbarContextX::showIconDialog(context, carrierTextLine(QStringLiteral("💰 ") + f.financialSummary()), content, {ok});
  dialog->setObjectName(QStringLiteral("ecotrackFinanceDialog"));
  // The button's handler may hold on to the dialog only weakly: the guard turns null once the
  // dialog is deleted, and dismiss is then skipped.
  QPointer<IconDialog> guard(dialog);
  QObject::connect(ok, &QPushButton::clicked, dialog, [guard] {
    if (guard) guard->dismiss();
  });
}

// Both parameters are taken by value so that they live in the coroutine's frame. A reference to
// the caller's store could dangle after the first suspension.
QCoro::Task<void> showLoadedEcotrackFinance(QPointer<QWidget> context, quelva::Store store) {
  std::optional<quelva::EcotrackFinanceData> data;
  // The exception is kept and handled after the try block, so that one check of the context covers
  // success and failure alike.
  std::exception_ptr failure;
  try {
    auto request = ravureda::loadEcotrackFinance(store);
    data = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  // The widget may have been destroyed during the wait. This has to come before the failure report
  // as well as the dialog, since both are shown over it.
  if (!context) co_return;
  if (failure) {
    reportCarrierFailure(context, QStringLiteral("Ecotrack finance:"), failure,
                         ecoCardTexts().app().integrations().ecotrack().finance().failedLoadFinanceDataFixed());
    co_return;
  }
  // With no failure caught, the assignment above has run, so data holds a value here.
  showEcotrackFinanceSummary(context, *data);
}

// Same shape as showLoadedEcotrackFinance, but a sync can go wrong in two ways: the call throws,
// or it answers with success false.
QCoro::Task<void> runEcotrackSync(QPointer<QWidget> context, quelva::Store store) {
  std::optional<quelva::EcotrackSyncResult> result;
  std::exception_ptr failure;
  try {
    auto request = syncEcotrackAccount(store);
    result = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!context) co_return;
  if (failure) {
    reportCarrierFailure(context, QStringLiteral("Ecotrack sync:"), failure,
                         ecoCardTexts().app().integrations().ecotrack().finance().syncFailedFixed());
    co_return;
  }
  // An answer carries its own message, shown as it came. The fixed, translated failure text is for
  // a thrown error.
  if (result->success)
    SnackbarContextX::showSuccessSnackBar(context, result->message);
  else
    SnackbarContextX::showErrorSnackBar(context, result->message);
}

}  // namespace

void showEcotrackFinanceDialog(QWidget* context, const quelva::Store& store) {
  SnackbarContextX::showInfoSnackBar(context, ecoCardTexts().app().integrations().ecotrack().finance().loadingFixed());
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on to its end
  // without an owner. The pointer and the store are copied into its parameters here.
  showLoadedEcotrackFinance(context, store);
}

void triggerEcotrackSync(QWidget* context, const quelva::Store& store) {
  SnackbarContextX::showInfoSnackBar(context, ecoCardTexts().app().integrations().ecotrack().finance().syncingFixed());
  runEcotrackSync(context, store);
}

QWidget* ecotrackIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  // The lambdas below keep this pointer and run long after this function has returned, so the
  // holder must outlive the card.
  ReravuzaStoresBloc* holderPtr = &holder;
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("ecotrackIntegrationCard");
  pattern.partPrefix = QStringLiteral("ecotrack");
  pattern.title = [] { return ecoCardTexts().app().integrations().ecotrack().ecotrack(); };
  pattern.description = [] { return ecoCardTexts().app().integrations().ecotrack().connectStoreEcotrackFast(); };
  // Connected means that an entry exists, whatever its active flag says. An entry switched off in
  // the settings still gives a connected card, with the neutral mark instead of the blue one.
  pattern.connected = [](const quelva::Store& shown) { return shown.integrations.ecotrack.has_value(); };
  // The title function is copied into the closure because the pattern itself is moved away at the
  // end.
  pattern.logo = [title = pattern.title](const quelva::Store& shown) {
    const auto& entry = shown.integrations.ecotrack;
    return carrierMark(title, entry && entry->active ? kEcotrackBlue : currentTheme().roles.neutral);
  };
  pattern.connectLabel = [] { return ecoCardTexts().app().integrations().ecotrack().connectMyStore(); };
  pattern.connectIcon = LineIcon::link;
  pattern.settingsLabel = [] { return ecoCardTexts().app().integrations().ecotrack().settings().ecotrackSettings(); };
  pattern.disconnectLabel = [] { return ecoCardTexts().app().integrations().ecotrack().disconnect(); };
  pattern.tileSubtitle = [] { return ecoCardTexts().app().integrations().ecotrack().parameters().baseUrlApiToken(); };
  // Takes a copy, so settingsLabel has to be set before this line.
  pattern.tileTitle = pattern.settingsLabel;
  pattern.disconnectQuestion = [] {
    return ecoCardTexts().app().integrations().ecotrack().wantDisconnectEcotrackService();
  };
  // Edits the integrations object it is handed and saves nothing itself.
  pattern.remove = [](quelva::StoreIntegrations& all) { all.ecotrack.reset(); };
  // Connected, the settings open over the overview, which stays beneath
  // them; not connected, the wizard connects the store.
  pattern.openSettings = [holderPtr](QWidget* context, const quelva::Store& shown) {
    if (shown.integrations.ecotrack)
      showEcotrackSettingsPanel(context, *holderPtr, shown);
    else
      showEcotrackSetupWizard(context, *holderPtr, shown);
  };
  pattern.footSpread = true;
  pattern.logPrefix = QStringLiteral("Ecotrack settings: disconnect failed:");
  IntegrationPatternAction copyRates;
  copyRates.part = QStringLiteral("CopyRates");
  copyRates.icon = LineIcon::download;
  copyRates.title = [] { return ecoCardTexts().app().integrations().ecotrack().copyRates(); };
  copyRates.subtitle = [] { return ecoCardTexts().app().integrations().ecotrack().ratesCopiedCurrentStore(); };
  copyRates.warns = true;
  copyRates.beforeSettings = true;
  // The store argument is ignored: the dialog gets the holder and the page opener instead. The
  // opener may be empty, as that is its default in the header.
  copyRates.run = [holderPtr, go](QWidget* context, const quelva::Store&) {
    showCopyRatesDialog(context, *holderPtr, RateCarrier::ecotrack, go);
  };
  IntegrationPatternAction sync;
  sync.part = QStringLiteral("Sync");
  sync.icon = LineIcon::refresh;
  sync.title = [] { return ecoCardTexts().app().general().syncs(); };
  sync.beforeSettings = true;
  // Works on the store handed over at the press, not on the one the card was built with, so a
  // token changed since then is not missed by way of an old copy.
  sync.run = [](QWidget* context, const quelva::Store& shown) { triggerEcotrackSync(context, shown); };
  IntegrationPatternAction finance;
  finance.part = QStringLiteral("Finance");
  finance.icon = LineIcon::payments;
  finance.title = [] { return ecoCardTexts().app().integrations().ecotrack().finance().financialSummary(); };
  finance.beforeSettings = true;
  finance.run = [](QWidget* context, const quelva::Store& shown) { showEcotrackFinanceDialog(context, shown); };
  // The actions are copied into the list, so they must be complete by now; a field set after this
  // line would not reach the card.
  pattern.actions = {copyRates, sync, finance};
  return integrationPatternCard(holder, store, std::move(pattern));
}

}  // namespace ravureda
