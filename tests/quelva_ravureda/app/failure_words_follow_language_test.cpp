// A failure on a screen is kept as what failed and why and worded when the
// screen shows it: a request fails on the double, the language switches while
// the failure shows, and the screen then words it as the same screen opened
// afresh in that language words the same failure.
#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/holder_stores_view_source.h"
#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"
#include "quelva_ravureda/src/stores/views/reravuza_stores_view.h"
#include "quelva_ravureda/src/tools/import/views/import_pages.h"
#include "quelva_ravureda/src/tools/import/views/shop_import_view.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

namespace ravureda {
namespace {

using test_support::waitUntil;

class NoLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl&) override { return true; }
};

// Holders kept for the screens the cases open, as the pages that host them keep theirs.
std::vector<std::unique_ptr<MediaBrowserController>>& mediaControllers() {
  static std::vector<std::unique_ptr<MediaBrowserController>> kept;
  return kept;
}

// The stores holder and its source for each stores list the cases open.
struct StoresHolder {
  ReravuzaStoresBloc stores{quelva::qv()};
  HolderStoresViewSource source{stores, [] { return std::optional<quelva::User>(); }};
};

std::vector<std::unique_ptr<StoresHolder>>& storesHolders() {
  static std::vector<std::unique_ptr<StoresHolder>> kept;
  return kept;
}

NoLauncher& launcher() {
  static NoLauncher one;
  return one;
}

// Where a screen tells the failure: the widget, and the text it shows there.
struct Shown {
  QWidget* on = nullptr;
  std::function<QString()> text;
};

Shown shownBy(QLabel* label) {
  return {label, [label = QPointer<QLabel>(label)] { return label ? label->text() : QString(); }};
}

struct FailureCase {
  const char* name;
  // Makes every later request of the screen's kind fail.
  std::function<void(fake_platform::FakePlatform&)> fail;
  // Opens the screen in `window` and returns where it tells the failure.
  std::function<Shown(QWidget& window, fake_platform::FakePlatform& server)> open;
  friend void PrintTo(const FailureCase& one, std::ostream* out) { *out << one.name; }
};

const QString kEcotrackSendMany = QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/sendMany");

