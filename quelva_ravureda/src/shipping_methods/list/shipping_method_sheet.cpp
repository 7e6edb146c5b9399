/*
 * Builds the sheet for adding or editing a shipping method and saves what it gathers. Opening it
 * fills a shared draft from the edited method or from defaults, and the fields are built from that
 * draft. Picture changes go into the draft at once, while the name, the choices and the prices
 * stay in their widgets until submitting reads them into a copy. The save turns the price texts
 * into rates, sends a creation or an update, and tells the stores holder only after the reply.
 */
#include "quelva_ravureda/src/shipping_methods/list/shipping_method_sheet.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/client_id.h"
#include "quelva/core/json.h"
#include "quelva/core/number.h"
#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

const TranslationsSettingsViewShippingMethodsAr& methodSheetTexts() {
  return LocaleSettings::instance().currentTranslations().settingsView().shippingMethods();
}

// The sheet's working values and the fields that hold the rest.
struct ShippingMethodSheetValues {
  // Only the pictures are kept up to date here while the sheet is open. The name, status, policy
  // and prices hold the opening values until submitMethodSheet reads the fields.
  ShippingMethodDraft draft;
  FormTextField* name = nullptr;
  QComboBox* status = nullptr;
  QComboBox* policy = nullptr;
  QList<FormTextField*> prices;
};

QWidget* methodSheetHeader(LineIcon icon, const QString& text) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, scale.px(12), 0, scale.px(4));
  line->setSpacing(scale.px(8));
  line->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, scale.px(20)));
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  TextStyle style = theme.textTheme.titleSmall;
  style.weight = 600;
  label->setFont(scale.font(style));
  line->addWidget(label, 1);
  return row;
}

// A drop-down with a caption; its entries are the value names as they stand.
QComboBox* methodSheetChoice(QVBoxLayout* column, const QString& caption, const QStringList& names, int current,
                             const QString& objectName) {
  auto* label = new QLabel(caption);
  label->setTextFormat(Qt::PlainText);
  column->addWidget(label);
  auto* box = new QComboBox;
  box->setObjectName(objectName);
  box->addItems(names);
  box->setCurrentIndex(current);
  column->addWidget(box);
  return box;
}

// One picture of the method, shown in the theme it is meant for.
QWidget* methodSheetPicture(const QString& caption, Brightness brightness, ImagePickerAndUploaderOptions options,
                            ReravuzaStoresBloc& stores, std::optional<QString>* target, const QString& objectName) {
  const UiScale& scale = UiScale::instance();
  // Built for the given brightness instead of taken from the current theme, so the dark picture
  // has a dark ground even while the application is light.
  const Theme theme = getTheme(brightness, QColor::fromRgba(kBrandSeedColor));
  auto* frame = new QFrame;
  frame->setObjectName(objectName);
  frame->setAutoFillBackground(true);
  frame->setPalette(theme.palette());
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(scale.margins(8));
  auto* label = new QLabel(caption);
  label->setTextFormat(Qt::PlainText);
  label->setPalette(theme.palette());
  column->addWidget(label);
  ImagePickerAndUploaderServices services;
  // Reads the store when the uploader asks, not when the sheet is built, so a store that arrives
  // later is still found; without one the answer is an empty ImageFieldStore.
  services.currentStore = [holder = &stores]() -> ImageFieldStore {
    const std::optional<quelva::Store>& store = holder->state().store;
    if (!store) return {};
    return {store->id, store->logoUrl, store->iconUrl};
  };
  auto* uploader = new ImagePickerAndUploader(std::move(options), std::move(services));
  // `target` points into the draft inside the sheet's shared values, so those values must outlive
  // these connections. An upload replaces the picture's URL; clearing leaves none, which an update
  // sends as a removal if the method had one.
  QObject::connect(uploader, &ImagePickerAndUploader::uploaded, frame, [target](const QString& url) { *target = url; });
  QObject::connect(uploader, &ImagePickerAndUploader::cleared, frame, [target] { target->reset(); });
  column->addWidget(uploader);
  return frame;
}

