/*
 * Builds the parcel form over a request session and opens the send panel that holds it. Wilaya,
 * commune and pickup choices go to the session, and its changed() signal runs render(), which
 * draws the pickers, the pickup switch and the office notes back from the session, so the widgets
 * keep no choice of their own. One constructor serves both the send panel and the edit of a bulk
 * row; the scope decides the checks, the field keys and whether the pickup part exists. For a
 * send, the default request is built first, then the panel opens, and the first commune read
 * follows from the event loop.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_session.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {
namespace {

// Looked up again at each call, so the label functions below word themselves in the language
// current when they run.
const auto& zrexpressSendTexts() {
  return LocaleSettings::instance().currentTranslations().app().orders().dialogs().zrexpress();
}

// Plain text, because the office list carries commune names from the platform, which QLabel would
// otherwise examine for markup. The label has no parent until a layout takes it.
QLabel* zrexpressNoteLabel(const QString& name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

const auto& zrexpressDialogTexts() { return LocaleSettings::instance().currentTranslations().ordersView().dialogs(); }

}  // namespace

// The form keeps a reference to the session, which therefore has to outlive it. send_ is null when
// the session is not a ZrexpressSendSession; the pickup parts need both that session and the send
// scope.
ZrexpressSendForm::ZrexpressSendForm(FormKey& key, ZrexpressRequestSession& session, DispatchFormScope scope,
                                     QWidget* parent)
    : QWidget(parent),
      session_(session),
      send_(qobject_cast<ZrexpressSendSession*>(&session)),
      form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("zrexpressSendForm"));
  const bool edit = scope == DispatchFormScope::edit;
  const quelva::ZrexpressParcelCreateRequest& request = session_.request();
  QVBoxLayout* column = dispatchFormColumn(this, *form_, errorSlot_);

  const auto addField = dispatchRequestFields<quelva::ZrexpressParcelCreateRequest>(this, *form_, session_, fields_);
  const EmptyValues blankTooLong = EmptyValues::failWithOwnMessage;
  // The edit of a bulk row takes the carrier's own limits only (the bulk
  // send checks the rest before it sends); a blank name reads as too long
  // there, as the carrier words it.
  column->addWidget(addField({.label = [] { return zrexpressSendTexts().customerName(); },
                              .serverKey = QStringLiteral("customer.name"),
                              .checks = edit ? QList<FieldCheck>{maxLengthCheck(100, blankTooLong), requiredCheck()}
                                             : QList<FieldCheck>{requiredCheck(), maxLengthCheck(100)},
                              .initial = request.customer.name},
                             [](auto& r, const QString& t) { r.customer.name = t; }));
  // The first phone's key depends on the scope: field() is to be asked for "customer.phone" in the
  // send form and for "customer.phone.number1" in the edit form.
  column->addLayout(dispatchSideBySide(
      {addField({.label = [] { return zrexpressSendTexts().customerPhone(); },
                 .serverKey = edit ? QStringLiteral("customer.phone.number1") : QStringLiteral("customer.phone"),
                 .checks =
                     edit ? QList<FieldCheck>{requiredCheck()} : QList<FieldCheck>{requiredCheck(), maxLengthCheck(20)},
                 .initial = request.customer.phone.number1},
                [](auto& r, const QString& t) { r.customer.phone.number1 = t; }),
       addField(
           {.label =
                [edit] { return edit ? zrexpressDialogTexts().secondPhone() : zrexpressSendTexts().phone2Optional(); },
            .serverKey = QStringLiteral("customer.phone.number2"),
            .checks = edit ? QList<FieldCheck>{} : QList<FieldCheck>{maxLengthCheck(20, EmptyValues::pass)},
            .initial = request.customer.phone.number2.value_or(QString())},
           [](auto& r, const QString& t) {
             // An emptied field means no second phone at all, not a phone with an empty number.
             r.customer.phone.number2 = t.isEmpty() ? std::nullopt : std::optional<QString>(t);
           })}));
  column->addWidget(addField({.label = [] { return zrexpressSendTexts().customerAddress(); },
                              .serverKey = QStringLiteral("deliveryAddress.street"),
                              .checks = edit ? QList<FieldCheck>{maxLengthCheck(200, blankTooLong), requiredCheck()}
                                             : QList<FieldCheck>{requiredCheck(), maxLengthCheck(200)},
                              .initial = request.deliveryAddress.street},
                             [](auto& r, const QString& t) { r.deliveryAddress.street = t; }));
  // For another country both pickers stay null, and render() uses the missing wilaya picker as its
  // sign to stop early.
  if (session_.country() == u"DZ") {
    wilaya_ = new DispatchPicker(
        *form_, [] { return zrexpressSendTexts().state(); }, [] { return zrexpressSendTexts().state(); },
        edit ? QStringLiteral("stateCode") : QString());
    wilaya_->setEntries(wilayaPickerEntries());
    connect(wilaya_, &DispatchPicker::picked, this,
            [this](const PickerEntry& entry) { session_.pickWilaya(entry.value, entry.label); });
    city_ = new DispatchPicker(
        *form_, [] { return zrexpressSendTexts().city(); }, [] { return zrexpressSendTexts().selectCity(); },
        edit ? QStringLiteral("cityCode") : QString());
    // The value passed on is the commune's name, because render() fills the entries with the name
    // as both value and label.
    connect(city_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { session_.pickCity(entry.value); });
    wilaya_->setRequired(edit);
    city_->setRequired(edit);
    indexesCommunes_ = edit;
    column->addLayout(dispatchSideBySide({wilaya_, city_}));
  }
  // The block is built here but enters the column only under the pickup switch further down. Both
  // places test the same condition, so a non-null offices_ implies a non-null send_, which
  // render() relies on.
  if (!edit && send_ != nullptr) {
    offices_ = new QWidget;
    auto* officeColumn = new QVBoxLayout(offices_);
    officeColumn->setContentsMargins(0, 0, 0, 0);
    officeNote_ = zrexpressNoteLabel(QStringLiteral("zrexpressOfficeNote"));
    officeColumn->addWidget(officeNote_);
    officeHeading_ = zrexpressNoteLabel(QStringLiteral("zrexpressOfficeHeading"));
    // Only the heading has a fixed text to bind; the note and the list depend on the session's
    // communes and are worded by render().
    bindTexts(officeHeading_, [this] { officeHeading_->setText(zrexpressSendTexts().communesZrPickupOffice()); });
    officeColumn->addWidget(officeHeading_);
    officeList_ = zrexpressNoteLabel(QStringLiteral("zrexpressOfficeList"));
    officeColumn->addWidget(officeList_);
  }

  auto* notes =
      addField({.label = [edit] { return edit ? zrexpressDialogTexts().description() : zrexpressSendTexts().notes(); },
                .serverKey = QStringLiteral("description"),
                // The carrier takes 2 to 250 characters, and
                // an emptied note is none of them: the send form
                // words it by the upper bound, the edit form by
                // the lower one.
                .checks = {minLengthCheck(2, edit ? EmptyValues::failWithOwnMessage : EmptyValues::pass),
                           maxLengthCheck(250, EmptyValues::failWithOwnMessage)},
                .lines = 3,
                .initial = request.description.value_or(QString()),
                .maxTyped = 250},
               [](auto& r, const QString& t) { r.description = t; });
  column->addWidget(notes);
  auto* help = zrexpressNoteLabel(QStringLiteral("zrexpressNotesHelp"));
  bindTexts(help, [help, edit] {
    help->setText(edit ? zrexpressSendTexts().descriptionHint() : zrexpressSendTexts().notesLength());
  });
  help->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  column->addWidget(help);
  column->addWidget(
      addField({.label = [edit] { return edit ? zrexpressDialogTexts().amount() : zrexpressSendTexts().totalAmount(); },
                .serverKey = QStringLiteral("amount"),
                .checks = {requiredCheck(), numericCheck()},
                .numeric = true,
                .initial = realNumberText(request.amount)},
               [](auto& r, const QString& t) {
                 bool ok = false;
                 const double value = t.trimmed().toDouble(&ok);
                 if (ok) r.amount = value;
               }));
  if (!edit && send_ != nullptr) {
    pickup_ = new DispatchSwitchRow([] { return zrexpressSendTexts().pickupOffice(); },
                                    [] { return zrexpressSendTexts().specifyOrderDeliveredOffice(); },
                                    request.deliveryType == quelva::ZrexpressDeliveryType::pickupPoint);
    // setPickup() emits changed() before it waits for anything, so the form is redrawn with the
    // new delivery type while the office is still being looked up.
    connect(pickup_, &DispatchSwitchRow::toggled, this, [this](bool on) { send_->setPickup(on); });
    column->addWidget(pickup_);
    // The offices open under the switch that asks for them: turning it
    // moves nothing above it, the switch itself included.
    column->addWidget(offices_);
  }

  connect(&session_, &CarrierSendSession::changed, this, &ZrexpressSendForm::render);
  // The render words the empty commune list and the offices' notes.
  bindTexts(this, [this] { render(); });
}

DispatchTextField* ZrexpressSendForm::field(const QString& key) const { return dispatchFieldByKey(fields_, key); }

// Draws from the session alone and may run at any time after construction, on a change or a switch
// of language. It stops early where the pickers or the office block were not built.
void ZrexpressSendForm::render() {
  const auto& texts = zrexpressSendTexts();
  const quelva::ZrexpressParcelCreateRequest& request = session_.request();
  form_->setServerError(session_.validationError());
  const bool pickup = request.deliveryType == quelva::ZrexpressDeliveryType::pickupPoint;
  if (pickup_) pickup_->setChecked(pickup);
  // Without pickers there are no communes to list, so the office block stays hidden even with
  // pickup switched on.
  if (!wilaya_) {
    if (offices_) offices_->hide();
    return;
  }
  const qint64 code = session_.selectedStateCode();
  // 5 becomes "05" and 16 stays "16"; 0 means no wilaya and gives an empty code.
  const QString twoDigits = code > 0 ? QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')) : QString();
  std::optional<PickerEntry> chosen = wilayaPickerEntry(twoDigits);
  // A code missing from the picker's table still counts as chosen, shown by its digits with no
  // name.
  if (!chosen && code > 0) chosen = PickerEntry{twoDigits, QString()};
  wilaya_->setChosen(chosen);
  const QString name = session_.selectedCityName();
  std::optional<PickerEntry> chosenCity;
  // The name alone makes an entry, so the request's commune is shown before its list has been
  // read, or when the list lacks it. The loop below swaps in the listed entry, which can carry a
  // badge.
  if (!name.isEmpty()) chosenCity = PickerEntry{name, name};
  QList<PickerEntry> cities;
  QStringList withOffice;
  for (const quelva::places::City& city : session_.cities()) {
    PickerEntry entry{city.name, city.name};
    const bool hasOffice = zrexpressCityHasOffice(city);
    if (hasOffice) withOffice << city.name;
    if (indexesCommunes_)
      entry.badge = cityIndexText(city).value_or(QString());
    else if (hasOffice)
      entry.badge = QStringLiteral("●");  // the green mark of a commune with an office
    if (chosenCity && city.name == name) chosenCity = entry;
    cities.append(entry);
  }
  // An empty list still gets one row: it has no value and carries the prompt as its text.
  if (cities.isEmpty()) cities.append(PickerEntry{QString(), texts.selectCity(), {}, false});
  city_->setEntries(cities);
  city_->setChosen(chosenCity);
  city_->setLoading(session_.isLoadingCities());
  // The edit form ends here; past this point send_ is set.
  if (!offices_) return;

  // Both conditions on the read matter: while it runs, or after a new wilaya's read has failed, an
  // empty list would wrongly say that the wilaya has no office.
  const bool showOffices = pickup && !session_.isLoadingCities() && session_.citiesLoaded();
  offices_->setVisible(showOffices);
  if (!showOffices) return;
  // Hidden first, so a note about the previous commune does not linger when the new one has an
  // office or none is chosen.
  officeNote_->hide();
  if (!name.isEmpty()) {
    for (const quelva::places::City& city : session_.cities()) {
      if (city.name != name) continue;
      if (!zrexpressCityHasOffice(city)) {
        // With an office for the wilaya itself the parcel can still go to that one, so the note is
        // a warning. With neither, it takes the error colour.
        const bool hub = send_->stateHasHub();
        officeNote_->setText(hub ? texts.noLocalOfficeCommune() : texts.communeNoZrOffice());
        officeNote_->setStyleSheet(QStringLiteral("color: %1;").arg(
            hub ? currentTheme().roles.warning.name() : currentTheme().colorScheme.error.name()));
        officeNote_->show();
      }
      // The first commune of that name decides; later ones are not looked at.
      break;
    }
  }
  // Only this line of text is sorted by name; the picker keeps the order in which the session
  // lists the communes.
  std::sort(withOffice.begin(), withOffice.end());
  QStringList shown;
  for (const QString& office : withOffice) shown << isolatedText(office);
  officeList_->setText(shown.isEmpty() ? texts.noCommuneWilayaListed() : shown.join(QStringLiteral(" • ")));
  officeList_->setStyleSheet(QStringLiteral("color: %1;").arg(
      (shown.isEmpty() ? currentTheme().colorScheme.onSurfaceVariant : currentTheme().colorScheme.primary).name()));
}

CarrierSendPanel* openZrexpressSendPanel(QWidget* context, quelva::Order order, quelva::Store store,
                                         quelva::ZrexpressParcelCreateRequest request, quelva::HttpClient& http) {
  // The arguments are moved into the session, which the form and the queued read both use later,
  // so it has to live as long as they do.
  auto* session = new ZrexpressSendSession(std::move(order), std::move(store), std::move(request), http);
  CarrierSendPanel* panel = openCarrierSendPanel(
      context, session, QStringLiteral("zrexpressSendPanel"), [] { return zrexpressSendTexts().sendZrExpress(); },
      [session](FormKey& key) -> QWidget* { return new ZrexpressSendForm(key, *session, DispatchFormScope::send); });
  // The first commune read, once the panel stands.
  if (panel) QMetaObject::invokeMethod(panel, [session] { session->loadInitialCities(); }, Qt::QueuedConnection);
  // The caller gets the panel before that read begins. With the panel as its context object, the
  // queued call is dropped if the panel is destroyed first.
  return panel;
}

// The order and the store are taken by value because they must survive the wait inside the
// coroutine; `http` is a reference and has to outlive it.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToZrexpressDialog(QWidget* context, quelva::Order order,
                                                                  quelva::Store store, quelva::HttpClient& http) {
  // The context may be destroyed while the request is being built, which the raw pointer could not
  // tell. The guard is tested again after the wait, and then nothing opens.
  const QPointer<QWidget> guard(context);
  if (!context || !store.integrations.zrexpress) co_return QPointer<CarrierSendPanel>();
  const quelva::ZrexpressParcelCreateRequest request = co_await buildDefaultZrexpressRequest(order, store, http);
  if (!guard) co_return QPointer<CarrierSendPanel>();
  CarrierSendPanel* panel = openZrexpressSendPanel(context, order, store, request, http);
  // Returned as a QPointer, so a caller that keeps it finds null once the panel has been
  // destroyed.
  co_return QPointer<CarrierSendPanel>(panel);
}

}  // namespace ravureda

#include "moc_zrexpress_send_panel.cpp"