// The Ecotrack bulk dialog over `window` for order ord_0120 of a store of
// the sample merchant with Ecotrack connected (`changed` as the order it
// reads), its one row sent from its Send button; once the run has ended,
// `shown` reads what it tells.
Shown sentEcotrackBulk(QWidget& window, fake_platform::FakePlatform& server,
                       const std::function<Shown(QWidget* dialog)>& shown,
                       const std::function<void(quelva::Order&)>& changed = {}) {
  quelva::Store store = quelva::Store::fromJson(
      quelva::Json(server.record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
  store.integrations.ecotrack = quelva::Store::fromJson(
      quelva::Json(server.record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02")))).integrations.ecotrack;
  QList<quelva::Order> orders{
      quelva::Order::fromJson(quelva::Json(server.record(QStringLiteral("orders"), QStringLiteral("ord_0120"))))};
  if (changed) changed(orders.first());
  // Each dialog sends afresh: the journal forgets the last one's send.
  quelva::DispatchLedger::current().clear(orders.first().id);
  QPointer<FormDialog> dialog = test_support::runTask(
      openBulkSendToEcotrackDialog(&window, orders, store, quelva::qv().client(), [] { return quelva::qv().signedInUserId(); }));
  if (!dialog) return shownBy(new QLabel(&window));
  auto* send = dialog->findChild<CarrierBulkSend*>();
  EXPECT_TRUE(waitUntil([&] { return send->isPrepared(); }));
  common_views_test::pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("carrierBulkSend")));
  EXPECT_TRUE(waitUntil([&] { return send->processedCount() == send->rows().size() && !send->isProcessing(); }));
  return shown(dialog);
}

class FailureWordsFollowLanguageTest : public integrations_testing::SignedInStoreTest,
                                       public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar, QSize(1000, 700));
    new QVBoxLayout(&screen->window);
  }
  void TearDown() override {
    for (QWidget* child : screen->window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    mediaControllers().clear();
    storesHolders().clear();
    screen.reset();
    SignedInStoreTest::TearDown();
  }
  void switchTo(AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    screen->window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    test_support::drainEvents();
  }
  // The case's screen opened now in a holder of its own (`made`), and where
  // it tells the failure, once it shows there.
  Shown openShown(QWidget*& made) {
    made = new QWidget(&screen->window);
    new QVBoxLayout(made);
    screen->window.layout()->addWidget(made);
    Shown shown = GetParam().open(*made, server());
    EXPECT_TRUE(waitUntil([&] { return shown.on->isVisibleTo(shown.on->window()) && !shown.text().isEmpty(); }));
    return shown;
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
};

TEST_P(FailureWordsFollowLanguageTest, ASwitchWordsTheShownFailureAgain) {
  GetParam().fail(server());
  QWidget* first = nullptr;
  const Shown shown = openShown(first);
  QStringList seen{shown.text()};
  for (const AppLocale locale : {AppLocale::fr, AppLocale::en, AppLocale::ar}) {
    SCOPED_TRACE(languageCode(locale).toStdString());
    switchTo(locale);
    QWidget* fresh = nullptr;
    const QString expected = openShown(fresh).text();
    EXPECT_EQ(shown.text().toStdString(), expected.toStdString());
    seen.append(shown.text());
    delete fresh;
  }
  // Each language has its own words: the failure was worded again each time.
  EXPECT_NE(seen[0].toStdString(), seen[1].toStdString());
  EXPECT_NE(seen[1].toStdString(), seen[2].toStdString());
  EXPECT_EQ(seen[0].toStdString(), seen[3].toStdString());
  delete first;
}

const FailureCase kCases[] = {
    {"MediaBrowserListing",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/services/files/objects"),
                            fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
     },
     [](QWidget& window, fake_platform::FakePlatform&) {
       mediaControllers().push_back(std::make_unique<MediaBrowserController>(quelva::qv().files(), QString()));
       auto* view = new MediaBrowserView(*mediaControllers().back(), MediaBrowserViewOptions{}, &window);
       window.layout()->addWidget(view);
       view->show();
       return shownBy(view->findChild<QLabel*>(QStringLiteral("mediaErrorText")));
     }},
    {"GoogleSheetsFiles",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/actions/fetchGoogleSheetsFilesByStoreId"),
                            fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
     },
     [](QWidget& window, fake_platform::FakePlatform&) {
       GoogleSheetFileAndTabSelector::Services services;
       services.launcher = &launcher();
       services.actions = &quelva::qv().actions();
       auto* selector = new GoogleSheetFileAndTabSelector(
           std::nullopt, std::nullopt, [](const QString&, const std::optional<QString>&) {},
           integrations_testing::kAtlas, services);
       window.layout()->addWidget(selector);
       selector->show();
       return shownBy(selector->fileMessage());
     }},
    {"OrdersExportPage",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window, fake_platform::FakePlatform&) {
       ExportOrdersParams params;
       params.repository = &quelva::qv().orders();
       params.storeId = integrations_testing::kAtlas;
       auto* dialog = showExportOrdersDialog(&window, std::move(params));
       dialog->setScope(ExportScope::all);
       common_views_test::pressOnScreen(dialog->exportButton());
       return shownBy(dialog->errorLabel());
     }},
    {"CopyProductStores",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/stores"), fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window, fake_platform::FakePlatform&) {
       quelva::Product product;
       product.id = QStringLiteral("prd_copied");
       product.name = QStringLiteral("Copied");
       // Its holder lives with the window, as long as the dialog does.
       CopyProductDialog* dialog = showCopyProductDialog(window.window(), product);
       EXPECT_TRUE(waitUntil([&] { return dialog->findChild<AlertCard*>(QStringLiteral("copyLoadError")) != nullptr; }));
       auto* failed = dialog->findChild<AlertCard*>(QStringLiteral("copyLoadError"));
       return shownBy(failed ? failed->titleLabel() : new QLabel(&window));
     }},
    {"StoresList",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/stores"), fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window, fake_platform::FakePlatform&) {
       storesHolders().push_back(std::make_unique<StoresHolder>());
       StoresViewServices services;
       services.source = &storesHolders().back()->source;
       services.stores = &quelva::qv().stores();
       auto* list = new ReravuzaStores(services, false, &window);
       window.layout()->addWidget(list);
       list->show();
       return shownBy(list->findChild<QLabel*>(QStringLiteral("storesErrorMessage")));
     }},
    // An importer's fetch refused by the platform: the failure of this
    // program that names the refusal ("Failed to fetch products: " and why).
    {"ShopImportFetch",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/actions/fetchStoreinoProductsByUrl"),
                            fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window, fake_platform::FakePlatform&) {
       ProductImportPageServices services;
       services.storeId = integrations_testing::kAtlas;
       auto* page = new ShopImportPage(ShopImportKind::storeino, quelva::qv().actions(), quelva::qv().products(),
                                       services, &window);
       window.layout()->addWidget(page);
       page->show();
       page->findChild<QLineEdit*>(QStringLiteral("importUrlField"))->setText(QStringLiteral("https://atlas.storeino.com"));
       common_views_test::pressOnScreen(page->findChild<QPushButton*>(QStringLiteral("importSearch")));
       // The box is made again for each new text: read where it is now.
       return Shown{page, [page = QPointer<ShopImportPage>(page)]() -> QString {
                      auto* text = page ? page->findChild<QLabel*>(QStringLiteral("importErrorText")) : nullptr;
                      return text ? text->text() : QString();
                    }};
     }},
    // The line above a bulk send's rows: the connection lost while the run
    // was out, in the carrier's words for it.
    {"CarrierBulkRunFailure",
     [](fake_platform::FakePlatform& server) { server.overrideRoute("POST", kEcotrackSendMany, fake_platform::Override::drop()); },
     [](QWidget& window, fake_platform::FakePlatform& server) {
       return sentEcotrackBulk(window, server, [](QWidget* dialog) {
         return shownBy(dialog->findChild<CarrierBulkView*>()->errorLabel());
       });
     }},
    // A row the carrier's reply lists as failed without saying why: the
    // row's line as its card draws it.
    {"CarrierBulkRowFailure",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute(
           "POST", kEcotrackSendMany,
           fake_platform::Override::reply(
               200, QByteArray(R"({"data": {"created": [], "failed": [{"reference": "ord_0120"}], "skipped": []}})")));
     },
     [](QWidget& window, fake_platform::FakePlatform& server) {
       return sentEcotrackBulk(window, server, [](QWidget* dialog) {
         QPointer<DispatchBulkRowList> list = dialog->findChild<CarrierBulkView*>()->rowList();
         return Shown{list, [list]() -> QString {
                        if (!list || list->rows().rowCount() == 0) return {};
                        return list->rows().recordAt(0).statusMessage.value_or(QString());
                      }};
       });
     }},
    // A row that failed the carrier's checks before it was sent: its field
    // messages as its card draws them and its edit form lists them.
    {"CarrierBulkRowChecks", [](fake_platform::FakePlatform&) {},
     [](QWidget& window, fake_platform::FakePlatform& server) {
       return sentEcotrackBulk(
           window, server,
           [](QWidget* dialog) {
             QPointer<DispatchBulkRowList> list = dialog->findChild<CarrierBulkView*>()->rowList();
             return Shown{list, [list]() -> QString {
                            if (!list || list->rows().rowCount() == 0) return {};
                            const auto& refused = list->rows().recordAt(0).validationError;
                            QStringList lines;
                            if (refused)
                              for (const auto& [field, messages] : refused->errors()) lines += messages;
                            return lines.join(u'\n');
                          }};
           },
           [](quelva::Order& order) { order.customerPhone.reset(); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Screens, FailureWordsFollowLanguageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