// Builds the sheet's body and records the fields in `values` for submitMethodSheet. It may run
// only once per set of values: the price fields are appended, so a second run would leave two sets
// in the list.
QWidget* buildMethodSheetFields(FormKey& key, const std::shared_ptr<ShippingMethodSheetValues>& values,
                                ReravuzaStoresBloc& stores, const QString& methodId) {
  const UiScale& scale = UiScale::instance();
  const auto& texts = methodSheetTexts();
  ShippingMethodDraft& draft = values->draft;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("shippingMethodSheet"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(8));

  // Both pictures start empty, also when editing; the method keeps its own
  // until one is chosen or removed.
  auto* pictures = new QHBoxLayout;
  pictures->setSpacing(scale.px(8));
  ImagePickerAndUploaderOptions light;
  light.folder = QStringLiteral("stores/") + draft.storeId + QStringLiteral("/shipping_methods/") + methodId;
  ImagePickerAndUploaderOptions dark;
  pictures->addWidget(methodSheetPicture(texts.lightModeImage(), Brightness::light, std::move(light), stores,
                                         &draft.logoUrl, QStringLiteral("lightImage")),
                      1);
  pictures->addWidget(methodSheetPicture(texts.darkModeImage(), Brightness::dark, std::move(dark), stores,
                                         &draft.ondarkLogoUrl, QStringLiteral("darkImage")),
                      1);
  column->addLayout(pictures);

  column->addWidget(methodSheetHeader(LineIcon::infoOutline, texts.secondaryData()));
  values->name = new FormTextField(key, texts.shippingMethodName(), QStringLiteral("name"),
                                   fieldValidator({requiredCheck(), maxLengthCheck(32)}));
  // Filling the field does not start a check: textEdited reports the user's typing only, so a new
  // method's empty name shows no error from here on opening.
  values->name->edit()->setText(draft.name);
  // Checked as the merchant types.
  QObject::connect(values->name->edit(), &QLineEdit::textEdited, values->name,
                   [field = values->name] { field->check(); });
  column->addWidget(values->name);

  column->addWidget(methodSheetHeader(LineIcon::eye, texts.visibility()));
  // The position of a name is the enum's number: int(draft.status) selects the entry and
  // submitMethodSheet casts currentIndex() back. Reordering the names without the enum would save
  // a different status than the one shown. The policy below works the same way.
  values->status = methodSheetChoice(column, texts.status(),
                                     {QStringLiteral("draft"), QStringLiteral("published"), QStringLiteral("archived")},
                                     int(draft.status), QStringLiteral("methodStatus"));
  values->policy = methodSheetChoice(column, texts.visibilityPolicy(),
                                     {QStringLiteral("private"), QStringLiteral("public")}, int(draft.policy),
                                     QStringLiteral("methodPolicy"));

  column->addWidget(methodSheetHeader(LineIcon::wallet, texts.deliveryPricesState()));
  const bool arabic = LocaleSettings::instance().currentLocale() == AppLocale::ar;
  const QList<Wilaya> wilayas = getAllStates(arabic ? AlgeriaScript::arabic : AlgeriaScript::latin);
  // An empty price passes all three checks because it means no home delivery; a typed one must be
  // a number from 0 to 100000.
  const auto priceCheck = fieldValidator({numericCheck(EmptyValues::pass), minCheck(0, EmptyValues::pass),
                                          maxCheck(100000, EmptyValues::pass)});
  // Field i takes wilaya i and price i, and submitMethodSheet collects the prices by position, so
  // this loop must keep the wilaya order. The key names element 1 of the entry, the home price:
  // index 4 gives "rates.4.1".
  for (int i = 0; i < wilayas.size() && i < draft.prices.size(); ++i) {
    auto* field = new FormTextField(key, wilayas[i].name + u' ' + wilayas[i].code,
                                    QStringLiteral("rates.%1.1").arg(i), priceCheck);
    field->edit()->setText(draft.prices[i]);
    QObject::connect(field->edit(), &QLineEdit::textEdited, field, [field] { field->check(); });
    values->prices.append(field);
    column->addWidget(field);
  }
  return body;
}

// Gives the id of the saved method, or an empty value without saving when the stores holder is
// gone. A failed save is thrown on to the caller.
QCoro::Task<QVariant> submitMethodSheet(std::shared_ptr<ShippingMethodSheetValues> values,
                                        QPointer<ReravuzaStoresBloc> stores, quelva::ShippingMethodRepository* methods) {
  // Works on a copy, so a save that fails leaves the sheet's own draft as it was.
  ShippingMethodDraft draft = values->draft;
  draft.name = values->name->text().trimmed();
  draft.status = quelva::ShippingMethodStatus(values->status->currentIndex());
  draft.policy = quelva::ShippingMethodPolicy(values->policy->currentIndex());
  // The copy still holds the opening prices. Without this the typed ones would follow them, and
  // the rates would be read from the old texts.
  draft.prices.clear();
  for (FormTextField* field : std::as_const(values->prices)) draft.prices.append(field->text());
  if (!stores) co_return QVariant();
  auto saving = saveShippingMethodDraft(std::move(draft), *stores, *methods);
  const quelva::ShippingMethod saved = co_await std::move(saving);
  const QVariant done(saved.id);
  co_return done;
}

}  // namespace

// For rates of [400, 600], [400] and null the texts are "600", "" and "", and the remaining 55
// positions get "0". A null or short entry thus differs from one beyond the end of the list.
QStringList shippingMethodSheetPrices(const std::optional<quelva::ShippingMethod>& method) {
  QStringList prices;
  for (int i = 0; i < kShippingMethodSheetWilayas; ++i) {
    if (!method || i >= method->rates.size()) {
      prices.append(QStringLiteral("0"));
      continue;
    }
    const auto& entry = method->rates.at(i);
    const std::optional<quelva::Number> home = entry && entry->size() > 1 ? entry->at(1) : std::nullopt;
    prices.append(home ? home->toText() : QString());
  }
  return prices;
}

