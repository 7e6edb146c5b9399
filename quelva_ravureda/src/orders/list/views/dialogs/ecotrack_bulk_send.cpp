#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_session.h"

namespace ravureda {
namespace {

// The carrier's own texts, the same in every language.
const QString kEcotrackBulkNoReply = QStringLiteral("لم يتم استلام رد من الخادم");
const QString kEcotrackBulkUnexpected = QStringLiteral("خطأ غير متوقع");
const QString kEcotrackBulkSkippedDefault = QStringLiteral("تم التخطي");

void ecotrackBulkRule(LaravelValidationError::FieldErrors& errors, bool fails, const QString& key,
                      const QString& message) {
  if (fails) errors.append({key, {message}});
}

}  // namespace

QString ecotrackBulkHttpErrorMessage(const quelva::HttpError& error) {
  const quelva::Json body = error.body();
  if (body.isObject()) {
    const quelva::Json errors = body.value(QStringLiteral("errors"));
    if (errors.isObject() && !errors.keys().isEmpty()) {
      const QString first = errors.keys().first();
      const quelva::Json list = errors.value(first);
      if (list.isArray() && list.size() > 0)
        return first + QStringLiteral(": ") + carrierBulkReplyText(list.at(0)).value_or(list.at(0).dumpString());
    }
    if (body.value(QStringLiteral("message")).isString()) return body.value(QStringLiteral("message")).toString();
    if (body.value(QStringLiteral("error")).isString()) return body.value(QStringLiteral("error")).toString();
  }
  if (error.kind() == quelva::HttpError::Kind::timeout) return QStringLiteral("انتهت مهلة الاتصال بالخادم");
  if (error.kind() == quelva::HttpError::Kind::connectionError)
    return QStringLiteral("خطأ في الاتصال - تحقق من الإنترنت");
  const QString message = error.message().value_or(QString());
  return message.isEmpty() ? QStringLiteral("خطأ في الاتصال بالخادم") : message;
}

QCoro::Task<std::unique_ptr<EcotrackBulkSend>> EcotrackBulkSend::create(QList<quelva::Order> orders,
                                                                         quelva::Store store) {
  QString userId = quelva::qv().signedInUserId().value_or(QString());
  std::unique_ptr<EcotrackBulkSend> made = co_await create(std::move(orders), std::move(store), std::move(userId));
  co_return made;
}

QCoro::Task<std::unique_ptr<EcotrackBulkSend>> EcotrackBulkSend::create(QList<quelva::Order> orders,
                                                                         quelva::Store store, QString userId) {
  QList<quelva::ParcelCreate> requests;
  requests.reserve(orders.size());
  for (const quelva::Order& order : std::as_const(orders)) {
    quelva::ParcelCreate built = co_await buildDefaultParcelCreateRequest(order, store);
    requests.append(std::move(built));
  }
  std::unique_ptr<EcotrackBulkSend> made(new EcotrackBulkSend(orders, store, userId, requests));
  co_return made;
}

EcotrackBulkSend::EcotrackBulkSend(const QList<quelva::Order>& orders, quelva::Store store, QString userId,
                                   QList<quelva::ParcelCreate> requests)
    : CarrierBulkSend(orders, std::move(store), QStringLiteral("EcotrackBulkSend")),
      userId_(std::move(userId)),
      requests_(std::move(requests)) {
  for (int i = 0; i < orders.size(); ++i)
    if (const std::optional<QString> tracking = quelva::ecotrackTrackingId(orders.at(i)); tracking && !tracking->isEmpty())
      startSkipped(i, QStringLiteral("مرسل مسبقاً - ") + *tracking);
  log(QStringLiteral("Initialized with %1 orders").arg(orders.size()));
}

QString EcotrackBulkSend::shopName() const { return store().name.trimmed(); }

QString EcotrackBulkSend::statusMessage(const CarrierBulkRow& row) const {
  switch (row.status) {
    case CarrierBulkStatus::pending:
      return QStringLiteral("في الانتظار");
    case CarrierBulkStatus::validating:
      return QStringLiteral("جاري التحقق...");
    case CarrierBulkStatus::sending:
      return QStringLiteral("جاري الإرسال...");
    case CarrierBulkStatus::success:
      return row.trackingNumber ? QStringLiteral("تم الإرسال - ") + *row.trackingNumber
                                : QStringLiteral("تم الإرسال بنجاح");
    case CarrierBulkStatus::failed:
      return row.errorMessage.value_or(quelva::kDeliverySendFailed);
    case CarrierBulkStatus::skipped:
      return QStringLiteral("تم تخطيه (مرسل مسبقاً)");
  }
  return {};
}

LaravelValidationError::FieldErrors EcotrackBulkSend::checkParcel(const quelva::ParcelCreate& parcel) const {
  const quelva::EcotrackOrderCreateRequest r = quelva::ecotrackOrderFromParcelCreateRequest(parcel, shopName());
  LaravelValidationError::FieldErrors errors;
  ecotrackBulkRule(errors, r.nomClient.isEmpty(), QStringLiteral("nom_client"), QStringLiteral("اسم العميل مطلوب"));
  ecotrackBulkRule(errors, r.nomClient.size() > 100, QStringLiteral("nom_client"),
                   QStringLiteral("اسم العميل يجب أن لا يتجاوز 100 حرف"));
  ecotrackBulkRule(errors, r.telephone.isEmpty(), QStringLiteral("telephone"), QStringLiteral("رقم الهاتف مطلوب"));
  ecotrackBulkRule(errors, r.telephone.size() > 20, QStringLiteral("telephone"),
                   QStringLiteral("رقم الهاتف يجب أن لا يتجاوز 20 حرف"));
  ecotrackBulkRule(errors, r.telephone2 && r.telephone2->size() > 20, QStringLiteral("telephone_2"),
                   QStringLiteral("رقم الهاتف الثاني يجب أن لا يتجاوز 20 حرف"));
  ecotrackBulkRule(errors, r.adresse.isEmpty(), QStringLiteral("adresse"), QStringLiteral("العنوان مطلوب"));
  ecotrackBulkRule(errors, r.adresse.size() > 200, QStringLiteral("adresse"),
                   QStringLiteral("العنوان يجب أن لا يتجاوز 200 حرف"));
  ecotrackBulkRule(errors, r.commune.isEmpty(), QStringLiteral("commune"), QStringLiteral("البلدية مطلوبة"));
  ecotrackBulkRule(errors, r.commune.size() > 100, QStringLiteral("commune"),
                   QStringLiteral("اسم البلدية يجب أن لا يتجاوز 100 حرف"));
  ecotrackBulkRule(errors, r.codeWilaya < 1 || r.codeWilaya > 58, QStringLiteral("code_wilaya"),
                   QStringLiteral("الولاية مطلوبة (يجب أن تكون بين 1 و 58)"));
  ecotrackBulkRule(errors, r.montant < 0, QStringLiteral("montant"),
                   QStringLiteral("المبلغ يجب أن يكون أكبر من أو يساوي صفر"));
  ecotrackBulkRule(errors, r.remarque && r.remarque->size() > 500, QStringLiteral("remarque"),
                   QStringLiteral("الملاحظات يجب أن لا تتجاوز 500 حرف"));
  ecotrackBulkRule(errors, r.produit.size() > 500, QStringLiteral("produit"),
                   QStringLiteral("اسم المنتج يجب أن لا يتجاوز 500 حرف"));
  ecotrackBulkRule(errors, r.boutique && r.boutique->size() > 100, QStringLiteral("boutique"),
                   QStringLiteral("اسم المتجر يجب أن لا يتجاوز 100 حرف"));
  ecotrackBulkRule(errors, r.type < 0 || r.type > 10, QStringLiteral("type"), QStringLiteral("نوع الطلب غير صالح"));
  if (!errors.isEmpty()) {
    QStringList keys;
    for (const auto& [key, messages] : errors) keys << key;
    log(QStringLiteral("Validation errors for order %1: %2").arg(parcel.orderId, keys.join(QStringLiteral(", "))));
  }
  return errors;
}

LaravelValidationError::FieldErrors EcotrackBulkSend::validate(int row) const { return checkParcel(requests_.at(row)); }

DispatchBulkAddress EcotrackBulkSend::addressOf(int row) const {
  const quelva::EcotrackOrderCreateRequest r = quelva::ecotrackOrderFromParcelCreateRequest(requests_.at(row), shopName());
  return DispatchBulkAddress{r.codeWilaya >= 1 ? QString::number(r.codeWilaya) : QString(), r.commune, r.stopDesk == 1};
}

quelva::EcotrackOrderCreateRequest EcotrackBulkSend::outgoing(int row) const {
  const quelva::ParcelCreate& parcel = requests_.at(row);
  // The row keeps the note as typed, so each send tags it once.
  return quelva::ecotrackOrderFromParcelCreateRequest(parcel.copyWith(ecotrackTaggedNote(parcel.note, userId_)),
                                                      shopName());
}

void EcotrackBulkSend::updateOrderRequest(int row, quelva::ParcelCreate request) {
  if (row < 0 || row >= requests_.size()) return;
  const CarrierBulkStatus status = rows().at(row).status;
  if (status == CarrierBulkStatus::success || status == CarrierBulkStatus::skipped) return;
  log(QStringLiteral("Updating parcel for order ") + orderOf(row).id);
  requests_[row] = std::move(request);
  resetRow(row);
  emit changed();
}

QCoro::Task<quelva::DeliveryBulkSendApiResult> EcotrackBulkSend::sendMany(QList<int> rows) {
  QList<quelva::Order> orders;
  QList<quelva::EcotrackOrderCreateRequest> requests;
  for (const int row : std::as_const(rows)) {
    orders << orderOf(row);
    requests << outgoing(row);
  }
  log(QStringLiteral("Sending %1 orders to Ecotrack").arg(orders.size()));
  quelva::EcotrackDeliveryService service(store().integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          quelva::qv().client(), store().id);
  quelva::DeliveryBulkSendApiResult result = co_await service.sendMany(orders, requests);
  co_return result;
}

QCoro::Task<std::optional<QString>> EcotrackBulkSend::sendOne(int row) {
  const quelva::Order order = orderOf(row);
  const quelva::EcotrackOrderCreateRequest request = outgoing(row);
  quelva::EcotrackDeliveryService service(store().integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          quelva::qv().client(), store().id);
  const quelva::EcotrackSendResult sent = co_await service.send(order, request);
  std::optional<QString> tracking;
  if (!sent.tracking.isEmpty()) tracking = sent.tracking;
  co_return tracking;
}

QCoro::Task<std::optional<QString>> EcotrackBulkSend::recordOne(int row, quelva::UnrecordedParcel parcel) {
  const quelva::Order order = orderOf(row);
  quelva::EcotrackDeliveryService service(store().integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          quelva::qv().client(), store().id);
  co_await service.recordParcel(order, parcel.reply);
  std::optional<QString> tracking = carrierBulkReplyText(parcel.reply.value(QStringLiteral("tracking")));
  co_return tracking;
}

QString EcotrackBulkSend::skippedText(const quelva::JsonObject& entry) const {
  const QString reason = carrierBulkReplyText(entry.value(QStringLiteral("message")))
                             .value_or(carrierBulkReplyText(entry.value(QStringLiteral("reason")))
                                           .value_or(kEcotrackBulkSkippedDefault));
  const std::optional<QString> tracking = carrierBulkReplyText(entry.value(QStringLiteral("tracking")));
  return tracking ? reason + QStringLiteral(" - ") + *tracking : reason;
}

QString EcotrackBulkSend::noReplyText() const { return kEcotrackBulkNoReply; }

QString EcotrackBulkSend::unrecordedText() const {
  return LocaleSettings::instance().currentTranslations().ordersView().dialogs().bulk().parcelNotRecorded(
      QStringLiteral("Ecotrack"));
}

CarrierBulkSend::RunFailure EcotrackBulkSend::runFailure(const std::exception_ptr& error) const {
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& refused) {
    const QString first = refused.messages().value(0, kEcotrackBulkUnexpected);
    return RunFailure{first, first};
  } catch (const quelva::HttpError& failed) {
    const QString text = ecotrackBulkHttpErrorMessage(failed);
    return RunFailure{text, text};
  } catch (const quelva::StateError& state) {
    const QString text = QString::fromUtf8(state.what());
    return RunFailure{text, text};
  } catch (...) {
    return RunFailure{kEcotrackBulkUnexpected + QStringLiteral(": ") + errorText(error), kEcotrackBulkUnexpected};
  }
}

CarrierBulkSend::RowFailure EcotrackBulkSend::singleFailure(const std::exception_ptr& error) const {
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& refused) {
    return RowFailure{refused.messages().value(0, kEcotrackBulkUnexpected),
                      carrierBulkViolationFields(refused)};
  } catch (const quelva::HttpError& failed) {
    return RowFailure{ecotrackBulkHttpErrorMessage(failed), std::nullopt};
  } catch (const quelva::StateError& state) {
    return RowFailure{QString::fromUtf8(state.what()), std::nullopt};
  } catch (...) {
    return RowFailure{kEcotrackBulkUnexpected + QStringLiteral(": ") + errorText(error), std::nullopt};
  }
}

}  // namespace ravureda

#include "moc_ecotrack_bulk_send.cpp"
