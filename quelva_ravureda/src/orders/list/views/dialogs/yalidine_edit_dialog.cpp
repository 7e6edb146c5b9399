/*
 * Lets the merchant correct one prepared Yalidine parcel in a modal form and hands the result to a
 * callback or to an awaiting caller. The request lives in the address matcher, not in the widgets:
 * a typed text, a switch or a pick becomes a small set of changes that edit() copies onto it.
 * render() then writes the matcher's state back to the pickers, the switches and the centre list,
 * and also runs on the matcher's own changed signal. The text fields are filled once, at
 * construction, and render() leaves them alone. The matcher has to exist before the controls, and
 * the first commune load is queued until the dialog has been opened.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_edit_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/services/yalidine_states.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_edit_dialogs.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QCoro/QCoroSignal>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

// Read afresh at each call, so that the label lambdas below give their words in the language
// current when they run, not in the one the form was built in.
const Translations& editTexts() { return LocaleSettings::instance().currentTranslations(); }
const auto& editDialogTexts() { return editTexts().yalidine().dialog(); }
const auto& editOwnTexts() { return editTexts().app().orders().dialogs().yalidine(); }
const auto& editOrderTexts() { return editTexts().ordersView().dialogs(); }

// Keeps the digits 0 to 9 and pads them on the left to two: "9" gives "09" and "16" stays "16". A
// longer code is not cut, and a text without digits gives "00".
QString editTwoDigits(const QString& code) {
  QString digits;
  for (const QChar c : code)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits.rightJustified(2, u'0');
}

// The widgets share the width equally and hang from the top, so a field that grows taller does not
// push its neighbours down. The layout has no parent yet: the caller must add it to another one,
// which then owns it.
QHBoxLayout* editSideBySide(const QList<QWidget*>& widgets) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(UiScale::instance().px(8));
  for (QWidget* widget : widgets) row->addWidget(widget, 1, Qt::AlignTop);
  return row;
}

// Gives two things back: the widget to place in a card, and through `column` the layout to fill.
// The widget owns that layout, but has no parent itself until the caller places it.
QWidget* editColumn(QVBoxLayout*& column) {
  auto* widget = new QWidget;
  column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(10));
  return widget;
}

}  // namespace

QString yalidineEditOpeningState(const quelva::Order& order) {
  const QString state = order.shippingState.value_or(QString());
  // A missing state was turned into an empty text above, so both open on "09".
  if (state.isEmpty()) return QStringLiteral("09");
  // Codes are compared before names: a state that is already a known code comes back untouched,
  // and the looser name matching is left for the rest.
  for (const Wilaya& wilaya : getAllStates(AlgeriaScript::arabic))
    if (wilaya.code == state) return state;
  return findBestMatchingState(state).value_or(QStringLiteral("09"));
}

// The form and the matcher are children of this widget and go with it. `arguments` is a reference
// that later signals must not rely on, so the lambdas connected here capture copies or `this`.
YalidineEditForm::YalidineEditForm(FormKey& key, const YalidineEditArguments& arguments, QWidget* parent)
    : QWidget(parent), form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("yalidineEditForm"));
  YalidineMatchingState initial;
  initial.request = arguments.request;
  initial.selectedStateCode = yalidineEditOpeningState(arguments.order);
  // The commune list is not loaded yet, so the request's commune travels as a plain name for the
  // matcher to find in it.
  initial.communeNameToMatch = arguments.request.toCommuneName;
  matcher_ = new YalidineAddressMatcher(arguments.order, arguments.store, std::move(initial),
                                        YalidineAddressMatcher::Variant::edit, arguments.http, this);
  // The given refusal stays until the dialog closes, worded again in a new
  // language.
  form_->setServerError(arguments.serverError.read());
  // The refusal is captured by copy, because this runs long after the constructor has returned.
  onLanguageChange(this, [this, refusal = arguments.serverError] { form_->setServerError(refusal.read()); });

  // Serves the initial values below. The live request is the matcher's, and it moves away from
  // this one with the first edit.
  const quelva::YalidineOrderCreateRequest& request = arguments.request;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  column->addWidget(new DispatchErrorSlot(*form_));

  // Builds a text field and ties it to one member of the request. `set` fills a fresh set of
  // changes from the typed text, so an edit carries that member alone and the others keep their
  // values. This lambda captures by reference and is good only inside the constructor; the
  // connected one holds its own copy of `set`.
  const auto addField = [&](DispatchFieldOptions options, std::function<void(quelva::YalidineRequestChanges&, const QString&)> set) {
    auto* field = new DispatchTextField(*form_, std::move(options));
    connect(field, &DispatchTextField::edited, this, [this, set](const QString& text) {
      quelva::YalidineRequestChanges changes;
      set(changes, text);
      edit(changes);
    });
    // Kept in a list so that field() can find it by key later.
    fields_ << field;
    return field;
  };

  QVBoxLayout* customer = nullptr;
  QWidget* customerBody = editColumn(customer);
  customer->addWidget(addField({.label = [] { return editOwnTexts().customerName(); },
                                .serverKey = QStringLiteral("firstname"),
                                .checks = {maxLengthCheck(100, EmptyValues::failWithOwnMessage), requiredCheck()},
                                .initial = request.firstName},
                               [](auto& c, const QString& t) { c.firstName = t; }));
  customer->addWidget(addField({.label = [] { return editOwnTexts().customerPhone(); },
                                .serverKey = QStringLiteral("contact_phone"),
                                .checks = {requiredCheck()},
                                .initial = request.contactPhone},
                               [](auto& c, const QString& t) { c.contactPhone = t; }));
  customer->addWidget(addField({.label = [] { return editOwnTexts().customerAddress(); },
                                .serverKey = QStringLiteral("address"),
                                .checks = {maxLengthCheck(200, EmptyValues::failWithOwnMessage), requiredCheck()},
                                .initial = request.address},
                               [](auto& c, const QString& t) { c.address = t; }));
  column->addWidget(dispatchSectionCard([] { return editDialogTexts().customerInformation(); }, customerBody));

  QVBoxLayout* delivery = nullptr;
  QWidget* deliveryBody = editColumn(delivery);
  wilaya_ = new DispatchPicker(
      *form_, [] { return editOwnTexts().state(); }, [] { return editOwnTexts().state(); },
      QStringLiteral("to_wilaya_name"));
  wilaya_->setEntries(wilayaPickerEntries());
  // The picker hands back the entry's value, here the wilaya code.
  connect(wilaya_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { pickWilaya(entry.value); });
  delivery->addWidget(wilaya_);
  commune_ = new DispatchPicker(
      *form_, [] { return editOwnTexts().city(); }, [] { return editOwnTexts().selectCity(); },
      QStringLiteral("to_commune_name"));
  // The task returned by pickCommune() is dropped: a QCoro task starts at once and runs on without
  // being awaited.
  connect(commune_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { pickCommune(entry.value); });
  delivery->addWidget(commune_);
  column->addWidget(dispatchSectionCard([] { return editDialogTexts().deliveryInformation(); }, deliveryBody));

  QVBoxLayout* parcel = nullptr;
  QWidget* parcelBody = editColumn(parcel);
  parcel->addWidget(addField({.label = [] { return editDialogTexts().productDescription(); },
                              .hint = [] { return editDialogTexts().productDescriptionHint(); },
                              .serverKey = QStringLiteral("product_list"),
                              .checks = {maxLengthCheck(500, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .initial = request.productList},
                             [](auto& c, const QString& t) { c.productList = t; }));
  // A fraction read as 0 would send a parcel that collects nothing: the
  // amount must be whole.
  parcel->addWidget(addField({.label = [] { return editDialogTexts().totalAmount(); },
                              .serverKey = QStringLiteral("price"),
                              .checks = {requiredCheck(), integerCheck()},
                              .numeric = true,
                              .initial = QString::number(request.price)},
                             [](auto& c, const QString& t) { c.price = wholeNumberOf(t); }));
  // Shared by the three sides and the weight: a numeric field without checks, whose `name` is the
  // key that the server's refusals use.
  const auto dimension = [&](FormText label, const char* name, qint64 value,
                             std::function<void(quelva::YalidineRequestChanges&, const QString&)> set) {
    return addField({.label = label, .serverKey = QString::fromLatin1(name), .numeric = true,
                     .initial = QString::number(value)},
                    std::move(set));
  };
  parcel->addLayout(editSideBySide({dimension([] { return editOrderTexts().lengthCm(); }, "length", request.length,
                                              [](auto& c, const QString& t) { c.length = wholeNumberOf(t); }),
                                    dimension([] { return editOrderTexts().widthCm(); }, "width", request.width,
                                              [](auto& c, const QString& t) { c.width = wholeNumberOf(t); }),
                                    dimension([] { return editOrderTexts().heightCm(); }, "height", request.height,
                                              [](auto& c, const QString& t) { c.height = wholeNumberOf(t); })}));
  parcel->addWidget(dimension([] { return editDialogTexts().weightKg(); }, "weight", request.weight,
                              [](auto& c, const QString& t) { c.weight = wholeNumberOf(t); }));
  insurance_ = new DispatchSwitchRow([] { return editOrderTexts().insurance(); },
                                     [] { return editOrderTexts().insuranceFee(); }, request.doInsurance);
  connect(insurance_, &DispatchSwitchRow::toggled, this, [this](bool on) {
    quelva::YalidineRequestChanges changes;
    changes.doInsurance = on;
    edit(changes);
  });
  parcel->addWidget(insurance_);
  // The integration is tested first because a store may have none, and then nothing is forced.
  const bool forced = arguments.store.integrations.yalidine && arguments.store.integrations.yalidine->forceFreeShipping;
  freeShipping_ = new DispatchSwitchRow(
      [forced] { return forced ? editDialogTexts().freeShippingForced() : editDialogTexts().freeShipping(); },
      [forced] { return forced ? editDialogTexts().forcedInSettings() : editDialogTexts().senderPays(); },
      request.freeShipping);
  // Locking does not turn the switch on: it goes on showing the request's own free shipping value.
  freeShipping_->setLocked(forced);
  connect(freeShipping_, &DispatchSwitchRow::toggled, this, [this](bool on) {
    quelva::YalidineRequestChanges changes;
    changes.freeShipping = on;
    edit(changes);
  });
  parcel->addWidget(freeShipping_);
  stopDesk_ =
      new DispatchSwitchRow([] { return editDialogTexts().deliverToPickupPoint(); },
                            [] { return editDialogTexts().deliverToPickupPointDescription(); }, request.isStopDesk);
  connect(stopDesk_, &DispatchSwitchRow::toggled, this, [this](bool on) { setStopDesk(on); });
  parcel->addWidget(stopDesk_);
  // The condition reads the live request at each call. `this->` is needed because the
  // constructor's local `request` hides the method of that name.
  centre_ = new DispatchChoiceField(
      *form_, [] { return editDialogTexts().pickupCenter(); }, [] { return editDialogTexts().selectPickupCenter(); },
      QStringLiteral("stopdesk_id"), [this] { return this->request().isStopDesk; });
  // The id may be none, and is passed on as such, which leaves the parcel without a chosen centre.
  connect(centre_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& id) {
    quelva::YalidineRequestChanges changes;
    changes.stopDeskId = id;
    edit(changes);
  });
  // Wraps the centre field, so render() shows, hides or marks as loading this one widget instead
  // of the field itself.
  centrePlace_ = new DispatchLoadingPlace(centre_);
  parcel->addWidget(centrePlace_);
  column->addWidget(dispatchSectionCard([] { return editOrderTexts().parcelInformation(); }, parcelBody));

  connect(matcher_, &YalidineAddressMatcher::changed, this, &YalidineEditForm::render);
  // Has to come last: render() goes through the pickers, the switches and centrePlace_, and apart
  // from centrePlace_ those pointers hold no value until the lines above set them.
  render();
}

YalidineEditForm::~YalidineEditForm() = default;

// A reference into the matcher's state, not a copy: read it again after an edit, and copy it to
// keep the old values.
const quelva::YalidineOrderCreateRequest& YalidineEditForm::request() const { return matcher_->state().request; }

// Searches by object name, so field("price") looks for "dispatchField_price". A key without a text
// field, such as a picker's, gives null.
DispatchTextField* YalidineEditForm::field(const QString& key) const {
  for (DispatchTextField* field : fields_)
    if (field->objectName() == QStringLiteral("dispatchField_") + key) return field;
  return nullptr;
}

QCoro::Task<void> YalidineEditForm::loadInitialCommunes() {
  // Copied out of the state, which the load may change while it still uses the code.
  const QString code = matcher_->state().selectedStateCode;
  co_await matcher_->loadCommunesForState(code);
}

// The one way by which this form's controls change the request. copyWith() makes a new request
// from the current one, so members absent from `changes` stay as they were.
void YalidineEditForm::edit(const quelva::YalidineRequestChanges& changes) {
  matcher_->setRequest(request().copyWith(changes));
  render();
}

// A new wilaya makes the commune, its code and the pickup centre meaningless, so they are cleared
// together before the new list is asked for. Picking the current wilaya again returns early, or it
// would wipe a commune already chosen.
void YalidineEditForm::pickWilaya(const QString& code) {
  if (code == matcher_->state().selectedStateCode) return;
  matcher_->setSelectedStateCode(code);
  const QString twoDigits = editTwoDigits(code);
  // The look-up takes a number: code "9" becomes "09" for the request and 9 here. A wilaya that is
  // not found is named "unknown".
  const std::optional<YalidineState> yalidine = getYalidineStateById(twoDigits.toInt());
  quelva::YalidineRequestChanges changes;
  changes.stateCode = std::optional<QString>(twoDigits);
  changes.toWilayaName = yalidine ? yalidine->name : QStringLiteral("unknown");
  changes.toCommuneName = QString();
  // An explicit none, not an omitted member: the old commune's code must not stay beside an empty
  // commune name.
  changes.cityCode = std::optional<QString>();
  changes.stopDeskId = std::optional<QString>();
  edit(changes);
  // Runs by itself; the matcher numbers its loads.
  matcher_->loadCommunesForState(code);
}

// The name is taken by value because a coroutine can outlive the picker entry it came from. The
// same commune again, or a name missing from the loaded list, changes nothing.
QCoro::Task<void> YalidineEditForm::pickCommune(QString name) {
  if (name == request().toCommuneName) co_return;
  std::optional<YalidineCommune> picked;
  // Copies the commune out of the list. The loop does not stop at a match, so of two communes with
  // one name the later is taken.
  for (const YalidineCommune& commune : matcher_->state().communes)
    if (commune.name == name) picked = commune;
  if (!picked) co_return;
  quelva::YalidineRequestChanges changes;
  changes.toCommuneName = picked->name;
  // A commune without an id is identified by its name: an empty id with the name "Blida" gives the
  // city code "Blida".
  changes.cityCode = std::optional<QString>(picked->id.isEmpty() ? picked->name : picked->id);
  // The chosen centre belonged to the previous commune.
  changes.stopDeskId = std::optional<QString>();
  edit(changes);
  // Centres matter only to a pickup parcel. For home delivery the look-up waits until
  // setStopDesk() turns the switch on.
  if (request().isStopDesk) {
    const YalidineCommune chosen = *picked;
    co_await matcher_->loadCentersForCity(chosen);
  }
}

// Turning the switch either way drops the chosen centre. Turned on, it then looks up the centres
// of the commune in the request.
QCoro::Task<void> YalidineEditForm::setStopDesk(bool on) {
  quelva::YalidineRequestChanges changes;
  changes.isStopDesk = on;
  changes.stopDeskId = std::optional<QString>();
  edit(changes);
  // The dialog can be closed while the look-up below is awaited, and `this` may then no longer
  // exist.
  const QPointer<YalidineEditForm> self(this);
  if (!on) {
    // Turning off goes through the same load with a blank commune, which has no name and no
    // centres of its own.
    const YalidineCommune none;
    co_await matcher_->loadCentersForCity(none);
    if (self) render();
    co_return;
  }
  // Without a commune there is nothing to look up yet. pickCommune() will start the load once one
  // is picked, as the request is by then a pickup parcel.
  if (request().toCommuneName.isEmpty()) co_return;
  for (const YalidineCommune& commune : matcher_->state().communes) {
    if (commune.name != request().toCommuneName) continue;
    // `commune` refers into a list that may be replaced during the wait, so the load gets a copy.
    // For the same reason the loop is left right after it and never steps on through the list.
    const YalidineCommune chosen = commune;
    co_await matcher_->loadCentersForCity(chosen);
    co_return;
  }
}

void YalidineEditForm::render() {
  const YalidineMatchingState& state = matcher_->state();
  const quelva::YalidineOrderCreateRequest& current = state.request;
  wilaya_->setChosen(wilayaPickerEntry(state.selectedStateCode));
  QList<PickerEntry> communes;
  // The last value says whether the entry can be picked. With pickup on, a commune without centres
  // is disabled; with pickup off, each commune can be picked.
  for (const YalidineCommune& commune : state.communes)
    communes.append(PickerEntry{commune.name, commune.name, {}, !current.isStopDesk || !commune.centerIds.isEmpty()});
  commune_->setEntries(communes);
  // Built from the request, not searched in the list, so the commune's name shows even while the
  // communes are still loading.
  commune_->setChosen(current.toCommuneName.isEmpty()
                          ? std::optional<PickerEntry>()
                          : std::optional<PickerEntry>(PickerEntry{current.toCommuneName, current.toCommuneName}));
  commune_->setLoading(state.isLoadingCommunes);
  insurance_->setChecked(current.doInsurance);
  freeShipping_->setChecked(current.freeShipping);
  stopDesk_->setChecked(current.isStopDesk);
  centrePlace_->setVisible(current.isStopDesk);
  centrePlace_->setLoading(state.isLoadingCenters);
  QList<QPair<QString, QString>> choices;
  // The first value becomes the request's stopDeskId when chosen. A centre without a centerId
  // falls back on its id.
  for (const YalidineCenter& centre : state.centers)
    choices.append({centre.centerId.isEmpty() ? centre.id : centre.centerId, centre.name});
  centre_->setChoices(choices, current.stopDeskId);
}

FormDialog* openEditYalidineOrder(QWidget* context, const YalidineEditArguments& arguments,
                                  std::function<void(quelva::YalidineOrderCreateRequest)> onSubmit) {
  // A shared holder, because the form is created by the first lambda and read by the second. The
  // QPointer inside turns null if the form is destroyed.
  auto form = std::make_shared<QPointer<YalidineEditForm>>();
  const DispatchEditFrame frame{arguments.submitIcon, arguments.submitLabel, arguments.title, {}};
  FormDialog* dialog = openDispatchEditDialog(
      context, frame,
      [form, arguments](FormKey& key) -> QWidget* {
        *form = new YalidineEditForm(key, arguments);
        return form->data();
      },
      [form, onSubmit] {
        // Read at submit time, so it carries the edits made up to then.
        if (*form && onSubmit) onSubmit((*form)->request());
      });
  QPointer<YalidineEditForm> built = *form;
  // Queued, so the load starts from the event loop after this function has returned. The dialog is
  // the call's context: if it is destroyed first, the call is dropped.
  QMetaObject::invokeMethod(
      dialog,
      [built] {
        if (built) built->loadInitialCommunes();
      },
      Qt::QueuedConnection);
  return dialog;
}

QCoro::Task<std::optional<quelva::YalidineOrderCreateRequest>> showEditYalidineOrder(
    QWidget* context, QIcon submitIcon, FormText submitLabel, quelva::YalidineOrderCreateRequest request,
    KeptRefusal serverError, quelva::Order order, quelva::Store store, FormText title,
    quelva::HttpClient& http) {
  // Shared between the submit callback, which writes it, and this coroutine, which reads it after
  // the dialog has closed. It stays empty when nothing is submitted.
  auto result = std::make_shared<std::optional<quelva::YalidineOrderCreateRequest>>();
  const YalidineEditArguments arguments{std::move(submitIcon), std::move(submitLabel), std::move(request),
                                        std::move(serverError), std::move(order), std::move(store), std::move(title),
                                        http};
  QPointer<FormDialog> dialog =
      openEditYalidineOrder(context, arguments, [result](quelva::YalidineOrderCreateRequest chosen) { *result = chosen; });
  // The state is tested before waiting: a dialog that has already closed would not emit the signal
  // again, and the caller would wait for nothing.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  std::optional<quelva::YalidineOrderCreateRequest> chosen = *result;
  co_return chosen;
}

}  // namespace ravureda

#include "moc_yalidine_edit_dialog.cpp"