// With an edited entry of [400, 600], typing 700 gives [400, 700] and emptying the field gives
// [400, null]. Where there was no desk price, emptying it makes the whole entry null.
quelva::ShippingMethodRates shippingMethodDraftRates(const ShippingMethodDraft& draft) {
  quelva::ShippingMethodRates rates;
  for (int i = 0; i < kShippingMethodSheetWilayas; ++i) {
    // The sheet has no field for the desk price, so it is carried over from the edited method;
    // otherwise an update would erase it.
    std::optional<quelva::Number> desk;
    if (draft.edited && i < draft.edited->rates.size()) {
      const auto& entry = draft.edited->rates.at(i);
      if (entry && !entry->isEmpty()) desk = entry->at(0);
    }
    const std::optional<quelva::Number> home =
        i < draft.prices.size() ? readFieldNumber(draft.prices.at(i)) : std::nullopt;
    if (!desk && !home) {
      rates.append(std::nullopt);
      continue;
    }
    rates.append(QList<std::optional<quelva::Number>>{desk, home});
  }
  return rates;
}

namespace {

// The gathered values a creation and an update both send.
template <typename Record>
void fillShippingMethodRecord(Record& record, const ShippingMethodDraft& draft) {
  // The store id is not among the shared values: only a creation sets it.
  record.name = draft.name;
  record.logoUrl = draft.logoUrl;
  record.ondarkLogoUrl = draft.ondarkLogoUrl;
  record.status = draft.status;
  record.policy = draft.policy;
  record.rates = shippingMethodDraftRates(draft);
}

}  // namespace

QCoro::Task<quelva::ShippingMethod> saveShippingMethodDraft(ShippingMethodDraft draft, ReravuzaStoresBloc& stores,
                                                            quelva::ShippingMethodRepository& methods) {
  // Made before the first wait, while the reference is still valid. Afterwards only this pointer
  // is used, since the holder may be destroyed while the request runs; the method is then still
  // saved and returned.
  QPointer<ReravuzaStoresBloc> holder(&stores);
  if (draft.edited) {
    quelva::ShippingMethodUpdate update;
    fillShippingMethodRecord(update, draft);
    // A removed picture is cleared on the server too.
    if (!draft.logoUrl && draft.edited->logoUrl) update.setToNull.append(QStringLiteral("logoUrl"));
    if (!draft.ondarkLogoUrl && draft.edited->ondarkLogoUrl) update.setToNull.append(QStringLiteral("ondarkLogoUrl"));
    const QString id = draft.edited->id;
    const quelva::ShippingMethodRepository::UpdateOptions options;
    quelva::ShippingMethod saved = co_await methods.update(update, id, options, std::nullopt);
    if (holder) {
      // The removal goes first: the saved method normally has the same id, so a removal added
      // after it could take the new entry out again.
      holder->add(stores_event::RemoveShippingMethod{id});
      holder->add(stores_event::AddShippingMethod{saved});
    }
    co_return saved;
  }
  quelva::ShippingMethodCreate create;
  fillShippingMethodRecord(create, draft);
  create.storeId = draft.storeId;
  const quelva::Json params;
  quelva::ShippingMethod created = co_await methods.create(create, params, std::nullopt);
  if (holder) holder->add(stores_event::AddShippingMethod{created});
  co_return created;
}

PanelRoute* showShippingMethodSheet(QWidget* context, ReravuzaStoresBloc& stores, const QString& storeId,
                                    const std::optional<quelva::ShippingMethod>& method,
                                    quelva::ShippingMethodRepository& methods) {
  auto values = std::make_shared<ShippingMethodSheetValues>();
  ShippingMethodDraft& draft = values->draft;
  draft.storeId = storeId;
  draft.edited = method;
  // An untouched picture field changes nothing in the draft, so the URLs copied here are what
  // keeps the old pictures on an update. Without a method the draft's defaults stand: published,
  // private and no pictures.
  if (method) {
    draft.name = method->name;
    draft.logoUrl = method->logoUrl;
    draft.ondarkLogoUrl = method->ondarkLogoUrl;
    draft.status = method->status;
    draft.policy = method->policy;
  }
  draft.prices = shippingMethodSheetPrices(method);
  // Only the light picture's folder is named by it.
  const QString methodId = method ? method->id : quelva::makeClientId();
  const QString title = method ? methodSheetTexts().editShippingMethod() : methodSheetTexts().addShippingMethod();
  QPointer<ReravuzaStoresBloc> holder(&stores);
  // The outer function captures locals by reference, so it has to run before this function
  // returns. The inner ones may run later and therefore share ownership of `values`, which keeps
  // the draft alive for them.
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    return new FormPanel(
        route, title,
        [values, &stores, methodId](FormKey& key) { return buildMethodSheetFields(key, values, stores, methodId); },
        [values, holder, methods = &methods] { return submitMethodSheet(values, holder, methods); });
  });
}

}  // namespace ravureda
