/*
 * Builds the Maystro send form over a session and opens the panel that shows it. Text fields write
 * into the session's request through their own small functions, and the pickers go through
 * pickWilaya and pickCommune. The session's changed signal leads back to render, which redraws the
 * refusal and the pickers from the session, while the text fields get their values once, at
 * construction. The opening function makes the request, then the session, then the panel, and last
 * queues the first load of communes.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"

#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_session.h"

#include <QVBoxLayout>

namespace ravureda {
namespace {

const auto& maystroSendTexts() {
  return LocaleSettings::instance().currentTranslations().app().orders().dialogs().maystro();
}

}  // namespace

MaystroSendForm::MaystroSendForm(FormKey& key, MaystroSendSession& session, QWidget* parent)
    : QWidget(parent), session_(session), form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("maystroSendForm"));
  const auto& texts = maystroSendTexts();
  const quelva::MaystroCreateOrderRequest& request = session_.request();
  QVBoxLayout* column = dispatchFormColumn(this, *form_, errorSlot_);

  const auto addRequestField = dispatchRequestFields<quelva::MaystroCreateOrderRequest>(this, *form_, session_, fields_);
  // Maystro's fields check on Save only, one under the other.
  const auto addField = [&](DispatchFieldOptions options,
                            std::function<void(quelva::MaystroCreateOrderRequest&, const QString&)> onEdit) {
    // Set after the caller's options, so it wins over a timing given there.
    options.timing = CheckTiming::onSave;
    column->addWidget(addRequestField(std::move(options), std::move(onEdit)));
  };
  // The server key is the dotted path of the value in the request, and field() finds the text
  // field by the same key.
  addField({.label = texts.customerName(),
            .serverKey = QStringLiteral("customer.name"),
            .checks = {requiredCheck(), maxLengthCheck(100)},
            .initial = request.customer.name},
           [](auto& r, const QString& t) { r.customer.name = t; });
  addField({.label = texts.customerPhone(),
            .serverKey = QStringLiteral("customer.phone"),
            .checks = {requiredCheck()},
            .initial = request.customer.phone},
           [](auto& r, const QString& t) { r.customer.phone = t; });
  addField({.label = texts.customerAddress(),
            .serverKey = QStringLiteral("deliveryAddress.street"),
            .checks = {requiredCheck(), maxLengthCheck(200)},
            .initial = request.deliveryAddress.street},
           [](auto& r, const QString& t) { r.deliveryAddress.street = t; });
  // Outside Algeria neither picker is made. Both are made together, so render can test wilaya_
  // alone before it uses either.
  if (session_.country() == u"DZ") {
    wilaya_ = new DispatchPicker(*form_, texts.wilaya(), texts.wilaya(), QString());
    // The wilayas are set once, here; the communes change with the wilaya and are set in render.
    wilaya_->setEntries(wilayaPickerEntries());
    connect(wilaya_, &DispatchPicker::picked, this,
            [this](const PickerEntry& entry) { session_.pickWilaya(entry.value, entry.label); });
    commune_ = new DispatchPicker(*form_, texts.commune(), texts.selectCommune(), QString());
    connect(commune_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { session_.pickCommune(entry.value); });
    column->addLayout(dispatchSideBySide({wilaya_, commune_}));
  }
  // Notes may be left empty, so they have no checks, only a limit on typing. Emptying the box
  // stores an empty text, not an absent one.
  addField({.label = texts.notes(),
            .serverKey = QStringLiteral("description"),
            .lines = 3,
            .initial = request.description.value_or(QString()),
            .maxTyped = 250},
           [](auto& r, const QString& t) { r.description = t; });
  addField({.label = texts.totalAmount(),
                           .serverKey = QStringLiteral("amount"),
                           .checks = {requiredCheck(), numericCheck()},
                           .numeric = true,
                           .initial = realNumberText(request.amount)},
           [](auto& r, const QString& t) {
             bool ok = false;
             const double value = t.trimmed().toDouble(&ok);
             // Text that does not read as a number leaves the last good amount in the request:
             // after "1200", an emptied box still holds 1200 there. The required and numeric
             // checks are what report such text on Save. The decimal sign is a point, so "12.5" is
             // read and "12,5" is not.
             if (ok) r.amount = value;
           });
  connect(&session_, &MaystroSendSession::changed, this, &MaystroSendForm::render);
  // Draws the state the session already has, since the signal tells only of later changes.
  render();
}

DispatchTextField* MaystroSendForm::field(const QString& key) const { return dispatchFieldByKey(fields_, key); }

void MaystroSendForm::render() {
  form_->setServerError(session_.validationError());
  if (!wilaya_) return;
  // Codes have at least two digits, so 5 becomes "05" and 16 stays "16"; an id of 0 or less means
  // no wilaya and gives an empty code.
  const QString code = session_.wilayaId() > 0 ? QStringLiteral("%1").arg(session_.wilayaId(), 2, 10, QLatin1Char('0'))
                                               : QString();
  std::optional<PickerEntry> chosen = wilayaPickerEntry(code);
  // An id without an entry is still set as chosen, under its code and with no label, so that it
  // does not look like no choice at all.
  if (!chosen && session_.wilayaId() > 0) chosen = PickerEntry{code, QString()};
  wilaya_->setChosen(chosen);
  QList<PickerEntry> communes;
  for (const quelva::places::City& city : session_.communes()) communes.append(PickerEntry{city.name, city.name});
  // With no communes to list, a single row with an empty value and the prompt as its label fills
  // the menu.
  if (communes.isEmpty()) communes.append(PickerEntry{QString(), maystroSendTexts().selectCommune(), {}, false});
  commune_->setEntries(communes);
  const QString name = session_.communeName();
  // The name comes from the session and is not looked up in the list, so the chosen commune is
  // still set while its list is loading or empty.
  commune_->setChosen(name.isEmpty() ? std::nullopt : std::optional<PickerEntry>(PickerEntry{name, name}));
  commune_->setLoading(session_.isLoadingCommunes());
}

QCoro::Task<QPointer<CarrierSendPanel>> showSendToMaystroDialog(QWidget* context, quelva::Order order,
                                                                quelva::Store store, quelva::HttpClient& http) {
  // Leaves before a session is made, so there is nothing to release on this path.
  if (!context || !store.integrations.maystroDelivery) co_return QPointer<CarrierSendPanel>();
  const quelva::MaystroCreateOrderRequest request = quelva::MaystroDeliveryService::buildDefaultRequest(order);
  // The form works on this session by reference and the queued load by pointer, so it must outlive
  // the form and still exist when the load starts.
  auto* session = new MaystroSendSession(order, store, request, http);
  CarrierSendPanel* panel = openCarrierSendPanel(
      context, session, QStringLiteral("maystroSendPanel"), [] { return maystroSendTexts().sendMaystro(); },
      [session](FormKey& key) -> QWidget* { return new MaystroSendForm(key, *session); });
  // Queued, so the load starts from the event loop and not inside this call. With the panel as its
  // context, the call is dropped if the panel is destroyed first.
  if (panel) QMetaObject::invokeMethod(panel, [session] { session->loadInitialCommunes(); }, Qt::QueuedConnection);
  // The guarded pointer turns null when the panel is destroyed, so a caller must test it before
  // each use.
  co_return QPointer<CarrierSendPanel>(panel);
}

}  // namespace ravureda

#include "moc_maystro_send_panel.cpp"
