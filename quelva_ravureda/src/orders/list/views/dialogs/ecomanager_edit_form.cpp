/*
 * Turns an Ecomanager package, with its order as the fallback, into editable values, shows them in
 * a form, and turns them back into an order to send. The values object is the state everything
 * shares: each field writes its edits into it, the product boxes and place lists are redrawn from
 * it, and the built order is read from it rather than from the widgets. A refusal is kept beside
 * it and decides which product boxes are marked and which server key each product field listens
 * to. The dialog functions at the end wrap the form: submit builds the order, optionally awaits a
 * submitter that can hand a refusal back to the form, and closes the dialog only once the order is
 * accepted.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_edit_form.h"

#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace ravureda {
namespace {

// The dinar's symbol of the amounts and price labels.
QString ecomanagerDinar() {
  // Read at each call, so a label callback that uses it picks up the symbol of the language now in
  // use.
  return LocaleSettings::instance().currentTranslations().app().general().selectedCurrency().symbol();
}

const Translations& ecomanagerEditTexts() { return LocaleSettings::instance().currentTranslations(); }
const auto& ecomanagerDialogTexts() { return ecomanagerEditTexts().ordersView().dialogs(); }
const auto& ecomanagerOwnTexts() { return ecomanagerDialogTexts().ecomanager(); }

// A caption with the dinar's symbol: "Price (دج)".
QString ecomanagerWithDinar(const QString& caption) {
  return caption + QStringLiteral(" (") + ecomanagerDinar() + QLatin1Char(')');
}

// A package value as text; null and missing give none.
std::optional<QString> ecomanagerValueText(const quelva::Json& value) {
  if (value.isNull()) return std::nullopt;
  // An empty string is returned as a present value, not as none. Callers that fall back with
  // value_or() therefore keep an empty package value; those that want it skipped go through
  // ecomanagerNonEmpty().
  if (value.isString()) return value.toString();
  // Numbers and other values have no string of their own and are written as JSON, so a wilaya
  // stored as the number 16 reads "16".
  return value.dumpString();
}

// Only a text of length zero becomes none; one made of blanks is kept as it is.
std::optional<QString> ecomanagerNonEmpty(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

// A line's quantity or price: a number as it is, a text read without its
// blanks; halves away from zero; 0 for anything unreadable.
qint64 ecomanagerWholeOf(const quelva::Json& value) {
  double number = 0;
  if (value.isNumber()) {
    number = value.toDouble();
  } else if (value.isString()) {
    bool ok = false;
    number = value.toString().trimmed().toDouble(&ok);
    if (!ok) number = 0;
  }
  // Converting an infinite or NaN double to an integer is undefined, hence the check before the
  // cast. 2.5 gives 3, -2.5 gives -3, and a bool or null, which neither branch reads, stays 0.
  return std::isfinite(number) ? static_cast<qint64>(std::round(number)) : 0;
}

// Reads a typed quantity or price back as a whole number: "3" gives 3, "1500.5" gives 1501, and an
// empty or unreadable text gives 0.
qint64 ecomanagerWholeOfText(const QString& text) {
  bool ok = false;
  // The integer reading comes first because a double holds whole numbers exactly only up to 2^53;
  // a longer number would lose digits on the way through the second reading.
  const qint64 whole = text.trimmed().toLongLong(&ok);
  if (ok) return whole;
  const double number = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(number) ? static_cast<qint64>(std::round(number)) : 0;
}

}  // namespace

// The package's own lines win as a whole; the order's items are used only when not one usable line
// was found, so the two sources are never mixed. A package whose products are missing, empty or
// hold no object falls back to the items, and an order without items then gives an empty list.
QList<EcomanagerProductLine> ecomanagerProductsOf(const quelva::Json& payload, const quelva::Order& order) {
  QList<EcomanagerProductLine> lines;
  const quelva::Json products = payload.value(QStringLiteral("products"));
  if (products.isArray())
    for (qsizetype i = 0; i < products.size(); ++i) {
      const quelva::Json item = products.at(i);
      if (!item.isObject()) continue;
      // Quantity and price go through whole numbers before becoming text, so a package price of
      // 1200.6 is shown as "1201", which fits the integer check on the field.
      lines.append({ecomanagerValueText(item.value(QStringLiteral("sku"))).value_or(QString()),
                    QString::number(ecomanagerWholeOf(item.value(QStringLiteral("quantity")))),
                    QString::number(ecomanagerWholeOf(item.value(QStringLiteral("price"))))});
    }
  if (!lines.isEmpty()) return lines;
  for (const quelva::OrderItem& item : order.items)
    lines.append({item.sku.value_or(item.productId),
                  QString::number(static_cast<qint64>(std::round(item.quantity.toDouble()))),
                  QString::number(static_cast<qint64>(std::round(item.price.toDouble())))});
  return lines;
}

// Each value is looked up in the package first and in the order second, so corrections already
// saved in a package survive reopening the form. For the plain texts an empty string in the
// package counts as a value and hides the order's; email and referer URL treat it as missing.
EcomanagerEditValues EcomanagerEditValues::of(const quelva::Json& payload, const quelva::Order& order) {
  const auto text = [&](const char* key) { return ecomanagerValueText(payload.value(QString::fromLatin1(key))); };
  const auto metadata = [&](const char* key) { return ecomanagerValueText(order.metadata.value(QString::fromLatin1(key))); };
  EcomanagerEditValues values;
  values.customerName = text("full_name").value_or(order.customerName.value_or(QString()));
  values.customerPhone = text("telephone").value_or(order.customerPhone.value_or(QString()));
  values.customerPhone2 = text("telephone_2").value_or(metadata("customerPhone2").value_or(QString()));
  // Wilaya and commune have no fallback in the order: when the package lacks them they stay empty
  // and the lists show no choice.
  values.wilaya = text("wilaya").value_or(QString());
  values.commune = text("commune").value_or(QString());
  values.address = text("address").value_or(order.shippingAddress.value_or(QString()));
  // Three sources in turn: the package's note, the customer's note, then the shipping note. The
  // first one present ends the search, even if it is empty.
  values.note = text("note").value_or(order.customerNote.value_or(order.shippingNote.value_or(QString())));
  // The total is taken from the order alone and is only displayed; buildOrder() does not carry it.
  values.total = order.total.toDouble();
  const quelva::Json shipping = payload.value(QStringLiteral("total_shipping"));
  // Only a JSON number is taken from the package. A text such as "500" is passed over for the
  // order's shipping price, or 0 if the order has none; the discount below follows the same rule.
  values.totalShipping = shipping.isNumber() ? shipping.toDouble()
                                             : (order.shippingPrice ? order.shippingPrice->toDouble() : 0.0);
  const quelva::Json discount = payload.value(QStringLiteral("total_discount"));
  values.totalDiscount = discount.isNumber() ? discount.toDouble() : order.discount.toDouble();
  const quelva::Json stopdesk = payload.value(QStringLiteral("is_stopdesk"));
  // A package that holds a bool decides, also when it is false; without one, pickup and store
  // orders start with the switch on.
  values.isStopdesk = stopdesk.isBool() ? stopdesk.toBool()
                                        : order.shippingType == quelva::ShippingType::pickup ||
                                              order.shippingType == quelva::ShippingType::store;
  // Email and referer URL have no field in the form. They are held here so that buildOrder()
  // passes them on unchanged, as it does the discount and the two source order values.
  values.email = ecomanagerNonEmpty(text("email"));
  if (!values.email) values.email = ecomanagerNonEmpty(order.customerEmail);
  values.refererUrl = ecomanagerNonEmpty(text("referer_url"));
  if (!values.refererUrl) values.refererUrl = ecomanagerNonEmpty(metadata("refererUrl"));
  values.sourceOrderId = text("source_order_id").value_or(order.id);
  values.sourceOrderNumber = text("source_order_number").value_or(order.id);
  values.products = ecomanagerProductsOf(payload, order);
  return values;
}

// Reads only the stored values, so it can be called at any moment and returns an independent copy.
// It runs no checks: unreadable quantities and prices become 0 here, and the field checks are what
// tell the user about them.
EcomanagerOrder EcomanagerEditValues::buildOrder() const {
  EcomanagerOrder built;
  built.fullName = customerName.trimmed();
  built.telephone = customerPhone.trimmed();
  // Unlike the name and first phone, these optional texts are not trimmed; they are only left out
  // when empty, so a cleared note is built as no note rather than as an empty one.
  built.telephone2 = ecomanagerNonEmpty(customerPhone2);
  built.wilaya = ecomanagerNonEmpty(wilaya);
  built.commune = ecomanagerNonEmpty(commune);
  built.address = ecomanagerNonEmpty(address);
  built.note = ecomanagerNonEmpty(note);
  built.email = email;
  built.refererUrl = refererUrl;
  for (const EcomanagerProductLine& line : products)
    built.products.append({line.sku.trimmed(), ecomanagerWholeOfText(line.quantity), ecomanagerWholeOfText(line.price)});
  // The field keeps only finite numbers, so the rounding is always defined.
  built.totalShipping = static_cast<qint64>(std::round(totalShipping));
  // Rounds to whole dinars with halves away from zero: 199.5 becomes 200.
  built.totalDiscount = static_cast<qint64>(std::round(totalDiscount));
  built.isStopdesk = isStopdesk;
  built.sourceOrderId = sourceOrderId;
  built.sourceOrderNumber = sourceOrderNumber;
  return built;
}

std::optional<QString> ecomanagerProductError(const std::optional<LaravelValidationError>& error, int line,
                                              const QString& field) {
  if (!error) return std::nullopt;
  for (const QString& key : {QStringLiteral("products.%1.%2").arg(line).arg(field), QStringLiteral("products.") + field,
                             field})
    if (const std::optional<QString> message = error->getFieldError(key)) return message;
  return std::nullopt;
}

// A message under "products.sku" or plain "sku" names no line, so it counts as an error of every
// line, and every box is marked.
bool ecomanagerProductLineHasError(const std::optional<LaravelValidationError>& error, int line) {
  for (const char* field : {"sku", "quantity", "price"})
    if (ecomanagerProductError(error, line, QString::fromLatin1(field))) return true;
  return false;
}

// The stored values must be filled before any field is made, since the fields take their initial
// text from them. The place lists and product boxes are created empty here and filled at the end
// by renderPlaces() and buildProducts(), the same methods that redraw them later.
EcomanagerEditForm::EcomanagerEditForm(FormKey& key, const quelva::Json& payload, const quelva::Order& order,
                                       KeptRefusal error, QWidget* parent)
    : QWidget(parent),
      values_(EcomanagerEditValues::of(payload, order)),
      error_(std::move(error)),
      form_(new DispatchForm(key, this)) {
  setObjectName(QStringLiteral("ecomanagerEditForm"));
  const int gap = UiScale::instance().px(12);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(gap);
  column->addWidget(new DispatchErrorSlot(*form_));

  // Ties one text field to one stored value: each edit is written through onEdit at once, so
  // nothing has to be collected from the widgets on submit. The field also joins the list that
  // field() searches; product fields are kept apart because they are rebuilt.
  const auto addField = [&](DispatchFieldOptions options, std::function<void(EcomanagerEditValues&, const QString&)> onEdit) {
    auto* field = new DispatchTextField(*form_, std::move(options));
    connect(field, &DispatchTextField::edited, this, [this, onEdit](const QString& text) { onEdit(values_, text); });
    fields_ << field;
    return field;
  };
  auto* customer = new QWidget;
  auto* customerColumn = new QVBoxLayout(customer);
  customerColumn->setContentsMargins(0, 0, 0, 0);
  customerColumn->addWidget(addField({.label = [] { return ecomanagerOwnTexts().customerName(); },
                                      .serverKey = QStringLiteral("full_name"),
                                      .checks = {requiredCheck(), maxLengthCheck(100)},
                                      .initial = values_.customerName},
                                     [](auto& v, const QString& t) { v.customerName = t; }));
  customerColumn->addLayout(dispatchSideBySide({addField({.label = [] { return ecomanagerOwnTexts().phoneNumber(); },
                                                          .serverKey = QStringLiteral("telephone"),
                                                          .checks = {requiredCheck(), maxLengthCheck(20)},
                                                          .initial = values_.customerPhone},
                                                         [](auto& v, const QString& t) { v.customerPhone = t; }),
                                                addField({.label = [] { return ecomanagerOwnTexts().phoneNumber2(); },
                                                          .serverKey = QStringLiteral("telephone_2"),
                                                          .checks = {maxLengthCheck(20, EmptyValues::pass)},
                                                          .initial = values_.customerPhone2},
                                                         [](auto& v, const QString& t) { v.customerPhone2 = t; })}));
  column->addWidget(dispatchSectionCard([] { return ecomanagerOwnTexts().customerInformation(); }, customer));

  auto* delivery = new QWidget;
  auto* deliveryColumn = new QVBoxLayout(delivery);
  deliveryColumn->setContentsMargins(0, 0, 0, 0);
  wilaya_ = new DispatchChoiceField(
      *form_, [] { return ecomanagerDialogTexts().stateLabel(); }, [] { return ecomanagerDialogTexts().stateLabel(); },
      QStringLiteral("wilaya"), [] { return true; }, CheckTiming::always);
  connect(wilaya_, &DispatchChoiceField::chosen, this, [this](const std::optional<QString>& value) {
    // Choosing the wilaya already held must not touch the commune. A different one makes the old
    // commune meaningless, so it is cleared before renderPlaces() loads the new wilaya's list;
    // otherwise the old commune would be shown as an extra entry and sent.
    if (value.value_or(QString()) == values_.wilaya) return;
    values_.wilaya = value.value_or(QString());
    values_.commune.clear();
    renderPlaces();
  });
  commune_ = new DispatchChoiceField(
      *form_, [] { return ecomanagerOwnTexts().commune(); }, [] { return ecomanagerOwnTexts().commune(); },
      QStringLiteral("commune"), [] { return true; }, CheckTiming::always);
  connect(commune_, &DispatchChoiceField::chosen, this,
          [this](const std::optional<QString>& value) { values_.commune = value.value_or(QString()); });
  deliveryColumn->addLayout(dispatchSideBySide({wilaya_, commune_}));
  deliveryColumn->addWidget(addField({.label = [] { return ecomanagerDialogTexts().addressLabel(); },
                                      .serverKey = QStringLiteral("address"),
                                      .checks = {requiredCheck(), maxLengthCheck(200)},
                                      .lines = 2,
                                      .initial = values_.address},
                                     [](auto& v, const QString& t) { v.address = t; }));
  stopdesk_ = new DispatchSwitchRow([] { return ecomanagerOwnTexts().stopdeskPickup(); },
                                    [] { return ecomanagerOwnTexts().stopdeskDescription(); }, values_.isStopdesk);
  connect(stopdesk_, &DispatchSwitchRow::toggled, this, [this](bool on) { values_.isStopdesk = on; });
  deliveryColumn->addWidget(stopdesk_);
  column->addWidget(dispatchSectionCard([] { return ecomanagerOwnTexts().deliveryInformation(); }, delivery));

  auto* details = new QWidget;
  auto* detailsColumn = new QVBoxLayout(details);
  detailsColumn->setContentsMargins(0, 0, 0, 0);
  detailsColumn->addWidget(dispatchSectionHeading([] { return ecomanagerOwnTexts().productsList(); }));
  // A layout of its own for the product boxes, so that buildProducts() can replace them all
  // without disturbing the heading above or the button, total and fields below.
  productColumn_ = new QVBoxLayout;
  productColumn_->setSpacing(gap);
  detailsColumn->addLayout(productColumn_);
  auto* add = new QToolButton;
  add->setObjectName(QStringLiteral("ecomanagerAddProduct"));
  bindTexts(add, [add] { add->setText(ecomanagerDialogTexts().addProduct()); });
  connect(add, &QToolButton::clicked, this, &EcomanagerEditForm::addProduct);
  detailsColumn->addWidget(add, 0, Qt::AlignLeading);
  auto* total = new QLabel;
  // Formatted inside the binding so that both the caption and the currency symbol are renewed when
  // the language changes.
  bindTexts(total, [this, total] {
    total->setText(ecomanagerDialogTexts().totalAmount() + QStringLiteral(": ") +
                   moneyText(MoneyForm::carrierDialogTotal, values_.total, ecomanagerDinar()));
  });
  total->setObjectName(QStringLiteral("ecomanagerTotal"));
  detailsColumn->addWidget(total);
  detailsColumn->addWidget(
      addField({.label = [] { return ecomanagerWithDinar(ecomanagerDialogTexts().shippingPrice()); },
                .serverKey = QStringLiteral("total_shipping"),
                .checks = {numericCheck(EmptyValues::pass)},
                .numeric = true,
                .initial = moneyText(MoneyForm::carrierDialogTotal, values_.totalShipping)},
               [](auto& v, const QString& t) {
                 // An emptied or unreadable field keeps the last number, and only a
                 // finite one is kept: rounding "1e400" would be undefined.
                 bool ok = false;
                 const double number = t.trimmed().toDouble(&ok);
                 if (ok && std::isfinite(number)) v.totalShipping = number;
               }));
  detailsColumn->addWidget(addField({.label = [] { return ecomanagerOwnTexts().notes(); },
                                     .serverKey = QStringLiteral("note"),
                                     .checks = {maxLengthCheck(500, EmptyValues::pass)},
                                     .lines = 3,
                                     .initial = values_.note},
                                    [](auto& v, const QString& t) { v.note = t; }));
  column->addWidget(dispatchSectionCard([] { return ecomanagerDialogTexts().orderDetails(); }, details));

  const QColor blue = currentTheme().colorScheme.primary;
  auto* banner = new AlertCard(new LineIconWidget(LineIcon::infoOutline, blue, 20), blue,
                               ecomanagerOwnTexts().statusUpdatedViaWebhook());
  onLanguageChange(banner, [banner] { banner->titleLabel()->setText(ecomanagerOwnTexts().statusUpdatedViaWebhook()); });
  banner->setObjectName(QStringLiteral("ecomanagerWebhookBanner"));
  column->addWidget(banner);
  column->addStretch(1);

  // The form gets the refusal's general state here, while buildProducts() reads the kept refusal
  // again for itself to choose borders and server keys.
  form_->setServerError(error_.read());
  renderPlaces();
  buildProducts();
  // The kept refusal and the shell's line of a refused submit are worded
  // again in the new language; the line only while the shell still shows it.
  onLanguageChange(this, [this] {
    form_->setServerError(error_.read());
    if (refusedShown_ && form_->key().error()) showRefused();
  });
}

// Replaces the kept refusal with a note that is asked for again whenever the refusal is read, so
// its wording can follow the language. The note carries no field messages, so it marks no product
// box. An empty function leaves the present refusal in place, and a function returning none leaves
// no error to show.
void EcomanagerEditForm::showStanding(std::function<std::optional<QString>()> standing) {
  if (!standing) return;
  error_ = KeptRefusal::wordedBy([standing = std::move(standing)]() -> std::optional<LaravelValidationError> {
    const std::optional<QString> note = standing();
    if (!note) return std::nullopt;
    return LaravelValidationError(*note, {});
  });
  form_->setServerError(error_.read());
}

// The boxes are rebuilt because a product field's server key and a box's border are fixed when
// they are made. What the user typed is not lost, since the new fields start from the stored
// values.
void EcomanagerEditForm::updateValidationError(KeptRefusal error) {
  error_ = std::move(error);
  form_->setServerError(error_.read());
  buildProducts();
}

// Puts one general line on the form's key, tied to no field: the refusal's own message, or the
// request to correct the highlighted fields when no refusal is kept. The flag lets the language
// handler know that the line on the key came from here and may be reworded.
void EcomanagerEditForm::showRefused() {
  refusedShown_ = true;
  const std::optional<LaravelValidationError> shown = error_.read();
  const QString message =
      shown ? shown->message() : ecomanagerEditTexts().ordersView().dialogs().ecomanager().correctHighlightedFields();
  form_->key().setError(quelva::QuelvaValidationException({quelva::QuelvaViolation{message, std::nullopt, std::nullopt}}));
}

DispatchTextField* EcomanagerEditForm::field(const QString& key) const {
  if (DispatchTextField* found = dispatchFieldByKey(fields_, key)) return found;
  // Product fields are matched by their own line key, not by the server key they listen to. So
  // "products.0.sku" finds the first line's field even while it shows a message that arrived under
  // "products.sku".
  for (DispatchTextField* product : productFields_)
    if (product->property("ecomanagerKey").toString() == key) return product;
  return nullptr;
}

// An index outside the boxes gives false, so callers need not know how many lines there are.
bool EcomanagerEditForm::productBoxMarked(int line) const {
  return line >= 0 && line < boxMarks_.size() && boxMarks_.at(line);
}

void EcomanagerEditForm::addProduct() {
  values_.products.append({QString(), QStringLiteral("1"), QStringLiteral("0")});
  // All boxes are rebuilt, not just one appended, because the first box gains its delete button
  // when a second line appears.
  buildProducts();
}

void EcomanagerEditForm::removeProduct(int line) {
  // The last remaining line cannot be removed. The range check matters because delete clicks
  // arrive queued, and an earlier one may already have shortened the list.
  if (values_.products.size() <= 1 || line < 0 || line >= values_.products.size()) return;
  values_.products.removeAt(line);
  buildProducts();
}

void EcomanagerEditForm::buildProducts() {
  // Deleted at once, so that their checks leave the form with them; a box's
  // own delete button reaches here queued, after its click has returned.
  qDeleteAll(boxes_);
  boxes_.clear();
  boxMarks_.clear();
  // These are children of the boxes just deleted; keeping the pointers would leave field() reading
  // destroyed widgets.
  productFields_.clear();
  const Theme& theme = currentTheme();
  const std::optional<LaravelValidationError> refusal = error_.read();
  for (int line = 0; line < values_.products.size(); ++line) {
    const EcomanagerProductLine& product = values_.products.at(line);
    const bool marked = ecomanagerProductLineHasError(refusal, line);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ecomanagerProduct%1").arg(line));
    box->setAttribute(Qt::WA_StyledBackground, true);
    const QColor border = marked ? theme.colorScheme.errorContainer : theme.colorScheme.outlineVariant;
    // The rule names this one box, so the border does not spread to the labels and fields inside
    // it.
    box->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: %3px; }")
                           .arg(box->objectName(), border.name())
                           .arg(UiScale::instance().px(8)));
    auto* boxColumn = new QVBoxLayout(box);
    auto* header = new QHBoxLayout;
    header->addWidget(
        dispatchSectionHeading([line] { return ecomanagerOwnTexts().productNumber(QString::number(line + 1)); }), 1);
    if (values_.products.size() > 1) {
      auto* remove = new QToolButton;
      remove->setObjectName(QStringLiteral("ecomanagerRemoveProduct"));
      remove->setText(QStringLiteral("✕"));
      bindTexts(remove, [remove] { remove->setToolTip(ecomanagerOwnTexts().deleteProduct()); });
      connect(remove, &QToolButton::clicked, this, [this, line] { removeProduct(line); }, Qt::QueuedConnection);
      header->addWidget(remove);
    }
    boxColumn->addLayout(header);
    // A product field shows the first server message of its line's key, the
    // key of every line, or the bare key.
    const auto productField = [&](const char* name, DispatchFieldOptions options,
                                  std::function<void(EcomanagerProductLine&, const QString&)> onEdit) {
      const QString fieldName = QString::fromLatin1(name);
      const QString ownKey = QStringLiteral("products.%1.%2").arg(line).arg(fieldName);
      options.serverKey = ownKey;
      // Follows the key order of ecomanagerProductError(), so the message shown is the one that
      // marked the box. With a refusal under "products.price", the price field of each line
      // listens to that key; with no match the line's own key stays.
      for (const QString& key : {ownKey, QStringLiteral("products.") + fieldName, fieldName})
        if (refusal && refusal->getFieldError(key)) {
          options.serverKey = key;
          break;
        }
      auto* field = new DispatchTextField(*form_, std::move(options));
      field->setProperty("ecomanagerKey", ownKey);
      connect(field, &DispatchTextField::edited, this, [this, line, onEdit](const QString& text) {
        // The line is looked up by number at each edit, because a reference into the list would
        // dangle once lines are added or removed. The check drops an edit whose line no longer
        // exists.
        if (line < values_.products.size()) onEdit(values_.products[line], text);
      });
      productFields_ << field;
      return field;
    };
    boxColumn->addWidget(productField(
        "sku",
        {.label = [] { return ecomanagerOwnTexts().sku(); }, .checks = {requiredCheck()}, .initial = product.sku},
        [](auto& p, const QString& t) { p.sku = t; }));
    boxColumn->addLayout(
        dispatchSideBySide({productField("quantity",
                                         {.label = [] { return ecomanagerOwnTexts().quantity(); },
                                          .checks = {requiredCheck(), integerCheck(), minCheck(1)},
                                          .numeric = true,
                                          .initial = product.quantity},
                                         [](auto& p, const QString& t) { p.quantity = t; }),
                            productField("price",
                                         {.label = [] { return ecomanagerWithDinar(ecomanagerDialogTexts().price()); },
                                          .checks = {requiredCheck(), integerCheck(), minCheck(0)},
                                          .numeric = true,
                                          .initial = product.price},
                                         [](auto& p, const QString& t) { p.price = t; })}));
    productColumn_->addWidget(box);
    boxes_ << box;
    boxMarks_ << marked;
  }
}

void EcomanagerEditForm::renderPlaces() {
  // A package value that is no entry of its list (a wilaya name, a commune
  // beyond the wilaya's list) is still the one sent: it shows as an entry
  // of its own rather than as no choice.
  const auto withValue = [](QList<QPair<QString, QString>> choices, const QString& value) {
    // Each entry pairs the value to send with the text to show; an added value serves as both. An
    // empty value adds nothing, which leaves the field without a choice.
    if (value.isEmpty()) return choices;
    for (const auto& choice : choices)
      if (choice.first == value) return choices;
    choices.append({value, value});
    return choices;
  };
  QList<QPair<QString, QString>> wilayas;
  for (const Wilaya& wilaya : getAllStates(AlgeriaScript::arabic))
    wilayas.append({wilaya.code, wilaya.code + QStringLiteral(" - ") + wilaya.name});
  wilaya_->setChoices(withValue(wilayas, values_.wilaya),
                      values_.wilaya.isEmpty() ? std::nullopt : std::optional<QString>(values_.wilaya));
  QList<QPair<QString, QString>> communes;
  // Without a wilaya there is no commune list to load, yet a commune held by the package still
  // appears, as the single entry withValue() adds.
  if (!values_.wilaya.isEmpty())
    for (const Commune& commune : getCitiesByStateCode(values_.wilaya)) communes.append({commune.code, commune.name});
  commune_->setChoices(withValue(communes, values_.commune),
                       values_.commune.isEmpty() ? std::nullopt : std::optional<QString>(values_.commune));
}

FormDialog* openEditEcomanagerOrder(QWidget* context, const EcomanagerEditArguments& arguments,
                                    std::function<void(EcomanagerOrder)> onDone) {
  // The callbacks below are made before the form and the dialog exist, so they share holders that
  // are filled later. The inner QPointer turns null when Qt deletes the widget, which the submit
  // code checks.
  auto form = std::make_shared<QPointer<EcomanagerEditForm>>();
  auto dialogPointer = std::make_shared<QPointer<FormDialog>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = arguments.title;
  options.form.showCancel = true;
  // The submit code below closes the dialog itself, after onDone has run.
  options.form.closeOnSuccess = false;
  options.form.builder = [form, arguments](FormKey& key) -> QWidget* {
    *form = new EcomanagerEditForm(key, arguments.payload, arguments.order, arguments.error);
    if (arguments.standing) (*form)->showStanding(arguments.standing);
    return form->data();
  };
  const EcomanagerSubmit onSubmit = arguments.onSubmit;
  options.form.submitButtonBuilder = [form, dialogPointer, arguments, onSubmit, onDone](std::function<void()>) -> QWidget* {
    // Takes the key from the form, so the form's builder must have run before this one; a null
    // form would be dereferenced here.
    return new DispatchSubmitButton(
        (*form)->form().key(), arguments.submitLabel, arguments.submitIcon,
        [form, dialogPointer, onSubmit, onDone]() -> QCoro::Task<void> {
          if (!*form || !*dialogPointer) co_return;
          // Built before the wait, so what onDone receives is exactly what was submitted, even if
          // the fields change in the meantime.
          const EcomanagerOrder built = (*form)->buildOrder();
          const QPointer<EcomanagerEditForm> target = *form;
          if (onSubmit) {
            // Lets the submitter put a refusal on the form's fields before it returns false; it
            // does nothing if the form has gone by then.
            const auto sync = [target](KeptRefusal error) {
              if (target) target->updateValidationError(std::move(error));
            };
            const bool accepted = co_await onSubmit(built, sync);
            // The dialog may have been closed and the form deleted during the wait. In that case
            // onDone is not called, even if the order was accepted.
            if (!target) co_return;
            if (!accepted) {
              // The dialog stays open with the typed values, so the user can correct them and
              // submit again.
              target->showRefused();
              co_return;
            }
          }
          // onDone comes before dismiss(), so that whoever waits for the dialog to close finds the
          // result already stored. The pointer is checked after onDone because that callback may
          // itself have deleted the dialog.
          QPointer<FormDialog> dialog = *dialogPointer;
          if (onDone) onDone(built);
          if (dialog) dialog->dismiss();
        });
  };
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogPointer = dialog;
  dialog->show();
  return dialog;
}

// Gives the built order, or none when the dialog was closed without an accepted submit. The
// arguments are taken by value because the coroutine outlives the call that started it, and the
// result is shared because the dialog's callback holds it too.
QCoro::Task<std::optional<EcomanagerOrder>> showEditEcomanagerOrder(QWidget* context, EcomanagerEditArguments arguments) {
  auto result = std::make_shared<std::optional<EcomanagerOrder>>();
  QPointer<FormDialog> dialog =
      openEditEcomanagerOrder(context, arguments, [result](EcomanagerOrder chosen) { *result = std::move(chosen); });
  // Waiting for a signal that has already been sent would not end, hence the check that the dialog
  // is still open.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  std::optional<EcomanagerOrder> chosen = *result;
  co_return chosen;
}

}  // namespace ravureda

#include "moc_ecomanager_edit_form.cpp"
