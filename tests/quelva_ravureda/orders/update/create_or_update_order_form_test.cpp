/*
 * Checks the form that creates or updates an order, together with its state holder, its
 * custom-field inputs and the page that loads an order into it. Input from the widgets becomes
 * events on the holder, which changes its state, asks the platform double for prices after a
 * pause, and saves; the tests then look at the requests received, the records stored and the texts
 * on screen. Holder work and HTTP replies are asynchronous, so helpers wait for the holder to be
 * idle before the next step. Time for the price pause is moved by a test clock, and language is a
 * global setting that several tests switch while a form is open.
 */
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/places/place_repositories.h"
#include "quelva/products/product_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/update/custom_field_input.h"
#include "quelva_ravureda/src/orders/update/order_form_details_panel.h"
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"
#include "quelva_ravureda/src/orders/update/update_order_bloc.h"
#include "quelva_ravureda/src/orders/update/update_order_view.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QVBoxLayout>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using RawJson = fake_platform::Json;
using test_support::waitUntil;

const QString kCalculate = QStringLiteral("/v1/orders/calculate");

// Gives the tests real repositories over HTTP against the double, and helpers that act on the form
// as a merchant would. The helpers that send input return once the holder is idle, so tests can
// read the state straight after them.
class OrderFormTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the address and the bearer used below are taken from that
    // fixture.
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    orders_ = std::make_unique<quelva::OrderRepository>(*http_);
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
    shippingPrices_ = std::make_unique<quelva::ShippingPriceRepository>(*http_);
    countries_ = std::make_unique<quelva::CountryRepository>(*http_);
    states_ = std::make_unique<quelva::StateRepository>(*http_);
    cities_ = std::make_unique<quelva::CityRepository>(*http_);
  }

  // Decoded anew at each call. A Store handed to a form is a snapshot: changing the record in the
  // double afterwards does not reach it.
  [[nodiscard]] quelva::Store store() {
    return quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"))));
  }

  // The struct holds plain pointers to repositories that this fixture owns, so a form built from
  // it must not outlive the test.
  [[nodiscard]] OrderFormServices services() {
    OrderFormServices s;
    s.orders = orders_.get();
    s.products = products_.get();
    s.shippingPrices = shippingPrices_.get();
    s.countries = countries_.get();
    s.states = states_.get();
    s.cities = cities_.get();
    s.store = store();
    s.signedInUserId = kSampleMerchantId;
    return s;
  }

  // The store's settings changed after the form was opened: the platform now
  // requires the "size" field the form still has as optional.
  [[nodiscard]] OrderFormServices servicesWithAnOptionalSizeTheServerRequires() {
    // The field is optional in the copy given to the form and required in the record put on the
    // server. The order of steps matters: the copy is decoded before "required" is set to true.
    // With the same value on both sides, the form would stop the save itself and the server's
    // message would not be seen.
    RawJson record = server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"));
    RawJson field = {{"id", "size"}, {"label", "Size"}, {"type", "text"}, {"required", false}, {"active", true}};
    record["integrations"]["customFields"] = {{"fields", RawJson::array({field})}, {"active", true}};
    OrderFormServices s = services();
    s.store = quelva::Store::fromJson(quelva::Json(record));
    record["integrations"]["customFields"]["fields"][0]["required"] = true;
    server().putRecord(QStringLiteral("stores"), record);
    return s;
  }

  // A new order's form whose first save the server refused for that field.
  CreateOrUpdateOrderForm* showFormRefusedForTheSize(common_views_test::CommonViewsWindow& screen) {
    // Fills in a phone, a wilaya and a line so that the size is what the server objects to. The
    // save ends in an error, which callers assert themselves because this helper goes on whatever
    // the outcome.
    CreateOrUpdateOrderForm* form = showForm(screen, std::nullopt, servicesWithAnOptionalSizeTheServerRequires());
    type(form, QStringLiteral("customerPhone"), QStringLiteral("0550123456"));
    chooseWilaya(form, 16);
    send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
    form->save();
    EXPECT_TRUE(waitUntil([&] { return saveDone(form); }));
    // The state already holds the refusal; this turn lets the widgets show it before the caller
    // looks at them.
    QCoreApplication::processEvents();
    return form;
  }

  [[nodiscard]] quelva::Order sampleOrder(const QString& id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), id)));
  }

  // A line with a known price that needs no product lookup. The name is derived from the id, so
  // lines of one product are equal in every field set here.
  static quelva::OrderItem line(const QString& productId, double price, int quantity) {
    quelva::OrderItem item;
    item.productId = productId;
    item.productName = QStringLiteral("Item ") + productId;
    item.price = quelva::Number(price);
    item.quantity = quantity;
    return item;
  }

  // The form shown in `screen`, its start-up done.
  CreateOrUpdateOrderForm* showForm(common_views_test::CommonViewsWindow& screen,
                                    std::optional<quelva::Order> order = std::nullopt,
                                    std::optional<OrderFormServices> custom = std::nullopt) {
    // A widget takes one layout, so showForm can be called once per window; tests with two forms
    // open two windows.
    auto* layout = new QVBoxLayout(&screen.window);
    layout->setContentsMargins(0, 0, 0, 0);
    CreateOrUpdateOrderForm::Options options;
    options.order = std::move(order);
    // Adding it to the layout gives the window ownership, so the form goes away with `screen`.
    auto* form = new CreateOrUpdateOrderForm(custom.value_or(services()), options);
    layout->addWidget(form);
    QCoreApplication::processEvents();
    return form;
  }

  // The holder has handled every event sent so far.
  static void settle(CreateOrUpdateOrderForm* form) {
    // A failed ASSERT leaves just this helper; the test that called it goes on with the next step.
    ASSERT_TRUE(waitUntil([&] { return !form->bloc().isBusy(); }));
  }

  static void send(CreateOrUpdateOrderForm* form, OrderFormEvent event) {
    // The holder handles an added event later, not inside add(), hence the wait.
    form->bloc().add(std::move(event));
    settle(form);
  }

  static void type(CreateOrUpdateOrderForm* form, const QString& field, const QString& text) {
    auto* input = form->findChild<QWidget*>(QStringLiteral("formField_") + field);
    ASSERT_NE(input, nullptr) << field.toStdString();
    auto* edit = input->findChild<QLineEdit*>();
    // Selecting the old text first makes the typed keys replace it. An empty `text` would send no
    // key and leave the old value in place.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    settle(form);
  }

  static QString fieldMessage(CreateOrUpdateOrderForm* form, const QString& field) {
    return form->findChild<FormTextField*>(QStringLiteral("formField_") + field)->message();
  }

  // In this box the index equals the wilaya's number, so 16 selects "16  Alger".
  static void chooseWilaya(CreateOrUpdateOrderForm* form, int number) {
    auto* box = form->findChild<QComboBox*>(QStringLiteral("wilayaChooser"));
    box->setCurrentIndex(number);
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
    // sent by hand. Without it the box would show the wilaya while the order knew nothing of it.
    emit box->activated(number);
    settle(form);
  }

  // True for either outcome, so that a refused save ends the wait at once and the test can print
  // its error text.
  static bool saveDone(CreateOrUpdateOrderForm* form) {
    return form->saveStatus() == FutureStatus::success || form->saveStatus() == FutureStatus::error;
  }

  // Declared before the repositories that are built on it, so it is destroyed after them.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::OrderRepository> orders_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<quelva::ShippingPriceRepository> shippingPrices_;
  std::unique_ptr<quelva::CountryRepository> countries_;
  std::unique_ptr<quelva::StateRepository> states_;
  std::unique_ptr<quelva::CityRepository> cities_;
};

