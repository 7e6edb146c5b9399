#include "quelva_ravureda/src/router/router_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/router/route_loading_overlay.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using router_testing::RouterFixture;

struct ViewFixture : RouterFixture {
  PageRegistry pages;
  RouterView view{router, pages};

  ViewFixture() {
    signInAsOwner();
    view.setAnimationsEnabled(false);
    view.resize(800, 600);
    view.show();
  }

  static QString titleOf(QWidget* page, const char* name = "placeholderTitle") {
    auto* label = page ? page->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
  }
  QString currentTitle() const { return titleOf(view.currentPage()); }
  // The error page's sentence for the merchant.
  QString currentErrorMessage() const { return titleOf(view.currentPage(), "routeErrorMessage"); }
};

const TranslationsAppGeneralAr& generalTexts() { return LocaleSettings::instance().currentTranslations().app().general(); }

TEST(RouterViewTest, ShowsTheNamedPlaceholderInsideTheStoresDashboard) {
  ViewFixture fixture;
  fixture.go(QStringLiteral("/stores/s1/orders?status=new"));
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("OrdersPage — /stores/s1/orders?status=new"));
  EXPECT_TRUE(fixture.view.currentPage()->isVisible());
  EXPECT_EQ(ViewFixture::titleOf(fixture.view.currentDashboard(), "placeholderWrapperTitle"),
            QStringLiteral("MerchantStoresDashboardView — s1"));

  fixture.go(QStringLiteral("/profile"));
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("ProfileView — /profile"));
  EXPECT_EQ(fixture.view.currentDashboard(), nullptr);
}

TEST(RouterViewTest, AnotherStoreBuildsANewDashboardAnotherPageKeepsIt) {
  ViewFixture fixture;
  fixture.session.stores["s2"] = router_testing::TestStore{"u1", {}};
  fixture.go(QStringLiteral("/stores/s1/orders"));
  QPointer<QWidget> first = fixture.view.currentDashboard();
  ASSERT_TRUE(first);

  fixture.go(QStringLiteral("/stores/s1/products"));
  EXPECT_EQ(fixture.view.currentDashboard(), first.data());
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("MerchantStoreProductsView — /stores/s1/products"));

  fixture.go(QStringLiteral("/stores/s2/orders"));
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(ViewFixture::titleOf(fixture.view.currentDashboard(), "placeholderWrapperTitle"),
            QStringLiteral("MerchantStoresDashboardView — s2"));
}

// A screen not built yet outside the store shell still has a way back: to
// the page beneath, else the stores list. Inside the shell the sidebar is it.
TEST(RouterViewTest, PlaceholdersOutsideTheStoreShellLeadBack) {
  ViewFixture fixture;
  fixture.go(QStringLiteral("/stores/s1/orders"));
  EXPECT_EQ(fixture.view.currentPage()->findChild<QToolButton*>(QStringLiteral("placeholderBack")), nullptr);

  test_support::runTask(fixture.router.navigate(Router::Mode::Push, QStringLiteral("/profile")));
  test_support::drainEvents();
  auto* back = fixture.view.currentPage()->findChild<QToolButton*>(QStringLiteral("placeholderBack"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->isVisible());
  EXPECT_FALSE(back->text().isEmpty());
  pressOnScreen(back);
  test_support::drainEvents();
  EXPECT_EQ(fixture.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders"));

  fixture.go(QStringLiteral("/profile"));
  back = fixture.view.currentPage()->findChild<QToolButton*>(QStringLiteral("placeholderBack"));
  ASSERT_NE(back, nullptr);
  pressOnScreen(back);
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.router.currentMatch().uri() == u"/stores"; }));
}

// A registered page that counts how it is built and told of new queries;
// an order's page edits, so it answers for its drafts (it holds none).
class CountingPage final : public QWidget, public RoutedPage, public DraftHolder {
 public:
  explicit CountingPage(int& builds, QStringList& seen, const PageRequest& request) : DraftHolder(this), seen_(seen) {
    ++builds;
    seen_.append(request.arguments.value(QStringLiteral("orderId")).toString() + QLatin1Char('|') + request.match.uri());
  }
  void routeChanged(const PageRequest& request) override { seen_.append(QStringLiteral("update|") + request.match.uri()); }
  [[nodiscard]] QString unsavedDraft() const override { return QString(); }

