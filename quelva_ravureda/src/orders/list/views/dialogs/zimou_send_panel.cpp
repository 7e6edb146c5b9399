/*
 * Shows the form for sending one order with Zimou Express and opens it in a carrier panel.
 * showSendToZimouExpressDialog first turns away orders that cannot be sent, then loads the wilayas
 * and builds a ZimouSendSession with them. The form and the session share one draft: each field
 * writes its value into it through the session, and zimouSendBody defines how those values go out.
 * The session's changed signal leads back to render, which refreshes the server errors and the
 * commune list.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_session.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Looks up the language on each call, so texts fetched after a wait are in the language current at
// that moment.
const Translations& zimouPanelTexts() { return LocaleSettings::instance().currentTranslations(); }

// A whole number typed in a field, else `fallback`.
qint64 zimouWholeOr(const QString& text, qint64 fallback) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? value : fallback;
}

}  // namespace

// The form keeps a reference to the session, so the session has to outlive it. Starting values are
// read from the draft once, here; later changes to the draft do not rewrite the text fields.
ZimouSendForm::ZimouSendForm(FormKey& key, ZimouSendSession& session, QWidget* parent)
    : QWidget(parent), session_(session), form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("zimouSendForm"));
  const Translations& texts = zimouPanelTexts();
  const auto& zimou = texts.ordersView().dialogs().zimou();
  const auto& noest = texts.app().orders().dialogs().noest();
  const auto& dialogs = texts.ordersView().dialogs();
  const ZimouSendDraft& draft = session_.draft();
  QVBoxLayout* column = dispatchFormColumn(this, *form_, errorSlot_);

  packageType_ = new DispatchChoiceField(*form_, noest.packageType(), noest.packageType(), QString(), {});
  // Choice keys are the draft's numbers as text, so the number has to be formatted the same way
  // for the current choice to be found.
  packageType_->setChoices({{QStringLiteral("1"), noest.standardClassic()},
                            {QStringLiteral("2"), noest.express()},
                            {QStringLiteral("3"), noest.premium()}},
                           QString::number(draft.packageType));
  connect(packageType_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    // A cleared choice puts back 1, the draft's default.
    session_.edit([&](ZimouSendDraft& d) { d.packageType = value ? value->toLongLong() : 1; });
  });
  column->addWidget(packageType_);
  deliveryType_ = new DispatchChoiceField(*form_, noest.deliveryType(), noest.deliveryType(),
                                          QStringLiteral("delivery_type"), {});
  // These keys are what zimouSendBody tests: 3 becomes "point relais", 11 "Flexible" and the rest
  // "Express". Keys and branches have to change together.
  deliveryType_->setChoices({{QStringLiteral("2"), zimou.express()},
                             {QStringLiteral("3"), zimou.pickupPoint()},
                             {QStringLiteral("11"), zimou.flexible()}},
                            QString::number(draft.deliveryType));
  connect(deliveryType_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    session_.edit([&](ZimouSendDraft& d) { d.deliveryType = value ? value->toLongLong() : 2; });
  });
  column->addWidget(deliveryType_);

  // Each addField call below pairs a server key and checks with a setter that puts the typed text
  // into the draft. The fields are gathered in fields_, where field() finds them.
  const auto addField = dispatchRequestFields<ZimouSendDraft>(this, *form_, session_, fields_);
  column->addLayout(dispatchSideBySide(
      {addField({.label = noest.firstName(),
                 .serverKey = QStringLiteral("client_first_name"),
                 .checks = {requiredCheck(), maxLengthCheck(100)},
                 .initial = draft.firstName},
                [](ZimouSendDraft& d, const QString& t) { d.firstName = t; }),
       addField({.label = zimou.lastNameLabel(),
                 .serverKey = QStringLiteral("client_last_name"),
                 .checks = {requiredCheck(), maxLengthCheck(100)},
                 .initial = draft.lastName},
                [](ZimouSendDraft& d, const QString& t) { d.lastName = t; })}));
  // The second phone is optional: its length check lets an empty value pass, and zimouSendBody
  // then sends null rather than an empty text.
  column->addLayout(dispatchSideBySide(
      {addField({.label = noest.customerPhone(),
                 .serverKey = QStringLiteral("client_phone"),
                 .checks = {requiredCheck(), maxLengthCheck(20)},
                 .initial = draft.phone},
                [](ZimouSendDraft& d, const QString& t) { d.phone = t; }),
       addField({.label = zimou.secondPhoneLabel(),
                 .serverKey = QStringLiteral("client_phone2"),
                 .checks = {maxLengthCheck(20, EmptyValues::pass)},
                 .initial = draft.phone2},
                [](ZimouSendDraft& d, const QString& t) { d.phone2 = t; })}));
  column->addWidget(addField({.label = zimou.addressLabel(),
                              .serverKey = QStringLiteral("client_address"),
                              .checks = {requiredCheck(), minLengthCheck(5), maxLengthCheck(500)},
                              .lines = 2,
                              .initial = draft.address},
                             [](ZimouSendDraft& d, const QString& t) { d.address = t; }));
  wilaya_ = new DispatchChoiceField(*form_, zimou.wilayaLabel(), zimou.wilayaLabel(), QStringLiteral("wilaya"),
                                    [] { return true; });
  QList<QPair<QString, QString>> wilayas;
  // The key is the bare id, and the label shows id and name with two spaces between, so the user
  // can find a wilaya by either.
  for (const quelva::places::ZimouState& state : session_.wilayas())
    wilayas.append({QString::number(state.id), QString::number(state.id) + QStringLiteral("  ") + state.name});
  wilaya_->setChoices(wilayas, QString::number(draft.wilayaId));
  connect(wilaya_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    // Goes through pickWilaya instead of a plain edit, because the communes on offer belong to one
    // wilaya and are held by the session as well.
    session_.pickWilaya(value ? std::optional<qint64>(value->toLongLong()) : std::nullopt);
  });
  column->addWidget(wilaya_);
  // Created without choices; the render call at the end of the constructor fills it and decides
  // whether it is visible.
  commune_ = new DispatchChoiceField(*form_, texts.ordersView().dialogs().ecomanager().commune(),
                                     texts.ordersView().dialogs().ecomanager().commune(), QStringLiteral("commune"),
                                     [] { return true; });
  connect(commune_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    session_.edit([&](ZimouSendDraft& d) {
      // A cleared commune becomes no value rather than 0, which makes zimouSendBody send the
      // wilaya's name as the commune.
      d.communeId = value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
    });
  });
  column->addWidget(commune_);
  column->addWidget(addField({.label = noest.productsDescription(),
                              .serverKey = QStringLiteral("product"),
                              .checks = {requiredCheck(), maxLengthCheck(1000)},
                              .lines = 2,
                              .initial = draft.description},
                             [](ZimouSendDraft& d, const QString& t) { d.description = t; }));
  // Emptying a field puts 1 for the quantity or 0 for the price into the draft, while
  // requiredCheck still judges the empty text itself.
  column->addLayout(dispatchSideBySide(
      {addField({.label = zimou.quantityLabel(),
                 .serverKey = QStringLiteral("quantity"),
                 .checks = {requiredCheck(), numericCheck(), minCheck(1)},
                 .numeric = true,
                 .initial = QString::number(draft.quantity)},
                [](ZimouSendDraft& d, const QString& t) { d.quantity = zimouWholeOr(t, 1); }),
       addField({.label = zimou.priceLabel(),
                 .serverKey = QStringLiteral("price"),
                 .checks = {requiredCheck(), numericCheck(), minCheck(0)},
                 .numeric = true,
                 .initial = QString::number(draft.price)},
                [](ZimouSendDraft& d, const QString& t) { d.price = zimouWholeOr(t, 0); })}));
  freeDelivery_ = new DispatchSwitchRow(noest.freeShipping(), noest.customerNotPayShipping(), draft.freeDelivery);
  connect(freeDelivery_, &DispatchSwitchRow::toggled, this,
          [this](bool on) { session_.edit([&](ZimouSendDraft& d) { d.freeDelivery = on; }); });
  canBeOpened_ = new DispatchSwitchRow(noest.packageOpened(), noest.allowCustomerOpenPackage(), draft.canBeOpened);
  connect(canBeOpened_, &DispatchSwitchRow::toggled, this,
          [this](bool on) { session_.edit([&](ZimouSendDraft& d) { d.canBeOpened = on; }); });
  // The lambda runs on the spot and places both switch rows, so they have to exist before this
  // statement.
  QWidget* switches = dispatchSectionCard(QString(), [&] {
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(freeDelivery_);
    rows->addWidget(canBeOpened_);
    return box;
  }());
  column->addWidget(switches);

  dimensionsToggle_ = new QToolButton;
  dimensionsToggle_->setObjectName(QStringLiteral("zimouDimensionsToggle"));
  dimensionsToggle_->setText(zimou.dimensionsOptional());
  dimensionsToggle_->setCheckable(true);
  dimensionsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  dimensionsToggle_->setArrowType(Qt::DownArrow);
  column->addWidget(dimensionsToggle_, 0, Qt::AlignLeading);
  dimensions_ = new QWidget;
  auto* dimensionColumn = new QVBoxLayout(dimensions_);
  dimensionColumn->setContentsMargins(0, 0, 0, 0);
  // The measures carry no checks. Text that is not a whole number falls back to 1 for the weight
  // and 10 for a side, while a typed 0 is kept and goes out as null.
  dimensionColumn->addWidget(addField({.label = dialogs.weightKg(),
                                       .serverKey = QStringLiteral("weight"),
                                       .numeric = true,
                                       .initial = QString::number(draft.weight)},
                                      [](ZimouSendDraft& d, const QString& t) { d.weight = zimouWholeOr(t, 1); }));
  dimensionColumn->addLayout(dispatchSideBySide(
      {addField({.label = dialogs.lengthCm(), .serverKey = QStringLiteral("length"), .numeric = true,
                 .initial = QString::number(draft.length)},
                [](ZimouSendDraft& d, const QString& t) { d.length = zimouWholeOr(t, 10); }),
       addField({.label = dialogs.widthCm(), .serverKey = QStringLiteral("width"), .numeric = true,
                 .initial = QString::number(draft.width)},
                [](ZimouSendDraft& d, const QString& t) { d.width = zimouWholeOr(t, 10); }),
       addField({.label = dialogs.heightCm(), .serverKey = QStringLiteral("height"), .numeric = true,
                 .initial = QString::number(draft.height)},
                [](ZimouSendDraft& d, const QString& t) { d.height = zimouWholeOr(t, 10); })}));
  // Closed at first, but the values inside still count: a send without opening this part carries
  // weight 1 and sides of 10 from the draft.
  dimensions_->hide();
  column->addWidget(dimensions_);
  // Opening and closing changes the view alone; the draft keeps what was typed.
  connect(dimensionsToggle_, &QToolButton::toggled, this, [this](bool open) {
    dimensions_->setVisible(open);
    dimensionsToggle_->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
  });

  connect(&session_, &ZimouSendSession::changed, this, &ZimouSendForm::render);
  // The first render is called by hand, as no changed signal has come yet. It must stay after the
  // creation of commune_, which it uses.
  render();
}

// Finds text fields alone; the choice fields and switches are not put into fields_.
DispatchTextField* ZimouSendForm::field(const QString& key) const { return dispatchFieldByKey(fields_, key); }

// Runs on every change of the session, which includes edits made in this form. It leaves the text
// fields' contents alone, so typing is not disturbed.
void ZimouSendForm::render() {
  form_->setServerError(session_.validationError());
  const ZimouSendDraft& draft = session_.draft();
  // A wilaya without loaded communes hides the field instead of showing an empty list.
  commune_->setVisible(!session_.communes().isEmpty());
  QList<QPair<QString, QString>> communes;
  for (const quelva::places::ZimouCity& city : session_.communes()) communes.append({QString::number(city.id), city.name});
  const std::optional<QString> chosen = draft.communeId ? std::optional<QString>(QString::number(*draft.communeId))
                                                        : std::nullopt;
  commune_->setChoices(communes, chosen);
  // The form stays usable after this message: with no communes loaded, zimouSendBody uses the
  // wilaya's name for the commune.
  if (session_.communeFailure()) SnackbarContextX::showErrorSnackBar(this, *session_.communeFailure());
}

// Every early return gives a null pointer, so callers have to test the result. Order and store are
// taken by value because they are used after the wait for the wilayas.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToZimouExpressDialog(QWidget* context, quelva::Order order,
                                                                     quelva::Store store, quelva::HttpClient& http) {
  // The widget can be destroyed while the states are loading. The QPointer then turns null,
  // whereas the raw pointer would dangle.
  const QPointer<QWidget> guard(context);
  if (!context) co_return QPointer<CarrierSendPanel>();
  const auto& zimou = zimouPanelTexts().ordersView().dialogs().zimou();
  // The optional is tested before it is dereferenced; a missing integration and an inactive one
  // get the same message.
  if (!store.integrations.zimou || !store.integrations.zimou->active) {
    SnackbarContextX::showErrorSnackBar(context, zimou.notConfigured());
    co_return QPointer<CarrierSendPanel>();
  }
  // Tested before any request, so an order already marked costs no network call and opens no
  // second send.
  if (zimouIsSent(order)) {
    // What this machine kept of its send ends here.
    quelva::DispatchLedger::current().settleFrom(order);
    SnackbarContextX::showInfoSnackBar(context, zimou.alreadySent());
    co_return QPointer<CarrierSendPanel>();
  }
  QList<quelva::places::ZimouState> wilayas;
  // Holding the exception lets the guard be checked first, for success and failure alike, before
  // any message is shown on the widget.
  std::exception_ptr failure;
  try {
    wilayas = co_await loadZimouStates(store.id, http);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard) co_return QPointer<CarrierSendPanel>();
  if (failure) {
    // The texts are fetched again rather than taken from the reference made before the wait,
    // during which the language may have changed.
    SnackbarContextX::showErrorSnackBar(context, zimouPanelTexts().ordersView().dialogs().zimou().loadStatesFailed(errorText(failure)));
    co_return QPointer<CarrierSendPanel>();
  }
  auto* session = new ZimouSendSession(order, store, wilayas, http);
  // The builder gets the panel's FormKey, which ties the form's fields to the panel. It captures
  // the session pointer, so the session must still exist whenever the builder runs.
  CarrierSendPanel* panel = openCarrierSendPanel(
      context, session, QStringLiteral("zimouSendPanel"), {},
      [session](FormKey& key) -> QWidget* { return new ZimouSendForm(key, *session); });
  // The QPointer turns null once the panel is deleted, so a caller can hold it without tracking
  // when the panel closes.
  co_return QPointer<CarrierSendPanel>(panel);
}

}  // namespace ravureda

#include "moc_zimou_send_panel.cpp"
