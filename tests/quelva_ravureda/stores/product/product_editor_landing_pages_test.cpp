// The product's landing pages inside its editor, against the test double:
// the header's tabs, one template fetch per page per visit, what a save, a
// rename and a delete send, and the renames of one page running in turn.

#include "quelva_ravureda/src/stores/views/product/product_editor_landing_pages.h"

#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "tests/quelva_ravureda/app/test_native_plugins.h"
#include "tests/quelva_ravureda/stores/product/product_editor_view_fixture.h"
#include "tests/quelva_ravureda/template/template_documents.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::waitUntil;

// Used in three ways: alone for the list's GET, with "/" and an id to count a page's PUT or
// DELETE, and with "/:id" as the route pattern of an override.
const QString kLandingPath = QStringLiteral("/v1/product_landing_pages");

class ProductEditorLandingPagesTest : public test_support_product::ProductEditorViewFixture {
 protected:
  void configure(ProductEditorSession& session) override {
    session.landingPages.repository = &quelva::qv().productLandingPages();
    // The store is read at each call and not copied here, so a test that changes `store` later is
    // seen by the next call.
    session.landingPages.currentStore = [this]() -> std::optional<quelva::Store> { return store; };
    // The template service is the same test double, which is why the tests can count its schema
    // requests and make them fail.
    session.landingPages.templateServiceUrl = QUrl(hostUrl());
    if (withOpener) session.landingPages.openUrl = [this](const QString& address) { opened.append(address); };
    // No real wizard is built. The two callbacks are kept so that a test can finish or cancel the
    // wizard by calling them itself, and the label only proves that the wizard's widget was put on
    // screen.
    session.landingPages.wizard = [this](const std::optional<quelva::Product>&,
                                         std::function<void(const quelva::ProductLandingPage&)> onCreated,
                                         std::function<void()> onCancel) -> QWidget* {
      created = std::move(onCreated);
      cancelled = std::move(onCancel);
      auto* stand = new QLabel(QStringLiteral("wizard"));
      stand->setObjectName(QStringLiteral("landingWizardStandIn"));
      return stand;
    };
  }
  // Goes through `view`, so it may be used only once open() has built the editor.
  [[nodiscard]] ProductEditorLandingPages& pages() const { return view->landingPages(); }
  // The names in the row's order. The details tab is at 0 and the pages start at 1; with the tab
  // for a new page the count is the pages plus two, so one page gives 3.
  [[nodiscard]] QStringList tabNames() const {
    QStringList names;
    for (TabChip* chip : find<TabChipRow>("productEditorTabs")->chips()) names.append(chip->name());
    return names;
  }
  // Copies lpg_001 whole and changes only its id and name, so the copy stays tied to the same
  // product and comes back in the same list. Call it before open(), since the editor asks for the
  // list once, as it opens.
  void putPage(const QString& id, const QString& name) {
    Json page = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"));
    page["id"] = id.toStdString();
    page["name"] = name.toStdString();
    server().putRecord(QStringLiteral("product_landing_pages"), page);
  }
  // The saves and renames sent for one page, oldest first: both go out as a PUT to the same path,
  // so a test of one must not leave requests of the other in its count.
  [[nodiscard]] QList<fake_platform::Request> puts(const QString& id) {
    return server().requests("PUT", kLandingPath + u'/' + id);
  }