 private:
  QStringList& seen_;
};

TEST(RouterViewTest, RegisteredPagesAreBuiltOnceAndToldOfANewQuery) {
  ViewFixture fixture;
  int builds = 0;
  QStringList seen;
  fixture.pages.registerPage(QStringLiteral("UpdateOrderPage"), [&](const PageRequest& request) {
    return new CountingPage(builds, seen, request);
  });

  fixture.go(QStringLiteral("/stores/s1/orders/o1?tab=a"));
  fixture.go(QStringLiteral("/stores/s1/orders/o1?tab=b"));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(seen, (QStringList{"o1|/stores/s1/orders/o1?tab=a", "update|/stores/s1/orders/o1?tab=b"}));
  // The orders list lies beneath, hidden but kept.
  auto* content = fixture.view.currentDashboard()->findChild<PageStack*>(QStringLiteral("storeShellContent"));
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->count(), 3);
  EXPECT_EQ(ViewFixture::titleOf(content->page(1)), QStringLiteral("OrdersPage — /stores/s1/orders"));
  EXPECT_FALSE(content->page(1)->isVisible());

  fixture.router.pop();
  ASSERT_TRUE(test_support::waitUntil([&] { return content->count() == 2; }));
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("OrdersPage — /stores/s1/orders"));
}

// A page beneath another is built at its own location, so that what it reads
// and the locations it builds from it are its own, and it stays as it is
// while the location above it changes.
TEST(RouterViewTest, APageBeneathAnotherStandsAtItsOwnLocation) {
  ViewFixture fixture;
  int builds = 0;
  QStringList seen;
  fixture.pages.registerPage(QStringLiteral("MerchantStoreProductsView"), [&](const PageRequest& request) {
    return new CountingPage(builds, seen, request);
  });
  fixture.go(QStringLiteral("/stores/s1/products/create"));
  fixture.go(QStringLiteral("/stores/s1/products/p1?tab=a"), QVariantMap{{"from", "link"}});
  fixture.go(QStringLiteral("/stores/s1/products"));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(seen, (QStringList{"|/stores/s1/products"}));
}

// A page that had another pushed over it is found as it was left on the way
// back (a pop), and opened as new when a later navigation goes to it again;
// the pages beneath the location shown stay all the while.
TEST(RouterViewTest, APageCoveredByAPushedOneOpensAnewWhenGoneToAgain) {
  ViewFixture fixture;
  int wizards = 0;
  int lists = 0;
  QStringList seen;
  fixture.pages.registerPage(QStringLiteral("ProductLandingPageWizardView"), [&](const PageRequest& request) {
    return new CountingPage(wizards, seen, request);
  });
  fixture.pages.registerPage(QStringLiteral("ProductLandingPagesResourcePage"), [&](const PageRequest& request) {
    return new CountingPage(lists, seen, request);
  });
  const QString wizard = QStringLiteral("/stores/s1/productLandingPages/create/wizard");
  const QString editor = QStringLiteral("/stores/s1/productLandingPages/lp1");
  fixture.go(wizard);
  QPointer<QWidget> first = fixture.view.currentPage();
  test_support::runTask(fixture.router.navigate(Router::Mode::Push, editor));
  fixture.router.pop();
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.router.currentMatch().uri() == wizard; }));
  test_support::drainEvents();
  EXPECT_EQ(fixture.view.currentPage(), first.data());
  EXPECT_EQ(wizards, 1);

  test_support::runTask(fixture.router.navigate(Router::Mode::Push, editor));
  fixture.go(wizard);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(wizards, 2);
  EXPECT_EQ(lists, 1);
}

