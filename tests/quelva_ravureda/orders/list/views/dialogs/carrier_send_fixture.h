#pragma once
// The carrier send panels' tests: the platform client signed in over the
// test double, a window, and a store of the sample merchant given the
// carrier settings of the sample store that has them all.

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "testing/fake_platform/noest_host.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <stdexcept>

namespace ravureda {

// Switches the interface to `locale` as the language menu does, with the
// change delivered to every widget.
inline void switchCarrierPanelLanguage(AppLocale locale) {
  test_support::runTask(LocaleSettings::instance().setLocale(locale));
  applyLocaleToApplication(locale);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Whether a label `panel` shows reads `text`.
inline bool panelShowsLabel(const QWidget* panel, const QString& text) {
  for (const QLabel* label : panel->findChildren<QLabel*>())
    if (label->isVisibleTo(panel) && label->text() == text) return true;
  return false;
}

class CarrierSendTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    openWindow(AppLocale::en, QSize(1400, 900));
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    store.integrations.ecotrack = sahel.integrations.ecotrack;
    store.integrations.zrexpress = sahel.integrations.zrexpress;
    store.integrations.maystroDelivery = sahel.integrations.maystroDelivery;
    store.integrations.zimou = sahel.integrations.zimou;
    order = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"))));
    server().clearRequests();
  }
  void TearDown() override {
    screen.reset();
    FreshQuelvaTest::TearDown();
  }

  void openWindow(AppLocale locale, QSize size) {
    screen.reset();
    screen = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
  }

  // Waits until the bulk dialog's requests are built, as they are a few
  // turns after it shows; false without a bulk send.
  [[nodiscard]] static bool bulkPrepared(QWidget* dialog) {
    CarrierBulkSend* send = dialog != nullptr ? dialog->findChild<CarrierBulkSend*>() : nullptr;
    return send != nullptr && test_support::waitUntil([&] { return send->isPrepared(); });
  }

  // Presses Save and waits until the send has ended (the panel gone or
  // ready again).
  void save() {
    panel->saveButton()->press();
    ASSERT_TRUE(test_support::waitUntil([&] { return !panel || !panel->saveButton()->isBusy(); }));
  }
  [[nodiscard]] int parcels(const char* carrier) {
    int count = 0;
    for (const auto& parcel : server().collection(QStringLiteral("carrier_parcels")))
      if (parcel.value("carrier", "") == carrier) ++count;
    return count;
  }
  [[nodiscard]] quelva::Order stored() { return storedOrder(order.id); }
  [[nodiscard]] quelva::Order storedOrder(const QString& id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), id)));
  }
  [[nodiscard]] QList<quelva::Order> storedOrders(const QList<quelva::Order>& sent) {
    QList<quelva::Order> now;
    for (const quelva::Order& each : sent) now << storedOrder(each.id);
    return now;
  }
  // The program ends and starts again over the same data folder (the
  // preferences file `iniPath`): a new platform client, signed in from the
  // kept session, whose send journal reads what the last one kept, and a new
  // window in `locale`. Whatever was open is gone with it.
  void restartProgramOver(const QString& iniPath, std::unique_ptr<PreferencesStore>& preferences, AppLocale locale) {
    screen.reset();
    SnackBarQueue::instance().clear();
    quelva::Quelva::replaceInstanceForTesting();
    preferences = std::make_unique<PreferencesStore>(iniPath);
    keepDispatchLedgerIn(*preferences);
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    openWindow(locale, QSize(1400, 900));
  }
  [[nodiscard]] QList<fake_platform::Request> posts(const QString& operation) {
    return server().requests("POST", QStringLiteral("/v1/stores/sto_atlas01/integrations/") + operation);
  }
  [[nodiscard]] qsizetype cityReads() { return server().requests("GET", QStringLiteral("/v1/cities")).size(); }
  // The commune of wilaya 16 at `index` in the platform's table.
  [[nodiscard]] fake_platform::Json& commune16(int index) {
    for (auto& city : server().mutableCollection(QStringLiteral("cities")))
      if (city.value("stateCode", "") == "16" && city["metadata"].value("v1_city_index", -1) == index) return city;
    throw std::runtime_error("no such commune");
  }
  // The text of the snack bar on screen; empty when none shows.
  [[nodiscard]] static QString snackText() {
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr || view->content() == nullptr) return {};
    if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
    auto* label = view->content()->findChild<QLabel*>();
    return label ? label->text() : QString();
  }
  // The lines of the form's error card; empty without a card.
  [[nodiscard]] static QString cardLines(QWidget* form) {
    auto* lines = form->findChild<QLabel*>(QStringLiteral("dispatchErrorLines"));
    return lines ? lines->text() : QString();
  }
  // The heading of the form's error card; empty without a card.
  [[nodiscard]] static QString cardTitle(QWidget* form) {
    // A card replaced by a newer one stays, hidden, until deleted: the
    // newest is the last.
    const QList<AlertCard*> cards = form->findChildren<AlertCard*>(QStringLiteral("dispatchErrorCard"));
    return !cards.isEmpty() && cards.last()->titleLabel() ? cards.last()->titleLabel()->text() : QString();
  }
  // Whether the panel has slid in (waiting until it has).
  [[nodiscard]] bool slidIn() {
    PanelRoute* route = nullptr;
    for (QObject* at = panel; at != nullptr && route == nullptr; at = at->parent()) route = qobject_cast<PanelRoute*>(at);
    return route == nullptr || test_support::waitUntil([&] { return route->entryOffset() == 0; });
  }
  // Once the panel has slid in.
  void grab(const QString& name) {
    EXPECT_TRUE(slidIn());
    QApplication::processEvents();
    test_support::keepScreenshot(screen->window.grab().toImage(), name);
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  quelva::Store store;
  quelva::Order order;
  QPointer<CarrierSendPanel> panel;
};

// Noest's own host, stood in for by a second double that knows one Noest
// account; the client talks to it from start() until stop().
class NoestHostStandIn {
 public:
  // Gives `store` the Noest integration of the account the host knows.
  [[nodiscard]] bool start(quelva::Store& store) {
    host.setAuthRequired(false);
    fake_platform::installNoestHostRoutes(host);
    if (!host.start(0)) return false;
    host.setCollection(QStringLiteral("noest_accounts"),
                       fake_platform::Json::array({{{"guid", "G-1"}, {"token", "noest-token"}}}));
    previous_ = noestApiHost();
    setNoestApiHost(QUrl(host.hostUrl()));
    quelva::NoestDeliveryIntegration noest;
    noest.guid = QStringLiteral("G-1");
    noest.token = QStringLiteral("noest-token");
    store.integrations.noest = noest;
    return true;
  }
  void stop() { setNoestApiHost(previous_); }
  [[nodiscard]] int parcels() const { return int(host.collection(QStringLiteral("noest_parcels")).size()); }

  fake_platform::FakePlatform host;

 private:
  QUrl previous_;
};

}  // namespace ravureda