  // Opens the menu of the first page's tab by its mark and presses its
  // entry `index`.
  bool runTabMenuEntry(int index) {
    // A function that returns a value cannot use the ASSERT macros, so each failure on the way
    // ends in false and the caller wraps the call in ASSERT_TRUE.
    auto* tab = find<TabChip>("productEditorTab_lpg_001");
    if (!tab || !tab->hasMenuMark()) return false;
    // The menu opens without a loop of its own: it is read before its entry
    // is pressed.
    common_views_test::pressOnScreen(tab, tab->menuMarkRect().center());
    QMenu* menu = nullptr;
    // A fatal failure inside a helper only leaves that helper; without this check the code would
    // go on and wait for a menu that was never pressed open.
    if (HasFatalFailure() || !waitUntil([&] { return (menu = common_views_test::shownMenu()) != nullptr; })) return false;
    QStringList names;
    for (QAction* action : menu->actions()) names.append(action->text());
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    // The order checked here is what gives `index` its meaning: 0 renames, 1 previews, 2 deletes.
    // The list has its own parentheses because the macro would otherwise split it at its commas.
    EXPECT_EQ(names, (QStringList{texts.productLandingPage().stepper().rename(), texts.g().preview(), texts.g().delete_()}));
    common_views_test::pressMenuPath({common_views_test::entryAt(index)});
    return !HasFatalFailure();
  }

  // Read by configure(), so a test that wants no opener must clear it before open().
  bool withOpener = true;
  // The addresses handed to the editor's own opener, in order; it stays empty when `withOpener` is
  // false.
  QStringList opened;
  // Both callbacks are empty until the wizard is first shown, and each new showing replaces them.
  std::function<void(const quelva::ProductLandingPage&)> created;
  std::function<void()> cancelled;
};

TEST_F(ProductEditorLandingPagesTest, CreateModeListsNothingAndNewPageDoesNothing) {
  open(std::nullopt);
  // There is no event to wait for when nothing should happen, so the pending ones are run first; a
  // request still queued would otherwise be missed by the count.
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("GET", kLandingPath).isEmpty());
  // Details and the new-page tab, with no page between them.
  EXPECT_EQ(tabNames().size(), 2);
  // A product that was never saved has no id a page could belong to, so the tap must not start the
  // wizard.
  find<TabChip>("productEditorTab_new")->tap();
  EXPECT_FALSE(pages().view().creatingNewPage);
}

TEST_F(ProductEditorLandingPagesTest, APagesEditorFetchesTheTemplateOnceAndSavesNameAndContent) {
  open(test_support_product::kEditorProduct);
  // Three tabs mean that the list has arrived: details, the one page, and the tab for a new one.
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  const auto listed = server().requests("GET", kLandingPath);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].queryValue(QStringLiteral("product_id")), QStringLiteral("prd_001"));
  EXPECT_EQ(listed[0].queryValue(QStringLiteral("store_id")), QStringLiteral("sto_atlas01"));
  EXPECT_EQ(tabNames()[1], QStringLiteral("Caftan brodé"));

  find<TabChip>("productEditorTab_lpg_001")->tap();
  // The editor is built only when the page's template is there, so its presence marks the end of
  // the fetch.
  ASSERT_TRUE(waitUntil([&] { return view->landingBody()->editor() != nullptr; }));
  EXPECT_TRUE(view->landingBody()->isVisible());
  EXPECT_EQ(pages().templateFetchesStarted(), 1);
  // Back and forth: the same fetch serves the new editor.
  find<TabChip>("productEditorTab_details")->tap();
  test_support::drainEvents();
  EXPECT_TRUE(find<QWidget>("productEditorForm")->isVisible());
  find<TabChip>("productEditorTab_lpg_001")->tap();
  ASSERT_TRUE(waitUntil([&] { return view->landingBody()->editor() != nullptr; }));
  EXPECT_EQ(pages().templateFetchesStarted(), 1);
  // The first counter is the editor's own; this one is the server's, and proves that coming back
  // to the tab sent no request either.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/api/template/schema")).size(), 1);

  // The editor's save sends the page's name and the content.
  const TemplateData data = view->landingBody()->editor()->controller()->data();
  // Runs the save to its end, so the PUT can be counted on the next line without a wait.
  test_support::runTask(pages().save(QStringLiteral("lpg_001"), quelva::JsonObject(data.toJson())));
  ASSERT_EQ(puts(QStringLiteral("lpg_001")).size(), 1);
  const Json sent = puts(QStringLiteral("lpg_001")).last().json;
  EXPECT_EQ(sent["name"], Json("Caftan brodé"));
  EXPECT_TRUE(sent["defaults"].contains("pages"));
  // The schema is the service's, not the page's: it may be missing from the body or null, but must
  // not be sent with content.
  EXPECT_FALSE(sent.contains("schema") && !sent["schema"].is_null());
}

