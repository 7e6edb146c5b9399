#include "tools/screen_session/settings_dialogs.h"

#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"
#include "testing/fake_platform/fake_platform.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

namespace capture_dialogs {

QStringList settingsDialogNames() { return {QStringLiteral("domain-setup"), QStringLiteral("top-up")}; }

std::function<bool()> openSettingsDialog(QWidget* context, fake_platform::FakePlatform& platform,
                                         ravureda::ReravuzaStoresBloc& stores, const QString& name,
                                         const QString& storeId) {
  const auto opened = [] { return true; };
  if (name == u"top-up") {
    // The wallet top-up sheet, as the profile's button opens it; it runs
    // until the capture ends.
    static std::optional<QCoro::Task<void>> topUp;
    topUp.emplace(ravureda::showPaymentMethodDialog(context));
    return opened;
  }
  if (name != u"domain-setup") return opened;
  auto* view = context->findChild<ravureda::DomainSettingsView*>();
  if (!view) throw std::runtime_error("--dialog domain-setup needs the domain route");
  fake_platform::Json record = platform.record(fake_platform::FakePlatform::kStores, storeId);
  const QString domain = QStringLiteral("atlas-mode.dz");
  record["domain"] = {{"name", domain.toStdString()}, {"verifiedAt", nullptr}, {"metadata", fake_platform::Json::object()}};
  platform.putRecord(fake_platform::FakePlatform::kStores, record);
  // The page behind the panel shows the domain, as it does when the route
  // opens on a store that has it.
  platform.push(QStringLiteral("stores/") + storeId, fake_platform::Json{{"event", "updated"}, {"data", record}});
  ravureda::openDomainSetupPanel(view, view->services(), view->domainServices(), storeId, domain);
  return [&stores, domain] {
    const std::optional<quelva::Store>& store = stores.state().store;
    return store && store->domain && store->domain->name == domain;
  };
}

}  // namespace capture_dialogs