TEST(RouterViewTest, GateBuildsItsPageOnlyWhenItLetsItShow) {
  ViewFixture fixture;
  int builds = 0;
  PageRegistry::ContentBuilder held;
  fixture.pages.registerPage(QStringLiteral("LogoStudioView"), [&](const PageRequest&) -> QWidget* {
    ++builds;
    return new QLabel(QStringLiteral("studio"));
  });
  fixture.pages.registerGate(QStringLiteral("AiConsentGate"),
                             [&](PageRegistry::ContentBuilder content, const PageRequest& request) -> QWidget* {
                               EXPECT_EQ(request.page, QStringLiteral("LogoStudioView"));
                               held = std::move(content);
                               return new QLabel(QStringLiteral("gate"));
                             });
  fixture.go(QStringLiteral("/tools/logoStudio"));
  EXPECT_EQ(builds, 0);
  ASSERT_TRUE(held);
  QWidget part;
  std::unique_ptr<QWidget> page(held(&part));
  EXPECT_EQ(page->parentWidget(), &part);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(static_cast<QLabel*>(page.get())->text(), QStringLiteral("studio"));

  // The gallery is not gated: its page is built at once.
  held = nullptr;
  fixture.go(QStringLiteral("/tools/imageGen/gallery"));
  EXPECT_FALSE(held);
}

TEST(RouterViewTest, FirstPageIsThereAtOnceTheNextOneEnters) {
  ViewFixture fixture;
  fixture.view.setAnimationsEnabled(true);
  PageStack* stack = fixture.view.rootStack();
  ASSERT_EQ(stack->count(), 0);
  fixture.go(QStringLiteral("/profile"));
  EXPECT_FALSE(stack->isTransitioning());
  EXPECT_TRUE(stack->topPage()->isVisible());
  EXPECT_EQ(stack->topPage()->pos(), QPoint(0, 0));
  EXPECT_EQ(stack->topPage()->graphicsEffect(), nullptr);
  test_support::runTask(fixture.router.navigate(Router::Mode::Push, QStringLiteral("/stores")));
  EXPECT_TRUE(stack->isTransitioning());
}

TEST(RouterViewTest, EnteringPageFadesAndSlidesUpForThreeHundredMilliseconds) {
  ViewFixture fixture;
  fixture.go(QStringLiteral("/stores"));
  fixture.view.setAnimationsEnabled(true);
  test_support::runTask(fixture.router.navigate(Router::Mode::Push, QStringLiteral("/profile")));

  PageStack* stack = fixture.view.rootStack();
  ASSERT_TRUE(stack->isTransitioning());
  QWidget* entering = stack->topPage();
  auto* fade = qobject_cast<QGraphicsOpacityEffect*>(entering->graphicsEffect());
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->opacity(), 0.0);
  EXPECT_EQ(entering->pos(), QPoint(0, 180));  // 30 % of 600 below
  // Ease-out, fast then slow: about a quarter of the time brings it more
  // than a quarter but less than half of the way.
  fixture.clock.advance(80ms);
  EXPECT_GT(fade->opacity(), 0.3);
  EXPECT_LT(fade->opacity(), 0.5);
  EXPECT_GT(entering->pos().y(), 90);
  EXPECT_LT(entering->pos().y(), 126);
  // The page beneath stays in place and visible until the new one has arrived.
  EXPECT_TRUE(stack->page(0)->isVisible());
  EXPECT_EQ(stack->page(0)->pos(), QPoint(0, 0));

  fixture.clock.advance(PageStack::kTransition - 80ms - 1ms);
  EXPECT_TRUE(stack->isTransitioning());
  fixture.clock.advance(1ms);
  EXPECT_FALSE(stack->isTransitioning());
  EXPECT_EQ(entering->pos(), QPoint(0, 0));
  EXPECT_EQ(entering->graphicsEffect(), nullptr);
  EXPECT_FALSE(stack->page(0)->isVisible());

  // The next navigation ends a running transition at once.
  fixture.go(QStringLiteral("/stores"));
  ASSERT_TRUE(stack->isTransitioning());
  fixture.view.setAnimationsEnabled(false);
  fixture.go(QStringLiteral("/tools/imageGen/gallery"));
  EXPECT_FALSE(stack->isTransitioning());
  EXPECT_EQ(stack->count(), 1);
  EXPECT_EQ(stack->topPage()->graphicsEffect(), nullptr);
}

