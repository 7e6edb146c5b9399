/*
 * Shows an Ecotrack order request as a form over an EcotrackSendSession, and opens the panel that
 * holds it. Typed text and switches are written into the session's request, picks go to the
 * session, and its changed signal leads back to render, which sets the pickers, switches and
 * errors from the request. The edit scope ends the form after the total, so render must cope with
 * controls that were never made. showSendToEcotrackDialog builds the default parcel, turns it into
 * the request, opens the panel and then queues the first commune load.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"

#include "quelva/integrations/delivery/parcel.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_session.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Looked up on each call, not kept: the labels are passed as functions that call this, so reading
// one again after a language change gives the new language.
const auto& ecotrackSendTexts() {
  return LocaleSettings::instance().currentTranslations().app().orders().dialogs().ecotrack();
}

// A number field's text as the request's decimal: 0 when it is no number.
double ecotrackDecimalOf(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

// Twelve significant digits hide binary rounding, so 0.1 + 0.2 shows as "0.3" and 1500 as "1500".
// From 1e12 on the text turns to exponent form.
QString ecotrackNumberText(double value) { return QString::number(value, 'g', 12); }

}  // namespace

// The controls are made in the order they stand in the column. The session is held by reference
// and the connected lambdas use it, so it must outlive the form's use of it.
EcotrackSendForm::EcotrackSendForm(FormKey& key, EcotrackSendSession& session, DispatchFormScope scope,
                                   QWidget* parent)
    : QWidget(parent), session_(session), form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("ecotrackSendForm"));
  const quelva::EcotrackOrderCreateRequest& request = session_.request();
  const UiScale& scale = UiScale::instance();
  QVBoxLayout* column = dispatchFormColumn(this, *form_, errorSlot_);

  // Each addField call makes one field from its description and a setter that names the request
  // member its text goes to. The fields are gathered in fields_, where field() finds one by its
  // key.
  const auto addField = dispatchRequestFields<quelva::EcotrackOrderCreateRequest>(this, *form_, session_, fields_);
  column->addWidget(addField({.label = [] { return ecotrackSendTexts().customerName(); },
                              .serverKey = QStringLiteral("nom_client"),
                              .checks = {maxLengthCheck(100, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .initial = request.nomClient},
                             [](auto& r, const QString& t) { r.nomClient = t; }));
  // The first phone must be filled; the second has no required check and lets empty text pass its
  // length check.
  column->addLayout(
      dispatchSideBySide({addField({.label = [] { return ecotrackSendTexts().customerPhone(); },
                                    .serverKey = QStringLiteral("telephone"),
                                    .checks = {maxLengthCheck(20, EmptyValues::failWithOwnMessage), requiredCheck()},
                                    .initial = request.telephone},
                                   [](auto& r, const QString& t) { r.telephone = t; }),
                          addField({.label = [] { return ecotrackSendTexts().additionalPhone(); },
                                    .serverKey = QStringLiteral("telephone_2"),
                                    .checks = {maxLengthCheck(20, EmptyValues::pass)},
                                    .initial = request.telephone2.value_or(QString())},
                                   // Null until first changed, then the text as typed.
                                   [](auto& r, const QString& t) { r.telephone2 = t; })}));
  column->addWidget(addField({.label = [] { return ecotrackSendTexts().customerAddress(); },
                              .serverKey = QStringLiteral("adresse"),
                              .checks = {maxLengthCheck(200, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .initial = request.adresse},
                             [](auto& r, const QString& t) { r.adresse = t; }));

  // The wilaya picker exists only for Algeria. For another country wilaya_ stays null and a label
  // takes its place in the row, so each later use of wilaya_ tests it first.
  QWidget* wilayaSide = nullptr;
  if (session_.country() == u"DZ") {
    wilaya_ = new DispatchPicker(
        *form_, [] { return ecotrackSendTexts().state(); }, [] { return ecotrackSendTexts().state(); },
        QStringLiteral("code_wilaya"));
    wilaya_->setEntries(wilayaPickerEntries());
    // The pick goes to the session instead of being written to the request here; the picker's
    // shown choice is set again from the request by render.
    connect(wilaya_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { session_.pickWilaya(entry.value); });
    wilayaSide = wilaya_;
  } else {
    // Fixed text in every language.
    otherCountry_ = new QLabel(QStringLiteral("State selection for ") + session_.country() +
                               QStringLiteral(" not yet implemented"));
    otherCountry_->setObjectName(QStringLiteral("ecotrackOtherCountry"));
    // The text contains the session's country value, so it is shown literally and any markup in it
    // is not interpreted.
    otherCountry_->setTextFormat(Qt::PlainText);
    otherCountry_->setWordWrap(true);
    otherCountry_->setMinimumHeight(scale.px(56));
    otherCountry_->setContentsMargins(scale.margins(10, 0, 10, 0));
    // The style selects the label by the object name set above; if the two names differed, the
    // border would vanish.
    otherCountry_->setStyleSheet(QStringLiteral("#ecotrackOtherCountry { border: 1px solid %1; border-radius: %2px; }")
                                     .arg(currentTheme().colorScheme.outline.name())
                                     .arg(scale.px(6)));
    wilayaSide = otherCountry_;
  }
  commune_ = new DispatchPicker(
      *form_, [] { return ecotrackSendTexts().city(); }, [] { return ecotrackSendTexts().selectCity(); },
      QStringLiteral("commune"));
  connect(commune_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { session_.pickCommune(entry.value); });
  column->addLayout(dispatchSideBySide({wilayaSide, commune_}));
  // The edit form ends here: it marks the pickers required, numbers the communes and offers the
  // total as its last field. The notes, weight and switches below are not made.
  if (scope == DispatchFormScope::edit) {
    numbersCommunes_ = true;
    if (wilaya_) wilaya_->setRequired(true);
    commune_->setRequired(true);
    column->addWidget(addField({.label = [] { return ecotrackSendTexts().totalAmount(); },
                                .serverKey = QStringLiteral("montant"),
                                .checks = {requiredCheck(), numericCheck()},
                                .numeric = true,
                                .initial = realNumberText(request.montant)},
                               [](auto& r, const QString& t) { r.montant = ecotrackDecimalOf(t); }));
    // The early return skips the connection at the end of the constructor, so this branch needs
    // its own, or picks and errors would not show.
    connect(&session_, &EcotrackSendSession::changed, this, &EcotrackSendForm::render);
    bindTexts(this, [this] { render(); });
    return;
  }

  column->addWidget(addField({.label = [] { return ecotrackSendTexts().notes(); },
                              .serverKey = QStringLiteral("remarque"),
                              .checks = {maxLengthCheck(500, EmptyValues::pass)},
                              .lines = 3,
                              .initial = request.remarque.value_or(QString())},
                             [](auto& r, const QString& t) { r.remarque = t; }));
  column->addLayout(dispatchSideBySide(
      {addField({.label = [] { return ecotrackSendTexts().weightKg(); },
                 .serverKey = QStringLiteral("weight"),
                 .checks = {maxLengthCheck(100, EmptyValues::failWithOwnMessage), requiredCheck(), numericCheck()},
                 .numeric = true,
                 .initial = ecotrackNumberText(request.weight)},
                [](auto& r, const QString& t) { r.weight = ecotrackDecimalOf(t); }),
       addField({.label = [] { return ecotrackSendTexts().totalAmount(); },
                 .serverKey = QStringLiteral("montant"),
                 .checks = {requiredCheck(), numericCheck()},
                 .numeric = true,
                 .initial = ecotrackNumberText(request.montant)},
                [](auto& r, const QString& t) { r.montant = ecotrackDecimalOf(t); })}));

  // The request holds a number or nothing, the row a yes, a no or no answer: nothing stays
  // unanswered, 1 is yes and any other number is no. The handler below writes back 1, 0 or
  // nothing, so "not answered" is kept apart from "no".
  const auto flag = [](std::optional<qint64> value) -> std::optional<bool> {
    if (!value) return std::nullopt;
    return *value == 1;
  };
  canOpen_ = new DispatchTriStateRow([] { return ecotrackSendTexts().openPackage(); },
                                     [] { return ecotrackSendTexts().specifyPackageOpened(); }, flag(request.canOpen));
  connect(canOpen_, &DispatchTriStateRow::changed, this, [this](const std::optional<bool>& value) {
    session_.edit([&](quelva::EcotrackOrderCreateRequest& r) {
      r.canOpen = value ? std::optional<qint64>(*value ? 1 : 0) : std::nullopt;
    });
  });
  column->addWidget(canOpen_);
  // Makes a switch that writes 1 or 0 through `set`. The connected lambda keeps its own copy of
  // `set`, since the parameter is gone once addSwitch returns and the toggles come later.
  const auto addSwitch = [&](FormText title, FormText subtitle, bool on,
                             std::function<void(quelva::EcotrackOrderCreateRequest&, qint64)> set) {
    auto* row = new DispatchSwitchRow(std::move(title), std::move(subtitle), on);
    connect(row, &DispatchSwitchRow::toggled, this, [this, set](bool checked) {
      session_.edit([&](quelva::EcotrackOrderCreateRequest& r) { set(r, checked ? 1 : 0); });
    });
    column->addWidget(row);
    return row;
  };
  fragile_ = addSwitch([] { return ecotrackSendTexts().fragile(); },
                       [] { return ecotrackSendTexts().specifyPackageFragile(); }, request.fragile == 1,
                       [](auto& r, qint64 v) { r.fragile = v; });
  // Where the session hides the stock switch, stock_ stays null and the request keeps the stock
  // value it came with.
  if (session_.showsStock())
    stock_ = addSwitch([] { return ecotrackSendTexts().prepareStock(); },
                       [] { return ecotrackSendTexts().specifyOrderPreparedStock(); }, request.stock == 1,
                       [](auto& r, qint64 v) { r.stock = v; });
  stopDesk_ = addSwitch([] { return ecotrackSendTexts().pickupOffice(); },
                        [] { return ecotrackSendTexts().specifyOrderDeliveredOffice(); }, request.stopDesk == 1,
                        [](auto& r, qint64 v) { r.stopDesk = v; });

  // Connected only after the last control is made, so a change in the session cannot render a
  // half-built form.
  connect(&session_, &EcotrackSendSession::changed, this, &EcotrackSendForm::render);
  // The render words the empty commune list and the switches' subtitles.
  bindTexts(this, [this] { render(); });
}

DispatchTextField* EcotrackSendForm::field(const QString& key) const { return dispatchFieldByKey(fields_, key); }

// Runs on each change of the session and for the form's texts, and sets controls from the request
// only. The text fields and the open-package row are not touched: they got the request's value
// when they were made, so a value changed elsewhere would not reach them from here.
void EcotrackSendForm::render() {
  const auto& texts = ecotrackSendTexts();
  const quelva::EcotrackOrderCreateRequest& request = session_.request();
  // This comes first because the stop desk and stock subtitles below read their errors back from
  // the form.
  form_->setServerError(session_.validationError());
  if (wilaya_) {
    // The code is padded to two digits, so wilaya 5 becomes "05" and 16 stays "16"; zero or less
    // leaves it empty.
    const QString code = request.codeWilaya > 0 ? QStringLiteral("%1").arg(request.codeWilaya, 2, 10, QLatin1Char('0'))
                                                : QString();
    std::optional<PickerEntry> chosen = wilayaPickerEntry(code);
    // A number that is no wilaya shows an empty badge and the hint.
    if (!chosen && request.codeWilaya > 0) chosen = PickerEntry{code, QString()};
    wilaya_->setChosen(chosen);
  }
  QList<PickerEntry> communes;
  std::optional<PickerEntry> chosenCommune;
  // The choice starts from the request's own commune name, so it shows even while the list is
  // empty or lacks it. A list entry of the same name replaces it below and brings its badge along.
  if (!request.commune.isEmpty()) chosenCommune = PickerEntry{request.commune, request.commune};
  for (const quelva::places::City& city : session_.communes()) {
    PickerEntry entry{city.name, city.name};
    // The commune's number within its wilaya is its place in the list,
    // which keeps the table's order.
    if (numbersCommunes_) entry.badge = QStringLiteral("%1").arg(communes.size() + 1, 2, 10, QLatin1Char('0'));
    if (chosenCommune && city.name == chosenCommune->value) chosenCommune = entry;
    communes.append(entry);
  }
  // An empty list still gets one entry, with no value, which carries the hint to select a commune.
  if (communes.isEmpty()) communes.append(PickerEntry{QString(), texts.selectCity(), {}, false});
  commune_->setEntries(communes);
  commune_->setChosen(chosenCommune);
  commune_->setLoading(session_.isLoadingCommunes());
  // The stop desk switch stands for the whole send-only part: without it this is the edit form,
  // and the fragile switch, used next without a test of its own, is missing too.
  if (!stopDesk_) return;
  fragile_->setChecked(request.fragile == 1);
  stopDesk_->setChecked(request.stopDesk == 1);
  const std::optional<QString> stopDeskError = form_->fieldError(QStringLiteral("stop_desk"));
  // An error takes the place of the usual subtitle. Once the form has none for this key, the next
  // render puts the usual text back, in the current language.
  stopDesk_->setSubtitle(stopDeskError.value_or(texts.specifyOrderDeliveredOffice()), stopDeskError.has_value());
  if (stock_) {
    stock_->setChecked(request.stock == 1);
    const std::optional<QString> stockError = form_->fieldError(QStringLiteral("stock"));
    stock_->setSubtitle(stockError.value_or(texts.specifyOrderPreparedStock()), stockError.has_value());
  }
}

// Gives a null pointer when there is no context, when the store has no Ecotrack integration, or
// when the context is destroyed during the wait. The order and store are held by value because
// both are needed again after it; `http` is a reference and must outlive the call and the session
// made from it.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToEcotrackDialog(QWidget* context, quelva::Order order,
                                                                 quelva::Store store, quelva::HttpClient& http,
                                                                 std::function<std::optional<QString>()> signedInUserId) {
  // Taken before the wait, as the raw pointer cannot tell whether the widget still exists
  // afterwards. The guard turns null when the widget is destroyed, and is tested before `context`
  // is used again.
  const QPointer<QWidget> guard(context);
  if (!context || !store.integrations.ecotrack) co_return QPointer<CarrierSendPanel>();
  // May ask the platform for the commune label, so the panel can open with a delay; a failed
  // request there leaves the label empty and the panel still opens.
  const quelva::ParcelCreate parcel = co_await buildDefaultParcelCreateRequest(order, store, http);
  if (!guard) co_return QPointer<CarrierSendPanel>();
  quelva::EcotrackOrderCreateRequest request = quelva::ecotrackOrderFromParcelCreateRequest(parcel, store.name.trimmed());
  // Without the store's stock switch the parcel is never prepared from stock.
  if (!store.integrations.ecotrack->parcelStockFieldEnabled()) request.stock = 0;
  auto* session = new EcotrackSendSession(order, store, request, http, std::move(signedInUserId));
  // The title is passed as a function so it can be read again in another language, and the form is
  // made by a callback because it needs the panel's FormKey. The queued load below has the panel
  // as its context, so it is dropped if the panel is destroyed before the event loop reaches it.
  CarrierSendPanel* panel = openCarrierSendPanel(
      context, session, QStringLiteral("ecotrackSendPanel"), [] { return ecotrackSendTexts().sendEcotrack(); },
      [session](FormKey& key) -> QWidget* { return new EcotrackSendForm(key, *session, DispatchFormScope::send); });
  // The first commune load, once the panel stands.
  if (panel) QMetaObject::invokeMethod(panel, [session] { session->loadInitialCommunes(); }, Qt::QueuedConnection);
  // The result turns null once the panel is destroyed, so a caller that keeps it must test it
  // before each use.
  co_return QPointer<CarrierSendPanel>(panel);
}

}  // namespace ravureda

#include "moc_ecotrack_send_panel.cpp"
