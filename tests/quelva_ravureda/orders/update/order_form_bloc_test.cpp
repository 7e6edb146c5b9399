// The order form's holder alone, without its widgets: the save's rules and
// the reading of the platform's refusals.
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;
namespace ev = order_form_event;

// Drives the bloc through real repositories and a real HTTP client, so the requests that reach the
// fake platform can be counted and its replies replaced.
class OrderFormBlocTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    orders_ = std::make_unique<quelva::OrderRepository>(*http_);
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
    shippingPrices_ = std::make_unique<quelva::ShippingPriceRepository>(*http_);
  }

  // Gives a form for a new order (no order is passed in) with a phone, a wilaya and one item. The
  // events are only added here, so a Save added by the caller comes after them. The services hold
  // plain pointers to the fixture's repositories, so the bloc must not outlive the fixture; the
  // tests keep it in a local.
  std::unique_ptr<OrderFormBloc> newOrderForm() {
    OrderFormServices services;
    services.orders = orders_.get();
    services.products = products_.get();
    services.shippingPrices = shippingPrices_.get();
    services.store =
        quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"))));
    auto bloc = std::make_unique<OrderFormBloc>(services, std::nullopt);
    quelva::OrderItem item;
    item.productId = QStringLiteral("prd_002");
    item.productName = QStringLiteral("Babouches");
    item.price = quelva::Number(6900);
    item.quantity = 1;
    // The event names its target by a pointer to a member of the state, so the same event type can
    // set other text fields.
    bloc->add(ev::SetText{&OrderFormState::customerPhone, QStringLiteral("0550123456")});
    bloc->add(ev::ChooseWilaya{QStringLiteral("16")});
    bloc->add(ev::AddItem{item});
    return bloc;
  }

  static bool idle(const OrderFormBloc& bloc) { return !bloc.isBusy(); }

  // Declared before the repositories built on it, so it is destroyed after them.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::OrderRepository> orders_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<quelva::ShippingPriceRepository> shippingPrices_;
};

TEST_F(OrderFormBlocTest, APressOfSaveWhileOneWaitsOrRunsIsDropped) {
  auto bloc = newOrderForm();
  std::vector<bool> saves;
  // The flag is true when the save created the order and false when it updated one; by the end of
  // the test saves holds true, then false.
  QObject::connect(bloc.get(), &OrderFormBloc::saved, bloc.get(), [&](const quelva::Order&, bool created) {
    saves.push_back(created);
  });
  bloc->add(ev::Save{});
  bloc->add(ev::Save{});  // the same turn: the first has not started
  // Waiting for inProgress makes sure the next press lands during the running save, which is a
  // different case from the two presses queued above.
  ASSERT_TRUE(waitUntil([&] { return bloc->state().saveStatus == FutureStatus::inProgress; }));
  bloc->add(ev::Save{});  // while it runs
  ASSERT_TRUE(waitUntil([&] { return idle(*bloc) && bloc->state().saveStatus == FutureStatus::success; }));
  // Three presses so far, one POST: neither the queued press nor the one made during the run may
  // create a second order.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders")).size(), 1);
  EXPECT_EQ(saves, std::vector<bool>{true});
  ASSERT_TRUE(bloc->state().order.has_value());

  bloc->add(ev::Save{});  // once done, a press saves again: the order now exists
  // Waits on the count of signals, as saveStatus is still success from the first save and would
  // end the wait at once.
  ASSERT_TRUE(waitUntil([&] { return saves.size() == 2; }));
  EXPECT_EQ(saves.back(), false);
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/orders/") + bloc->state().order->id).size(), 1)
      << "the order is read again before an update";
}

// The platform's client turns a 422 of its own form into violations; other
// refusals reach the form as they came, some in the {"errors": {field:
// [messages]}} form, and are read here.
TEST_F(OrderFormBlocTest, TheRefusalsOfTheServerReadAsTheirFieldsOrAsOneMessage) {
  // The rows vary the shape of the refusal: a list of messages and a bare string both reach the
  // field, an empty errors object leaves just the message, and a number in the list or a body that
  // is not JSON gives no field message.
  struct Case {
    int status;
    const char* body;
    const char* text;  // a part of the alert's text
    const char* phoneMessage;  // "" = none
  } cases[] = {
      {400, R"({"message":"The given data was invalid.","errors":{"customerPhone":["This number is blocked"]}})",
       "message: The given data was invalid.", "This number is blocked"},
      {400, R"({"message":"Invalid","errors":{"customerPhone":"Blocked"}})", "message: Invalid,", "Blocked"},
      {409, R"({"message":"Unprocessable","errors":{}})", "Exception: Unprocessable", ""},
      {400, R"({"errors":{"customerPhone":[3]}})", "", ""},
      {500, R"(<html>down</html>)", "", ""},
  };
  for (const Case& c : cases) {
    // Set before the form saves, so that this row's reply answers the POST.
    server().overrideRoute("POST", QStringLiteral("/v1/orders"),
                           fake_platform::Override::reply(c.status, QByteArray(c.body), 1));
    // A fresh form for each row keeps the errors of one refusal out of the next.
    auto bloc = newOrderForm();
    bloc->add(ev::Save{});
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc) && bloc->state().saveStatus == FutureStatus::error; })) << c.body;
    const OrderFormState& state = bloc->state();
    EXPECT_TRUE(state.saveErrorText().contains(QString::fromUtf8(c.text))) << state.saveErrorText().toStdString();
    // Any string contains the empty one, so for the rows with no expected text this is the check
    // that counts: even an unreadable refusal must show the user something.
    EXPECT_FALSE(state.saveErrorText().isEmpty()) << c.body;
    EXPECT_EQ(state.errorMessageOf(QStringLiteral("customerPhone")).value_or(QString()).toStdString(), c.phoneMessage)
        << c.body;
    // Without an order in the state the form still stands for a new one after the refusal.
    EXPECT_FALSE(state.order.has_value());
    EXPECT_EQ(state.items.size(), 1) << "nothing typed is lost";
  }
}

}  // namespace
}  // namespace ravureda
