/*
 * Builds the shipping card's widgets once and afterwards only redraws them from the order form's
 * state. The choosers and type cards never write that state: a choice, a typed free entry or a
 * click becomes an event on the bloc, and the widgets follow when render is given a state. Two
 * pairs of address menus exist side by side, one over the built-in table and one over the
 * platform's lists, and a render shows at most one of them. Menu rows carry the value to keep as
 * item data, so the names shown can change language without changing the order.
 */
#include "quelva_ravureda/src/orders/update/order_form_shipping_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace form_ev = order_form_event;

namespace {

// The platform's place names come in every language; the record's own name
// (Latin) stands in where its table has none for the interface's.
template <typename Record>
QString orderFormPlaceNameOf(const Record& record) {
  // Both a record without a table of names and a table with an empty entry for the language end at
  // the record's own name, so a menu row is not left blank for want of a translation.
  if (record.locales) {
    const QString local = record.locales->value(languageCode(orderFormTexts().locale()));
    if (!local.isEmpty()) return local;
  }
  return record.name;
}

}  // namespace

// Widgets are created here in the order they appear on the card. Values come only through render,
// which reads the members made by buildChoosers, so those must all exist before the first call.
OrderFormShippingPanel::OrderFormShippingPanel(OrderFormBloc& bloc, FormKey& key, QWidget* parent)
    : QWidget(parent), bloc_(bloc) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  section_ = new OrderFormSection(
      QStringLiteral("shippingSection"),
      [](const Translations& t) { return t.app().orders().form().sections().shippingInformation(); }, false);
  outer->addWidget(section_);
  // The panel owns the field object through fields_, while the widget it hands out goes into the
  // section's layout. Render reaches the fields through the same vector.
  fields_.push_back(std::make_unique<OrderFormTextField>(
      key, bloc, QStringLiteral("shippingAddress"),
      [](const Translations& t) { return t.app().orders().fields().shippingAddress().label(); },
      &OrderFormState::shippingAddress));
  section_->body()->addWidget(fields_.back()->widget());
  section_->body()->addWidget(buildChoosers());
  fields_.push_back(std::make_unique<OrderFormTextField>(
      key, bloc, QStringLiteral("shippingNote"),
      [](const Translations& t) { return t.app().orders().fields().shippingNote().label(); }, &OrderFormState::shippingNote));
  section_->body()->addWidget(fields_.back()->widget());
  section_->body()->addWidget(
      orderFormLabel([](const Translations& t) { return t.createOrUpdateOrderForm().shipping().noteOnLabel(); }));
  // The summary and the menus' first entry follow a language switch too.
  onLanguageChange(this, [this] { render(bloc_.state()); });
}

OrderFormShippingPanel::~OrderFormShippingPanel() = default;

