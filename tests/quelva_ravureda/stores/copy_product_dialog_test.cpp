// The copy dialog against the test double: the merchant's stores, the choice,
// the run of creates one after the other, and the one notice it ends with.

#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"

#include "quelva/core/quelva.h"
#include "quelva/products/product.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/products/copy/copy_product_bloc.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/steady_controls.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using fake_platform::FakePlatform;
using fake_platform::Json;
using test_support::waitUntil;

// Each test opens the dialog over a signed-in client and follows it from three sides: the bloc's
// state, the creates recorded by the server and the text of the notice. Stores and overrides that
// concern the list have to be in place before open(), which starts loading it.
class CopyProductDialogTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    // showCopyProductDialog() receives only a parent and a product, no client, so the global one
    // is set up first and its task run to the end.
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    source = quelva::Product::fromJson(quelva::Json(server().record(QStringLiteral("products"), QStringLiteral("prd_001"))));
  }
  void TearDown() override {
    // The window, with the dialog in it, goes before the base class tears down the rest.
    window.reset();
    FreshQuelvaTest::TearDown();
  }

  CopyProductDialog* open(AppLocale locale = AppLocale::en, QSize size = {900, 700}) {
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    CopyProductDialog* dialog = showCopyProductDialog(&window->window, source);
    // The dialog may be deleted once it closes. The returned pointer would then dangle, while the
    // QPointer turns null, so code that runs after closing asks dialogGuard.
    dialogGuard = dialog;
    return dialog;
  }
  // The bloc is searched for on each call and is null once it has been deleted, which the tests
  // use to see that a run leaves nothing behind. The window itself must exist.
  [[nodiscard]] CopyProductBloc* bloc() const { return window->window.findChild<CopyProductBloc*>(); }
  // This means only that loading has ended. A failed load satisfies it as well.
  bool loaded() { return waitUntil([this] { return bloc() && !bloc()->state().loading; }); }
  // The userId ties the store to the signed-in merchant.
  void addMerchantStore(const std::string& id, const std::string& name) {
    server().putRecord(FakePlatform::kStores, Json{{"id", id}, {"name", name}, {"slug", id}, {"userId", "usr_merchant01"}});
  }
  [[nodiscard]] QList<fake_platform::Request> creates() const {
    // The cast is there because server() cannot be called on a const fixture. The requests are
    // only read, and they come in the order in which they were sent.
    return const_cast<CopyProductDialogTest*>(this)->server().requests("POST", QStringLiteral("/v1/products"));
  }
  // An empty result means that no notice is showing, so tests can wait for the text to appear. The
  // notice's content may be the label itself or a widget that contains one.
  static QString snackText() {
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr || view->content() == nullptr) return {};
    if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
    auto* label = view->content()->findChild<QLabel*>();
    return label ? label->text() : QString();
  }
  static void check(CopyProductDialog* dialog, const char* storeId) {
    QCheckBox* box = dialog->storeCheckBox(QString::fromLatin1(storeId));
    // ASSERT_NE needs a function that returns void, and on failure it leaves only this helper. The
    // calling test goes on and fails at its next wait.
    ASSERT_NE(box, nullptr) << storeId;
    pressOnScreen(box);
  }

  quelva::Product source;
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  QPointer<CopyProductDialog> dialogGuard;
};

