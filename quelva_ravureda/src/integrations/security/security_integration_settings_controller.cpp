/*
 * Moves the order protection page's values between the store's security record and the page, and
 * runs its two saves. Free functions translate a record into page state and page state back into a
 * record, without touching the controller. The controller keeps one state value; edits, hydration
 * and saves replace it through setState, which signals real changes. A save marks the state busy,
 * hands the saver a function that rewrites the security record, waits, then clears the mark and
 * reports the outcome through saveEnded.
 */
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QtDebug>

#include <exception>
#include <utility>

namespace ravureda {

namespace {

// A day for a repeated IP, three days for a repeated phone number.
constexpr qint64 kDefaultIpTtl = 86400;
// Both defaults divide evenly into days, so durationDisplay shows them as 1 day and 3 days.
constexpr qint64 kDefaultPhoneTtl = 259200;

quelva::SecurityIntegration newSecurityRecord(const QString& storeId, bool active) {
  quelva::SecurityIntegration record;
  record.key = storeId;
  record.active = active;
  return record;
}

}  // namespace

SecuritySettingsState securitySettingsFromRecord(const std::optional<quelva::SecurityIntegration>& record) {
  SecuritySettingsState state;
  // These stay empty when there is no record or no orders protection, which is why the reads below
  // test them first and fall back to off.
  std::optional<quelva::SecurityIntegrationFrontendProtection> frontend;
  std::optional<quelva::SecurityIntegrationBackendProtection> backend;
  if (record && record->orders) {
    frontend = record->orders->frontend;
    backend = record->orders->backend;
  }
  state.securityActive = record && record->active;
  state.storefrontProtection = frontend && frontend->active;
  state.serverProtection = backend && backend->active;
  state.adsOnlyMode = backend && backend->adsOnlyMode;
  state.blockDirectOrders = backend && backend->blockDirectOrders;
  const DurationDisplay ip = durationDisplay(backend ? backend->ipTtl : std::nullopt, kDefaultIpTtl);
  const DurationDisplay phone = durationDisplay(backend ? backend->phoneTtl : std::nullopt, kDefaultPhoneTtl);
  state.ipCount = ip.count;
  state.ipUnit = ip.unit;
  state.phoneCount = phone.count;
  state.phoneUnit = phone.unit;
  state.hydrated = true;
  return state;
}

quelva::SecurityIntegration securityRecordWithActive(const std::optional<quelva::SecurityIntegration>& record,
                                                     const QString& storeId, bool active) {
  // The existing record is copied whole, so switching security on or off keeps its orders
  // protection.
  quelva::SecurityIntegration next = record ? *record : newSecurityRecord(storeId, active);
  next.active = active;
  return next;
}

quelva::SecurityIntegration securityRecordWithOrders(const std::optional<quelva::SecurityIntegration>& record,
                                                     const QString& storeId, const SecuritySettingsState& page) {
  quelva::SecurityIntegration next = record ? *record : newSecurityRecord(storeId, page.securityActive);
  // The write starts from the record: a value the page shows as the record
  // gives it is left as stored (a cooldown stored as null stays null, a
  // protection never set stays absent); only what differs is set.
  const SecuritySettingsState stored = securitySettingsFromRecord(record);
  const bool frontendChanged = page.storefrontProtection != stored.storefrontProtection;
  // The comparison is on count and unit as shown, not on seconds: 24 hours against a stored 1 day
  // counts as a change, although both come to 86400.
  const bool ipChanged = std::pair(page.ipCount, page.ipUnit) != std::pair(stored.ipCount, stored.ipUnit);
  const bool phoneChanged = std::pair(page.phoneCount, page.phoneUnit) != std::pair(stored.phoneCount, stored.phoneUnit);
  const bool backendChanged = page.serverProtection != stored.serverProtection || ipChanged || phoneChanged ||
                              page.blockDirectOrders != stored.blockDirectOrders ||
                              page.adsOnlyMode != stored.adsOnlyMode;
  // Leaving here keeps an absent orders protection absent instead of storing an empty one.
  if (!frontendChanged && !backendChanged) return next;
  quelva::SecurityIntegrationOrdersProtection orders =
      next.orders.value_or(quelva::SecurityIntegrationOrdersProtection{});
  if (frontendChanged) {
    // Starting from the stored part keeps whatever else it holds; a default one is made just when
    // none was stored.
    quelva::SecurityIntegrationFrontendProtection frontend =
        orders.frontend.value_or(quelva::SecurityIntegrationFrontendProtection{});
    frontend.active = page.storefrontProtection;
    orders.frontend = frontend;
  }
  if (backendChanged) {
    quelva::SecurityIntegrationBackendProtection backend =
        orders.backend.value_or(quelva::SecurityIntegrationBackendProtection{});
    backend.active = page.serverProtection;
    // With server protection off the form check accepts any count, so a cooldown changed to blank
    // can reach this line and is then stored as absent.
    if (phoneChanged) backend.phoneTtl = durationInSeconds(page.phoneCount, page.phoneUnit);
    if (ipChanged) backend.ipTtl = durationInSeconds(page.ipCount, page.ipUnit);
    backend.blockDirectOrders = page.blockDirectOrders;
    backend.adsOnlyMode = page.adsOnlyMode;
    orders.backend = backend;
  }
  next.orders = orders;
  return next;
}

SecurityIntegrationSettingsController::SecurityIntegrationSettingsController(ReravuzaStoresBloc& holder,
                                                                             QString storeId, QObject* parent)
    : QObject(parent), holder_(holder), storeId_(std::move(storeId)) {}

void SecurityIntegrationSettingsController::setState(SecuritySettingsState state) {
  // An equal state ends here, so setting a value that is already there does not make the page
  // render again.
  if (state == state_) return;
  state_ = std::move(state);
  emit stateChanged();
}

void SecurityIntegrationSettingsController::hydrate(const quelva::Store& store) {
  if (state_.hydrated) return;
  SecuritySettingsState next = securitySettingsFromRecord(store.integrations.security);
  // securitySettingsFromRecord leaves saving false, so the current flag is carried over; otherwise
  // hydrating during a save would let a second one start.
  next.saving = state_.saving;
  setState(next);
}

// Generates one setter per field: copy the state, change the one member, pass the copy to setState
// so that the comparison and the signal stay in one place.
#define QUELVA_SECURITY_SETTER(name, member, type) \
  void SecurityIntegrationSettingsController::name(type value) { \
    SecuritySettingsState next = state_;                           \
    next.member = value;                                           \
    setState(next);                                                \
  }
QUELVA_SECURITY_SETTER(setStorefrontProtection, storefrontProtection, bool)
QUELVA_SECURITY_SETTER(setServerProtection, serverProtection, bool)
QUELVA_SECURITY_SETTER(setBlockDirectOrders, blockDirectOrders, bool)
QUELVA_SECURITY_SETTER(setAdsOnlyMode, adsOnlyMode, bool)
QUELVA_SECURITY_SETTER(setIpCount, ipCount, const QString&)
QUELVA_SECURITY_SETTER(setIpUnit, ipUnit, DurationUnit)
QUELVA_SECURITY_SETTER(setPhoneCount, phoneCount, const QString&)
QUELVA_SECURITY_SETTER(setPhoneUnit, phoneUnit, DurationUnit)
#undef QUELVA_SECURITY_SETTER

void SecurityIntegrationSettingsController::saveSecurityToggle(bool active) {
  if (state_.saving) return;
  runSave(QPointer<SecurityIntegrationSettingsController>(this), Save::toggle, active, state_);
}

void SecurityIntegrationSettingsController::saveOrdersProtection() {
  if (state_.saving) return;
  // The state is passed by value, so the request writes the values as they were at the press,
  // whatever is edited while it runs.
  runSave(QPointer<SecurityIntegrationSettingsController>(this), Save::orders, state_.securityActive, state_);
}

// A static function with a guarded pointer, because the controller can be destroyed while the
// request is awaited. After the wait, self is tested before the controller is used again.
QCoro::Task<void> SecurityIntegrationSettingsController::runSave(QPointer<SecurityIntegrationSettingsController> self,
                                                                 Save save, bool active, SecuritySettingsState page) {
  if (!self || self->state_.saving) co_return;
  SecuritySettingsState busy = self->state_;
  busy.saving = true;
  self->setState(busy);
  // Copied out so that the rewriting function needs nothing from the controller when the saver
  // calls it.
  const QString storeId = self->storeId_;
  const QPointer<IntegrationSaver> saver(&IntegrationSaver::of(self->holder_));
  std::exception_ptr failure;
  try {
    // The new record is built from the integrations the saver passes in, not from the store the
    // page was hydrated with.
    auto request = saver->saveIntegrations(storeId, [save, active, page, storeId](quelva::StoreIntegrations& integrations) {
      integrations.security = save == Save::toggle ? securityRecordWithActive(integrations.security, storeId, active)
                                                   : securityRecordWithOrders(integrations.security, storeId, page);
    });
    co_await std::move(request);
  } catch (...) {
    // The failure is kept so that success and failure share the same ending below, where saving is
    // cleared.
    failure = std::current_exception();
  }
  // Logged before the check on self, so a failure leaves a trace even when the page has been
  // closed.
  if (failure) qWarning().noquote() << "Security settings: save failed:" << errorLogText(failure);
  if (!self) co_return;
  // Taken from the current state rather than from page, so edits made while the save ran are kept.
  SecuritySettingsState done = self->state_;
  done.saving = false;
  if (!failure && save == Save::toggle) done.securityActive = active;
  // The state is settled before saveEnded, so its listeners already find saving false and the
  // switch at its final value.
  self->setState(done);
  std::optional<QString> shown;
  if (failure) shown = errorText(failure);
  emit self->saveEnded(save, active, shown);
}

}  // namespace ravureda

#include "moc_security_integration_settings_controller.cpp"