TEST_F(OrderFormTest, ABurstOfChangesSendsOneCalculationFiveHundredMillisecondsAfterTheLast) {
  timing::TestClock clock;
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen, sampleOrder(QStringLiteral("ord_0120")));
  // The changes fall at 0, 200 and 400 ms of the test clock. At 899 ms, 499 after the last one,
  // nothing may have been sent yet; the final millisecond reaches 900 and sends the request. An
  // earlier timer left running would have fired at 500 or 700.
  send(form, order_form_event::SetShippingType{quelva::ShippingType::pickup});
  clock.advance(200ms);
  chooseWilaya(form, 16);
  clock.advance(200ms);
  send(form, order_form_event::SetShippingType{quelva::ShippingType::store});
  clock.advance(499ms);
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("POST", kCalculate).isEmpty());
  clock.advance(1ms);
  // Waits for the reply as well as the request, because the price checked at the end comes from
  // the reply.
  ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", kCalculate).isEmpty() && !form->isRecalculating(); }));
  QCoreApplication::processEvents();
  const auto sent = server().requests("POST", kCalculate);
  ASSERT_EQ(sent.size(), 1);
  // The one request carries the last shipping type, not the pickup chosen first, together with the
  // wilaya chosen in between.
  EXPECT_EQ(sent.first().json["shippingType"], "store");
  EXPECT_EQ(sent.first().json["shippingState"], "16");
  EXPECT_EQ(sent.first().json["shippingCountry"], "DZ");
  // The held order takes the platform's figures: collection in the store costs nothing.
  ASSERT_TRUE(form->state().order.has_value());
  EXPECT_EQ(form->state().order->shippingPrice, quelva::Number(0));
}

TEST_F(OrderFormTest, NothingIsCalculatedWithoutLinesOrStateAndAnEmptyCountryIsLeftOut) {
  timing::TestClock clock;
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  // First half: a line but no state. A whole second passes, twice the pause, so a calculation
  // would have been sent by then.
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});  // no state yet
  clock.advance(1s);
  QCoreApplication::processEvents();
  chooseWilaya(form, 31);
  // Second half: a state but no lines. The line is removed before the clock moves, so whatever the
  // choice of wilaya set going finds an empty order when its time comes.
  send(form, order_form_event::RemoveItem{0});  // no lines
  clock.advance(1s);
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("POST", kCalculate).isEmpty());

  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", kCalculate).isEmpty() && !form->isRecalculating(); }));
  const RawJson body = server().requests("POST", kCalculate).first().json;
  // No country was set on this new order. The key is left out of the request, not sent as an empty
  // text.
  EXPECT_FALSE(body.contains("shippingCountry"));
  EXPECT_EQ(body["storeId"], "sto_atlas01");
  EXPECT_EQ(body["items"][0]["productId"], "prd_002");
}

TEST_F(OrderFormTest, AnOlderCalculationReplyNeverReplacesANewerOne) {
  timing::TestClock clock;
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen, sampleOrder(QStringLiteral("ord_0120")));
  // Slows down one calculation, the first, by 400 ms; the next is answered at the normal pace and
  // can overtake it.
  server().overrideRoute("POST", kCalculate, fake_platform::Override::delayed(400ms, 1));
  send(form, order_form_event::SetShippingType{quelva::ShippingType::home});
  clock.advance(500ms);
  // The slow request must have reached the server before the type changes. Otherwise both changes
  // could end in one request and there would be nothing to overtake.
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", kCalculate).size() == 1; }));
  send(form, order_form_event::SetShippingType{quelva::ShippingType::store});
  // The button asks at once: the test clock is not moved again, so the pause plays no part in the
  // second request.
  pressOnScreen(form->findChild<QToolButton*>(QStringLiteral("recalculateButton")));
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", kCalculate).size() >= 2 && !form->isRecalculating(); }, 10s));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->state().order->shippingPrice, quelva::Number(0)) << "the store pickup reply, not the slower home one";
}

TEST_F(OrderFormTest, TheRecalculateButtonTellsWhyItCouldNotPrice) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  auto* button = form->findChild<QToolButton*>(QStringLiteral("recalculateButton"));
  // Reads the message on screen now, or an empty text when there is none, so it can serve as a
  // condition to wait on.
  const auto shownText = [] {
    SnackBarView* shown = SnackBarQueue::instance().current();
    return shown ? shown->findChild<QLabel*>(QStringLiteral("snackBarText"))->text() : QString();
  };
  // The new form has neither a state nor lines. The message names the state, no request goes out,
  // and the button stays usable for another try.
  pressOnScreen(button);
  ASSERT_TRUE(waitUntil([&] { return !shownText().isEmpty(); }));
  EXPECT_EQ(shownText(), QStringLiteral("Please select the state first"));
  EXPECT_TRUE(server().requests("POST", kCalculate).isEmpty());
  EXPECT_TRUE(button->isEnabled());

  // Without this, the earlier message would still be showing and would satisfy the next wait at
  // once.
  SnackBarQueue::instance().clear();
  chooseWilaya(form, 16);
  // With a state chosen, the press goes to the platform although the form has no line yet. The
  // reply is an HTML page; the merchant is shown the translated server error instead of its
  // contents.
  server().overrideRoute("POST", kCalculate, fake_platform::Override::reply(502, QByteArray("<html>Bad gateway</html>")));
  pressOnScreen(button);
  ASSERT_TRUE(waitUntil([&] { return !shownText().isEmpty(); }));
  EXPECT_EQ(shownText(), LocaleSettings::instance().currentTranslations().app().failures().serverError());
}

TEST_F(OrderFormTest, AnOrderAddressedByNameTakesThePlatformStateCodeAndItsCities) {
  // The store lists countries and the order names its wilaya: the platform's
  // records are offered, and the name becomes the state's code.
  RawJson record = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"));
  record["shippingState"] = "Bejaia";
  server().putRecord(QStringLiteral("orders"), record);
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen, sampleOrder(QStringLiteral("ord_0120")));
  ASSERT_TRUE(waitUntil([&] { return !server().requests("GET", QStringLiteral("/v1/cities")).isEmpty(); }));
  // The stored name "Bejaia" has been replaced by the platform's code. The city request below has
  // to use that code, and a count of one shows that no request was made with the name before it.
  EXPECT_EQ(form->state().shippingState, QStringLiteral("06"));
  const auto cities = server().requests("GET", QStringLiteral("/v1/cities"));
  ASSERT_EQ(cities.size(), 1);
  EXPECT_TRUE(cities.first().rawQuery.contains("stateCode=06"));
  auto* cityBox = form->findChild<QComboBox*>(QStringLiteral("cityChooser"));
  // The order's own city is selected once the list has arrived: loading the cities of the state it
  // came with does not clear it.
  ASSERT_TRUE(waitUntil([&] { return cityBox->currentData().toString() == QLatin1String("Beni Djellil"); }));

  // Choosing another state empties the city and asks for its cities.
  auto* stateBox = form->findChild<QComboBox*>(QStringLiteral("stateChooser"));
  // Looked up by code, because positions in this box follow the platform's records and not the
  // wilaya numbers.
  const int algiers = stateBox->findData(QStringLiteral("16"));
  ASSERT_GE(algiers, 0);
  // Just the signal is sent here: the form takes the choice from the index passed with it.
  emit stateBox->activated(algiers);
  settle(form);
  EXPECT_EQ(form->state().shippingState, QStringLiteral("16"));
  EXPECT_TRUE(form->state().shippingCity.isEmpty());
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/cities")).size() == 2; }));
}