// Creates all six menus whatever the country is; which of them are visible is decided again on
// each render. The returned box has no parent until the caller adds it to a layout.
QWidget* OrderFormShippingPanel::buildChoosers() {
  const UiScale& scale = UiScale::instance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(6));
  // Label and menu share one holder widget, so that hiding the menu's parent hides both.
  // renderChoosers relies on this with parentWidget()->setVisible; putting a menu straight into
  // the column would make that call hide the whole box.
  const auto chooser = [&](const QString& name, OrderFormText label) {
    auto* holder = new QWidget;
    holder->setObjectName(name + QStringLiteral("Holder"));
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(orderFormLabel(std::move(label)));
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    inner->addWidget(combo);
    column->addWidget(holder);
    return combo;
  };
  // Listens to activated, which Qt emits only for a choice made by the user. Setting the index
  // during a render therefore sends no event back to the bloc. The event carries the row's item
  // data, not its index or its shown text.
  const auto onChosen = [this](QComboBox* combo, auto makeEvent) {
    connect(combo, &QComboBox::activated, this,
            [this, combo, makeEvent](int index) { bloc_.add(makeEvent(combo->itemData(index).toString())); });
  };
  priceTableBox_ = chooser(QStringLiteral("shippingPriceChooser"),
                           [](const Translations& t) { return t.createOrUpdateOrderForm().shipping().shippingPrice(); });
  bindTexts(priceTableBox_, [box = priceTableBox_] {
    box->setToolTip(orderFormTexts().createOrUpdateOrderForm().shipping().selectShippingPriceHint());
  });
  onChosen(priceTableBox_, [](const QString& v) { return OrderFormEvent(form_ev::ChooseShippingPriceTable{v}); });
  countryBox_ = chooser(QStringLiteral("countryChooser"),
                        [](const Translations& t) { return t.createOrUpdateOrderForm().shipping().country(); });
  onChosen(countryBox_, [](const QString& v) { return OrderFormEvent(form_ev::ChooseCountry{v}); });
  const OrderFormText stateLabel = [](const Translations& t) { return t.app().orders().fields().shippingState().label(); };
  const OrderFormText cityLabel = [](const Translations& t) { return t.app().orders().fields().shippingCity().label(); };
  wilayaBox_ = chooser(QStringLiteral("wilayaChooser"), stateLabel);
  // The blank first row stands for no choice and shifts the others by one, so the row index equals
  // the wilaya's number as long as the list is in number order. renderChoosers selects by that
  // number directly.
  wilayaBox_->addItem(QString(), QString());
  const QList<Wilaya> wilayas = getAllStates();
  // Going through toInt drops a leading zero from the value: a code "05" is shown as it is but
  // sent as "5".
  for (const Wilaya& wilaya : wilayas) wilayaBox_->addItem(wilaya.code, QString::number(wilaya.code.toInt()));
  // Only the shown names follow the language: the value sent stays the number.
  bindTexts(wilayaBox_, [box = wilayaBox_, wilayas] {
    // Row i + 1 belongs to wilaya i because of the blank first row. When the language has fewer
    // names than there are wilayas, the record's own name fills the gap.
    const QStringList names = orderFormTexts().state().names();
    for (qsizetype i = 0; i < wilayas.size(); ++i)
      box->setItemText(int(i) + 1, wilayas[i].code + QStringLiteral("  ") + (i < names.size() ? names[i] : wilayas[i].name));
  });
  onChosen(wilayaBox_, [](const QString& v) { return OrderFormEvent(form_ev::ChooseWilaya{v}); });
  communeBox_ = chooser(QStringLiteral("communeChooser"), cityLabel);
  onChosen(communeBox_, [](const QString& v) { return OrderFormEvent(form_ev::ChooseCommune{v}); });
  stateBox_ = chooser(QStringLiteral("stateChooser"), stateLabel);
  onChosen(stateBox_, [](const QString& v) { return OrderFormEvent(form_ev::ChooseState{v}); });
  cityBox_ = chooser(QStringLiteral("cityChooser"), cityLabel);
  onChosen(cityBox_, [](const QString& v) { return OrderFormEvent(form_ev::ChooseCity{v}); });
  // A failed list turns its chooser into free entry.
  for (QComboBox* combo : {stateBox_, cityBox_}) {
    // The pointer to member tells the shared handler which text to write: the state menu edits
    // shippingState, the city menu shippingCity.
    QString OrderFormState::*member = combo == stateBox_ ? &OrderFormState::shippingState : &OrderFormState::shippingCity;
    // Typing has no row to activate, so free entry needs its own signal. The check for an editable
    // box keeps this path to free entry; choices from a list go through onChosen.
    connect(combo, &QComboBox::editTextChanged, this, [this, combo, member](const QString& text) {
      if (combo->isEditable()) bloc_.add(form_ev::SetText{member, text});
    });
  }

  column->addWidget(orderFormLabel([](const Translations& t) { return t.app().orders().fields().shippingType().label(); }));
  // Starts empty and is filled by render, which also hides it while the last save left no message
  // about the shipping type.
  shippingTypeError_ = orderFormLabel(QString(), QStringLiteral("shippingTypeError"));
  shippingTypeError_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(orderFormTheme().colorScheme.error)));
  column->addWidget(shippingTypeError_);
  // Side by side where the form has the room, one under another below it, so
  // no label is ever cut.
  auto* typesRow = new OrderFormFlexRow;
  typesRow->setObjectName(QStringLiteral("shippingTypes"));
  QBoxLayout* types = typesRow->box();
  // The order matters: render checks the card whose position equals the numeric value of the enum.
  // A new or moved entry must keep position and enum value equal, or the wrong card is marked.
  const std::pair<quelva::ShippingType, OrderFormText> kinds[] = {
      {quelva::ShippingType::home, [](const Translations& t) { return t.createOrUpdateOrderForm().shipping().homeDelivery(); }},
      {quelva::ShippingType::pickup, [](const Translations& t) { return t.createOrUpdateOrderForm().shipping().officePickup(); }},
      {quelva::ShippingType::store, [](const Translations& t) { return t.createOrUpdateOrderForm().shipping().storePickup(); }}};
  for (const auto& [type, label] : kinds) {
    auto* card = withOrderFormText(new QPushButton, label);
    card->setObjectName(QStringLiteral("shippingType_") + quelva::enumText(type));
    card->setCheckable(true);
    card->setMinimumHeight(scale.px(48));
    // The init-capture copies the type into the handler. The loop's binding refers to the local
    // array, which is gone by the time a card is clicked.
    connect(card, &QPushButton::clicked, this, [this, type = type] { bloc_.add(form_ev::SetShippingType{type}); });
    shippingTypeCards_ << card;
    types->addWidget(card, 1);
  }
  column->addWidget(typesRow);
  return box;
}