// A page's content as another client stored it, saved unchanged from the
// product's editor: the platform holds the same content afterwards.
TEST_F(ProductEditorLandingPagesTest, AnUnchangedSaveStoresThePagesContentWhole) {
  // Must be stored before open(), so that the editor reads this content and not the sample's.
  Json page = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"));
  page["defaults"] = template_testing::templateWithUnknownMembers().raw();
  server().putRecord(QStringLiteral("product_landing_pages"), page);
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  find<TabChip>("productEditorTab_lpg_001")->tap();
  ASSERT_TRUE(waitUntil([&] { return view->landingBody()->editor() != nullptr; }));
  // Saves through the editor itself, as its button would, where the test above hands the content
  // straight to pages().save().
  view->landingBody()->editor()->save();
  // `saving` alone may be false before the save has begun, and the PUT alone does not tell that
  // the reply was handled, so both are waited for.
  ASSERT_TRUE(waitUntil([&] { return !puts(QStringLiteral("lpg_001")).isEmpty() && !view->landingBody()->editor()->holder().state().saving; }));
  // Compares the whole document as the server now holds it, so a member that the editor does not
  // know and drops would show here.
  EXPECT_EQ(quelva::Json(Json(server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"))["defaults"])),
            template_testing::templateWithUnknownMembers());
}

// A change of tab selects the chips in place (no row of hundreds built again
// for it); a rename builds the renamed page's chip alone.
TEST_F(ProductEditorLandingPagesTest, ATabChangeSelectsInPlaceAndARenameBuildsOneChip) {
  putPage(QStringLiteral("lpg_101"), QStringLiteral("Second"));
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 4; }));
  // The chips themselves are kept, not their names: the comparison below is of pointers, so a row
  // built again with equal names would fail it.
  const QList<TabChip*> before = find<TabChipRow>("productEditorTabs")->chips();
  ASSERT_TRUE(before[0]->isSelected());
  find<TabChip>("productEditorTab_lpg_101")->tap();
  test_support::drainEvents();
  const QList<TabChip*> after = find<TabChipRow>("productEditorTabs")->chips();
  EXPECT_EQ(after, before);
  for (const TabChip* chip : after)
    EXPECT_EQ(chip->isSelected(), chip->objectName() == QStringLiteral("productEditorTab_lpg_101")) << chip->name().toStdString();
  // A QPointer turns null when its chip is deleted, which a plain pointer could not show at the
  // end of the test.
  QPointer<TabChip> second = find<TabChip>("productEditorTab_lpg_101");
  // The expected width goes through the same scale as the widget, so the check holds at whatever
  // scale the tests run.
  EXPECT_EQ(second->targetIndicatorWidth(), UiScale::instance().px(50));

  // The place is looked up because the order of the two pages in the row is not what this test is
  // about.
  const qsizetype secondAt = before.indexOf(second.data());
  pages().rename(QStringLiteral("lpg_101"), QStringLiteral("Second, renamed"));
  ASSERT_TRUE(waitUntil([&] { return tabNames().contains(QStringLiteral("Second, renamed")); }));
  TabChip* renamed = find<TabChip>("productEditorTab_lpg_101");
  // The old chip may still be waiting for its deletion under the same object name; the lookup has
  // to give the new one.
  EXPECT_NE(renamed, second.data());
  EXPECT_TRUE(renamed->isSelected());
  // The old row with one pointer exchanged: all other chips must be the same objects in the same
  // places.
  QList<TabChip*> expected = before;
  expected[secondAt] = renamed;
  EXPECT_EQ(find<TabChipRow>("productEditorTabs")->chips(), expected);
  // Deletions put off with deleteLater wait for an event loop; this delivers them now, so that the
  // next line can check the result.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull()) << "the old chip is deleted";
}