TEST_F(OrderFormTest, TotalsLineShowsTheItemsSumShippingAndTheManualAmount) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  auto* itemsTotal = form->findChild<QLabel*>(QStringLiteral("itemsTotal"));
  // The sum of the lines with two decimals and the shipping price as held,
  // figures alone; the final amount, a blank and the store's symbol; each as
  // one isolated run. In English, where a grouped form would write "3,250.50".
  EXPECT_EQ(itemsTotal->text(), QStringLiteral("Total: ") + isolatedText(QStringLiteral("0.00")));
  // 2 x 1500 + 250.5 gives 3250.50. The sum changes right after each event, without a request to
  // the platform.
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 1500, 2)});
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_003"), 250.5, 1)});
  EXPECT_EQ(itemsTotal->text(), QStringLiteral("Total: ") + isolatedText(QStringLiteral("3250.50")));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("shippingPrice"))->text(),
            QStringLiteral("Shipping: ") + isolatedText(QStringLiteral("0")));
  auto* final = form->findChild<QLabel*>(QStringLiteral("finalAmount"));
  // Still zero although the lines sum to 3250.50: the final amount shows the platform's figure or
  // a typed one, and no state was chosen, so nothing has been calculated.
  EXPECT_EQ(final->text(), isolatedText(QStringLiteral("0 DA")));
  // A typed amount stands as typed, a number too.
  send(form, order_form_event::SetManualTotal{QStringLiteral("12500.5")});
  EXPECT_EQ(final->text(), isolatedText(QStringLiteral("12500.5 DA")));
  // The typed amount is free text. Surrounding blanks are cut, but it is neither parsed nor turned
  // down when it is not a number.
  send(form, order_form_event::SetManualTotal{QStringLiteral(" abc ")});
  EXPECT_EQ(final->text(), isolatedText(QStringLiteral("abc DA")));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("finalCaption"))->text(), QStringLiteral("Total (Edit*)"));
  EXPECT_TRUE(form->findChild<QToolButton*>(QStringLiteral("removeManualTotal"))->isVisibleTo(form));
}

TEST_F(OrderFormTest, CreateLandsOnThePlatformAndTheNextSaveUpdatesThatOrder) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  // Records each saved signal as the order's id and whether it was created, which lets the second
  // save be told from the first.
  QList<std::pair<QString, bool>> saves;
  QObject::connect(form, &CreateOrUpdateOrderForm::saved, form,
                   [&](const quelva::Order& order, bool created) { saves.append({order.id, created}); });
  type(form, QStringLiteral("customerName"), QStringLiteral("Yacine"));
  type(form, QStringLiteral("customerPhone"), QStringLiteral("0550123456"));
  chooseWilaya(form, 16);
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
  form->save();
  ASSERT_TRUE(waitUntil([&] { return saveDone(form); }));
  ASSERT_EQ(form->saveStatus(), FutureStatus::success) << form->state().saveErrorText().toStdString();
  const auto created = server().requests("POST", QStringLiteral("/v1/orders"));
  ASSERT_EQ(created.size(), 1);
  // The client sends an id of 24 characters along with the new order.
  EXPECT_EQ(created.first().json["id"].get<std::string>().size(), 24u);
  // An unset country is sent as null when an order is created, unlike in a calculation, where the
  // key is left out.
  EXPECT_TRUE(created.first().json["shippingCountry"].is_null());
  EXPECT_EQ(created.first().json["customerName"], "Yacine");
  ASSERT_EQ(saves.size(), 1);
  EXPECT_TRUE(saves.first().second);
  // The id that the signal reports is the one under which the platform holds the order.
  EXPECT_FALSE(server().record(QStringLiteral("orders"), saves.first().first).is_null());

  type(form, QStringLiteral("customerName"), QStringLiteral("Yacine B"));
  form->save();
  ASSERT_TRUE(waitUntil([&] { return saves.size() == 2; }));
  // The form keeps the order it has created, so the second press updates that id. Another POST
  // would leave the merchant with two orders.
  EXPECT_EQ(server().requests("PUT", QStringLiteral("/v1/orders/") + saves.first().first).size(), 1);
  EXPECT_FALSE(saves.last().second);
  EXPECT_EQ(server().record(QStringLiteral("orders"), saves.first().first)["customerName"], "Yacine B");
  // The title stays that of a new order even after the first save, when the form is in fact
  // updating.
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("orderFormTitle"))->text(), QStringLiteral("Create New Order"));
  // The store's price table is read once for the form, not at every change.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/shipping_prices/shp_atlas")).size(), 1);
}

// The platform's own list of violations and a refusal in the Laravel form
// both reach the fields; the next press saves.
TEST_F(OrderFormTest, AFailedSaveKeepsEveryFieldShowsTheServerMessageUnderItsFieldAndTheNextSaveGoesThrough) {
  // Two shapes of the same refusal, each used up by one request. In the second, the phone has a
  // list of messages, of which the first is shown, and the name has a bare string, which is
  // accepted too.
  const fake_platform::Override refusals[] = {
      fake_platform::Override::validation(RawJson::array({fake_platform::violation(
                                              QStringLiteral("This number is blocked"), QStringLiteral("blocked"),
                                              QStringLiteral("customerPhone"))}),
                                          1),
      fake_platform::Override::reply(
          422,
          QByteArray(R"({"message":"The given data was invalid.",)"
                     R"("errors":{"customerPhone":["This number is blocked","Digits only"],"customerName":"Too short"}})"),
          1),
  };
  for (const fake_platform::Override& refusal : refusals) {
    common_views_test::CommonViewsWindow screen(AppLocale::en);
    CreateOrUpdateOrderForm* form = showForm(screen);
    server().overrideRoute("POST", QStringLiteral("/v1/orders"), refusal);
    const std::pair<const char*, const char*> typed[] = {{"customerName", "Sara"},   {"customerPhone", "0661000000"},
                                                        {"customerEmail", "s@a.dz"}, {"customerNote", "gift"},
                                                        {"shippingAddress", "12 rue Didouche"},
                                                        {"shippingNote", "fragile"}, {"note", "VIP"}};
    for (const auto& [field, text] : typed) type(form, QString::fromLatin1(field), QString::fromUtf8(text));
    chooseWilaya(form, 16);
    send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
    // The server's list of requests grows over both rounds, so the count is compared with its
    // value before this save.
    const qsizetype postsBefore = server().requests("POST", QStringLiteral("/v1/orders")).size();
    form->save();
    ASSERT_TRUE(waitUntil([&] { return saveDone(form); }));
    ASSERT_EQ(form->saveStatus(), FutureStatus::error) << form->state().saveErrorText().toStdString();
    // Lets the widgets take over the messages and the error box from the new state.
    QCoreApplication::processEvents();
    for (const auto& [field, text] : typed) {
      auto* input = form->findChild<FormTextField*>(QStringLiteral("formField_") + QString::fromLatin1(field));
      EXPECT_EQ(input->text(), QString::fromUtf8(text)) << field;
    }
    EXPECT_EQ(form->state().shippingState, QStringLiteral("16"));
    EXPECT_EQ(form->state().items.size(), 1);
    EXPECT_EQ(fieldMessage(form, QStringLiteral("customerPhone")), QStringLiteral("This number is blocked"));
    // Tells the rounds apart by address, which works because the loop goes over references into
    // the array. The first refusal has no message for the name.
    if (&refusal == &refusals[1]) {
      EXPECT_EQ(fieldMessage(form, QStringLiteral("customerName")), QStringLiteral("Too short"));
    }
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("orderFormError")), nullptr);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("orderFormContent"))->isEnabled());
    // Holding an order here would turn the next press into an update of something the platform
    // does not have.
    EXPECT_FALSE(form->state().order.has_value()) << "the next save still creates";

    // Nothing was changed since the refusal, so the server's message under the phone field must
    // not count as a rule of the form that blocks the press.
    pressOnScreen(form->findChild<QPushButton*>(QStringLiteral("saveOrderButton")));
    ASSERT_TRUE(waitUntil([&] { return form->saveStatus() == FutureStatus::success; }))
        << form->state().saveErrorText().toStdString();
    // One refused and one accepted request.
    EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders")).size(), postsBefore + 2);
    EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders")).last().json["customerName"], "Sara");
    // The error box is removed after the success, not merely hidden.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("orderFormError")), nullptr);
  }
}

