#include "tools/screen_session/settings_dialogs.h"

#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"
#include "testing/fake_platform/fake_platform.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

namespace capture_dialogs {

QStringList settingsDialogNames() { return {QStringLiteral("domain-setup"), QStringLiteral("top-up")}; }

void openSettingsDialog(QWidget* context, fake_platform::FakePlatform& platform, const QString& name,
                        const QString& storeId) {
  if (name == u"top-up") {
    // The wallet top-up sheet, as the profile's button opens it; it runs
    // until the capture ends.
    static std::optional<QCoro::Task<void>> topUp;
    topUp.emplace(ravureda::showPaymentMethodDialog(context));
    return;
  }
  if (name != u"domain-setup") return;
  auto* view = context->findChild<ravureda::DomainSettingsView*>();
  if (!view) throw std::runtime_error("--dialog domain-setup needs the domain route");
  fake_platform::Json record = platform.record(fake_platform::FakePlatform::kStores, storeId);
  const QString domain = QStringLiteral("atlas-mode.dz");
  record["domain"] = {{"name", domain.toStdString()}, {"verifiedAt", nullptr}, {"metadata", fake_platform::Json::object()}};
  platform.putRecord(fake_platform::FakePlatform::kStores, record);
  ravureda::openDomainSetupPanel(view, view->services(), view->domainServices(), storeId, domain);
}

}  // namespace capture_dialogs