// Every page inside the store shell waits for its store: the loading logo
// stands in its place (on the overview beneath too) until the location's store
// is the current one, also while another store is current. A page built once
// stays when the store goes again (a reload); the page that follows the stores
// holder shows the logo again.
TEST(RouterViewTest, StorePagesWaitForTheirStoreToBeCurrent) {
  ViewFixture fixture;
  fixture.session.current.reset();
  const auto waiting = [&](QWidget* page) { return page && page->objectName() == QStringLiteral("storeWaitPage"); };

  fixture.go(QStringLiteral("/stores/s1/orders?status=new"));
  PageStack* content = fixture.view.currentDashboard()->findChild<PageStack*>(QStringLiteral("storeShellContent"));
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->count(), 2);
  EXPECT_TRUE(waiting(content->page(0)));
  EXPECT_TRUE(waiting(fixture.view.currentPage()));
  // Waiting pages follow their location like any other.
  fixture.go(QStringLiteral("/stores/s1/orders?status=done"));
  EXPECT_TRUE(waiting(fixture.view.currentPage()));

  fixture.session.current = QStringLiteral("s2");
  fixture.session.emitStoresState();
  EXPECT_TRUE(waiting(fixture.view.currentPage()));

  fixture.session.current = QStringLiteral("s1");
  fixture.session.emitStoresState();
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("OrdersPage — /stores/s1/orders?status=done"));
  EXPECT_EQ(ViewFixture::titleOf(content->page(0)), QStringLiteral("StoreOverview — /stores/s1"));
  QPointer<QWidget> built = fixture.view.currentPage();
  // The built page is the screen itself: a change of query reaches it in place.
  fixture.go(QStringLiteral("/stores/s1/orders?status=new"));
  EXPECT_EQ(fixture.view.currentPage(), built.data());
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("OrdersPage — /stores/s1/orders?status=new"));
  fixture.session.current.reset();
  fixture.session.emitStoresState();
  EXPECT_EQ(fixture.view.currentPage(), built.data());

  fixture.go(QStringLiteral("/stores/s1/shipping_rates"));
  EXPECT_TRUE(waiting(fixture.view.currentPage()->findChild<QWidget*>(QStringLiteral("storeWaitPage"))));
  fixture.session.current = QStringLiteral("s1");
  fixture.session.emitStoresState();
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("StoreShippingRatesPage — /stores/s1/shipping_rates"));
  QPointer<QLabel> shown = fixture.view.currentPage()->findChild<QLabel*>(QStringLiteral("placeholderTitle"));
  fixture.session.emitStoresState();  // nothing changed for this page: it stays
  EXPECT_FALSE(shown.isNull());

  fixture.session.shippingCountry = true;
  fixture.session.emitStoresState();
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("ShippingSettingsView — /stores/s1/shipping_rates"));
  fixture.session.current = QStringLiteral("s2");
  fixture.session.emitStoresState();
  EXPECT_NE(fixture.view.currentPage()->findChild<QWidget*>(QStringLiteral("storeWaitPage")), nullptr);
  EXPECT_EQ(fixture.currentTitle(), QString());

  // Outside the store shell nothing waits.
  fixture.session.current.reset();
  fixture.go(QStringLiteral("/profile"));
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("ProfileView — /profile"));
}

// Counts the changes of style that reach the buttons named "builtPolished".
class StyleChangeCount final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StyleChange && watched->objectName() == u"builtPolished") ++count;
    return false;
  }
};