TEST_F(OrderFormTest, ACustomFieldRuleOfTheServerIsShownUnderItsInputAndCorrectingItLetsTheSaveThrough) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showFormRefusedForTheSize(screen);
  ASSERT_EQ(form->saveStatus(), FutureStatus::error);
  auto* input = form->findChild<CustomFieldInput*>(QStringLiteral("customFieldInput_size"));
  ASSERT_NE(input, nullptr);
  // The form's copy of the field is optional, so this message can come from the server alone.
  EXPECT_EQ(input->message(), QStringLiteral("The size field is required"));

  QTest::keyClicks(input->findChild<QLineEdit*>(QStringLiteral("customFieldEdit")), QStringLiteral("XL"));
  // Typing in the field takes back the refusal as a whole: the error leaves the state and its box
  // leaves the form before any new save.
  ASSERT_TRUE(waitUntil([&] { return !form->state().saveError.has_value(); }));
  EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("orderFormError")), nullptr);
  form->save();
  ASSERT_TRUE(waitUntil([&] { return form->saveStatus() == FutureStatus::success; }));
  // The value is sent under the field's id, not under its label.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders")).last().json["customFields"]["size"], "XL");
}

TEST_F(OrderFormTest, AServerMessageOnACustomFieldNeverBlocksTheNextSave) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showFormRefusedForTheSize(screen);
  ASSERT_EQ(form->saveStatus(), FutureStatus::error);

  // The store's rule is lifted; the merchant tries again without touching the field.
  RawJson record = server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"));
  // Changes the server's record just as its rule was added. The form still holds the copy it was
  // opened with.
  record["integrations"]["customFields"]["fields"][0]["required"] = false;
  server().putRecord(QStringLiteral("stores"), record);
  // The message is still under the input at this moment. Were it treated as a failed check of the
  // form, the save would never leave.
  pressOnScreen(form->findChild<QPushButton*>(QStringLiteral("saveOrderButton")));
  ASSERT_TRUE(waitUntil([&] { return form->saveStatus() == FutureStatus::success; }))
      << form->state().saveErrorText().toStdString();
  // The refused save and the repeated one.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders")).size(), 2);
}

TEST_F(OrderFormTest, SavingAnOrderKeepsTheMetadataWrittenMeanwhileAndChangesOnlyTheNote) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen, sampleOrder(QStringLiteral("ord_0120")));
  // Another screen tags the order and a carrier takes it while the form is open.
  RawJson record = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"));
  // Written straight to the double, so the order held by the open form is now out of date. A save
  // that sent the form's own metadata would erase both of these entries.
  record["metadata"]["tags"] = RawJson::array({"vip"});
  record["metadata"]["delivery"] = {{"carrier", "noest"}, {"tracking", "NST-1"}};
  server().putRecord(QStringLiteral("orders"), record);

  type(form, QStringLiteral("note"), QStringLiteral("Call before noon"));
  pressOnScreen(form->findChild<QPushButton*>(QStringLiteral("saveOrderButton")));
  ASSERT_TRUE(waitUntil([&] { return saveDone(form); }));
  ASSERT_EQ(form->saveStatus(), FutureStatus::success) << form->state().saveErrorText().toStdString();
  // Read from the platform's record and not from the form, to see what was really stored. The note
  // was changed by the form, while the tag and the delivery were not.
  const RawJson stored = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"))["metadata"];
  EXPECT_EQ(stored.value("tags", RawJson()), RawJson::array({"vip"}));
  EXPECT_EQ(stored.value("delivery", RawJson::object()).value("tracking", RawJson()), "NST-1");
  EXPECT_EQ(stored.value("note", RawJson()), "Call before noon");
}

// The wilaya and its communes are offered in one script, the interface's
// (an Arabic wilaya listed Latin communes: "Beni Djellil" under "بجاية").
TEST_F(OrderFormTest, CommunesAreNamedInTheScriptOfTheirWilaya) {
  const struct {
    AppLocale locale;
    const char* wilaya;
    const char* commune;
  } cases[] = {{AppLocale::ar, "الجزائر", "عين بنيان"}, {AppLocale::en, "Alger", "Ain Benian"}};
  // A new window and form for each language, so each list is built in that language from the
  // start.
  for (const auto& c : cases) {
    common_views_test::CommonViewsWindow screen(c.locale);
    CreateOrUpdateOrderForm* form = showForm(screen);
    chooseWilaya(form, 16);
    auto* wilayas = form->findChild<QComboBox*>(QStringLiteral("wilayaChooser"));
    auto* communes = form->findChild<QComboBox*>(QStringLiteral("communeChooser"));
    ASSERT_TRUE(wilayas && communes);
    EXPECT_TRUE(wilayas->currentText().endsWith(QString::fromUtf8(c.wilaya))) << wilayas->currentText().toStdString();
    // Entry 0 is not a commune; the first one stands at index 1.
    ASSERT_GT(communes->count(), 1);
    EXPECT_EQ(communes->itemText(1), QStringLiteral("01  ") + QString::fromUtf8(c.commune));
    // The text pads the number to two digits, but the value behind it is a plain "1". Comparing
    // orders by the shown text would not match.
    EXPECT_EQ(communes->itemData(1).toString(), QStringLiteral("1"));
  }
}

TEST_F(OrderFormTest, ANewOrderShowsThePlatformsShippingAndTotalOnceALineIsAdded) {
  // The second round in Arabic shows that the figures and the symbol keep the same form while the
  // words around them change.
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    timing::TestClock clock;
    common_views_test::CommonViewsWindow screen(locale);
    CreateOrUpdateOrderForm* form = showForm(screen);
    // The double serves both rounds. A calculation left over from the first would satisfy the wait
    // of the second before its own request was sent.
    server().clearRequests();
    chooseWilaya(form, 16);
    auto* communes = form->findChild<QComboBox*>(QStringLiteral("communeChooser"));
    communes->setCurrentIndex(1);
    // As with the wilaya, setting the index does not count as a choice until the signal is sent.
    emit communes->activated(1);
    settle(form);
    send(form, order_form_event::AddItem{line(QStringLiteral("prd_001"), 12500, 1)});
    // Exactly the pause after the last change, the added line.
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", kCalculate).isEmpty() && !form->isRecalculating(); }));
    QCoreApplication::processEvents();
    // The platform's figures as received: the shipping price alone, the
    // final amount with a blank and the store's symbol; the sum of the lines
    // with two decimals and no symbol.
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("shippingPrice"))->text().endsWith(
        QStringLiteral(": ") + isolatedText(QStringLiteral("600"))));
    // 12500 for the line and 600 for shipping make 13100.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("finalAmount"))->text(), isolatedText(QStringLiteral("13100 DA")));
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("itemsTotal"))->text().endsWith(
        QStringLiteral(": ") + isolatedText(QStringLiteral("12500.00"))));
    // The section's summary: the same sum, a blank and the currency's text
    // of the tables ("DZD", Arabic "دج"), not the store's symbol.
    const QString summary = form->findChild<OrderFormSection*>(QStringLiteral("itemsSection"))->summary();
    const QString currency = locale == AppLocale::ar ? QStringLiteral("دج") : QStringLiteral("DZD");
    EXPECT_TRUE(summary.contains(isolatedText(QStringLiteral("12500.00")) + u' ' + currency)) << summary.toStdString();
    // The totals may lie below the visible part of the form, and the picture is meant to show
    // them.
    form->scrollArea()->ensureWidgetVisible(form->findChild<QWidget*>(QStringLiteral("pricingArea")));
    QCoreApplication::processEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(),
                                 QString::fromLatin1(locale == AppLocale::ar ? "order_form_totals_ar" : "order_form_totals_en"));
  }
}

TEST_F(OrderFormTest, RemovingOneOfTwoEqualLinesRemovesOnlyThatOne) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
  QCoreApplication::processEvents();
  const auto cards = form->findChildren<ModifiableOrderItemCard*>();
  ASSERT_EQ(cards.size(), 2);
  // The signal carries an item that is equal to the other line's. A removal by comparison would
  // take both lines or the wrong one, so the form has to know which card asked.
  emit cards.last()->removeRequested(cards.last()->item());
  settle(form);
  EXPECT_EQ(form->state().items.size(), 1);

  QCoreApplication::processEvents();
  // Fetched again after the removal, since the earlier list may hold a card that is gone.
  auto* card = form->findChildren<ModifiableOrderItemCard*>().first();
  card->increase();
  settle(form);
  // The remaining card still acts on the right line: its quantity goes from 1 to 2.
  EXPECT_EQ(form->state().items.first().quantity, quelva::Number(2));
}

