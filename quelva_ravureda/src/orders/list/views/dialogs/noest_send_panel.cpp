#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QComboBox>

#include <algorithm>
#include <QVBoxLayout>

namespace ravureda {
namespace {

const Translations& noestPanelTexts() { return LocaleSettings::instance().currentTranslations(); }

// The largest weight Noest's integer field holds.
constexpr qint64 kNoestMaxWeight = 2147483647;

// The next value of "can open" for a tap: unset, then no, then yes, then
// unset again.
std::optional<qint64> noestNextCanOpen(const std::optional<qint64>& current) {
  if (!current) return 0;
  if (*current == 0) return 1;
  return std::nullopt;
}

}  // namespace

NoestSendForm::NoestSendForm(FormKey& key, NoestSendSession& session, QWidget* parent)
    : QWidget(parent), session_(session), form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("noestSendForm"));
  const Translations& texts = noestPanelTexts();
  const auto& noest = texts.app().orders().dialogs().noest();
  const auto& carrier = texts.app().integrations().noest();
  const quelva::NoestOrderCreateRequest& request = session_.request();
  QVBoxLayout* column = dispatchFormColumn(this, *form_, errorSlot_);

  const auto addField = dispatchRequestFields<quelva::NoestOrderCreateRequest>(this, *form_, session_, fields_);
  column->addWidget(addField({.label = noest.customerName(),
                              .serverKey = QStringLiteral("client"),
                              .checks = {maxLengthCheck(100, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .initial = request.client},
                             [](auto& r, const QString& t) { r.client = t; }));
  column->addLayout(dispatchSideBySide(
      {addField({.label = noest.customerPhone(),
                 .serverKey = QStringLiteral("phone"),
                 .checks = {maxLengthCheck(20, EmptyValues::failWithOwnMessage), requiredCheck()},
                 .initial = request.phone},
                [](auto& r, const QString& t) { r.phone = t; }),
       addField({.label = noest.additionalPhone(),
                 .serverKey = QStringLiteral("phone_2"),
                 .checks = {maxLengthCheck(20, EmptyValues::pass)},
                 .initial = request.phone2.value_or(QString())},
                [](auto& r, const QString& t) { r.phone2 = t; })}));
  column->addWidget(addField({.label = noest.customerAddress(),
                              .serverKey = QStringLiteral("adresse"),
                              .checks = {maxLengthCheck(255, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .lines = 3,
                              .initial = request.adresse},
                             [](auto& r, const QString& t) { r.adresse = t; }));

  wilaya_ = new DispatchPicker(*form_, noest.state(), noest.state(), QStringLiteral("wilaya_id"));
  wilaya_->setEntries(wilayaPickerEntries());
  connect(wilaya_, &DispatchPicker::picked, this,
          [this](const PickerEntry& entry) { session_.pickWilaya(entry.value.toLongLong()); });
  commune_ = new DispatchChoiceField(*form_, noest.city(), noest.selectCity(), QStringLiteral("commune"),
                                     [] { return true; }, CheckTiming::always);
  connect(commune_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    session_.edit([&](quelva::NoestOrderCreateRequest& r) { r.commune = value.value_or(QString()); });
  });
  column->addLayout(dispatchSideBySide({wilaya_, commune_}));

  // Noest takes the weight as a whole number of kilograms, at least 1 and
  // within the carrier's integers: a text that is not one (2.5 among them),
  // 0, a negative or one too large to be read is refused here, never sent
  // rounded or replaced.
  const FieldMessage belowOne = [](const Translations& now) {
    return now.app().orders().dialogs().noest().weightAtLeastOne();
  };
  const FieldMessage tooLarge = [](const Translations& now) {
    return now.app().orders().dialogs().noest().weightTooLarge();
  };
  column->addLayout(dispatchSideBySide(
      {addField({.label = noest.weightKg(),
                 .serverKey = QStringLiteral("poids"),
                 .checks = {requiredCheck(), integerCheck(), withMessage(minCheck(1), belowOne),
                            withMessage(maxCheck(kNoestMaxWeight), tooLarge)},
                 .numeric = true,
                 .initial = QString::number(request.poids)},
                // A text that is no whole number changes nothing: the
                // field's checks refuse it before anything is sent.
                [](auto& r, const QString& t) {
                  if (const std::optional<qint64> weight = quelva::NoestOrderCreateRequest::weightFromText(t))
                    r.poids = *weight;
                }),
       addField({.label = noest.totalAmount(),
                 .serverKey = QStringLiteral("montant"),
                 .checks = {requiredCheck(), numericCheck()},
                 .numeric = true,
                 .initial = realNumberText(request.montant)},
                [](auto& r, const QString& t) {
                  bool ok = false;
                  const double amount = t.trimmed().toDouble(&ok);
                  r.montant = ok ? amount : 0;
                })}));

  orderType_ = new DispatchChoiceField(*form_, carrier.orderType(), carrier.orderType(), QStringLiteral("type_id"), {});
  orderType_->setChoices({{QStringLiteral("1"), carrier.orderTypes().delivery().delivery()},
                          {QStringLiteral("2"), carrier.orderTypes().exchange().exchange()},
                          {QStringLiteral("3"), carrier.orderTypes().pickup().pickUp()}},
                         QString::number(request.typeId));
  orderType_->combo()->setItemData(1, carrier.orderTypes().delivery().makeDelivery(), Qt::ToolTipRole);
  orderType_->combo()->setItemData(2, carrier.orderTypes().exchange().exchangePackageEndCustomer(), Qt::ToolTipRole);
  orderType_->combo()->setItemData(3, carrier.orderTypes().pickup().collectPackageEndCustomer(), Qt::ToolTipRole);
  connect(orderType_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    session_.edit([&](quelva::NoestOrderCreateRequest& r) { r.typeId = value ? value->toLongLong() : 1; });
  });
  column->addWidget(orderType_);
  deliveryType_ = new DispatchChoiceField(*form_, carrier.deliveryType(), carrier.deliveryType(),
                                          QStringLiteral("stop_desk"), {});
  deliveryType_->setChoices({{QStringLiteral("0"), carrier.deliveryTypes().home().homeDelivery()},
                             {QStringLiteral("1"), carrier.deliveryTypes().desk().stopDesk()}},
                            QString::number(request.stopDesk));
  deliveryType_->combo()->setItemData(1, carrier.deliveryTypes().home().deliverDirectlyCustomersAddress(),
                                      Qt::ToolTipRole);
  deliveryType_->combo()->setItemData(2, carrier.deliveryTypes().desk().deliverNearestNoestOffice(), Qt::ToolTipRole);
  connect(deliveryType_, &DispatchChoiceField::chosen, this,
          [this](const std::optional<QString>& value) { session_.setStopDesk(value ? value->toLongLong() : 0); });
  column->addWidget(deliveryType_);
  station_ = new DispatchChoiceField(*form_, noest.stationCode(), noest.stationCode(), QStringLiteral("station_code"),
                                     [this] { return session_.request().stopDesk == 1; });
  connect(station_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    session_.edit([&](quelva::NoestOrderCreateRequest& r) { r.stationCode = value; });
  });
  column->addWidget(station_);

  canOpen_ = new DispatchTriStateRow(noest.openPackage(), noest.specifyPackageOpened(), std::nullopt);
  connect(canOpen_, &DispatchTriStateRow::changed, this, [this] {
    // The box's own order of states differs; each tap moves the request on.
    const std::optional<qint64> next = noestNextCanOpen(session_.request().canOpen);
    session_.edit([&](quelva::NoestOrderCreateRequest& r) { r.canOpen = next; });
  });
  column->addWidget(dispatchSectionCard(QString(), canOpen_));
  column->addStretch(1);

  connect(&session_, &NoestSendSession::changed, this, &NoestSendForm::render);
  render();
}

