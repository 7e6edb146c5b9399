#pragma once
// Orders and stores for the orders-screen unit tests: a small valid record
// with the fields a test names laid over it.

#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <QString>

namespace ravureda::testing_orders {

// An order of store "sto_atlas01"; `extra` is a JSON object whose keys
// replace the sample's.
inline quelva::Order sampleOrder(const char* extra = "{}") {
  quelva::Json json = quelva::Json::parse(QStringLiteral(R"({
    "id": "ord_sample", "createdAt": "2026-12-01T09:30:00.000Z", "updatedAt": "2026-12-01T09:30:00.000Z",
    "items": [{"productId": "prd_1", "productName": "Robe"}],
    "subtotal": 2500, "total": 2500, "calculatedTotal": 2500, "storeId": "sto_atlas01", "status": "pending"})"));
  const quelva::Json more = quelva::Json::parse(QString::fromUtf8(extra));
  for (const auto& key : more.keys()) json.set(key, more.value(key));
  return quelva::Order::fromJson(json);
}

// A store owned by "usr_owner" with the members and settings of `extra`.
inline quelva::Store sampleStore(const char* extra = "{}") {
  quelva::Json json = quelva::Json::parse(QStringLiteral(R"({
    "id": "sto_atlas01", "createdAt": "2026-01-01T00:00:00.000Z", "updatedAt": "2026-01-01T00:00:00.000Z",
    "slug": "atlas", "name": "Atlas", "userId": "usr_owner"})"));
  const quelva::Json more = quelva::Json::parse(QString::fromUtf8(extra));
  for (const auto& key : more.keys()) json.set(key, more.value(key));
  return quelva::Store::fromJson(json);
}

}  // namespace ravureda::testing_orders

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/fake_platform_fixture.h"

#include <QLabel>
#include <QList>
#include <QUrl>

namespace ravureda::testing_orders {

// What the screen opened, in order; `accept` decides what open() answers.
class RecordingUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url);
    return accept;
  }
  QList<QUrl> opened;
  bool accept = true;
};

class RecordingClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copies.append(text); }
  [[nodiscard]] QString text() const override { return copies.isEmpty() ? QString() : copies.last(); }
  QStringList copies;
};

// Row actions over the double with recording launcher and clipboard and the
// tracking host "https://api.quelva.test".
inline OrderRowActionInputs sampleRowActionInputs(quelva::HttpClient& http, quelva::OrderRepository& orders,
                                                  RecordingUrlLauncher& launcher, RecordingClipboard& clipboard,
                                                  std::function<const quelva::Store*()> store) {
  OrderRowActionInputs inputs;
  inputs.orders = &orders;
  inputs.http = &http;
  inputs.launcher = &launcher;
  inputs.clipboard = &clipboard;
  inputs.apiHost = QUrl("https://api.quelva.test");
  inputs.store = std::move(store);
  return inputs;
}

// The texts of the snack bars shown while it lives, in order.
class SnackBarTexts {
 public:
  SnackBarTexts() {
    connection_ = QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, [this](SnackBarView* view) {
      auto* label = view->findChild<QLabel*>(QStringLiteral("snackBarText"));
      texts.append(label ? label->text() : QString());
    });
  }
  ~SnackBarTexts() { QObject::disconnect(connection_); }
  QStringList texts;

 private:
  QMetaObject::Connection connection_;
};

// The sample merchant's client and orders against the test double, and an
// English window offscreen.
class OrdersScreenTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_.setBaseUrl(apiBaseUrl());
    http_.setHeader("Authorization", sampleMerchantBearer());
    http_.setHeader("Accept", "application/json");
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 700));
  }
  void TearDown() override {
    screen_.reset();
    FakePlatformTest::TearDown();
  }
  // Stores `json` (an order of the sample store) in the double and reads it back.
  quelva::Order storedOrder(const char* json) {
    return quelva::Order::fromJson(quelva::Json(server().putRecord(QStringLiteral("orders"),
                                                                   quelva::Json::parse(QString::fromUtf8(json)).raw())));
  }
  [[nodiscard]] QWidget* window() const { return &screen_->window; }

  quelva::HttpClient http_{QUrl()};
  quelva::OrderRepository orders_{http_};
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
};

}  // namespace ravureda::testing_orders
