#pragma once
// The holder of the order protection page: the values the page shows (the
// general switch, the four protection switches, the two cooldowns), the
// saving flag and whether it has taken its values from the store yet.
//
// Both saves go through the store's saver, applied to the security record
// as the platform holds it just before the write, so a change that another
// screen made meanwhile stays. A save ignores presses while one runs. The
// general switch takes its new value only once the platform holds it; the
// orders section's values change on the page alone until their save sends
// them. The page shows the store of the stores holder, which takes each saved
// change from the repository.

#include "quelva_ravureda/src/integrations/security/security_durations.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quelva {
struct SecurityIntegration;
struct Store;
}  // namespace quelva

namespace ravureda {

class ReravuzaStoresBloc;

struct SecuritySettingsState {
  bool securityActive = false;
  bool storefrontProtection = false;
  bool serverProtection = false;
  bool blockDirectOrders = false;
  bool adsOnlyMode = false;
  QString ipCount = QStringLiteral("24");
  DurationUnit ipUnit = DurationUnit::hours;
  QString phoneCount = QStringLiteral("3");
  DurationUnit phoneUnit = DurationUnit::days;
  bool saving = false;
  bool hydrated = false;

  friend bool operator==(const SecuritySettingsState&, const SecuritySettingsState&) = default;
};

// The page's values taken from the store's security record (none: every
// switch off, a day for the IP and three days for the phone), hydrated.
[[nodiscard]] SecuritySettingsState securitySettingsFromRecord(const std::optional<quelva::SecurityIntegration>& record);

// The record the general switch saves: `record` (a new one keyed by
// `storeId` when none) with `active`.
[[nodiscard]] quelva::SecurityIntegration securityRecordWithActive(const std::optional<quelva::SecurityIntegration>& record,
                                                                   const QString& storeId, bool active);
// The record the orders section saves: `record` (a new one keyed by
// `storeId`, on as the page shows it, when none) with the page's values of
// its orders protection where they differ from what `record` gives the page;
// a value the page shows as the record gives it stays as stored. A cooldown
// changed to one that gives no seconds is absent.
[[nodiscard]] quelva::SecurityIntegration securityRecordWithOrders(const std::optional<quelva::SecurityIntegration>& record,
                                                                   const QString& storeId,
                                                                   const SecuritySettingsState& page);

class SecurityIntegrationSettingsController final : public QObject {
  Q_OBJECT

 public:
  enum class Save { toggle, orders };

  // `holder` outlives the controller; `storeId` is the page's store.
  SecurityIntegrationSettingsController(ReravuzaStoresBloc& holder, QString storeId, QObject* parent = nullptr);

  [[nodiscard]] const SecuritySettingsState& state() const { return state_; }
  [[nodiscard]] const QString& storeId() const { return storeId_; }

  // Takes the values of `store` once; later calls do nothing.
  void hydrate(const quelva::Store& store);

  // The orders section's values, on the page only.
  void setStorefrontProtection(bool on);
  void setServerProtection(bool on);
  void setBlockDirectOrders(bool on);
  void setAdsOnlyMode(bool on);
  void setIpCount(const QString& text);
  void setIpUnit(DurationUnit unit);
  void setPhoneCount(const QString& text);
  void setPhoneUnit(DurationUnit unit);

  // The saves; nothing while one runs. The page checks its form before
  // saveOrdersProtection.
  void saveSecurityToggle(bool active);
  void saveOrdersProtection();

 signals:
  void stateChanged();
  // A save ended: its failure's text in the current language, or none.
  void saveEnded(ravureda::SecurityIntegrationSettingsController::Save save, bool active,
                 std::optional<QString> failure);

 private:
  static QCoro::Task<void> runSave(QPointer<SecurityIntegrationSettingsController> self, Save save, bool active,
                                   SecuritySettingsState page);
  void setState(SecuritySettingsState state);

  ReravuzaStoresBloc& holder_;
  QString storeId_;
  SecuritySettingsState state_;
};

}  // namespace ravureda
