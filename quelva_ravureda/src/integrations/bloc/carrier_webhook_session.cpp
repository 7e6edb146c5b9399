/*
 * Fetches a carrier's webhook address from the platform and has that webhook registered, as two
 * coroutines on one QObject. load() takes the phase from loading to shown or failed, while setUp()
 * keeps its own settingUp_ flag and hands its outcome to the caller, leaving phase_ and failure_
 * alone. Both hold the session by QPointer across the network wait, since it may be destroyed
 * meanwhile.
 */
#include "quelva_ravureda/src/integrations/bloc/carrier_webhook_session.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva_ravureda/src/integrations/carrier_account_service.h"

#include <QPointer>

namespace ravureda {

CarrierWebhookSession::CarrierWebhookSession(QString storeId, QString service, QObject* parent)
    : QObject(parent), storeId_(std::move(storeId)), service_(std::move(service)) {}

CarrierWebhookSession::~CarrierWebhookSession() = default;

void CarrierWebhookSession::load() {
  phase_ = Phase::loading;
  failure_ = nullptr;
  emit changed();
  fetch(QPointer<CarrierWebhookSession>(this),
        quelva::storeIntegrationPath(storeId_, service_ + QStringLiteral("/webhookUrl")));
}

QCoro::Task<void> CarrierWebhookSession::fetch(QPointer<CarrierWebhookSession> self, QString path) {
  QString address;
  std::exception_ptr failure;
  try {
    auto request = quelva::qv().client().get(path);
    const quelva::HttpResponse reply = co_await std::move(request);
    const quelva::Json data = reply.data();
    // No body is an empty object; anything else that is not one is wrong.
    if (!data.isNull() && !data.isObject())
      throw quelva::FormatException(QStringLiteral("webhookUrl: expected an object"));
    const quelva::Json url = data.isObject() ? data.value(QStringLiteral("webhookUrl")) : quelva::Json();
    // A webhookUrl that is not a string counts as no address: a body of {"webhookUrl": 5} ends as
    // shown with an empty address, not as failed.
    address = url.isString() ? url.toString() : QString();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->failure_ = failure;
  self->address_ = address;
  self->phase_ = failure ? Phase::failed : Phase::shown;
  emit self->changed();
}

QCoro::Task<std::optional<CarrierWebhookSession::SetUp>> CarrierWebhookSession::setUp() {
  if (settingUp_) co_return std::nullopt;
  settingUp_ = true;
  emit changed();
  QPointer<CarrierWebhookSession> self(this);
  SetUp outcome;
  try {
    auto request = registerCarrierWebhook(storeId_, service_);
    outcome.reply = co_await std::move(request);
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  // With the session gone only the flag and the signal are skipped; the outcome lives in the
  // coroutine frame, so the caller still gets it.
  if (self) {
    self->settingUp_ = false;
    emit self->changed();
  }
  co_return outcome;
}

}  // namespace ravureda

#include "moc_carrier_webhook_session.cpp"