// The page's menu is a mark painted at the tab's end: a tap there opens the
// menu and leaves the selection; a tap beside it selects the page.
TEST_F(ProductEditorLandingPagesTest, ThePagesMenuMarkOpensTheMenuAndTheRestOfTheTabSelects) {
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  TabChip* tab = find<TabChip>("productEditorTab_lpg_001");
  ASSERT_TRUE(tab->hasMenuMark());
  const QRect mark = tab->menuMarkRect();
  // QRect::right() is left + width - 1, so a mark flush with the end of a tab 120 wide has its
  // right at 119. Right to left, the end is the left edge, at 0.
  const bool rtl = tab->layoutDirection() == Qt::RightToLeft;
  // At the tab's end, whichever side that is.
  EXPECT_EQ(rtl ? mark.left() : mark.right(), rtl ? 0 : tab->width() - 1);
  QTest::mouseClick(tab, Qt::LeftButton, {}, mark.center());
  QMenu* menu = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    menu = tab->findChild<QMenu*>(QStringLiteral("landingPageTabMenuList"));
    return menu != nullptr && menu->isVisible();
  }));
  EXPECT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(pages().view().selectedTab, 0);
  // Closed first, so that the next click meets the tab with no popup open over it.
  menu->close();
  // Twenty pixels from the mark towards the tab's middle, on the side that the layout direction
  // gives.
  QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(rtl ? mark.right() + 20 : mark.left() - 20, mark.center().y()));
  EXPECT_TRUE(waitUntil([&] { return pages().view().selectedTab == 1; }));
  EXPECT_EQ(pages().view().selectedId, QStringLiteral("lpg_001"));
}

TEST_F(ProductEditorLandingPagesTest, RenamesAndDeletesSendOnlyWhatChangesAndKeepTheSelection) {
  putPage(QStringLiteral("lpg_101"), QStringLiteral("Second"));
  putPage(QStringLiteral("lpg_102"), QStringLiteral("Third"));
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 5; }));
  // The same name with spaces around it sends nothing.
  pages().rename(QStringLiteral("lpg_001"), QStringLiteral("  Caftan brodé "));
  // As nothing should be sent, the queue is emptied before the count is taken. The name is
  // compared once trimmed, so "  Caftan brodé " equals the stored one.
  test_support::drainEvents();
  EXPECT_TRUE(puts(QStringLiteral("lpg_001")).isEmpty());

  // Deleting the selected page of three selects the first remaining one.
  pages().showPage(QStringLiteral("lpg_101"));
  pages().remove(QStringLiteral("lpg_101"));
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 4; }));
  EXPECT_EQ(server().requests("DELETE", kLandingPath + QStringLiteral("/lpg_101")).size(), 1);
  // An ASSERT, because first() is called on this list next and must not be called on an empty one.
  ASSERT_EQ(pages().view().pages.size(), 2);
  EXPECT_EQ(pages().view().selectedId, pages().view().pages.first().id);
  EXPECT_EQ(pages().view().selectedTab, 1);

  // A failed delete keeps the list.
  server().overrideRoute("DELETE", kLandingPath + QStringLiteral("/:id"),
                         fake_platform::Override::reply(500, Json::object(), 1));
  // The override answers one request only, so this delete gets the 500 and the one after it the
  // usual reply.
  pages().remove(QStringLiteral("lpg_102"));
  // The second runs after the first's reply: the list still held the page.
  pages().remove(QStringLiteral("lpg_102"));
  // Falls from two pages to one only through the second delete; had the first taken the page out
  // of the list, the second would have had nothing to send.
  ASSERT_TRUE(waitUntil([&] { return pages().view().pages.size() == 1; }));
  EXPECT_EQ(server().requests("DELETE", kLandingPath + QStringLiteral("/lpg_102")).size(), 2);
  // The selected and only page: the product details show.
  pages().remove(QStringLiteral("lpg_001"));
  ASSERT_TRUE(waitUntil([&] { return pages().view().pages.isEmpty(); }));
  EXPECT_EQ(pages().view().selectedTab, 0);
  test_support::drainEvents();
  EXPECT_TRUE(find<QWidget>("productEditorForm")->isVisible());
}