TEST_F(OrderFormTest, TheLineEditorChangesOnlyTheBuyersChoices) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_001"), 12500, 1)});
  QCoreApplication::processEvents();
  pressOnScreen(form->findChild<QToolButton*>(QStringLiteral("itemEditChip")));
  QWidget* offers = nullptr;
  // The assignment inside the condition is intended: it waits for the editor to appear and keeps
  // the widget found.
  ASSERT_TRUE(waitUntil([&] { return (offers = screen.window.findChild<QWidget*>(QStringLiteral("productOfferSelector"))); }));
  auto chips = offers->findChildren<QPushButton*>(QStringLiteral("selectorChip"));
  ASSERT_EQ(chips.size(), 2);
  // Remembers the selectors of the first build; the pointer turning null is the sign that they
  // have been destroyed.
  const QPointer<QWidget> shownOffers(offers);
  pressOnScreen(chips.last());
  // The selectors are built again for the chosen offer; the old ones go on
  // the loop's next turn, which a test outside any loop has to give them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QWidget* variant = nullptr;
  // Both conditions are needed. The variant selector alone could belong to the old set, and a
  // press on it would be lost with that set.
  ASSERT_TRUE(waitUntil([&] {
    variant = screen.window.findChild<QWidget*>(QStringLiteral("productVariantSelector"));
    return variant && shownOffers.isNull();
  }));
  pressOnScreen(variant->findChildren<QPushButton*>(QStringLiteral("selectorChip")).first());
  QCoreApplication::processEvents();
  // The choices reach the order with this press, which is why the state is read after it.
  pressOnScreen(screen.window.findChild<QPushButton*>(QStringLiteral("itemEditorSave")));
  settle(form);
  ASSERT_EQ(form->state().items.size(), 1);
  const quelva::OrderItem& edited = form->state().items.first();
  EXPECT_EQ(edited.offerCode, QStringLiteral("x2"));
  EXPECT_EQ(edited.offerName, QStringLiteral("Deux pièces"));
  EXPECT_EQ(edited.variantPath, QStringLiteral("Bordeaux"));
  // The price stays that of a single piece although the offer "x2" was chosen. The editor changes
  // offer and variant, and the quantity is left alone too.
  EXPECT_EQ(edited.price, quelva::Number(12500)) << "prices are the platform's to work out";
  EXPECT_EQ(edited.quantity, quelva::Number(1));
}

// The form's holder alone, without its widgets.
class OrderFormBlocTest : public OrderFormTest {
 protected:
  // Fills in what a save needs: a phone, a wilaya and a line. The events are added without
  // waiting, so the returned holder may still be working on them; they are handled before a save
  // that is added afterwards.
  std::unique_ptr<OrderFormBloc> newOrderForm() {
    auto bloc = std::make_unique<OrderFormBloc>(services(), std::nullopt);
    // The field is named by a pointer to a member of the state, so a single event type serves the
    // different text fields.
    bloc->add(order_form_event::SetText{&OrderFormState::customerPhone, QStringLiteral("0550123456")});
    bloc->add(order_form_event::ChooseWilaya{QStringLiteral("16")});
    bloc->add(order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
    return bloc;
  }

  static bool idle(const OrderFormBloc& bloc) { return !bloc.isBusy(); }
};

TEST_F(OrderFormBlocTest, APressOfSaveWhileOneWaitsOrRunsIsDropped) {
  auto bloc = newOrderForm();
  std::vector<bool> saves;
  QObject::connect(bloc.get(), &OrderFormBloc::saved, bloc.get(), [&](const quelva::Order&, bool created) {
    saves.push_back(created);
  });
  // Two presses in one turn stand for a double click. The first has not changed the status yet, so
  // the second cannot be turned away by looking at inProgress alone.
  bloc->add(order_form_event::Save{});
  bloc->add(order_form_event::Save{});  // the same turn: the first has not started
  bool pressedWhileRunning = false;
  QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] {
    // The flag is set before the event is added. Otherwise a further state change during the same
    // save would press again, and the test would send an unknown number of saves.
    if (bloc->state().saveStatus != FutureStatus::inProgress || pressedWhileRunning) return;
    pressedWhileRunning = true;
    bloc->add(order_form_event::Save{});  // while it runs
  });
  ASSERT_TRUE(waitUntil([&] {
    return pressedWhileRunning && idle(*bloc) && bloc->state().saveStatus == FutureStatus::success;
  }));
  // Three presses, one order created, and one saved signal.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders")).size(), 1);
  EXPECT_EQ(saves, std::vector<bool>{true});
  ASSERT_TRUE(bloc->state().order.has_value());

  bloc->add(order_form_event::Save{});  // once done, a press saves again: the order now exists
  ASSERT_TRUE(waitUntil([&] { return saves.size() == 2; }));
  EXPECT_EQ(saves.back(), false);
  // The count is one because the creation did not read the order; the single GET belongs to the
  // update.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/orders/") + bloc->state().order->id).size(), 1)
      << "the order is read again before an update";
}

// The platform's client turns a 422 of its own form into violations; other
// refusals reach the form as they came, some in the {"errors": {field:
// [messages]}} form, and are read here.
TEST_F(OrderFormBlocTest, TheRefusalsOfTheServerReadAsTheirFieldsOrAsOneMessage) {
  // Each row is one reply to a save and what the merchant should see of it. A single message is
  // read like a list of one, and a number in the list is shown as text. Without a "message" the
  // text falls back to "Error!". A "message" that is not a string makes the body count as
  // unreadable, so its field messages are left out as well and the status 400 is shown.
  struct Case {
    int status;
    const char* body;
    const char* text;  // a part of the alert's text
    const char* phoneMessage;  // "" = none
  } cases[] = {
      {400, R"({"message":"The given data was invalid.","errors":{"customerPhone":["This number is blocked"]}})",
       "message: The given data was invalid.", "This number is blocked"},
      {400, R"({"message":"Invalid","errors":{"customerPhone":"Blocked"}})", "message: Invalid,", "Blocked"},
      {409, R"({"message":"Unprocessable","errors":{}})", "message: Unprocessable", ""},
      {422, R"({"message":"The given data was invalid.","errors":{"customerPhone":["This number is blocked"]}})",
       "message: The given data was invalid.", "This number is blocked"},
      {400, R"({"errors":{"customerPhone":[3]}})", "message: Error!", "3"},
      // No words of the platform's own: the failed request's status.
      {400, R"({"message":5,"errors":{"customerPhone":["x"]}})", "400", ""},
      {500, R"(<html>down</html>)", "", ""},
  };
  for (const Case& c : cases) {
    // Used up by one request, and each case has a holder of its own, so no state or override
    // carries over to the next.
    server().overrideRoute("POST", QStringLiteral("/v1/orders"),
                           fake_platform::Override::reply(c.status, QByteArray(c.body), 1));
    auto bloc = newOrderForm();
    bloc->add(order_form_event::Save{});
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc) && bloc->state().saveStatus == FutureStatus::error; })) << c.body;
    const OrderFormState& state = bloc->state();
    EXPECT_TRUE(state.saveErrorText().contains(QString::fromUtf8(c.text))) << state.saveErrorText().toStdString();
    // An empty expected part is contained in any text, so this line is what checks the HTML reply:
    // something must be shown.
    EXPECT_FALSE(state.saveErrorText().isEmpty()) << c.body;
    EXPECT_EQ(state.errorMessageOf(QStringLiteral("customerPhone")).value_or(QString()).toStdString(), c.phoneMessage)
        << c.body;
    // No order is held after the refusal, so another press would create it.
    EXPECT_FALSE(state.order.has_value());
    EXPECT_EQ(state.items.size(), 1) << "nothing typed is lost";
  }
}

