/*
 * Shows one Yalidine parcel in a side panel for the merchant to complete before it is sent. The
 * session holds the request and the commune and centre lists; the form keeps a reference to it,
 * passes edits and picks on to it, and redraws when it emits changed. render() updates the
 * pickers, the switches and the server's refusals, then renderCentres() decides what stands under
 * the pickup switch. showSendToYalidineDialog() runs first: it builds the default request, creates
 * the session, opens the panel and queues the first commune load. When the request cannot be
 * built, a snack bar tells why and no panel opens.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Read afresh at each call. The form's labels are plain texts taken once, so they keep the
// language the form was built in.
const Translations& sendTexts() { return LocaleSettings::instance().currentTranslations(); }

// A bound on a value that the numeric check has already let through.
FieldCheck yalidineBoundCheck(double limit, bool atMost, QString message) {
  // The limit itself is allowed both ways. With 150000 and atMost, 150000 passes and 150001 gives
  // the message; with 0 as the lower bound, 0 passes and -1 gives it.
  return [limit, atMost, message](const QString& value, const Translations&) -> std::optional<QString> {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // Text that is no number passes here, so the numeric check listed before this one is what
    // reports it, and the merchant does not read a limit message about letters.
    if (!ok) return std::nullopt;
    if (atMost ? number > limit : number < limit) return message;
    return std::nullopt;
  };
}

// The name of a commune in the interface's language, from its city's
// locales; the given name without them.
QString yalidineLocalizedName(const QString& name, const std::optional<QMap<QString, QString>>& locales) {
  if (!locales || locales->isEmpty()) return name;
  const QString language = languageCode(LocaleSettings::instance().currentLocale());
  if (locales->contains(language)) return locales->value(language);
  // English comes before the given name: with only "en" and "ar" present, a French interface shows
  // the English one.
  if (locales->contains(QStringLiteral("en"))) return locales->value(QStringLiteral("en"));
  return name;
}

}  // namespace

// The session is kept by reference and must outlive the form. The constructor only builds and
// connects the controls; what changes afterwards is drawn by render().
YalidineSendForm::YalidineSendForm(FormKey& key, YalidineSendSession& session, QWidget* parent)
    : QWidget(parent), session_(session), form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("yalidineSendForm"));
  const Translations& texts = sendTexts();
  const auto& dialog = texts.yalidine().dialog();
  const auto& checks = texts.yalidine().validation();
  const auto& orders = texts.ordersView().dialogs();
  // Gives the fields their initial values. The conditions that are evaluated later call
  // session_.request() again instead of using this reference.
  const quelva::YalidineOrderCreateRequest& request = session_.request();
  const QString symbol = quelva::getCurrencySymbol(session_.store());
  const UiScale& scale = UiScale::instance();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  errorSlot_ = new DispatchErrorSlot(*form_);
  column->addWidget(errorSlot_);

  QPointer<YalidineSendForm> self(this);
  // Creates a field, connects its edits and records it for field(). It captures by reference and
  // is used only within the constructor, while the connected lambda owns a copy of `onEdit`.
  const auto addField = [&](DispatchFieldOptions options, std::function<void(const QString&)> onEdit) {
    auto* field = new DispatchTextField(*form_, std::move(options));
    connect(field, &DispatchTextField::edited, this, [onEdit](const QString& text) { onEdit(text); });
    fields_ << field;
    return field;
  };
  // Turns a setter for one member into an edit handler: it fills a fresh set of changes and gives
  // it to the session, so the other members are left as they are. It does not redraw by itself;
  // that follows from the session's changed signal.
  const auto changeOf = [this](auto setter) {
    return [this, setter](const QString& text) {
      quelva::YalidineRequestChanges changes;
      setter(changes, text);
      session_.edit(changes);
    };
  };

  column->addWidget(dispatchSectionHeading(dialog.customerInformation()));
  column->addWidget(addField({.label = dialog.customerName(),
                              .serverKey = QStringLiteral("firstname"),
                              .checks = {maxLengthCheck(100, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .initial = request.firstName},
                             changeOf([](auto& c, const QString& t) { c.firstName = t; })));
  // The pattern wants a 0 and then eight or nine digits, so nine or ten in all. A number written
  // with +213 or with spaces between its digits does not match.
  column->addWidget(addField(
      {.label = dialog.phoneNumber(),
       .hint = dialog.phoneHint(),
       .serverKey = QStringLiteral("contact_phone"),
       .checks = {maxLengthCheck(20, EmptyValues::failWithOwnMessage), requiredCheck(),
                  patternCheck(QStringLiteral("^0[0-9]{8,9}$"), checks.invalidPhone())},
       .initial = request.contactPhone},
      changeOf([](auto& c, const QString& t) { c.contactPhone = t; })));
  column->addWidget(addField({.label = dialog.address(),
                              .serverKey = QStringLiteral("address"),
                              .checks = {maxLengthCheck(200, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .lines = 2,
                              .initial = request.address},
                             changeOf([](auto& c, const QString& t) { c.address = t; })));

  column->addWidget(dispatchSectionHeading(dialog.deliveryInformation()));
  wilaya_ = new DispatchPicker(*form_, dialog.state(), dialog.state(), QStringLiteral("to_wilaya_name"));
  wilaya_->setEntries(wilayaPickerEntries());
  connect(wilaya_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) { session_.pickWilaya(entry.value); });
  commune_ = new DispatchPicker(*form_, texts.app().orders().dialogs().yalidine().city(), dialog.selectCity(),
                                QStringLiteral("to_commune_name"));
  // The entry carries just the commune's name, while the session wants the whole commune with its
  // centres, so it is searched in the current list. A name no longer listed does nothing. The
  // return after the pick also stops the loop, since the session may change the list it runs
  // through.
  connect(commune_, &DispatchPicker::picked, this, [this](const PickerEntry& entry) {
    for (const YalidineCommune& commune : session_.matching().communes)
      if (commune.name == entry.value) {
        session_.pickCommune(commune);
        return;
      }
  });
  column->addLayout(dispatchSideBySide({wilaya_, commune_}));
  // A way to ask for the communes again. render() shows it when a wilaya is chosen, no load is
  // running and the list is still empty.
  loadCommunes_ = new QPushButton(orders.loadCommunes());
  loadCommunes_->setObjectName(QStringLiteral("yalidineLoadCommunes"));
  setThemeRole(loadCommunes_, ThemeRole::outlinedButton);
  connect(loadCommunes_, &QPushButton::clicked, this, [this] { session_.reloadCommunes(); });
  column->addWidget(loadCommunes_, 0, Qt::AlignLeading);

  // Holds what the pickup switch opens: either the centre field or the notice that the commune has
  // no centre. It is filled here but joins the column further down, after the switch.
  centreArea_ = new QWidget;
  auto* centreColumn = new QVBoxLayout(centreArea_);
  centreColumn->setContentsMargins(0, 0, 0, 0);
  // The condition reads the live request, so it follows the pickup switch.
  centre_ = new DispatchChoiceField(*form_, dialog.pickupCenter(), dialog.selectPickupCenter(),
                                    QStringLiteral("stopdesk_id"), [this] { return session_.request().isStopDesk; });
  connect(centre_, &DispatchChoiceField::chosen, this,
          [this](const std::optional<QString>& id) { session_.setStopDeskId(id); });
  // Wraps the centre field so that the loading state can be shown in its place.
  centrePlace_ = new DispatchLoadingPlace(centre_);
  centreColumn->addWidget(centrePlace_);
  // The alternative to the centre field: a warning, a line of advice and buttons for communes that
  // do have a centre.
  noCentre_ = new QWidget;
  noCentre_->setObjectName(QStringLiteral("yalidineNoCentre"));
  auto* noCentreColumn = new QVBoxLayout(noCentre_);
  noCentreColumn->setContentsMargins(0, 0, 0, 0);
  const QColor red = currentTheme().roles.danger;
  noCentreColumn->addWidget(new AlertCard(new LineIconWidget(LineIcon::warning, red, 24), red, dialog.noCenters()));
  auto* chooseLine = new QLabel(dialog.chooseCityWithCenter());
  chooseLine->setTextFormat(Qt::PlainText);
  // Wrapped: on one line its French sentence widens the form, and the
  // switches at the rows' ends move aside as the area opens.
  chooseLine->setWordWrap(true);
  noCentreColumn->addWidget(chooseLine);
  // Left empty here; renderCentres() refills it at each redraw.
  chipColumn_ = new QVBoxLayout;
  noCentreColumn->addLayout(chipColumn_);
  centreColumn->addWidget(noCentre_);

  column->addWidget(dispatchSectionHeading(dialog.productInformation()));
  column->addWidget(addField({.label = dialog.productDescription(),
                              .hint = dialog.productDescriptionHint(),
                              .serverKey = QStringLiteral("product_list"),
                              .checks = {maxLengthCheck(500, EmptyValues::failWithOwnMessage), requiredCheck()},
                              .lines = 3,
                              .initial = request.productList},
                             changeOf([](auto& c, const QString& t) { c.productList = t; })));
  auto* weight = addField({.label = orders.weightKg(),
                           .serverKey = QStringLiteral("weight"),
                           .checks = {requiredCheck(), numericCheck(), yalidineBoundCheck(0, false, orders.weightNotNegative())},
                           .numeric = true,
                           .initial = QString::number(request.weight)},
                          changeOf([](auto& c, const QString& t) { c.weight = wholeNumberOf(t); }));
  // Each bound has its own message: -1 is refused as negative and 150001 as over the limit, while
  // 0 and 150000 both pass.
  auto* amount = addField(
      {.label = fillTextMarkers(orders.amountWithSymbol(), {{u"symbol", symbol}}),
       .serverKey = QStringLiteral("price"),
       .checks = {requiredCheck(), numericCheck(), yalidineBoundCheck(0, false, orders.amountNotNegative()),
                  yalidineBoundCheck(150000, true, orders.amountLimit())},
       .numeric = true,
       .initial = QString::number(request.price)},
      // The amount collected is what the parcel is declared worth, until
      // the declared value is edited on its own.
      changeOf([](auto& c, const QString& t) {
        c.price = wholeNumberOf(t);
        c.declaredValue = wholeNumberOf(t);
      }));
  column->addLayout(dispatchSideBySide({weight, amount}));
  // Shared by the three sides. `setter` is `auto` because each lambda has a type of its own, which
  // changeOf() takes as it is.
  const auto dimension = [&](const QString& label, const QString& key, qint64 value, auto setter) {
    return addField({.label = label,
                     .serverKey = key,
                     .checks = {requiredCheck(), numericCheck(), yalidineBoundCheck(0, false, orders.amountNotNegative())},
                     .timing = CheckTiming::onSave,
                     .numeric = true,
                     .initial = QString::number(value)},
                    changeOf(setter));
  };
  column->addLayout(dispatchSideBySide(
      {dimension(orders.lengthCm(), QStringLiteral("length"), request.length,
                 [](auto& c, const QString& t) { c.length = wholeNumberOf(t); }),
       dimension(orders.widthCm(), QStringLiteral("width"), request.width,
                 [](auto& c, const QString& t) { c.width = wholeNumberOf(t); }),
       dimension(orders.heightCm(), QStringLiteral("height"), request.height,
                 [](auto& c, const QString& t) { c.height = wholeNumberOf(t); })}));
  column->addWidget(addField(
      {.label = fillTextMarkers(orders.declaredValueWithSymbol(), {{u"symbol", symbol}}),
       .hint = orders.declaredValueHint(),
       .serverKey = QStringLiteral("declared_value"),
       .checks = {requiredCheck(), numericCheck(), yalidineBoundCheck(0, false, orders.amountNotNegative()),
                  yalidineBoundCheck(150000, true, orders.declaredValueLimit())},
       .numeric = true,
       .initial = QString::number(request.declaredValue)},
      changeOf([](auto& c, const QString& t) { c.declaredValue = wholeNumberOf(t); })));

  column->addWidget(dispatchSectionHeading(dialog.deliveryInformation()));
  freeShipping_ = new DispatchSwitchRow(dialog.freeShipping(), dialog.senderPays(), request.freeShipping);
  connect(freeShipping_, &DispatchSwitchRow::toggled, this, [this](bool on) {
    quelva::YalidineRequestChanges changes;
    changes.freeShipping = on;
    session_.edit(changes);
  });
  // Locks the switch and words it as imposed by the store's settings. The position is not touched
  // here: it still comes from the request.
  if (session_.forceFreeShipping()) {
    freeShipping_->setLocked(true);
    freeShipping_->setTitle(dialog.freeShippingForced());
    freeShipping_->setSubtitle(dialog.forcedInSettings());
  }
  column->addWidget(freeShipping_);
  // The subtitle is provisional: render() replaces it with a refusal about the pickup choice, and
  // puts this text back when there is none.
  stopDesk_ = new DispatchSwitchRow(dialog.pickupFromCenter(), dialog.pickupFromCenter(), request.isStopDesk);
  connect(stopDesk_, &DispatchSwitchRow::toggled, this, [this](bool on) { session_.setStopDesk(on); });
  column->addWidget(stopDesk_);
  // The pickup centre opens under the switch that asks for it: turning it
  // moves nothing above it, the switch itself included.
  column->addWidget(centreArea_);
  // Its value also decides whether the field below is shown and active.
  exchange_ = new DispatchSwitchRow(dialog.exchangeRequest(), dialog.exchangeRequestDescription(), request.hasExchange);
  connect(exchange_, &DispatchSwitchRow::toggled, this, [this](bool on) {
    quelva::YalidineRequestChanges changes;
    changes.hasExchange = on;
    session_.edit(changes);
  });
  column->addWidget(exchange_);
  // The product to take back matters only in an exchange. `active` asks the session each time, so
  // that this required field follows the switch instead of the value it was built with.
  productToCollect_ = addField({.label = dialog.productToCollect(),
                                .hint = dialog.productToCollectDescription(),
                                .serverKey = QStringLiteral("product_to_collect"),
                                .checks = {requiredCheck()},
                                .timing = CheckTiming::onSave,
                                .initial = request.productToCollect.value_or(QString()),
                                .active = [this] { return session_.request().hasExchange; }},
                               changeOf([](auto& c, const QString& t) { c.productToCollect = std::optional<QString>(t); }));
  column->addWidget(productToCollect_);

  connect(&session_, &YalidineSendSession::changed, this, &YalidineSendForm::render);
  // Must stay last, since render() uses the pickers, the switches, the centre widgets and
  // productToCollect_, all created above.
  render();
}

YalidineSendForm::~YalidineSendForm() = default;

DispatchTextField* YalidineSendForm::field(const QString& key) const { return dispatchFieldByKey(fields_, key); }

// Brings the controls in line with the session. It does not rewrite the text fields, so a redraw
// during typing leaves the merchant's text and cursor alone.
void YalidineSendForm::render() {
  const YalidineMatchingState& state = session_.matching();
  const quelva::YalidineOrderCreateRequest& request = state.request;
  // Comes first because the pickup row below reads its error from the form, and would otherwise
  // show the previous answer's.
  form_->setServerError(session_.validationError());

  wilaya_->setChosen(wilayaPickerEntry(state.selectedStateCode));
  QList<PickerEntry> communes;
  std::optional<PickerEntry> chosen;
  for (const YalidineCommune& commune : state.communes) {
    // A pickup parcel can go only to a commune with a centre: with pickup on, one whose centerIds
    // is empty is listed but cannot be picked.
    const bool enabled = !request.isStopDesk || !commune.centerIds.isEmpty();
    communes.append(PickerEntry{commune.name, yalidineLocalizedName(commune.name, commune.city.locales), {}, enabled});
    // The listed entry is reused so that the chosen commune shows its localized name.
    if (commune.name == request.toCommuneName) chosen = communes.last();
  }
  // The list may be empty or still loading while the request already names a commune. Its raw name
  // is shown then, so the picker does not look unfilled.
  if (!chosen && !request.toCommuneName.isEmpty()) chosen = PickerEntry{request.toCommuneName, request.toCommuneName};
  commune_->setEntries(communes);
  commune_->setChosen(chosen);
  commune_->setLoading(state.isLoadingCommunes);
  // The button is hidden during a load, so a second one is not started from it, and without a
  // wilaya there is nothing to load.
  loadCommunes_->setVisible(state.communes.isEmpty() && !state.isLoadingCommunes && !state.selectedStateCode.isEmpty());

  freeShipping_->setChecked(request.freeShipping);
  stopDesk_->setChecked(request.isStopDesk);
  exchange_->setChecked(request.hasExchange);
  // The server's refusal about pickup has no text field of its own, so it takes the place of the
  // switch's subtitle, flagged as an error.
  const std::optional<QString> stopDeskError = form_->fieldError(QStringLiteral("isStopDesk"));
  stopDesk_->setSubtitle(stopDeskError.value_or(sendTexts().yalidine().dialog().pickupFromCenter()),
                         stopDeskError.has_value());
  productToCollect_->setVisible(request.hasExchange);
  renderCentres();
}

// Chooses between the centre field, its loading state and the notice without centres, then
// rebuilds the commune buttons that go with the notice.
void YalidineSendForm::renderCentres() {
  const YalidineMatchingState& state = session_.matching();
  const quelva::YalidineOrderCreateRequest& request = state.request;
  centreArea_->setVisible(request.isStopDesk);
  // True when no commune is chosen yet or when centres are listed. A chosen commune with an empty
  // list gives false, and once loading ends the notice stands in the field's place.
  const bool dropDown = request.toCommuneName.isEmpty() || !state.centers.isEmpty();
  centrePlace_->setLoading(state.isLoadingCenters);
  centrePlace_->setVisible(state.isLoadingCenters || dropDown);
  // Hidden on purpose without centres to choose from: then it asks for none.
  if (!state.isLoadingCenters) centre_->setVisible(dropDown);
  noCentre_->setVisible(!state.isLoadingCenters && !dropDown);
  QList<QPair<QString, QString>> choices;
  // The first value is what the session receives as the stop desk id: the centerId, or the id of a
  // centre that lacks one.
  for (const YalidineCenter& centre : state.centers)
    choices.append({centre.centerId.isEmpty() ? centre.id : centre.centerId, centre.name});
  centre_->setChoices(choices, request.stopDeskId);

  // Deleted later, not at once: this redraw can be caused by the click of one of these very
  // buttons, which must survive until its signal has returned.
  for (QPushButton* chip : chips_) chip->deleteLater();
  chips_.clear();
  // isHidden() tells whether the notice itself was hidden, even before the panel is on screen;
  // isVisible() would be false then and the first draw would make no buttons. Pickup is tested
  // apart, because hiding centreArea_ does not mark the notice inside it as hidden.
  if (noCentre_->isHidden() || !request.isStopDesk) return;
  for (const YalidineCommune& commune : state.communes) {
    // Offers just the communes that would help: those with a centre, without the one already
    // chosen.
    if (commune.centerIds.isEmpty() || commune.name == request.toCommuneName) continue;
    auto* chip = new QPushButton(isolatedText(yalidineLocalizedName(commune.name, commune.city.locales)));
    chip->setObjectName(QStringLiteral("yalidineCentreChip"));
    setThemeRole(chip, ThemeRole::outlinedButton);
    // A copy for the button to keep, since the session's list may be replaced before the click.
    const YalidineCommune target = commune;
    connect(chip, &QPushButton::clicked, this, [this, target] { session_.pickCommuneWithCentre(target); });
    chipColumn_->addWidget(chip);
    chips_ << chip;
  }
}

// Comes back with a null pointer when no panel could be opened. `order` and `store` are the
// coroutine's own copies, but `http` is a reference and must stay alive throughout the wait.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToYalidineDialog(QWidget* context, quelva::Order order,
                                                                 quelva::Store store, quelva::HttpClient& http) {
  // The widget may be destroyed while the request is being built; the guard then turns null, which
  // the bare `context` pointer would not show.
  const QPointer<QWidget> guard(context);
  if (!context) co_return QPointer<CarrierSendPanel>();
  // Tested before the integration is read below, and answered with a message since there is no
  // account to send through.
  if (!store.integrations.yalidine) {
    SnackbarContextX::showErrorSnackBar(context, sendTexts().yalidine().bulkSend().notConnected());
    co_return QPointer<CarrierSendPanel>();
  }
  const quelva::YalidineDeliveryIntegration integration = *store.integrations.yalidine;
  std::optional<quelva::YalidineOrderCreateRequest> request;
  // Kept instead of handled in the catch block: the message needs `context`, and whether that
  // still exists is checked first.
  std::exception_ptr failure;
  try {
    request = co_await buildDefaultYalidineRequest(order, store, integration, http);
  } catch (...) {
    failure = std::current_exception();
  }
  // With its widget gone, neither a panel nor an error message has a place to appear, so even a
  // failure ends silently.
  if (!guard) co_return QPointer<CarrierSendPanel>();
  if (failure) {
    SnackbarContextX::showErrorSnackBar(context, errorText(failure));
    co_return QPointer<CarrierSendPanel>();
  }
  // Created after the request is known to be there, so the dereference is covered by the failure
  // check above.
  auto* session = new YalidineSendSession(order, store, *request, http);
  CarrierSendPanel* panel = openCarrierSendPanel(
      context, session, QStringLiteral("yalidineSendPanel"), {},
      [session](FormKey& key) -> QWidget* { return new YalidineSendForm(key, *session); });
  // The initial commune load, once the panel stands.
  if (panel) QMetaObject::invokeMethod(panel, [session] { session->loadInitialCommunes(); }, Qt::QueuedConnection);
  co_return QPointer<CarrierSendPanel>(panel);
}

}  // namespace ravureda

#include "moc_yalidine_send_panel.cpp"