TEST_F(ProductEditorLandingPagesTest, TwoQuickRenamesEndWithTheSecondNameShownAndStored) {
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  // Only the first PUT is held back, by 300 ms. Were the two sent side by side, "Second" would be
  // answered first and the late "First" would win.
  server().overrideRoute("PUT", kLandingPath + QStringLiteral("/:id"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
  pages().rename(QStringLiteral("lpg_001"), QStringLiteral("First"));
  pages().rename(QStringLiteral("lpg_001"), QStringLiteral("Second"));
  ASSERT_TRUE(waitUntil([&] { return puts(QStringLiteral("lpg_001")).size() == 2 && tabNames()[1] == u"Second"; }));
  // Lets a late reply to the first rename do its work before the name is checked again, in case it
  // put the old one back.
  test_support::drainEvents();
  const auto sent = puts(QStringLiteral("lpg_001"));
  EXPECT_EQ(sent[0].json["name"], Json("First"));
  EXPECT_EQ(sent[1].json["name"], Json("Second"));
  EXPECT_EQ(tabNames()[1], QStringLiteral("Second"));
  EXPECT_EQ(server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"))["name"], Json("Second"));
}

TEST_F(ProductEditorLandingPagesTest, TheWizardsPageBecomesATabAndCancelReturnsToTheDetails) {
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  find<TabChip>("productEditorTab_new")->tap();
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>("landingWizardStandIn") != nullptr; }));
  // Calling an empty std::function throws, so the test stops here if the wizard was not given its
  // callback.
  ASSERT_TRUE(cancelled);
  cancelled();
  test_support::drainEvents();
  EXPECT_EQ(pages().view().selectedTab, 0);

  find<TabChip>("productEditorTab_new")->tap();
  ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(created); }));
  // Starts from a real record so that the other members are filled in. The server never holds
  // lpg_new, so its tab can only come from the callback and not from the list.
  quelva::ProductLandingPage made =
      quelva::ProductLandingPage::fromJson(quelva::Json(server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"))));
  made.id = QStringLiteral("lpg_new");
  made.name = QStringLiteral("Made");
  created(made);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 4; }));
  EXPECT_EQ(pages().view().selectedId, QStringLiteral("lpg_new"));
  EXPECT_FALSE(pages().view().creatingNewPage);
}

TEST_F(ProductEditorLandingPagesTest, ATabsMenuRenamesPreviewsAndDeletesItsPage) {
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  // The menu of the page's tab, built anew at each tap; its entry `index`.
  const auto pick = [&](int index) { return runTabMenuEntry(index); };

  ASSERT_TRUE(pick(1));
  ASSERT_EQ(opened.size(), 1);
  // Only the end of the address is checked; the part before it depends on the store and the host.
  EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/plp/lpg_001"))) << opened[0].toStdString();

  // Rename: the dialog starts from the name; an empty one is refused.
  ASSERT_TRUE(pick(0));
  ASSERT_TRUE(waitUntil([&] { return find<FormDialog>("renameLandingPageDialog") != nullptr; }));
  auto* field = find<FormDialog>("renameLandingPageDialog")->findChild<FormTextField*>(QStringLiteral("formField_landingPageName"));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), QStringLiteral("Caftan brodé"));
  // Two spaces count as empty, since the name is trimmed: the dialog must stay open, with a
  // message at its field.
  field->edit()->setText(QStringLiteral("  "));
  find<FormDialog>("renameLandingPageDialog")->shell().submit();
  test_support::drainEvents();
  ASSERT_TRUE(find<FormDialog>("renameLandingPageDialog"));
  EXPECT_FALSE(field->message().isEmpty());
  field->edit()->setText(QStringLiteral(" Caftan d'été "));
  find<FormDialog>("renameLandingPageDialog")->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return puts(QStringLiteral("lpg_001")).size() == 1 && tabNames()[1] == u"Caftan d'été"; }));
  // The spaces typed around the name are cut before it is sent, not just before it is shown.
  EXPECT_EQ(puts(QStringLiteral("lpg_001"))[0].json["name"], Json("Caftan d'été"));

  // Delete asks first.
  ASSERT_TRUE(pick(2));
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("confirmDialogConfirm") != nullptr; }));
  press(find<QPushButton>("confirmDialogConfirm"));
  // One tab fewer than at the start: details and the new-page tab are left.
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 2; }));
  EXPECT_EQ(server().requests("DELETE", kLandingPath + QStringLiteral("/lpg_001")).size(), 1);
}