// Every kind of page the view shows is built inside the part it shows in:
// under a style sheet, a page built on its own and placed after was styled
// again, whole. The builders here polish a button as they build (as a page
// that asks a size does); only the one that ignores its parent sees the
// button styled again, and its page is placed all the same.
TEST(RouterViewTest, PagesAreBuiltInsideThePartTheyShowIn) {
  ViewFixture fixture;
  const QString sheet = qApp->styleSheet();
  qApp->setStyleSheet(QStringLiteral("QPushButton { padding: 3px; }"));
  StyleChangeCount changes;
  qApp->installEventFilter(&changes);
  struct Built {
    QPointer<QWidget> page;
    QWidget* parent = nullptr;
  };
  std::map<QString, Built> built;
  const auto builder = [&built](const QString& name, bool honoursParent) {
    return [&built, name, honoursParent](const PageRequest& request) -> QWidget* {
      auto* page = new QWidget(honoursParent ? request.parent : nullptr);
      auto* button = new QPushButton(name, page);
      button->setObjectName(QStringLiteral("builtPolished"));
      static_cast<void>(button->sizeHint());
      built[name] = {page, request.parent};
      return page;
    };
  };
  for (const char* name : {"ProfileView", "StoreOverview", "MerchantStoreProductsView", "StoreShippingRatesPage"})
    fixture.pages.registerPage(QString::fromLatin1(name), builder(QString::fromLatin1(name), true));
  fixture.pages.registerPage(QStringLiteral("ImageGenerationsGalleryView"),
                             builder(QStringLiteral("ImageGenerationsGalleryView"), false));
  fixture.pages.registerWrapper(QString::fromLatin1(kStoreDashboard),
                                [&built](QWidget* content, const PageRequest& request) -> QWidget* {
                                  auto* dashboard = new QWidget(request.parent);
                                  (new QVBoxLayout(dashboard))->addWidget(content);
                                  built[QStringLiteral("dashboard")] = {dashboard, request.parent};
                                  return dashboard;
                                });
  struct Case {
    const char* location;
    std::vector<const char*> pages;  // built there, in their parents
  };
  const std::vector<Case> cases = {
      {"/profile", {"ProfileView"}},
      {"/stores/s1/products", {"dashboard", "StoreOverview", "MerchantStoreProductsView"}},
      {"/stores/s1/shipping_rates", {"StoreShippingRatesPage"}},
  };
  for (const Case& c : cases) {
    built.clear();
    changes.count = 0;
    fixture.go(QString::fromLatin1(c.location));
    for (const char* name : c.pages) {
      const Built& page = built[QString::fromLatin1(name)];
      ASSERT_TRUE(page.page) << c.location << " " << name;
      EXPECT_NE(page.parent, nullptr) << c.location << " " << name;
      EXPECT_EQ(page.page->parentWidget(), page.parent) << c.location << " " << name;
    }
    EXPECT_TRUE(fixture.view.currentPage()->isVisible()) << c.location;
    EXPECT_EQ(changes.count, 0) << c.location;
  }

  // A builder that ignores its parent: placed, but styled again.
  built.clear();
  changes.count = 0;
  fixture.go(QStringLiteral("/tools/imageGen/gallery"));
  const Built& gallery = built[QStringLiteral("ImageGenerationsGalleryView")];
  ASSERT_TRUE(gallery.page);
  EXPECT_EQ(gallery.page->parentWidget(), gallery.parent);
  EXPECT_EQ(fixture.view.currentPage(), gallery.page.data());
  EXPECT_GT(changes.count, 0);

  qApp->removeEventFilter(&changes);
  qApp->setStyleSheet(sheet);
}

TEST(RouterViewTest, FailuresShowTheErrorPage) {
  ViewFixture fixture;
  int calls = 0;
  fixture.groups.setLoader(RouteGroup::Media, [&calls]() -> QCoro::Task<void> {
    ++calls;
    throw RouteGroupLoadError("offline");
    co_return;
  });
  fixture.goThroughWaits(QStringLiteral("/stores/s1/media"));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("RouteErrorPage — /stores/s1/media"));
  auto* details = fixture.view.currentPage()->findChild<QLabel*>(QStringLiteral("placeholderArguments"));
  EXPECT_EQ(details->text(), QStringLiteral("kind=groupLoad, message=media_routes: offline"));
  EXPECT_EQ(fixture.currentErrorMessage(), generalTexts().pageNotOpened());

  fixture.go(QStringLiteral("/tools/voiceGen"), QVariantMap{{"initialPrompt", 42}});
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("RouteErrorPage — /tools/voiceGen"));

  fixture.go(QStringLiteral("/nowhere"));
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("RouteErrorPage — /nowhere"));
  EXPECT_EQ(fixture.currentErrorMessage(), generalTexts().pageNotFound());
}

