/*
 * Tests the list of a store's landing pages against a fake platform: loading, duplicating, bulk
 * deleting, selecting, and following the store's realtime channel. Some tests drive the state
 * holder alone through makeHolder(), others the whole screen through openPage(); both work on the
 * fixture's repository. joinChannel() has to come before either of them when a test pushes
 * messages, because the holder and the screen receive the channel as they are built. Actions go in
 * as events, and the tests then poll the state, the cards, the message bar or the server's request
 * log until the result shows.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_resource_page.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"

#include "quelva/core/http_client.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/steady_selection.h"
#include "tests/support/screenshots.h"
#include "transmit_client/transmit.h"

#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using test_support::waitUntil;
using Raw = nlohmann::ordered_json;

// Used both to look up requests and to override routes; a page's own address is this path, a slash
// and its id.
const QString kLandingListPath = QStringLiteral("/v1/product_landing_pages");

// Owns everything from the HTTP clients to the window, and records navigation and opened addresses
// instead of carrying them out.
class LandingPagesTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    repository_ = std::make_unique<quelva::ProductLandingPageRepository>(*client_);
    // The same id is written out in the channel name that push() uses and in the addresses the
    // tests expect.
    store_.id = QStringLiteral("sto_atlas01");
    store_.slug = QStringLiteral("atlas");
    // The cards' pictures are asked of the double, never of an outside host.
    LandingPageCard::setScreenshotServiceUrl(QUrl(hostUrl()));
  }
  void TearDown() override {
    SnackBarQueue::instance().clear();
    // The page first: the window would otherwise delete it as its child.
    page_.reset();
    window_.reset();
    // The holder was built from the repository and the channel, so it goes before the channel, the
    // realtime connection and the client.
    holder_.reset();
    events_.reset();
    realtime_.reset();
    client_.reset();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    FakePlatformTest::TearDown();
  }

  // The store's landing-page channel, joined.
  void joinChannel() {
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    // A fixed id takes the place of a generated one, so each run connects under the same name.
    options.uidGenerator = [] { return QStringLiteral("u0landingpagestest000001"); };
    quelva::useHttpClients(options, *client_, streams_);
    // The pauses and the poll interval are cut to a few milliseconds so that joining does not slow
    // the tests.
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime_ = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    events_ = realtime_->storeLandingPageEvents(store_.id);
    // A message pushed before the join is complete might never be received, so the helper returns
    // only once the channel is joined.
    ASSERT_TRUE(waitUntil([&] { return events_->isJoined(); }, 10s));
  }

  // In a test that did not call joinChannel(), events_ is empty and the holder works without a
  // channel.
  void makeHolder() {
    holder_ = std::make_unique<ProductLandingPagesBloc>(*repository_, store_.id, std::nullopt, events_);
  }
  ProductLandingPageResourceController& list() { return holder_->list(); }
  // Neither the holder nor its list has work left. A failed load counts as settled too, so the
  // tests go on to check what is listed.
  [[nodiscard]] bool settled() const {
    return !holder_->isBusy() && !holder_->list().isBusy() && holder_->list().state().status != ResourceStatus::loading;
  }
  QStringList listedIds() const {
    QStringList ids;
    // Before the first load there are no items at all, which reads here as an empty list.
    for (const auto& page : holder_->list().state().items.value_or(QList<quelva::ProductLandingPage>{}))
      ids.append(page.id);
    return ids;
  }
  quelva::ProductLandingPage samplePage(const QString& id) {
    return quelva::ProductLandingPage::fromJson(quelva::Json(server().record(QStringLiteral("product_landing_pages"), id)));
  }
  // Sends one message on the store's channel, with the event's name and its data wrapped as the
  // platform would.
  void push(const char* event, const Raw& data) {
    server().push(QStringLiteral("stores/sto_atlas01/product_landing_pages"), Raw{{"event", event}, {"data", data}});
  }

  // The screen in a window `width` logical pixels wide; the fixture owns both.
  QWidget* openPage(int width = 1000) {
    // Replaces the window of an earlier call and deletes its children with it, so page_ must be
    // reset before a second call.
    window_ = std::make_unique<QWidget>();
    QWidget* window = window_.get();
    LandingPagesServices services;
    services.repository = repository_.get();
    services.currentStore = [this] { return std::optional<quelva::Store>(store_); };
    // The service is set only after joinChannel(), and it gives the one joined channel whatever
    // store id it is asked for.
    if (events_) services.events = [this](const QString&) { return events_; };
    // Keeps the location and its extra value, so a test can see both where the screen wanted to go
    // and which page it passed along.
    services.go = [this](const QString& location, const QVariant& extra) { went_.append({location, extra}); };
    services.openUrl = [this](const QString& address) { opened_.append(address); };
    page_ = std::make_unique<ProductLandingPagesResourcePage>(std::move(services), std::nullopt, window);
    window->resize(UiScale::instance().px(width), UiScale::instance().px(800));
    page_->resize(window->size());
    window->show();
    // Clicks are sent to the native window, so it has to be on screen before a test presses
    // anything.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return window;
  }
  // Stricter than settled(): the load must have succeeded, so the items can be dereferenced
  // afterwards.
  bool pageSettled() const {
    return !page_->holder().isBusy() && !page_->holder().list().isBusy() &&
           page_->holder().list().state().status == ResourceStatus::success;
  }
  QStringList snackTexts() const {
    QStringList shown;
    SnackBarView* snack = SnackBarQueue::instance().current();
    if (!snack) return shown;
    for (QLabel* label : snack->findChildren<QLabel*>()) shown.append(label->text());
    return shown;
  }
  QWidget* dialogRoot() const { return page_->window(); }
  QPushButton* dialogButton(const char* name) const {
    return dialogRoot()->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QStringList dialogTexts() const {
    QStringList texts;
    for (QLabel* label : dialogRoot()->findChildren<QLabel*>())
      if (label->isVisible()) texts.append(label->text());
    return texts;
  }

  std::unique_ptr<quelva::HttpClient> client_;
  // A second client handed to the realtime transport beside client_, which also carries the
  // ordinary requests.
  quelva::HttpClient streams_;
  std::unique_ptr<quelva::ProductLandingPageRepository> repository_;
  std::unique_ptr<quelva::Realtime> realtime_;
  // Shared, since the fixture, the holder and the screen can hold the same channel at one time.
  std::shared_ptr<quelva::StoreLandingPageEvents> events_;
  std::unique_ptr<ProductLandingPagesBloc> holder_;
  // Declared before page_, so that even without TearDown the page would be destroyed ahead of its
  // parent window.
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ProductLandingPagesResourcePage> page_;
  quelva::Store store_;
  // Filled by the list screen's navigation and, in the wizard test, by the wizard's as well.
  QList<QPair<QString, QVariant>> went_;
  QStringList opened_;
};

TEST_F(LandingPagesTest, TheListAsksForTheStoresPagesWithTheirActivityAndDuplicatesAPageWhole) {
  makeHolder();
  list().load();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  const auto first = server().lastRequest("GET", kLandingListPath);
  ASSERT_TRUE(first);
  // The raw query is compared as a whole, so the order of the parameters is fixed along with the
  // first page, the limit of 10 and the store.
  EXPECT_EQ(first->rawQuery, QByteArray("page=1&limit=10&store_id=sto_atlas01&with=lor"));
  EXPECT_EQ(listedIds().size(), 4);

  holder_->add(landing_pages_event::Duplicate{samplePage(QStringLiteral("lpg_001"))});
  // The notice alone is not enough: a reload follows the create, and the list is read only when
  // that has finished too.
  ASSERT_TRUE(waitUntil([&] { return holder_->state().notice.kind != LandingPagesNotice::Kind::none && settled(); }));
  EXPECT_EQ(holder_->state().notice.kind, LandingPagesNotice::Kind::duplicated);
  EXPECT_EQ(holder_->state().notice.text, QStringLiteral("Caftan brodé (Copy)"));
  const auto post = server().lastRequest("POST", kLandingListPath);
  ASSERT_TRUE(post);
  const Raw body = Raw::parse(post->body.toStdString());
  QStringList keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.append(QString::fromStdString(it.key()));
  // The parsed body keeps the order in which the members were sent, so this fixes both the set of
  // keys and their order. A key too many, such as the id, fails it as well.
  EXPECT_EQ(keys, (QStringList{"name", "description", "templateId", "schema", "defaults", "productId", "storeId"}));
  EXPECT_EQ(body["name"], "Caftan brodé (Copy)");
  EXPECT_EQ(body["templateId"], "lpt_image");
  EXPECT_EQ(body["defaults"], server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"))["defaults"]);
  EXPECT_EQ(body["productId"], "prd_001");
  EXPECT_EQ(body["storeId"], "sto_atlas01");
  // Listed from the create's answer, and once after the reload that follows.
  EXPECT_EQ(listedIds().size(), 5);
  // removeDuplicates() returns how many entries it took out; 0 means that no id is listed twice.
  QStringList once = listedIds();
  EXPECT_EQ(once.removeDuplicates(), 0);
}

// The page as another client left it: the duplicate sends what it stored
// (members this program does not model), but the page's own id and times.
TEST_F(LandingPagesTest, ADuplicateCarriesWhatAnotherClientStoredOnThePage) {
  Raw stored = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"));
  // Three members of different kinds, a number, a nested object with Arabic text and a string,
  // that a copy built from known fields alone would lose.
  stored["seoScore"] = 58;
  stored["translations"] = Raw::parse(R"({"ar": {"name": "قفطان مطرز"}})");
  stored["webPublishedBy"] = "agency";
  server().putRecord(QStringLiteral("product_landing_pages"), stored);
  makeHolder();
  holder_->add(landing_pages_event::Duplicate{samplePage(QStringLiteral("lpg_001"))});
  ASSERT_TRUE(waitUntil([&] { return holder_->state().notice.kind == LandingPagesNotice::Kind::duplicated; }));
  const auto post = server().lastRequest("POST", kLandingListPath);
  ASSERT_TRUE(post);
  Raw body = Raw::parse(post->body.toStdString());
  EXPECT_EQ(body["seoScore"], 58);
  EXPECT_EQ(body["translations"], stored["translations"]);
  EXPECT_EQ(body["webPublishedBy"], "agency");
  // A copy that carried these would claim the identity and the times of the page it was made from.
  for (const char* own : {"id", "createdAt", "updatedAt"}) EXPECT_FALSE(body.contains(own)) << own;
}

TEST_F(LandingPagesTest, ChannelChangesReachTheListOnceAndUnknownOnesChangeNothing) {
  joinChannel();
  makeHolder();
  list().load();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  const QStringList before = listedIds();

  // A created page that the list already shows (a duplicate the reload
  // brought) stays once; a new one goes first.
  Raw known = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_002"));
  push("created", known);
  Raw fresh = known;
  fresh["id"] = "lpg_live";
  fresh["name"] = "Burnous";
  // The repeat of lpg_002 goes out before this new page, so once the fifth entry shows, the repeat
  // has been dealt with. The test relies on messages arriving in the order they are pushed.
  push("created", fresh);
  ASSERT_TRUE(waitUntil([&] { return listedIds().size() == 5; }));
  EXPECT_EQ(listedIds().first(), QStringLiteral("lpg_live"));
  EXPECT_EQ(listedIds().count(QStringLiteral("lpg_002")), 1);
  // The total follows the new page only: 4 becomes 5, and the repeated one is not counted.
  EXPECT_EQ(list().state().total, 5);

  // Updated: a listed page is replaced, one not listed is not added.
  Raw renamed = known;
  renamed["name"] = "Djellaba brodée";
  push("updated", renamed);
  Raw elsewhere = known;
  elsewhere["id"] = "lpg_other_page";
  // No listed page has this id. It may belong to another page of results, so the update must not
  // bring it into the list.
  push("updated", elsewhere);
  // Deleted without an id, an unknown event and a page that does not read.
  push("deleted", Raw::object());
  push("archived", fresh);
  Raw broken = fresh;
  broken.erase("defaults");
  push("created", broken);
  // That a message changed nothing cannot be waited for. This valid delete comes last, and its
  // effect tells that the ones before it have been handled.
  push("deleted", Raw{{"id", "lpg_003"}});
  ASSERT_TRUE(waitUntil([&] { return !listedIds().contains(QStringLiteral("lpg_003")); }));
  // Five pages less lpg_003 leave four; the delete without an id, the unknown event and the
  // unreadable page moved nothing.
  EXPECT_EQ(listedIds().size(), 4);
  EXPECT_FALSE(listedIds().contains(QStringLiteral("lpg_other_page")));
  for (const auto& page : *list().state().items)
    if (page.id == u"lpg_002") { EXPECT_EQ(page.name, QStringLiteral("Djellaba brodée")); }
  EXPECT_EQ(list().state().total, 4);
  (void)before;
}

// A page made in the wizard while the list lies under it (the wizard's
// route above the list's): listed as soon as the platform has answered the
// create, before any word of the channel, and still once when the
// channel's echo of it comes.
TEST_F(LandingPagesTest, APageMadeInTheWizardIsListedAtOnceAndOnceWhenItsEchoComes) {
  // The channel is joined from the start, so the page could reach the list by two ways: the
  // create's own answer and the echo. The test pushes the echo itself, after the fifth card has
  // shown.
  joinChannel();
  openPage();
  ASSERT_TRUE(waitUntil([&] { return pageSettled() && page_->cards().size() == 4; }));

  common_views_test::CommonViewsWindow wizardWindow(AppLocale::en, QSize(900, 800));
  auto* column = new QVBoxLayout(&wizardWindow.window);
  column->setContentsMargins(0, 0, 0, 0);
  ProductLandingPageWizardViewServices services;
  // The wizard is given the same repository object as the list beneath it.
  services.wizard.pages = repository_.get();
  services.wizard.currentStore = [this] { return std::optional<quelva::Store>(store_); };
  int pops = 0;
  // Counts how often the wizard closes itself; the wait below expects exactly one.
  services.pop = [&pops] { ++pops; };
  services.push = [this](const QString& location, const QVariant& extra) { went_.append({location, extra}); };
  quelva::Product product;
  product.id = QStringLiteral("prd_001");
  product.name = QStringLiteral("Caftan brodé");
  product.storeId = store_.id;
  auto* wizard = new ProductLandingPageWizardView(std::move(services), {product, {}, {}});
  // The layout makes the window the parent of the wizard, so the wizard is deleted with
  // wizardWindow.
  column->addWidget(wizard);
  wizardWindow.window.show();
  QPushButton* create = wizard->bottomBar()->primaryButton();
  ASSERT_TRUE(waitUntil([&] { return create->isVisible() && create->isEnabled(); }));
  pressOnScreen(create);
  ASSERT_TRUE(waitUntil([&] { return pops == 1 && !went_.isEmpty(); }));
  // On leaving, the wizard passes the created page as the extra value, and its id is what the list
  // is searched for.
  const auto made = went_.last().second.value<quelva::ProductLandingPage>();
  ASSERT_FALSE(made.id.isEmpty());

  // Read from the cards rather than from the state, so it tells what the merchant sees.
  const auto shownIds = [&] {
    QStringList ids;
    for (LandingPageCard* card : page_->cards()) ids.append(card->page().id);
    return ids;
  };
  ASSERT_TRUE(waitUntil([&] { return shownIds().size() == 5; })) << shownIds().join(u',').toStdString();
  EXPECT_EQ(shownIds().count(made.id), 1);
  EXPECT_EQ(page_->holder().list().state().total, 5);

  // The echo, a moment later on the platform.
  Raw echo = server().record(QStringLiteral("product_landing_pages"), made.id);
  // A changed time makes the echo differ from the entry already listed. Waiting until the listed
  // page equals the echo then proves that it arrived and replaced the entry; an identical echo
  // would leave nothing to wait for.
  echo["updatedAt"] = "2027-01-01T08:00:00.000Z";
  push("created", echo);
  const quelva::ProductLandingPage echoed = quelva::ProductLandingPage::fromJson(quelva::Json(echo));
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& listed : page_->holder().list().state().items.value_or(QList<quelva::ProductLandingPage>{}))
      if (listed.id == made.id) return listed == echoed;
    return false;
  }));
  // Leaves room for a late second insertion to show before the counts are taken again.
  test_support::drainEvents();
  EXPECT_EQ(shownIds().size(), 5);
  EXPECT_EQ(shownIds().count(made.id), 1);
  EXPECT_EQ(page_->holder().list().state().total, 5);
}

// The selection bar stands in the filter row's place: ticking the first page
// and unticking it move no card under the pointer.
TEST_F(LandingPagesTest, TickingTheFirstPageAndUntickingItMoveNothingUnderTheRow) {
  // Two languages and two widths make four windows, so the right-to-left layout is tried narrow
  // and wide as well.
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    for (const int width : {420, 1400}) {
      SCOPED_TRACE(QStringLiteral("%1 px, %2").arg(width).arg(locale == AppLocale::ar ? "ar" : "en").toStdString());
      QWidget* window = openPage(width);
      ASSERT_TRUE(waitUntil([&] { return pageSettled() && !page_->cards().isEmpty(); }));
      ResourceView* view = page_->resourceView();
      test_support::SteadySelection screen;
      // The first card's corner in window coordinates; it shifts if the bar is taller or shorter
      // than the filter row it replaces.
      screen.listTop = [&] { return page_->cards().first()->mapTo(window, QPoint(0, 0)); };
      screen.pressFirstBox = [&] {
        QCheckBox* box = page_->cards().first()->checkBox();
        // The press goes to the native window at the box's centre, so it lands on whatever widget
        // lies there, as a real pointer would.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, box->mapTo(window, box->rect().center()));
      };
      screen.selecting = [&] { return view->selectionBar()->isVisible(); };
      test_support::expectSelectionMovesNothing(screen);
      // Each round opens its own window, and the page must be gone before the window that is its
      // parent.
      page_.reset();
      window_.reset();
    }
  }
}

// A bulk delete that fails on the second page: the first is gone at once
// (from the list and from the selection), the others stay listed and
// selected, and the third is never asked for.
TEST_F(LandingPagesTest, ABulkDeleteStopsAtItsFirstFailureAndKeepsOnlyWhatIsLeftSelected) {
  openPage();
  ASSERT_TRUE(waitUntil([&] { return pageSettled(); }));
  ResourceView* view = page_->resourceView();
  for (const QString& id : {QStringLiteral("lpg_001"), QStringLiteral("lpg_002"), QStringLiteral("lpg_003")})
    view->toggleSelection(id, true);
  ASSERT_TRUE(view->selectionBar()->isVisible());
  EXPECT_EQ(view->selectionCount()->text(), QStringLiteral("3 selected"));
  // The first and third pages keep their normal route, so only the second delete fails.
  server().overrideRoute("DELETE", kLandingListPath + QStringLiteral("/lpg_002"), fake_platform::Override::reply(500, fake_platform::Json{{"message", "Server Error"}}));

  ASSERT_EQ(view->selectionActionButtons().size(), 1);
  // What the bar's Delete hands over once the merchant confirms.
  QList<quelva::ProductLandingPage> chosen;
  // Collected in the order of the list, which is the order the deletes are expected to follow:
  // lpg_001 has to come before lpg_002 for the first to be gone when the second fails.
  for (const auto& page : *page_->holder().list().state().items)
    if (view->isSelected(page.id)) chosen.append(page);
  ASSERT_EQ(chosen.size(), 3);
  page_->holder().add(landing_pages_event::DeleteMany{chosen});
  ASSERT_TRUE(waitUntil([&] { return page_->holder().state().notice.kind == LandingPagesNotice::Kind::deleteFailed; }));
  EXPECT_EQ(server().requests("DELETE", kLandingListPath + QStringLiteral("/lpg_001")).size(), 1);
  // No request for the third page shows that the deletes run one after another and end at the
  // failure; sent all at once, this one would be logged too.
  EXPECT_EQ(server().requests("DELETE", kLandingListPath + QStringLiteral("/lpg_003")).size(), 0);
  // The selection drops lpg_001 and keeps the page that failed and the one not tried, so the
  // merchant can repeat the action on just those.
  EXPECT_EQ(view->selectedIds(), (QSet<QString>{QStringLiteral("lpg_002"), QStringLiteral("lpg_003")}));
  QStringList ids;
  for (const auto& page : *page_->holder().list().state().items) ids.append(page.id);
  EXPECT_FALSE(ids.contains(QStringLiteral("lpg_001")));
  EXPECT_TRUE(ids.contains(QStringLiteral("lpg_002")));
  ASSERT_TRUE(waitUntil([&] { return !snackTexts().isEmpty(); }));
  EXPECT_TRUE(snackTexts().join(u'|').startsWith(QStringLiteral("Failed to delete: "))) << snackTexts().join(u'|').toStdString();
}

TEST_F(LandingPagesTest, BulkDeleteSpeaksOfOneOrOfSeveralPages) {
  const auto& texts = LocaleSettings::instance().currentTranslations().productLandingPage().list_();
  EXPECT_EQ(texts.deleteOneTitle(1), QStringLiteral("Delete 1 Landing Page"));
  EXPECT_EQ(texts.deleteManyTitle(2), QStringLiteral("Delete 2 Landing Pages"));
  EXPECT_EQ(texts.deletedOne(1), QStringLiteral("1 landing page deleted"));
  EXPECT_EQ(texts.deletedMany(2), QStringLiteral("2 landing pages deleted"));
  openPage();
  // The first round deletes one page and the second two others, so the four sample pages suffice
  // without a reset.
  const QList<QStringList> rows{{QStringLiteral("lpg_004")}, {QStringLiteral("lpg_002"), QStringLiteral("lpg_003")}};
  for (const QStringList& ids : rows) {
    // The second round starts from a list that has finished with the first round's delete.
    ASSERT_TRUE(waitUntil([&] { return pageSettled(); }));
    SnackBarQueue::instance().clear();
    QList<quelva::ProductLandingPage> chosen;
    for (const auto& page : *page_->holder().list().state().items)
      if (ids.contains(page.id)) chosen.append(page);
    page_->holder().add(landing_pages_event::DeleteMany{chosen});
    // One page takes the singular text, two the plural.
    const QString done = ids.size() < 2 ? texts.deletedOne(1) : texts.deletedMany(2);
    ASSERT_TRUE(waitUntil([&] { return snackTexts().contains(done); })) << snackTexts().join(u'|').toStdString();
    EXPECT_EQ(page_->holder().state().notice.count, ids.size());
  }
}

TEST_F(LandingPagesTest, TheGridFollowsTheWindowAndACardOpensTheEditorWithItsPage) {
  auto window = openPage(1400);
  ASSERT_TRUE(waitUntil([&] { return pageSettled() && page_->cards().size() == 4; }));
  test_support::keepScreenshot(window->grab().toImage(), QStringLiteral("landing_pages_list_en"));
  // The widths lie on both sides of each step: two columns begin at 500, three at 960 and four at
  // 1280. So 959 still gives two columns and 1279 three.
  const QList<std::pair<double, int>> widths{{499, 1}, {500, 2}, {959, 2}, {960, 3}, {1279, 3}, {1280, 4}, {1920, 4}};
  for (const auto& [width, columns] : widths) EXPECT_EQ(ProductLandingPagesResourcePage::columnsForWidth(width), columns) << width;

  LandingPageCard* card = page_->cards()[0];
  // The shop's address travels as a query value, so its colon and slashes are percent-encoded; the
  // host begins with the store's slug.
  EXPECT_TRUE(card->screenshotUrl().contains(QStringLiteral("url=https%3A%2F%2Fatlas.")));
  // The double's screenshot service answers the card's address with a picture.
  EXPECT_TRUE(waitUntil([&] { return card->showsPicture(); }));
  page_->edit(card->page());
  ASSERT_EQ(went_.size(), 1);
  EXPECT_EQ(went_[0].first, QStringLiteral("/stores/sto_atlas01/productLandingPages/") + card->page().id);
  // The page itself goes along with the location, not only its id.
  EXPECT_EQ(went_[0].second.value<quelva::ProductLandingPage>().id, card->page().id);
  page_->preview(card->page());
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_TRUE(opened_[0].endsWith(QStringLiteral("/plp/") + card->page().id));
  // The card's box selects it; the view's selection redraws the cards.
  pressOnScreen(card->checkBox());
  EXPECT_TRUE(page_->resourceView()->isSelected(card->page().id));
  // The card pointer taken before the press is still used here, so selecting must update the card
  // and not build another.
  EXPECT_TRUE(card->selected());
}

// A channel message touches only its own card: the other cards stay the
// same widgets, and the grid keeps the list's order.
TEST_F(LandingPagesTest, AChannelMessageRedrawsOnlyItsOwnCard) {
  joinChannel();
  openPage(1400);
  ASSERT_TRUE(waitUntil([&] { return pageSettled() && page_->cards().size() == 4; }));
  // Keeps the widgets' addresses by page id, so that a card built anew for the same page can be
  // told from the old one.
  const auto cardsById = [&] {
    QHash<QString, LandingPageCard*> cards;
    for (LandingPageCard* card : page_->cards()) cards.insert(card->page().id, card);
    return cards;
  };
  // The cards as the grid lays them out, row by row.
  const auto gridOrder = [&] {
    QStringList ids;
    // The cast holds as long as the grid's cells are landing page cards and nothing else.
    if (auto* grid = page_->resourceView()->content()->findChild<WindowedRows*>())
      for (QWidget* cell : grid->shown()) ids.append(static_cast<LandingPageCard*>(cell)->page().id);
    return ids;
  };
  // Skips the card named as changed and those no longer shown. The old pointers are only compared,
  // never followed, so a card deleted in between does no harm here.
  const auto othersKept = [&](const QHash<QString, LandingPageCard*>& before, const QString& changed) {
    const QHash<QString, LandingPageCard*> now = cardsById();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      if (it.key() != changed && now.contains(it.key())) EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
  };
  const auto shownIds = [&] {
    QStringList ids;
    for (const auto& page : *page_->holder().list().state().items) ids.append(page.id);
    return ids;
  };
  EXPECT_EQ(gridOrder(), shownIds());

  QHash<QString, LandingPageCard*> before = cardsById();
  Raw renamed = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_002"));
  renamed["name"] = "Djellaba brodée";
  push("updated", renamed);
  ASSERT_TRUE(waitUntil([&] {
    LandingPageCard* card = cardsById().value(QStringLiteral("lpg_002"));
    return card && card->page().name == QStringLiteral("Djellaba brodée");
  }));
  // The renamed page's own card is left out: it may be updated in place or replaced.
  othersKept(before, QStringLiteral("lpg_002"));
  EXPECT_EQ(gridOrder(), shownIds());

  // Taken again, as the card of lpg_002 may now be another widget.
  before = cardsById();
  Raw fresh = renamed;
  fresh["id"] = "lpg_live";
  fresh["name"] = "Burnous";
  push("created", fresh);
  ASSERT_TRUE(waitUntil([&] { return cardsById().contains(QStringLiteral("lpg_live")); }));
  // The empty id exempts no card. The new one was not there before, so it is not compared, and the
  // four older ones must all be the same widgets.
  othersKept(before, QString());
  EXPECT_EQ(gridOrder(), shownIds());
  // A new page goes to the front of the grid too, not only of the list.
  EXPECT_EQ(gridOrder().value(0), QStringLiteral("lpg_live"));

  before = cardsById();
  push("deleted", Raw{{"id", "lpg_003"}});
  ASSERT_TRUE(waitUntil([&] { return !cardsById().contains(QStringLiteral("lpg_003")); }));
  // The deleted card is in the old map but not in the new one, so it is passed over and the other
  // four are compared.
  othersKept(before, QString());
  EXPECT_EQ(gridOrder(), shownIds());
  // Four cards, one added and one deleted, make four again.
  EXPECT_EQ(cardsById().size(), 4);
}

// Replies that come after the screen has gone change nothing.
TEST_F(LandingPagesTest, ADuplicateAnsweredAfterTheHolderWentIsDropped) {
  makeHolder();
  server().overrideRoute("POST", kLandingListPath, fake_platform::Override::delayed(300ms, 1));
  holder_->add(landing_pages_event::Duplicate{samplePage(QStringLiteral("lpg_001"))});
  // The request must have reached the platform before the holder closes; otherwise there would be
  // no answer left to drop.
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", kLandingListPath).size() == 1; }));
  QSignalSpy notices(holder_.get(), &BlocBase::stateChanged);
  // The count is taken before close(), so a state change caused by closing itself would fail the
  // test as well.
  const int working = notices.count();
  holder_->close();
  // Runs the event loop after the close, so that work already queued gets its chance to touch the
  // state.
  test_support::drainEvents(40);
  EXPECT_EQ(notices.count(), working);
  holder_.reset();
}

}  // namespace
}  // namespace ravureda