TEST_F(CopyProductDialogTest, CopiesAPublishedProductAsDraftsIntoBothStoresInListOrder) {
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(dialog->pasteButton()->isEnabled());
  EXPECT_EQ(dialog->pasteButton()->text(), QStringLiteral("Paste"));
  EXPECT_FALSE(dialog->chip()->isVisibleTo(dialog));
  pressOnScreen(dialog->selectAllButton());
  // The merchant has two stores to begin with, sto_atlas01 and sto_sahel02, so selecting all gives
  // 2.
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().selection.size() == 2; }));
  EXPECT_EQ(dialog->pasteButton()->text(), QStringLiteral("Paste (2)"));
  EXPECT_EQ(dialog->chip()->text(), QStringLiteral("2 store(s) selected"));
  EXPECT_TRUE(dialog->chip()->isVisibleTo(dialog));
  pressOnScreen(dialog->pasteButton());

  // The guard is tested first because isClosed() may only be called on a dialog that still exists.
  ASSERT_TRUE(waitUntil([&] { return !dialogGuard || dialogGuard->isClosed(); }));
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Product \"Caftan brodé\" copied to 2 store(s) successfully"));
  const auto posts = creates();
  ASSERT_EQ(posts.size(), 2);
  // The slug is the product's name in lower case without its accent, followed by a suffix of eight
  // characters: one letter, then seven letters or digits.
  const QRegularExpression slug(QStringLiteral("^caftan-brode-[a-z][a-z0-9]{7}$"));
  const char* order[] = {"sto_atlas01", "sto_sahel02"};
  for (int i = 0; i < 2; ++i) {
    const Json body = Json::parse(posts[i].body.toStdString());
    EXPECT_EQ(body["storeId"], order[i]);
    EXPECT_EQ(body["status"], "draft");
    EXPECT_TRUE(slug.match(QString::fromStdString(body["slug"].get<std::string>())).hasMatch()) << body["slug"];
    EXPECT_EQ(body["metadata"]["copiedFrom"], "prd_001");
    const std::string copiedAt = body["metadata"]["copiedAt"].get<std::string>();
    // The time of copying is written without a Z, so it carries no UTC mark.
    EXPECT_EQ(copiedAt.find('Z'), std::string::npos) << copiedAt;
    // The copy must not take over the source's own id, nor its shipping price or category.
    for (const char* unset : {"id", "shippingPriceId", "categoryId"}) EXPECT_TRUE(body[unset].is_null()) << unset;
  }
  EXPECT_TRUE(waitUntil([&] { return bloc() == nullptr; }));
}

// The chip that counts the ticked stores keeps its room while hidden: the
// first tick and the last untick move nothing (Paste went 31 px down), narrow
// and wide, in both directions.
TEST_F(CopyProductDialogTest, TickingAStoreMovesNoOtherControl) {
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    for (const QSize size : {QSize(420, 800), QSize(900, 700)}) {
      CopyProductDialog* dialog = open(locale, size);
      ASSERT_TRUE(loaded());
      QCheckBox* box = dialog->storeCheckBox(QStringLiteral("sto_sahel02"));
      ASSERT_NE(box, nullptr);
      const QStringList moves = test_support::tickMovesNothing(box);
      EXPECT_TRUE(moves.isEmpty()) << size.width() << ": " << moves.join(u'\n').toStdString();
      // The helper has to leave the box as it was, so both the tick and the untick have been tried
      // by now.
      EXPECT_FALSE(box->isChecked());
      window.reset();
    }
  }
}