// The history's age is counted as each language counts: Arabic has its own
// forms for one, two, three to ten and eleven on.
TEST(OrderFormHistoryAge, CountsInTheWordsOfEachLanguage) {
  timing::TestClock clock;
  // Takes the present from the test clock in whole seconds. The ages below are then exact, and 60
  // seconds cannot turn into 59 on the way.
  const QDateTime now = QDateTime::fromSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::seconds>(clock.wallNow().time_since_epoch()).count(), Qt::UTC);
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  // The Arabic form follows the last two digits: 103 ends in 03 and takes the plural used for
  // three to ten, while 11 takes the singular form used from eleven on. Less than a minute, as
  // with 30 seconds, reads as "now".
  struct Case {
    qint64 secondsAgo;
    const char* ar;
    const char* en;
    const char* fr;
  } cases[] = {
      {30, "الآن", "Now", "Maintenant"},
      {60, "دقيقة واحدة", "1 minute", "1 min"},
      {2 * 3600, "ساعتان", "2 hours", "2 heures"},
      {86400, "يوم واحد", "1 day", "1 jour"},
      {2 * 86400, "يومان", "2 days", "2 jours"},
      {3 * 86400, "3 أيام", "3 days", "3 jours"},
      {11 * 86400, "11 يوماً", "11 days", "11 jours"},
      {103 * 86400, "103 أيام", "103 days", "103 jours"},
  };
  for (const Case& c : cases) {
    const auto when = quelva::DateTime::fromQDateTime(now.addSecs(-c.secondsAgo));
    EXPECT_EQ(orderFormTimeAgo(when, ar), QString::fromUtf8(c.ar)) << c.secondsAgo;
    EXPECT_EQ(orderFormTimeAgo(when, en), QString::fromUtf8(c.en)) << c.secondsAgo;
    EXPECT_EQ(orderFormTimeAgo(when, fr), QString::fromUtf8(c.fr)) << c.secondsAgo;
  }
}

// The words the custom-field inputs write around the store's labels, and the
// messages of their own rules, follow the interface's language, back to
// Arabic included.
TEST(CustomFieldInputTexts, FollowEveryLanguageSwitch) {
  const test_support::KeptGlobalStates kept;
  common_views_test::CommonViewsWindow screen(AppLocale::ar);
  auto* column = new QVBoxLayout(&screen.window);
  // Builds an input without a form key, so these three take no part in the validation further
  // down.
  const auto make = [&](quelva::CustomField field) {
    auto* input = new CustomFieldInput(std::move(field), quelva::Json(), [](const quelva::Json&) {}, std::nullopt, nullptr);
    column->addWidget(input);
    return input;
  };
  quelva::CustomField period;
  period.id = QStringLiteral("period");
  period.label = QStringLiteral("Period");
  period.type = quelva::CustomFieldType::daterange;
  quelva::CustomField receipt;
  receipt.id = QStringLiteral("receipt");
  receipt.type = quelva::CustomFieldType::file;
  quelva::CustomField sizes;
  sizes.id = QStringLiteral("sizes");
  sizes.label = QStringLiteral("Size");
  sizes.multiple = true;
  CustomFieldInput* range = make(period);
  CustomFieldInput* file = make(receipt);
  CustomFieldInput* multiple = make(sizes);
  // Text inputs whose own rules refuse a save, each with what was typed.
  FormKey key;
  // Builds an input that is registered with `key` and types into it, so that a later validate()
  // finds its rule broken.
  const auto checked = [&](quelva::CustomFieldType type, bool required, std::optional<QString> pattern,
                           const QString& typed) {
    quelva::CustomField field;
    // The count grows with each input added, which gives each field an id of its own.
    field.id = QStringLiteral("checked%1").arg(column->count());
    field.label = QStringLiteral("Field");
    field.type = type;
    field.required = required;
    field.regexPattern = std::move(pattern);
    auto* input = new CustomFieldInput(std::move(field), quelva::Json(), [](const quelva::Json&) {}, std::nullopt, &key);
    column->addWidget(input);
    QTest::keyClicks(input->findChild<QLineEdit*>(QStringLiteral("customFieldEdit")), typed);
    return input;
  };
  using T = quelva::CustomFieldType;
  // One broken rule for each input: a required field left empty, an address and a phone number
  // that are not accepted, and letters where the pattern asks for digits. Just the first is
  // required; the others fail because of what was typed.
  CustomFieldInput* required = checked(T::text, true, std::nullopt, QString());
  CustomFieldInput* email = checked(T::email, false, std::nullopt, QStringLiteral("a@b"));
  CustomFieldInput* phone = checked(T::phone, false, std::nullopt, QStringLiteral("0550 12"));
  CustomFieldInput* pattern = checked(T::text, false, QStringLiteral("^\\d+$"), QStringLiteral("12a"));
  QCoreApplication::processEvents();
  struct Case {
    AppLocale locale;
    const char* from;
    const char* to;
    const char* chooseFile;
    const char* addSize;
    const char* required;
    const char* email;
    const char* phone;
    const char* pattern;
  } cases[] = {
      {AppLocale::en, "From", "To", "Choose a file", "Add Size", "This field is required",
       "The email address is not valid", "The phone number is not valid", "The value is not valid"},
      {AppLocale::fr, "De", "À", "Choisir un fichier", "Ajouter Size", "Ce champ est obligatoire",
       "L'adresse e-mail n'est pas valide", "Le numéro de téléphone n'est pas valide", "La valeur n'est pas valide"},
      {AppLocale::ar, "من", "إلى", "اختر ملفًا", "إضافة Size", "هذا الحقل مطلوب", "البريد الإلكتروني غير صحيح",
       "رقم الهاتف غير صحيح", "القيمة غير صحيحة"},
  };
  // The window starts in Arabic and the last case returns to it, so the texts have to be written
  // again on the way back as well.
  for (const Case& c : cases) {
    // Changing the setting, applying it to the application and draining the events belong
    // together: the widgets write their texts again while those events are handled.
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    applyLocaleToApplication(c.locale);
    test_support::drainEvents();
    const std::string name = languageCode(c.locale).toStdString();
    EXPECT_EQ(range->findChild<QLabel*>(QStringLiteral("customFieldRangePart_start"))->text(), QString::fromUtf8(c.from))
        << name;
    EXPECT_EQ(range->findChild<QLabel*>(QStringLiteral("customFieldRangePart_end"))->text(), QString::fromUtf8(c.to)) << name;
    EXPECT_EQ(file->findChild<QPushButton*>(QStringLiteral("customFieldChooseFile"))->text(), QString::fromUtf8(c.chooseFile))
        << name;
    // The store's label stays isolated inside the sentence.
    QString add = multiple->findChild<QPushButton*>(QStringLiteral("customFieldAddEntry"))->text();
    // The label is wrapped in the isolate marks U+2068 and U+2069, which keep a Latin word in its
    // place inside an Arabic sentence. They are invisible, so they are checked first and then
    // taken out to compare the words.
    EXPECT_TRUE(add.contains(isolatedText(QStringLiteral("Size")))) << name;
    EXPECT_EQ(add.remove(QChar(0x2068)).remove(QChar(0x2069)), QString::fromUtf8(c.addSize)) << name;
    // A save refused now says why in this language.
    EXPECT_FALSE(key.validate());
    // The messages were produced by the validation just above, after the switch; what was typed
    // has not changed since the inputs were built.
    EXPECT_EQ(required->message(), QString::fromUtf8(c.required)) << name;
    EXPECT_EQ(email->message(), QString::fromUtf8(c.email)) << name;
    EXPECT_EQ(phone->message(), QString::fromUtf8(c.phone)) << name;
    EXPECT_EQ(pattern->message(), QString::fromUtf8(c.pattern)) << name;
  }
}