DispatchTextField* NoestSendForm::field(const QString& key) const { return dispatchFieldByKey(fields_, key); }

void NoestSendForm::render() {
  form_->setServerError(session_.validationError());
  const quelva::NoestOrderCreateRequest& request = session_.request();
  // The request keeps the wilaya as a number, the menu's entries as two
  // digits ("06").
  wilaya_->setChosen(wilayaPickerEntry(QStringLiteral("%1").arg(request.wilayaId, 2, 10, QLatin1Char('0'))));
  QList<QPair<QString, QString>> communes;
  for (const Commune& commune : getCitiesByStateCode(QString::number(request.wilayaId)))
    communes.append({commune.name, commune.code + QStringLiteral("  ") + commune.name});
  // The order's commune when no entry has it ("unknown" for a position past
  // the wilaya's list): it is still what goes to Noest, so it shows.
  const bool listed = std::any_of(communes.cbegin(), communes.cend(),
                                  [&](const auto& choice) { return choice.first == request.commune; });
  if (!request.commune.isEmpty() && !listed) communes.append({request.commune, request.commune});
  commune_->setChoices(communes, request.commune.isEmpty() ? std::nullopt : std::optional<QString>(request.commune));
  const QList<NoestStation> stations = session_.stations();
  QList<QPair<QString, QString>> stationChoices;
  for (const NoestStation& station : stations)
    stationChoices.append({station.code(), station.name.toString() + QStringLiteral(" (") + station.code() + u')'});
  station_->setChoices(stationChoices, request.stationCode);
  for (qsizetype i = 0; i < stations.size(); ++i)
    station_->combo()->setItemData(int(i) + 1, stations.at(i).address.toString(), Qt::ToolTipRole);
  station_->setVisible(request.stopDesk == 1);
  canOpen_->setValue(request.canOpen ? std::optional<bool>(*request.canOpen == 1) : std::nullopt);
}

CarrierSendPanel* showSendToNoestDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                        quelva::HttpClient& plainHttp) {
  if (!context || !store.integrations.noest) return nullptr;
  auto* session = new NoestSendSession(order, store, plainHttp);
  return openCarrierSendPanel(context, session, QStringLiteral("noestSendPanel"), [] { return noestPanelTexts().app().orders().dialogs().noest().sendNoest(); },
                              [session](FormKey& key) -> QWidget* { return new NoestSendForm(key, *session); });
}

}  // namespace ravureda

#include "moc_noest_send_panel.cpp"