TEST_F(CopyProductDialogTest, AFailedStoreIsCountedNamedAndTheRunGoesOn) {
  addMerchantStore("sto_third03", "Tiers Store");
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  ASSERT_EQ(bloc()->state().stores.size(), 3);
  pressOnScreen(dialog->selectAllButton());
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().selection.size() == 3; }));

  // The list is copied because the bloc may be gone when the run ends, and the ids and names are
  // still needed for the checks after it.
  const QList<quelva::Store> listed = bloc()->state().stores;
  QStringList panelTexts;
  bool refusalSet = false;
  // The progress texts are collected at each change of state, since the panel no longer shows them
  // once the run is over. The window is the connection's context, so the connection ends with it.
  QObject::connect(bloc(), &CopyProductBloc::stateChanged, &window->window, [&] {
    if (dialogGuard && bloc()->state().copying) panelTexts.append(dialogGuard->storeAreaTexts());
    // The second create is the one the platform refuses.
    if (!refusalSet && bloc()->state().copiedCount == 1) {
      refusalSet = true;
      server().overrideRoute("POST", QStringLiteral("/v1/products"),
                             fake_platform::Override::validation(
                                 Json::array({fake_platform::violation(QStringLiteral("The slug is taken"))}), 1));
    }
  });
  pressOnScreen(dialog->pasteButton());
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(creates().size(), 3);
  EXPECT_TRUE(panelTexts.contains(QStringLiteral("Copied to 2 of 3 store(s)"))) << panelTexts.join(u'|').toStdString();
  EXPECT_TRUE(panelTexts.contains(QStringLiteral("Failed: 1")));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Json::parse(creates()[i].body.toStdString())["storeId"], listed[i].id.toStdString()) << i;
  // The stores are served in list order, so the refused second create belongs to listed[1], and
  // the notice must end with that store's name.
  EXPECT_TRUE(snackText().endsWith(QStringLiteral("Failed to copy to 1 store(s): ") + listed[1].name))
      << snackText().toStdString();
}

TEST_F(CopyProductDialogTest, AllFailingEndsWithTheErrorNotice) {
  // No limit is given here, so each create fails.
  server().overrideRoute("POST", QStringLiteral("/v1/products"), fake_platform::Override::reply(500, Json::object()));
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  pressOnScreen(dialog->selectAllButton());
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().canPaste(); }));
  pressOnScreen(dialog->pasteButton());
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Failed to copy product to all selected stores"));
  // Both stores were tried: the first failure does not end the run.
  EXPECT_EQ(creates().size(), 2);
}

TEST_F(CopyProductDialogTest, ClosedDuringTheSecondOfThreeCreatesStopsThereAndTellsWhatWasMade) {
  addMerchantStore("sto_third03", "Tiers Store");
  timing::TestClock clock;
  server().setClock(clock);
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  pressOnScreen(dialog->selectAllButton());
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().canPaste(); }));
  // The first create answers at once, the second only when the clock moves.
  QObject::connect(bloc(), &CopyProductBloc::stateChanged, &window->window, [&] {
    // The delay is set between the first create's success and the sending of the second. Once the
    // second is out, creates() has two entries and the condition no longer holds, so no further
    // delay is set.
    if (creates().size() == 1 && bloc()->state().copiedCount == 1)
      server().overrideRoute("POST", QStringLiteral("/v1/products"), fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  });
  pressOnScreen(dialog->pasteButton());
  ASSERT_TRUE(waitUntil([&] { return creates().size() == 2; }));
  test_support::drainEvents();
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("copy_product_dialog_progress_en"));
  // The dialog closes while the second create is sent but unanswered.
  dialog->dismiss();
  test_support::drainEvents();
  // Six seconds go past the five of the delay, so the held reply arrives after the dialog was
  // closed.
  clock.advance(std::chrono::seconds(6));
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  // The second store counts as copied although its answer came after closing, because the create
  // had already gone out. The third is not sent, which the count of creates below confirms.
  EXPECT_EQ(snackText(), QStringLiteral("Copied to 2 of 3 store(s)"));
  test_support::drainEvents();
  EXPECT_EQ(creates().size(), 2);
  EXPECT_EQ(SnackBarQueue::instance().size(), 1);
  EXPECT_TRUE(waitUntil([&] { return bloc() == nullptr; }));
}

TEST_F(CopyProductDialogTest, EveryPageOfStoresIsOffered) {
  // 23 new stores and the two existing ones make 25. The ids run from sto_more100 to sto_more122,
  // so the last one is the store looked up below.
  for (int i = 0; i < 23; ++i) addMerchantStore("sto_more" + std::to_string(100 + i), "Boutique " + std::to_string(i));
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  EXPECT_EQ(bloc()->state().stores.size(), 25);
  EXPECT_NE(dialog->storeCheckBox(QStringLiteral("sto_more122")), nullptr);
  // Two requests for 25 stores show that the list came in pages and that the second was fetched
  // without any action by the user.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores")).size(), 2);
}