// The wilaya menus name the wilayas (and the country) in the interface's
// language; the value chosen, which is what the order stores, never changes.
TEST_F(OrderFormTest, TheWilayaMenusNameTheWilayasInTheInterfacesLanguageAndKeepTheirValue) {
  // The order names its wilaya in Latin letters. The form turns that into the code "06", and the
  // name shown later comes from the platform's record in the current language.
  RawJson record = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"));
  record["shippingState"] = "Bejaia";
  server().putRecord(QStringLiteral("orders"), record);
  // A new order reads the built-in table; the stored order the platform's records.
  common_views_test::CommonViewsWindow freshScreen(AppLocale::ar);
  CreateOrUpdateOrderForm* fresh = showForm(freshScreen);
  chooseWilaya(fresh, 16);
  // A second window, because each form brings a layout for the whole of its window.
  common_views_test::CommonViewsWindow storedScreen(AppLocale::ar);
  CreateOrUpdateOrderForm* stored = showForm(storedScreen, sampleOrder(QStringLiteral("ord_0120")));
  auto* wilayaBox = fresh->findChild<QComboBox*>(QStringLiteral("wilayaChooser"));
  auto* stateBox = stored->findChild<QComboBox*>(QStringLiteral("stateChooser"));
  auto* countryBox = stored->findChild<QComboBox*>(QStringLiteral("countryChooser"));
  // The platform's states arrive by request. Switching the language before they are there would
  // check an empty box.
  ASSERT_TRUE(waitUntil([&] { return stateBox->currentData().toString() == QLatin1String("06"); }));
  struct Case {
    AppLocale locale;
    const char* builtIn;
    const char* platform;
    const char* country;
  } cases[] = {
      {AppLocale::en, "16  Alger", "Bejaia", "Algeria"},
      {AppLocale::fr, "16  Alger", "Bejaia", "Algérie"},
      {AppLocale::ar, "16  الجزائر", "بجاية", "الجزائر"},
  };
  for (const Case& c : cases) {
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    applyLocaleToApplication(c.locale);
    test_support::drainEvents();
    const std::string name = languageCode(c.locale).toStdString();
    // The built-in table writes the number before the name, while the platform's records show the
    // name alone.
    EXPECT_EQ(wilayaBox->itemText(16), QString::fromUtf8(c.builtIn)) << name;
    EXPECT_EQ(wilayaBox->currentIndex(), 16) << name;
    // Index, value and state are compared after each switch: writing the items of a box again
    // could move its selection or be taken for a new choice by the merchant.
    EXPECT_EQ(fresh->state().shippingState, u"16") << name;
    EXPECT_EQ(stateBox->currentText(), QString::fromUtf8(c.platform)) << name;
    EXPECT_EQ(stateBox->currentData().toString(), u"06") << name;
    EXPECT_EQ(stored->state().shippingState, u"06") << name;
    // Found by its code, since the text is what changes with the language.
    const int algeria = countryBox->findData(QStringLiteral("DZ"));
    ASSERT_GE(algeria, 0) << name;
    EXPECT_EQ(countryBox->itemText(algeria), QString::fromUtf8(c.country)) << name;
  }
}

// The control card's summary and choosers name the statuses in the interface's language.
TEST_F(OrderFormTest, TheControlCardNamesTheStatusesInArabic) {
  common_views_test::CommonViewsWindow screen(AppLocale::ar);
  CreateOrUpdateOrderForm* form = showForm(screen);
  // Sections share the object name "sectionSummary", so the search starts from the control
  // section.
  auto* summary = form->findChild<QWidget*>(QStringLiteral("controlSection"))->findChild<DataLabel*>(
      QStringLiteral("sectionSummary"));
  ASSERT_NE(summary, nullptr);
  const Translations ar;
  // The summary joins the order's status, the payment status and the delivery status, in that
  // order, with bullets in between. The first comes from the translations, the other two are
  // written out.
  EXPECT_EQ(summary->dataText(), orderFormStatusText(quelva::OrderStatus::draft, ar) + QStringLiteral(" • ") +
                                 QStringLiteral("غير مدفوع") + QStringLiteral(" • ") + QStringLiteral("قيد الانتظار"));
  EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("paymentStatus"))->itemText(0), QStringLiteral("غير مدفوع"));
  EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("deliveryStatus"))->itemText(1), QStringLiteral("قيد التوصيل"));
}

// A language switch while the form is open reaches all of it (titles, field
// labels, buttons, choosers, summaries and totals) and keeps what was typed.
TEST_F(OrderFormTest, TheWholeFormFollowsALanguageSwitchAndKeepsWhatIsTyped) {
  common_views_test::CommonViewsWindow screen(AppLocale::ar, QSize(1000, 2200));
  CreateOrUpdateOrderForm* form = showForm(screen);
  // Closed sections hide their contents, and the search for leftover Arabic below skips hidden
  // widgets. Opening them first makes it cover the whole form.
  for (auto* section : form->findChildren<OrderFormSection*>()) section->setOpen(true);
  type(form, QStringLiteral("customerName"), QStringLiteral("Amina B."));
  type(form, QStringLiteral("customerPhone"), QStringLiteral("0550123456"));
  chooseWilaya(form, 16);
  send(form, order_form_event::AddItem{line(QStringLiteral("prd_002"), 6900, 1)});
  QCoreApplication::processEvents();
  // Looks for one character of the Arabic block U+0600 to U+06FF, so a single leftover word in a
  // mixed text is enough.
  const auto isArabic = [](const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
  };
  const auto labelOf = [&](const QString& field) {
    return form->findChild<FormTextField*>(QStringLiteral("formField_") + field)->label();
  };
  EXPECT_TRUE(isArabic(labelOf(QStringLiteral("customerName"))));
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    // Fetched again in each round, after the switch, so that the expected texts are in the new
    // language.
    const Translations& t = LocaleSettings::instance().currentTranslations();
    const std::string name = locale == AppLocale::en ? "en" : "fr";
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("orderFormTitle"))->text(), t.app().orders().createNewOrder()) << name;
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("saveOrderButton"))->text(),
              t.app().orders().form().actions().saveOrder())
        << name;
    EXPECT_EQ(labelOf(QStringLiteral("customerName")), t.app().orders().fields().customerName().label()) << name;
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("shippingType_home"))->text(),
              t.createOrUpdateOrderForm().shipping().homeDelivery())
        << name;
    // The first entry of the chooser is the status with the value 0.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("paymentStatus"))->itemText(0),
              orderFormStatusText(quelva::PaymentStatus(0), t))
        << name;
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("itemsTotal"))->text().startsWith(t.app().general().total()))
        << name;
    // Nothing the form writes itself is left in Arabic: every text on screen
    // but the data the merchant typed.
    for (auto* label : form->findChildren<QLabel*>()) {
      // A DataLabel may hold what the merchant typed, which can be Arabic in any language of the
      // interface, so such labels are left out here. isVisibleTo() asks about the form and not the
      // screen.
      if (!label->isVisibleTo(form) || dynamic_cast<DataLabel*>(label)) continue;
      EXPECT_FALSE(isArabic(label->text())) << name << " " << label->objectName().toStdString() << ": "
                                            << label->text().toStdString();
    }
    for (auto* button : form->findChildren<QAbstractButton*>())
      if (button->isVisibleTo(form)) {
        EXPECT_FALSE(isArabic(button->text())) << name << " " << button->objectName().toStdString();
      }
    // This summary is a DataLabel and was passed over by the loop above, so its language is
    // checked on its own.
    const auto* control = form->findChild<QWidget*>(QStringLiteral("controlSection"))->findChild<DataLabel*>(
        QStringLiteral("sectionSummary"));
    EXPECT_TRUE(control->dataText().startsWith(orderFormStatusText(quelva::OrderStatus::draft, t))) << name;
    // What was typed and chosen stays.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("formField_customerName"))->findChild<QLineEdit*>()->text(),
              u"Amina B.");
    // The chooser's entries were written again in the new language; the selected wilaya must not
    // fall back to the first entry.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("wilayaChooser"))->currentIndex(), 16);
    EXPECT_EQ(form->bloc().state().customerPhone, u"0550123456");
    EXPECT_EQ(form->bloc().state().items.size(), 1);
    test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("order_form_switched_") + QString::fromStdString(name));
  }
}