// Without an opener of the editor's own, the preview goes through the
// host's launcher like every other link.
TEST_F(ProductEditorLandingPagesTest, APreviewWithoutItsOwnOpenerGoesThroughTheHostsLauncher) {
  // Declared before the scope guard, as locals are destroyed in reverse order: the old facilities
  // are back in place before this launcher goes, and the global never points to a dead one.
  app_testing::RecordingUrlLauncher launcher;
  const NativeFacilities before = nativeFacilities();
  // Only the launcher is exchanged; the other facilities stay as the test set-up left them.
  NativeFacilities recording = before;
  recording.launcher = &launcher;
  setNativeFacilities(recording);
  const auto restore = qScopeGuard([&] { setNativeFacilities(before); });
  withOpener = false;
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 3; }));
  ASSERT_TRUE(runTabMenuEntry(1));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_TRUE(launcher.opened[0].toString().endsWith(QStringLiteral("/plp/lpg_001")));
}

TEST_F(ProductEditorLandingPagesTest, APageWhoseTemplateFetchFailedShowsWhyAndTheOthersStillOpen) {
  putPage(QStringLiteral("lpg_101"), QStringLiteral("Second"));
  // Fails one request only. lpg_001 is opened first and gets it, which leaves the usual reply for
  // lpg_101.
  server().overrideRoute("GET", QStringLiteral("/api/template/schema"),
                         fake_platform::Override::reply(503, Json::object(), 1));
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(waitUntil([&] { return tabNames().size() == 4; }));
  find<TabChip>("productEditorTab_lpg_001")->tap();
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>("landingSchemaFailedTitle") != nullptr; }));
  EXPECT_EQ(find<QLabel>("landingSchemaFailedTitle")->text(),
            LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().fixedTexts().landingSchemaFailed());
  EXPECT_EQ(view->landingBody()->editor(), nullptr);
  auto* failed = find<QWidget>("landing_page_schema_lpg_001");
  ASSERT_TRUE(failed);
  // The title has an object name and the reason has none, so the search is for an unnamed label
  // with some text in it. The wording is left open.
  bool toldWhy = false;
  for (QLabel* label : failed->findChildren<QLabel*>())
    toldWhy = toldWhy || (label->objectName().isEmpty() && !label->text().trimmed().isEmpty());
  EXPECT_TRUE(toldWhy);

  // The other page has a fetch of its own.
  find<TabChip>("productEditorTab_lpg_101")->tap();
  ASSERT_TRUE(waitUntil([&] { return view->landingBody()->editor() != nullptr; }));
  // One failed and one served: the failure belongs to its page and is not handed to the next one.
  EXPECT_EQ(pages().templateFetchesStarted(), 2);
  EXPECT_EQ(find<QLabel>("landingSchemaFailedTitle"), nullptr);
}

}  // namespace
}  // namespace ravureda