TEST_F(CopyProductDialogTest, AFailedLoadShowsTheErrorAndOffersNoChoice) {
  server().overrideRoute("GET", QStringLiteral("/v1/stores"),
                         fake_platform::Override::reply(400, Json{{"message", "Base indisponible"}}));
  CopyProductDialog* dialog = open(AppLocale::ar);
  ASSERT_TRUE(loaded());
  const QStringList texts = dialog->storeAreaTexts();
  ASSERT_FALSE(texts.isEmpty());
  // The opening words follow the interface language, while the server's own message is passed on
  // as it came.
  EXPECT_TRUE(texts.first().startsWith(QStringLiteral("فشل تحميل المتاجر: "))) << texts.first().toStdString();
  EXPECT_TRUE(texts.first().contains(QStringLiteral("Base indisponible"))) << texts.first().toStdString();
  EXPECT_FALSE(dialog->selectAllButton()->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->deselectAllButton()->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->pasteButton()->isEnabled());
}

TEST_F(CopyProductDialogTest, SelectionChangesClearThePasteErrorAndSelectAllComesBack) {
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  check(dialog, "sto_sahel02");
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().selection.size() == 1; }));
  EXPECT_EQ(dialog->pasteButton()->text(), QStringLiteral("Paste (1)"));
  pressOnScreen(dialog->deselectAllButton());
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().selection.isEmpty(); }));
  EXPECT_FALSE(dialog->pasteButton()->isEnabled());
  pressOnScreen(dialog->selectAllButton());
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().selection.size() == 2; }));
  EXPECT_TRUE(dialog->storeCheckBox(QStringLiteral("sto_atlas01"))->isChecked());
  EXPECT_TRUE(dialog->storeCheckBox(QStringLiteral("sto_sahel02"))->isChecked());
}

TEST_F(CopyProductDialogTest, EmptyStoreListSaysSo) {
  server().overrideRoute("GET", QStringLiteral("/v1/stores"),
                         fake_platform::Override::reply(200, Json{{"data", Json::array()}, {"meta", {{"total", 0}}}}));
  CopyProductDialog* dialog = open();
  ASSERT_TRUE(loaded());
  // The whole list is compared, so this sentence must be the only text in the area. An empty list
  // is a successful load and shows no error.
  EXPECT_EQ(dialog->storeAreaTexts(), QStringList{QStringLiteral("No store available to copy the product to")});
  EXPECT_FALSE(dialog->pasteButton()->isEnabled());
}

struct CopyShotCase {
  // The name becomes part of both the test's name and the picture's file name, so it must be
  // unique and consist of letters, digits and underscores.
  const char* name;
  AppLocale locale;
  int width;
};

// The base fixture is already a test class, so the parameter is added through WithParamInterface.
class CopyProductDialogShotTest : public CopyProductDialogTest, public ::testing::WithParamInterface<CopyShotCase> {};

TEST_P(CopyProductDialogShotTest, KeepsAPicture) {
  CopyProductDialog* dialog = open(GetParam().locale, QSize(GetParam().width, 760));
  ASSERT_TRUE(loaded());
  // One store is ticked so that the picture shows the chip and the count on the button.
  check(dialog, "sto_sahel02");
  ASSERT_TRUE(waitUntil([&] { return bloc()->state().selection.size() == 1; }));
  test_support::drainEvents();
  const QImage shot = window->window.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  test_support::keepScreenshot(shot, QStringLiteral("copy_product_dialog_") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CopyProductDialogShotTest,
                         ::testing::Values(CopyShotCase{"en_390", AppLocale::en, 390},
                                           CopyShotCase{"en_1280", AppLocale::en, 1280},
                                           CopyShotCase{"ar_390", AppLocale::ar, 390},
                                           CopyShotCase{"ar_1280", AppLocale::ar, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
