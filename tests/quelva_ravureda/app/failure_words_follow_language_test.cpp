// A failure on a screen is kept as what failed and why and worded when the
// screen shows it: a request fails on the double, the language switches while
// the failure shows, and the screen then words it as the same screen opened
// afresh in that language words the same failure.
#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/holder_stores_view_source.h"
#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"
#include "quelva_ravureda/src/stores/views/reravuza_stores_view.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QLabel>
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

struct FailureCase {
  const char* name;
  // Makes every later request of the screen's kind fail.
  std::function<void(fake_platform::FakePlatform&)> fail;
  // Opens the screen in `window` and returns the label where it tells the failure.
  std::function<QLabel*(QWidget& window)> open;
  friend void PrintTo(const FailureCase& one, std::ostream* out) { *out << one.name; }
};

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
  // The case's screen opened now in a holder of its own (`made`), and its
  // label once the failure shows there.
  QLabel* openShown(QWidget*& made) {
    made = new QWidget(&screen->window);
    new QVBoxLayout(made);
    screen->window.layout()->addWidget(made);
    QLabel* label = GetParam().open(*made);
    EXPECT_TRUE(waitUntil([&] { return label->isVisibleTo(&screen->window) && !label->text().isEmpty(); }));
    return label;
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
};

TEST_P(FailureWordsFollowLanguageTest, ASwitchWordsTheShownFailureAgain) {
  GetParam().fail(server());
  QWidget* first = nullptr;
  QLabel* shown = openShown(first);
  QStringList seen{shown->text()};
  for (const AppLocale locale : {AppLocale::fr, AppLocale::en, AppLocale::ar}) {
    SCOPED_TRACE(languageCode(locale).toStdString());
    switchTo(locale);
    QWidget* fresh = nullptr;
    const QString expected = openShown(fresh)->text();
    EXPECT_EQ(shown->text().toStdString(), expected.toStdString());
    seen.append(shown->text());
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
     [](QWidget& window) {
       mediaControllers().push_back(std::make_unique<MediaBrowserController>(quelva::qv().files(), QString()));
       auto* view = new MediaBrowserView(*mediaControllers().back(), MediaBrowserViewOptions{}, &window);
       window.layout()->addWidget(view);
       view->show();
       return view->findChild<QLabel*>(QStringLiteral("mediaErrorText"));
     }},
    {"GoogleSheetsFiles",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/actions/fetchGoogleSheetsFilesByStoreId"),
                            fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
     },
     [](QWidget& window) {
       GoogleSheetFileAndTabSelector::Services services;
       services.launcher = &launcher();
       services.actions = &quelva::qv().actions();
       auto* selector = new GoogleSheetFileAndTabSelector(
           std::nullopt, std::nullopt, [](const QString&, const std::optional<QString>&) {},
           integrations_testing::kAtlas, services);
       window.layout()->addWidget(selector);
       selector->show();
       return selector->fileMessage();
     }},
    {"OrdersExportPage",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window) {
       ExportOrdersParams params;
       params.repository = &quelva::qv().orders();
       params.storeId = integrations_testing::kAtlas;
       auto* dialog = showExportOrdersDialog(&window, std::move(params));
       dialog->setScope(ExportScope::all);
       common_views_test::pressOnScreen(dialog->exportButton());
       return dialog->errorLabel();
     }},
    {"CopyProductStores",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/stores"), fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window) -> QLabel* {
       quelva::Product product;
       product.id = QStringLiteral("prd_copied");
       product.name = QStringLiteral("Copied");
       // Its holder lives with the window, as long as the dialog does.
       CopyProductDialog* dialog = showCopyProductDialog(window.window(), product);
       EXPECT_TRUE(waitUntil([&] { return dialog->findChild<AlertCard*>(QStringLiteral("copyLoadError")) != nullptr; }));
       auto* failed = dialog->findChild<AlertCard*>(QStringLiteral("copyLoadError"));
       return failed ? failed->titleLabel() : new QLabel(&window);
     }},
    {"StoresList",
     [](fake_platform::FakePlatform& server) {
       server.overrideRoute("GET", QStringLiteral("/v1/stores"), fake_platform::Override::reply(500, QByteArray("{}")));
     },
     [](QWidget& window) {
       storesHolders().push_back(std::make_unique<StoresHolder>());
       StoresViewServices services;
       services.source = &storesHolders().back()->source;
       services.stores = &quelva::qv().stores();
       auto* list = new ReravuzaStores(services, false, &window);
       window.layout()->addWidget(list);
       list->show();
       return list->findChild<QLabel*>(QStringLiteral("storesErrorMessage"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Screens, FailureWordsFollowLanguageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