// Can be called as often as the state changes: it rewrites what the widgets show and creates none.
// The same call serves a language switch, with the bloc's current state.
void OrderFormShippingPanel::render(const OrderFormState& state) {
  for (const auto& field : fields_) field->render(state);
  renderSummary(state);
  // Sets every card from the state, so checking one also unchecks the others; the buttons are in
  // no exclusive group.
  for (int i = 0; i < shippingTypeCards_.size(); ++i)
    shippingTypeCards_[i]->setChecked(static_cast<int>(state.shippingType) == i);
  const auto typeError = state.errorMessageOf(QStringLiteral("shippingType"));
  shippingTypeError_->setVisible(typeError.has_value());
  shippingTypeError_->setText(typeError.value_or(QString()));
  renderChoosers(state);
}

// Wilaya and commune numbers back into names.
void OrderFormShippingPanel::renderSummary(const OrderFormState& state) {
  const Translations& texts = orderFormTexts();
  const quelva::Store& store = bloc_.services().store;
  const QString address = state.shippingAddress.trimmed();
  const QString stateText = state.shippingState.trimmed();
  const QString cityText = state.shippingCity.trimmed();
  // The order's own country wins; the store's selected country stands in when the order has none.
  // Upper case on both paths lets the comparison with "DZ" below work for "dz" too.
  QString code = state.shippingCountry.toUpper();
  if (code.isEmpty() && store.configs) code = store.configs->selectedCountry.value_or(QString()).toUpper();
  // The country does not count here: an order with a country but no address, state or city is
  // still summed up as having no information.
  if (address.isEmpty() && stateText.isEmpty() && cityText.isEmpty()) {
    section_->setSummary(texts.app().general().noInformationAvailable(), true);
    return;
  }
  QString statePart = stateText;
  QString cityPart = cityText;
  const std::optional<quelva::Order>& given = bloc_.givenOrder();
  // A state text that is a number is looked up in the built-in table even under another country
  // code. Only a non-numeric state of a known foreign country takes the path through the order's
  // stored labels.
  if (!code.isEmpty() && code != QLatin1String("DZ") && !orderFormInteger(stateText)) {
    if (given) {
      const quelva::Json stateLabel = given->metadata.value(QStringLiteral("shippingStateLabel"));
      // The label was stored for the order's own state, so it is used only while the form still
      // holds that same value. Once another state is chosen, the raw text is shown instead of a
      // name that no longer belongs to it.
      if (stateLabel.isString() && !stateLabel.toString().isEmpty() &&
          given->shippingState.value_or(QString()) == state.shippingState)
        statePart = stateLabel.toString();
      const quelva::Json cityLabel = given->metadata.value(QStringLiteral("shippingCityLabel"));
      if (cityLabel.isString() && !cityLabel.toString().isEmpty() &&
          given->shippingCity.value_or(QString()) == state.shippingCity)
        cityPart = cityLabel.toString();
    }
  } else {
    // Both numbers count from 1, the commune within its wilaya: state "16" and city "3" read
    // names[15] and cities[15][2]. Text that is no number, or a number out of range, stays as it
    // was typed. Without a usable wilaya the commune number cannot be resolved either.
    const auto wilaya = orderFormInteger(stateText);
    const QStringList names = texts.state().names();
    if (wilaya && *wilaya >= 1 && *wilaya <= names.size()) statePart = names[*wilaya - 1];
    const auto commune = orderFormInteger(cityText);
    const auto cities = texts.state().cities();
    if (wilaya && commune && *wilaya >= 1 && *wilaya <= cities.size() && *commune >= 1 &&
        *commune <= cities[*wilaya - 1].size())
      cityPart = cities[*wilaya - 1][*commune - 1];
  }
  // Parts left empty are dropped, so the summary holds between one and three entries, always in
  // the order address, state, city.
  QStringList parts;
  if (!address.isEmpty()) parts << address;
  if (!stateText.isEmpty()) parts << statePart;
  if (!cityText.isEmpty()) parts << cityPart;
  section_->setSummaryParts(parts, false);
}