TEST_F(OrderFormTest, TypingAPhoneNumberShowsTheCallButtonsWithoutMovingTheFieldsBelow) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  CreateOrUpdateOrderForm* form = showForm(screen);
  screen.window.resize(900, 1400);
  // isVisible() is false for children of a window that is not shown, so without this the row would
  // seem hidden after typing too.
  screen.window.show();
  QCoreApplication::processEvents();
  auto* below = form->findChild<QWidget*>(QStringLiteral("shippingSection"));
  auto* calls = form->findChild<QWidget*>(QStringLiteral("orderFormCallRow"));
  ASSERT_NE(below, nullptr);
  ASSERT_NE(calls, nullptr);
  EXPECT_FALSE(calls->isVisible());
  // The place of the next section is measured while the call row is hidden. It stays the same
  // later only if the row's space is reserved from the start.
  const QPoint before = below->mapTo(form, QPoint(0, 0));
  // One digit is enough to bring the buttons up; the number need not be complete.
  type(form, QStringLiteral("customerPhone"), QStringLiteral("0"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(calls->isVisible());
  EXPECT_EQ(below->mapTo(form, QPoint(0, 0)), before);
}

// The whole form open at a phone's width and a desktop's, in both
// directions: each shipping-type button shows its whole label and the
// summaries start at the reading side.
TEST_F(OrderFormTest, OpenSectionsFitTheirLabelsAtEveryWidthInBothDirections) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    // 420 stands for the phone and 1000 for the desktop. The height of 1800 leaves room for the
    // opened sections.
    for (const int width : {420, 1000}) {
      common_views_test::CommonViewsWindow screen(locale, QSize(width, 1800));
      CreateOrUpdateOrderForm* form = showForm(screen, sampleOrder(QStringLiteral("ord_0120")));
      for (auto* section : form->findChildren<OrderFormSection*>()) section->setOpen(true);
      type(form, QStringLiteral("customerPhone"), QStringLiteral("0550123456"));
      QCoreApplication::processEvents();
      const QString name = QStringLiteral("order_form_open_%1_%2").arg(locale == AppLocale::ar ? "ar" : "en").arg(width);
      // The buttons are matched by the start of their name, so a further shipping type would be
      // covered without a change here.
      for (auto* card : form->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^shippingType_")))) {
        EXPECT_GE(card->width(), card->sizeHint().width())
            << name.toStdString() << " " << card->objectName().toStdString() << " cuts its label";
      }
      const bool rightToLeft = locale == AppLocale::ar;
      for (auto* summary : form->findChildren<DataLabel*>(QStringLiteral("sectionSummary"))) {
        // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout. Without
        // it, AlignRight in Arabic would put the text on the left, and the next check would prove
        // nothing.
        EXPECT_TRUE(summary->alignment() & Qt::AlignAbsolute) << name.toStdString();
        EXPECT_EQ(bool(summary->alignment() & Qt::AlignRight), rightToLeft)
            << name.toStdString() << " " << summary->dataText().toStdString();
      }
      test_support::keepScreenshot(screen.window.grab().toImage(), name);
    }
  }
}

class UpdateOrderPageTest : public OrderFormTest {};

TEST_F(UpdateOrderPageTest, LoadsTheOrderEditsItAndThePlatformKeepsTheChange) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  auto* layout = new QVBoxLayout(&screen.window);
  auto* page = new UpdateOrderPage(services(), QStringLiteral("ord_0120"), {});
  layout->addWidget(page);
  // Waits for the order as well as the form, since typing into a form that is not filled yet could
  // be overwritten by the order when it arrives.
  ASSERT_TRUE(waitUntil([&] { return page->view()->form() != nullptr && page->view()->form()->state().order; }));
  CreateOrUpdateOrderForm* form = page->view()->form();
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("orderFormTitle"))->text(), QStringLiteral("Update Order"));
  type(form, QStringLiteral("customerName"), QStringLiteral("Nadia Edited"));
  pressOnScreen(form->findChild<QPushButton*>(QStringLiteral("saveOrderButton")));
  ASSERT_TRUE(waitUntil([&] { return saveDone(form); }));
  ASSERT_EQ(form->saveStatus(), FutureStatus::success) << form->state().saveErrorText().toStdString();
  EXPECT_EQ(server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"))["customerName"], "Nadia Edited");
  // Amounts travel as numbers that may have a decimal part; a whole one must not be shown as
  // "13100.0".
  EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("finalAmount"))->text().contains(QStringLiteral(".0")))
      << "whole totals read as whole numbers";
  // Reads the order back through the list request too, because the orders table is filled from
  // there and not from the single record.
  const auto listed = test_support::runTask(orders_->list(quelva::OrderListQuery{.storeId = QStringLiteral("sto_atlas01")}));
  const auto found = std::find_if(listed.data.cbegin(), listed.data.cend(),
                                  [](const quelva::Order& o) { return o.id == QLatin1String("ord_0120"); });
  ASSERT_NE(found, listed.data.cend());
  EXPECT_EQ(found->customerName, QStringLiteral("Nadia Edited"));
}

TEST_F(UpdateOrderPageTest, CreateRouteShowsTheEmptyFormAndAFailedFetchShowsTheError) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  auto* layout = new QVBoxLayout(&screen.window);
  // Without an order id there is nothing to load, so the form is there after one turn of the
  // events, with no order in its state.
  auto* create = new UpdateOrderPage(services(), std::nullopt, {});
  layout->addWidget(create);
  QCoreApplication::processEvents();
  ASSERT_NE(create->view()->form(), nullptr);
  EXPECT_FALSE(create->view()->form()->state().order.has_value());
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/v1/orders/ord_missing")).isEmpty());

  // The double has no record with this id, so the load fails. The page shows the error in place of
  // a form; an empty form here would invite the merchant to create a new order by mistake.
  auto* missing = new UpdateOrderPage(services(), QStringLiteral("ord_missing"), {});
  layout->addWidget(missing);
  ASSERT_TRUE(waitUntil([&] { return missing->findChild<QLabel*>(QStringLiteral("updateOrderError")) != nullptr; }));
  EXPECT_TRUE(missing->findChild<QLabel*>(QStringLiteral("updateOrderError"))->text().startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(missing->view()->form(), nullptr);
}

TEST_F(UpdateOrderPageTest, AnOrderUnderReviewByAnotherMemberAsksBeforeTheForm) {
  RawJson record = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"));
  record["status"] = "review";
  // The last history entry tells who put the order in this status. That member is not the one
  // signed in by services(), which is what makes the page ask first.
  record["metadata"]["history"] = RawJson::array(
      {{{"createdAt", "2025-12-01T10:00:00.000Z"}, {"status", "review"}, {"deliveryStatus", "pending"},
        {"paymentStatus", "unpaid"}, {"message", ""}, {"code", ""}, {"userId", "usr_confirmer01"}}});
  server().putRecord(QStringLiteral("orders"), record);
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  auto* layout = new QVBoxLayout(&screen.window);
  auto* page = new UpdateOrderPage(services(), QStringLiteral("ord_0120"), {});
  layout->addWidget(page);
  ASSERT_TRUE(waitUntil([&] { return page->findChild<QLabel*>(QStringLiteral("reviewWarningText")) != nullptr; }));
  // The name is looked up among the store's members from the id in the history entry.
  EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("reviewWarningText"))->text(),
            QStringLiteral("This order is under review by \"Amina Khelifi\". Do you want to continue?"));
  // The form is not built behind the question, so nothing can be edited before the answer.
  EXPECT_EQ(page->view()->form(), nullptr);
  pressOnScreen(page->findChild<QPushButton*>(QStringLiteral("reviewWarningNext")));
  // No wait is needed: the order is already loaded, and the press builds the form from it at once.
  ASSERT_NE(page->view()->form(), nullptr);
}

}  // namespace
}  // namespace ravureda