// An error page is never a dead end: a location without a screen under a
// store keeps the store's shell (its sidebar) around it, and every error
// page has a way back, to the nearest screen above the location.
TEST(RouterViewTest, ErrorPagesKeepTheShellAndLeadBackToTheNearestScreen) {
  ViewFixture fixture;
  const auto back = [&fixture] {
    return fixture.view.currentPage()->findChild<QToolButton*>(QStringLiteral("placeholderBack"));
  };
  // A press and release at the button's place on the window.
  const auto pressBack = [&fixture, &back] {
    test_support::drainEvents();
    QToolButton* button = back();
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapTo(&fixture.view, button->rect().center());
    ASSERT_EQ(fixture.view.childAt(at), button);
    QTest::mouseClick(fixture.view.windowHandle(), Qt::LeftButton, {}, at);
  };
  for (const char* location : {"/stores/s1/products/create/p1", "/stores/s1/products/p1/p1", "/stores/s1/nowhere"}) {
    SCOPED_TRACE(location);
    fixture.go(QString::fromLatin1(location));
    ASSERT_TRUE(fixture.router.currentMatch().error);
    EXPECT_EQ(fixture.router.currentMatch().error->kind, RouterError::Kind::NoRoute);
    EXPECT_EQ(fixture.currentTitle(), QStringLiteral("RouteErrorPage — ") + QString::fromLatin1(location));
    EXPECT_EQ(fixture.currentErrorMessage(), generalTexts().pageNotFound());
    ASSERT_NE(fixture.view.currentDashboard(), nullptr);
    ASSERT_NE(back(), nullptr);
  }
  pressBack();
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.router.currentMatch().uri() == u"/stores/s1"; }));

  fixture.go(QStringLiteral("/stores/s1/products/create/p1"));
  pressBack();
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return fixture.router.currentMatch().uri() == u"/stores/s1/products/create"; }));

  // Signed out, the nearest screen's guard sends to the sign-in first.
  fixture.session.signedIn = false;
  fixture.go(QStringLiteral("/stores/s1/nowhere"));
  EXPECT_EQ(fixture.router.currentMatch().location.path, QStringLiteral("/auth"));
  fixture.session.signedIn = true;

  fixture.go(QStringLiteral("/nowhere"));
  EXPECT_EQ(fixture.view.currentDashboard(), nullptr);
  ASSERT_NE(back(), nullptr);
  pressBack();
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.router.currentMatch().uri() == u"/stores"; }));
}

TEST(RouterViewTest, LoadingOverlayDarkensThePageBeneath) {
  ViewFixture fixture;
  fixture.go(QStringLiteral("/stores/s1/orders"));
  router_testing::Gate gate;
  fixture.groups.setLoader(RouteGroup::Settings, gate.loader());
  const QImage before = fixture.view.grab().toImage();
  fixture.router.go(QStringLiteral("/stores/s1/settings"));
  auto* overlay = fixture.view.findChild<RouteLoadingOverlay*>();
  ASSERT_NE(overlay, nullptr);
  const QImage during = fixture.view.grab().toImage();
  during.save(QDir::temp().filePath(QStringLiteral("route_loading_overlay.png")));

  const QPoint probe(fixture.view.width() - 5, fixture.view.height() - 5);
  const QColor plain = before.pixelColor(probe);
  const QColor veiled = during.pixelColor(probe);
  EXPECT_NEAR(veiled.red(), plain.red() * 0.74, 2);
  EXPECT_NEAR(veiled.green(), plain.green() * 0.74, 2);
  EXPECT_EQ(overlay->progressBar()->geometry().top(), 0);
  EXPECT_EQ(overlay->progressBar()->width(), fixture.view.width());

  gate.open();
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.view.findChild<RouteLoadingOverlay*>() == nullptr; }));
  EXPECT_EQ(fixture.currentTitle(), QStringLiteral("StoreSettingsIndexPage — /stores/s1/settings"));
}

}  // namespace
}  // namespace ravureda