void OrderFormShippingPanel::renderChoosers(const OrderFormState& state) {
  const QString cancelSelection = orderFormTexts().ordersView().ui().cancelSelection();
  const QStringList storeCodes = bloc_.storeCountries();
  const QString country = state.shippingCountry.toUpper();
  const OrderFormSources& sources = state.sources;

  // The price table chooser, with two tables or more to choose from.
  const bool showTables =
      sources.shippingPriceIds.size() >= 2 && sources.shippingPriceChoices && !sources.shippingPriceChoices->isEmpty();
  // Hides the holder, and with it the label. While hidden, the menu keeps its old rows, which are
  // replaced the next time it is shown.
  priceTableBox_->parentWidget()->setVisible(showTables);
  if (showTables) {
    // Clearing and refilling moves the current index; the blocker keeps those passing changes from
    // being signalled until the block ends.
    const QSignalBlocker block(priceTableBox_);
    priceTableBox_->clear();
    for (const quelva::ShippingPrice& table : *sources.shippingPriceChoices) priceTableBox_->addItem(table.name, table.id);
    // With no table selected, or an id that is not among the choices, findData gives -1 and the
    // menu shows no selection rather than its first table.
    priceTableBox_->setCurrentIndex(priceTableBox_->findData(sources.selectedShippingPriceId.value_or(QString())));
  }

  // Countries: the store's, narrowed by the table in use.
  QList<std::pair<QString, QString>> countryEntries;
  if (sources.countries)
    for (const quelva::Country& c : *sources.countries) {
      // Codes are compared in upper case, as the state's country is above. A country must be one
      // of the store's and, once a price table is in use, have an entry in it; without a table the
      // store's countries all stay.
      const QString code = c.code.toUpper();
      if (!storeCodes.contains(code)) continue;
      if (sources.shippingPrice && !sources.shippingPrice->prices.contains(code)) continue;
      countryEntries.append({orderFormPlaceNameOf(c), code});
    }
  // A list that has not arrived leaves no entries, so the chooser stays hidden until there is
  // something to offer.
  countryBox_->parentWidget()->setVisible(!storeCodes.isEmpty() && !countryEntries.isEmpty());
  fillOrderFormAddressMenu(countryBox_, countryEntries, country, cancelSelection, true);

  // The bloc decides which pair is in use. The platform's city menu waits for a state as well,
  // since its list depends on one.
  const bool builtIn = bloc_.usesBuiltInTable();
  wilayaBox_->parentWidget()->setVisible(builtIn);
  communeBox_->parentWidget()->setVisible(builtIn);
  stateBox_->parentWidget()->setVisible(!builtIn);
  cityBox_->parentWidget()->setVisible(!builtIn && !state.shippingState.isEmpty());
  if (builtIn) {
    const QSignalBlocker block(wilayaBox_);
    const auto wilaya = orderFormInteger(state.shippingState);
    // The number doubles as the row index thanks to the blank first row: "16" selects row 16.
    // Empty text, other text or a number outside 1 to 58 falls back to the blank row.
    wilayaBox_->setCurrentIndex(wilaya && *wilaya >= 1 && *wilaya <= 58 ? *wilaya : 0);
    const QSignalBlocker blockCities(communeBox_);
    communeBox_->clear();
    communeBox_->addItem(QString(), QString());
    // The communes depend on the wilaya, so this menu is rebuilt on each render, unlike the wilaya
    // menu, whose rows stay.
    const QList<Commune> communes = getCitiesByStateCode(state.shippingState);
    // The communes in the language of the wilayas above them: one script per address.
    const QStringList named = wilaya && *wilaya >= 1 ? orderFormTexts().state().cities().value(*wilaya - 1) : QStringList();
    int current = 0;
    // A commune's value is its position from 1, not its code. A stored city may be such a number
    // or a plain name: "3" selects the third commune, and a non-numeric text must equal the
    // record's own name. With no match, current stays 0, the blank row.
    for (int i = 0; i < communes.size(); ++i) {
      communeBox_->addItem(communes[i].code + QStringLiteral("  ") + named.value(i, communes[i].name), QString::number(i + 1));
      if (!state.shippingState.isEmpty() && !state.shippingCity.isEmpty()) {
        const auto number = orderFormInteger(state.shippingCity);
        if ((number && *number == i + 1) || (!number && communes[i].name == state.shippingCity)) current = i + 1;
      }
    }
    communeBox_->setCurrentIndex(current);
    // The platform's lists below belong to the other pair of menus, hidden in this case.
    return;
  }

  // The platform's states, narrowed by the table's entry for the country.
  if (sources.statesFailed) {
    // Once free, the box keeps what is typed in it.
    if (!stateBox_->isEditable()) makeOrderFormFreeEntry(stateBox_, state.shippingState);
  } else if (sources.states) {
    // The table narrows the states only when it has an entry for this country. Without a table or
    // an entry every state is offered; with an entry, a state whose code is not in it is left out.
    const bool narrowed = sources.shippingPrice && sources.shippingPrice->prices.contains(country);
    QList<std::pair<QString, QString>> entries;
    for (const quelva::places::State& st : *sources.states)
      if (!narrowed || sources.shippingPrice->prices.value(country).contains(st.code))
        entries.append({orderFormPlaceNameOf(st), st.code});
    fillOrderFormAddressMenu(stateBox_, entries, state.shippingState, cancelSelection, true);
  }
  // As with the states, a list that has neither failed nor arrived leaves the menu untouched, and
  // a box already turned into free entry is not set up again, which would disturb the typing.
  if (sources.citiesFailed) {
    if (!cityBox_->isEditable()) makeOrderFormFreeEntry(cityBox_, state.shippingCity);
  } else if (sources.cities) {
    QList<std::pair<QString, QString>> entries;
    // A city's value is the record's own name, where a state's is its code. The translated name is
    // only shown, so the stored city stays the same in every language.
    for (const quelva::places::City& c : *sources.cities) entries.append({orderFormPlaceNameOf(c), c.name});
    fillOrderFormAddressMenu(cityBox_, entries, state.shippingCity.trimmed(), cancelSelection, false);
  }
}

}  // namespace ravureda
