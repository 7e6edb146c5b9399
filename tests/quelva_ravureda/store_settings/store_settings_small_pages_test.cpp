/*
 * Runs the small store settings pages against a fake server: a test opens a store, shows a page,
 * works its widgets, then checks both the requests the server recorded and what the page displays.
 * Server records are changed before the store is opened, so that the page loads them. An override
 * given a count of 1 fails one request and lets the next through, which is how retries are tested.
 * Saving and loading are asynchronous, so results are polled with waitUntil. Messages are read
 * from the application-wide snack bar queue.
 */
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/abandoned_carts_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/api_keys_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/categories_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/delete_store_settings_view.h"

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_page_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;

// Gives an empty text when there is no bar, when it has no content, or when it is already on its
// way out, so a message being dismissed is not taken for a new one.
QString smallPagesSnackText() {
  SnackBarView* view = SnackBarQueue::instance().current();
  if (view == nullptr || view->content() == nullptr || view->isExiting()) return {};
  // The content may be the label itself or a widget that holds one; in the second case the first
  // label found inside is read.
  if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
  auto* label = view->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

// Keeps every copied text in order, so a test can check several copies at once and leave the
// system clipboard alone. Reading it gives the latest text, or an empty one before the first copy.
class SmallPagesClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { texts.append(text); }
  [[nodiscard]] QString text() const override { return texts.isEmpty() ? QString() : texts.last(); }
  QStringList texts;
};

class StoreSettingsSmallPagesTest : public settings_testing::SettingsPageTest {
 protected:
  // The view has the window as its Qt parent and is also held by page. Deleting it through page
  // takes it off the window's children, so page has to let go of it before the window is
  // destroyed. The returned pointer is good until page is reset.
  CategoriesSettingsView* showCategories() {
    CategoriesSettingsServices categories;
    // Runs when the view asks for its holder, so qv() is read at that moment and not when the
    // services are filled in.
    categories.holders = [](const QString& storeId) {
      return std::make_unique<CategoriesSettingsCubit>(quelva::qv().categories(), storeId);
    };
    auto* built = new CategoriesSettingsView(pageServices(), kAtlas, categories, &window->window);
    built->resize(window->window.size());
    built->show();
    page.reset(built);
    return built;
  }
  // The rows' subtitles once the list has `count` rows.
  QStringList categoryLines(int count) {
    QStringList lines;
    // Rows are numbered from 0, so a count of 3 needs categoryRow_2 to exist and categoryRow_3 not
    // to. The loading check keeps rows from being read in the middle of a reload. The count must
    // be at least 1, because 0 would look for a row numbered -1 and time out.
    const bool shown = test_support::waitUntil([&] {
      return find<QWidget>(QStringLiteral("categoryRow_") + QString::number(count - 1)) != nullptr &&
             find<QWidget>(QStringLiteral("categoryRow_") + QString::number(count)) == nullptr &&
             find<QWidget>(QStringLiteral("categoriesLoading")) == nullptr;
    });
    // A timeout gives one marker line, so a comparison fails with a readable text and the loop
    // below never touches a missing row.
    if (!shown) return {QStringLiteral("<not shown>")};
    for (int i = 0; i < count; ++i) {
      auto* row = find<QWidget>(QStringLiteral("categoryRow_") + QString::number(i));
      // The subtitle holds the description or its fallback text, not the category's name, which is
      // why the tests compare descriptions.
      auto* line = row->findChild<QLabel*>(QStringLiteral("settingsRowSubtitle"));
      // Without the marks that isolate text from data.
      lines.append(line ? line->text().remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]"))) : QString());
    }
    return lines;
  }
  QList<fake_platform::Request> categoryRequests(const char* method, const QString& path) {
    return server().requests(method, path);
  }
  // Submits and waits until the dialog is no longer busy.
  bool submit(FormDialog* dialog) {
    // The dialog may be deleted while this waits; the guarded pointer then turns null and counts
    // as finished. A true result means only that the work has ended, since a failed save also
    // leaves the inProgress state.
    QPointer<FormDialog> open(dialog);
    dialog->shell().submit();
    return test_support::waitUntil(
        [&] { return !open || open->isClosed() || open->shell().status() != FutureStatus::inProgress; });
  }
};

// ---- categories --------------------------------------------------------------

// The rows follow the server's order; a category without a description says
// "Store Category". A new one sends no description and no picture, its
// metadata a fresh 8-character id, and the list is read again.
TEST_F(StoreSettingsSmallPagesTest, CategoriesListAndCreateReadsTheListAgain) {
  openStore(kAtlas);
  auto* categories = showCategories();
  EXPECT_EQ(categoryLines(3), (QStringList{QStringLiteral("Robes, caftans et djellabas"), QStringLiteral("Store Category"),
                                           QStringLiteral("Sacs et bijoux")}));
  // Looks at the latest read, which has to be limited to the open store.
  EXPECT_EQ(categoryRequests("GET", QStringLiteral("/v1/categories")).last().queryValue(QStringLiteral("store_id")),
            std::optional<QString>(kAtlas));

  // No category means that a new one is created; passing one opens the same dialog for editing.
  FormDialog* dialog = categories->openCategoryDialog(std::nullopt);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isFullscreen());
  dialog->findChild<FormTextField*>(QStringLiteral("categoryName"))->edit()->setText(QStringLiteral("Bijoux"));
  ASSERT_TRUE(submit(dialog));
  const QList<fake_platform::Request> posts = categoryRequests("POST", QStringLiteral("/v1/categories"));
  ASSERT_EQ(posts.size(), 1);
  const Json body = posts[0].json;
  EXPECT_EQ(body["storeId"], kAtlas.toStdString());
  EXPECT_EQ(body["name"], "Bijoux");
  // On create, a missing key and a null are both accepted. The edit test below is stricter.
  EXPECT_TRUE(!body.contains("description") || body["description"].is_null());
  EXPECT_TRUE(!body.contains("photoUrl") || body["photoUrl"].is_null());
  ASSERT_TRUE(body["metadata"]["id"].is_string());
  EXPECT_EQ(body["metadata"]["id"].get<std::string>().size(), 8u);
  // The list is read again: the new category is among the four.
  const QStringList lines = categoryLines(4);
  // The stored category without a description and the new one both show the fallback, hence two.
  // Where the new row stands is left open.
  EXPECT_EQ(lines.count(QStringLiteral("Store Category")), 2) << lines.join(u'|').toStdString();
}

// Over-long names and descriptions keep the form from sending.
TEST_F(StoreSettingsSmallPagesTest, CategoryFieldLimitsKeepTheFormFromSaving) {
  openStore(kAtlas);
  auto* categories = showCategories();
  // Called only to wait until the three rows are there; the lines themselves are not needed.
  categoryLines(3);
  FormDialog* dialog = categories->openCategoryDialog(std::nullopt);
  auto* name = dialog->findChild<FormTextField*>(QStringLiteral("categoryName"));
  auto* description = dialog->findChild<FormTextField*>(QStringLiteral("categoryDescription"));
  struct Case {
    QString name;
    QString description;
  };
  // A name of 33 characters, a description of 101, and a name made of blanks. Both fields are set
  // on every pass, so nothing left from the case before can cause the refusal.
  for (const Case& refused : {Case{QString(33, u'n'), QString()}, Case{QStringLiteral("Bijoux"), QString(101, u'd')},
                              Case{QStringLiteral("  "), QString()}}) {
    name->edit()->setText(refused.name);
    description->edit()->setText(refused.description);
    // Submits directly, without the waiting helper: the messages are expected as soon as the call
    // returns.
    dialog->shell().submit();
    EXPECT_FALSE(name->message().isEmpty() && description->message().isEmpty()) << refused.name.size();
  }
  // Checked once after the loop, so it covers all three refusals.
  EXPECT_TRUE(categoryRequests("POST", QStringLiteral("/v1/categories")).isEmpty());
}

// A failed create keeps the dialog open with what was typed and says why;
// the same dialog then saves.
TEST_F(StoreSettingsSmallPagesTest, FailedCategoryCreateKeepsTheDialogAndItsValues) {
  openStore(kAtlas);
  auto* categories = showCategories();
  categoryLines(3);
  // The final 1 limits the failure to a single request; the second submit below then gets the
  // normal answer.
  server().overrideRoute("POST", QStringLiteral("/v1/categories"),
                         fake_platform::Override::reply(500, Json{{"message", "Storage is down"}}, 1));
  FormDialog* dialog = categories->openCategoryDialog(std::nullopt);
  // If the failure did delete the dialog, this turns null and the assertion after the submit stops
  // the test before the fields are read.
  QPointer<FormDialog> open(dialog);
  dialog->findChild<FormTextField*>(QStringLiteral("categoryName"))->edit()->setText(QStringLiteral("Bijoux"));
  dialog->findChild<FormTextField*>(QStringLiteral("categoryDescription"))->edit()->setText(QStringLiteral("Or"));
  ASSERT_TRUE(submit(dialog));
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->isClosed());
  EXPECT_EQ(open->findChild<FormTextField*>(QStringLiteral("categoryName"))->text(), QStringLiteral("Bijoux"));
  EXPECT_EQ(open->findChild<FormTextField*>(QStringLiteral("categoryDescription"))->text(), QStringLiteral("Or"));
  EXPECT_TRUE(smallPagesSnackText().startsWith(QStringLiteral("Failed to create category: ")));
  // Taken before the retry, to be compared with the id that the second request carries.
  const std::string firstId = categoryRequests("POST", QStringLiteral("/v1/categories"))[0].json["metadata"]["id"];
  ASSERT_TRUE(submit(dialog));
  const QList<fake_platform::Request> posts = categoryRequests("POST", QStringLiteral("/v1/categories"));
  ASSERT_EQ(posts.size(), 2);
  // The id belongs to the dialog and not to the attempt, so trying again does not turn the entry
  // into a different one.
  EXPECT_EQ(posts[1].json["metadata"]["id"], firstId);
  EXPECT_EQ(posts[1].json["description"], "Or");
  const QStringList lines = categoryLines(4);
  EXPECT_TRUE(lines.contains(QStringLiteral("Or"))) << lines.join(u'|').toStdString();
}

// Emptying the description clears it on the server (null), the parent and
// the metadata go back as they were, and the list shows the new state.
TEST_F(StoreSettingsSmallPagesTest, EditClearsAnEmptiedDescriptionAndKeepsTheParent) {
  // Changed before the store is opened, so the page's first read already brings the parent and the
  // metadata that the edit must return.
  server().mutableCollection(QStringLiteral("categories"))[0]["parentId"] = "cat_parent";
  server().mutableCollection(QStringLiteral("categories"))[0]["metadata"] = Json{{"id", "k1"}};
  openStore(kAtlas);
  auto* categories = showCategories();
  categoryLines(3);
  // A copy, so it stays valid when the list is reloaded after saving. The state's categories can
  // be dereferenced here because categoryLines has waited for them.
  const quelva::Category robes = categories->holder().state().categories->at(0);
  FormDialog* dialog = categories->openCategoryDialog(robes);
  auto* description = dialog->findChild<FormTextField*>(QStringLiteral("categoryDescription"));
  EXPECT_EQ(description->text(), QStringLiteral("Robes, caftans et djellabas"));
  description->edit()->clear();
  ASSERT_TRUE(submit(dialog));
  const QList<fake_platform::Request> sent = categoryRequests("PUT", QStringLiteral("/v1/categories/cat_robes"));
  ASSERT_EQ(sent.size(), 1);
  // The key has to be present and null. Leaving it out, which passes on create, would not tell the
  // server to clear anything.
  EXPECT_TRUE(sent[0].json.contains("description"));
  EXPECT_TRUE(sent[0].json["description"].is_null());
  EXPECT_TRUE(sent[0].json["photoUrl"].is_null());
  EXPECT_EQ(sent[0].json["parentId"], "cat_parent");
  EXPECT_EQ(sent[0].json["metadata"], Json::parse(R"({"id":"k1"})"));
  // With its description gone, the first row falls back to the generic text.
  EXPECT_EQ(categoryLines(3).first(), QStringLiteral("Store Category"));
}

// A failed deletion leaves the confirmation open and says why; a second
// try deletes, and the list is read again.
TEST_F(StoreSettingsSmallPagesTest, DeleteKeepsTheConfirmationOnFailureAndReloads) {
  openStore(kAtlas);
  auto* categories = showCategories();
  categoryLines(3);
  // The pattern matches any category id, and the count of 1 leaves the second press to the normal
  // route.
  server().overrideRoute("DELETE", QStringLiteral("/v1/categories/:id"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  categories->confirmCategoryDeletion(categories->holder().state().categories->at(1));
  auto* confirm = find<QPushButton>(QStringLiteral("settingsDeleteConfirm"));
  common_views_test::pressOnScreen(confirm);
  // An enabled button marks the end of the failed try. The same pointer is pressed again below,
  // which relies on the confirmation having stayed open.
  ASSERT_TRUE(test_support::waitUntil([&] { return confirm->isEnabled(); }));
  EXPECT_TRUE(smallPagesSnackText().startsWith(QStringLiteral("Failed to delete category: ")));
  common_views_test::pressOnScreen(confirm);
  // After success the dialog may already be deleted or only closed, so either counts as done.
  ASSERT_TRUE(test_support::waitUntil([&] {
    auto* dialog = find<IconDialog>(QStringLiteral("settingsDeleteDialog"));
    return dialog == nullptr || dialog->isClosed();
  }));
  // Two requests for the same category: the refused one and the one that deleted it.
  EXPECT_EQ(categoryRequests("DELETE", QStringLiteral("/v1/categories/cat_chaussures")).size(), 2);
  EXPECT_EQ(categoryLines(2), (QStringList{QStringLiteral("Robes, caftans et djellabas"), QStringLiteral("Sacs et bijoux")}));
}

TEST_F(StoreSettingsSmallPagesTest, StoreWithoutCategoriesShowsThePlaceholder) {
  // A reference into the server's own data. Only this store's categories are filtered out, and the
  // result is written back before the store is opened, so the page never sees the old ones.
  Json& all = server().mutableCollection(QStringLiteral("categories"));
  Json kept = Json::array();
  for (const Json& category : all)
    if (category["storeId"] != kAtlas.toStdString()) kept.push_back(category);
  all = kept;
  openStore(kAtlas);
  showCategories();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QLabel>(QStringLiteral("settingsEmptyText")) != nullptr; }));
  EXPECT_EQ(find<QLabel>(QStringLiteral("settingsEmptyText"))->text(), QStringLiteral("No categories added yet"));
}

// ---- abandoned carts ---------------------------------------------------------

// The switch sends the store's whole metadata with its entry, and turns only
// once the saved store comes back.
TEST_F(StoreSettingsSmallPagesTest, AbandonedCartsSwitchSendsTheWholeMetadata) {
  // The callback edits the store's record on the server, so the page starts with a metadata entry
  // that is not its own.
  openStore(kAtlas, [](Json& record) { record["metadata"] = Json{{"keep", "me"}}; });
  showPage<AbandonedCartsSettingsView>(pageServices());
  auto* toggle = find<ToggleSwitch>(QStringLiteral("abandonedCartsSwitch"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isChecked());
  common_views_test::pressOnScreen(toggle);
  // Checked right after the press, before any reply is handled: the switch shows the saved store,
  // not the press.
  EXPECT_FALSE(toggle->isChecked());
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  EXPECT_EQ(puts()[0].json, Json::parse(R"({"metadata":{"keep":"me","abandonedCartsRecoveryDisabled":true}})"));
  ASSERT_TRUE(test_support::waitUntil([&] {
    // Looked up again at each poll and not kept from above, so the check still works if the page
    // replaces its widgets.
    auto* shown = find<ToggleSwitch>(QStringLiteral("abandonedCartsSwitch"));
    return shown && shown->isChecked();
  }));
}

// A refused save shows its error, and the switch stays as the store is.
TEST_F(StoreSettingsSmallPagesTest, AbandonedCartsFailedSaveShowsTheError) {
  openStore(kAtlas, [](Json& record) { record["metadata"] = Json{{"abandonedCartsRecoveryDisabled", "yes"}}; });
  showPage<AbandonedCartsSettingsView>(pageServices());
  // Only a true entry switches it on.
  EXPECT_FALSE(find<ToggleSwitch>(QStringLiteral("abandonedCartsSwitch"))->isChecked());
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  common_views_test::pressOnScreen(find<ToggleSwitch>(QStringLiteral("abandonedCartsSwitch")));
  // The progress text comes up first, so the wait goes on until a different message replaces it.
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return !smallPagesSnackText().isEmpty() && smallPagesSnackText() != QStringLiteral("Update..."); }));
  EXPECT_FALSE(find<ToggleSwitch>(QStringLiteral("abandonedCartsSwitch"))->isChecked());
}

// ---- storefront key, store deletion ------------------------------------------

TEST_F(StoreSettingsSmallPagesTest, ApiKeyCopiesExactlyTheKeyShown) {
  openStore(kAtlas);
  SmallPagesClipboard clipboard;
  auto* built = new ApiKeysSettingsView(pageServices(), kAtlas, &clipboard, &window->window);
  // Over the whole window, as showPage lays a page.
  built->resize(window->window.size());
  built->show();
  page.reset(built);
  // The expected key is derived from the open store, so the label and the clipboard are both
  // compared with the same source.
  const QString key = quelva::getApiKey(*holder->state().store);
  auto* keyLine = find<QWidget>(QStringLiteral("apiKeyRow"))->findChild<QLabel*>(QStringLiteral("settingsRowSubtitle"));
  // The label may hold zero-width spaces and direction marks that serve only its layout. They are
  // removed before comparing, while the copied text below must equal the key without any cleaning.
  EXPECT_EQ(keyLine->text().remove(QRegularExpression(QStringLiteral("[\\x{200B}\\x{2066}-\\x{2069}]"))), key);
  common_views_test::pressOnScreen(find<QToolButton>(QStringLiteral("apiKeyCopy")));
  common_views_test::pressOnScreen(find<QToolButton>(QStringLiteral("storeIdCopy")));
  // The list keeps the order of the presses: the key first, then the store id.
  EXPECT_EQ(clipboard.texts, (QStringList{key, kAtlas}));
  EXPECT_EQ(smallPagesSnackText(), QStringLiteral("Code copied successfully"));
}

// The mail link names the platform's contact address, its Arabic subject
// and body percent-encoded, in every language.
TEST_F(StoreSettingsSmallPagesTest, StoreDeletionOpensTheEncodedMailLink) {
  // The contact address is shared by the whole process, so the old one is kept to be put back.
  const QString before = platformContactAddress();
  setPlatformContactAddress(QStringLiteral("help@example.dz"));
  openStore(kAtlas);
  showPage<DeleteStoreSettingsView>(pageServices());
  common_views_test::pressOnScreen(find<QPushButton>(QStringLiteral("deleteStoreButton")));
  // Restored before the first assertion, since a failed ASSERT leaves the test at once and the
  // changed address would reach later tests.
  setPlatformContactAddress(before);
  ASSERT_EQ(urls.opened.size(), 1);
  // Compared in encoded form, because a decoded one would hide missing escapes. Letters are
  // escaped as UTF-8 bytes, so the first letter, ح, is %D8%AD, and a space is %20, not a plus
  // sign.
  EXPECT_EQ(urls.opened[0].toEncoded(),
            QByteArray("mailto:help@example.dz?subject=%D8%AD%D8%B0%D9%81%20%D9%85%D8%AA%D8%AC%D8%B1%D9%8A"
                       "&body=%D8%A7%D9%84%D8%B1%D8%AC%D8%A7%D8%A1%20%D8%AD%D8%B0%D9%81%20%D9%85%D8%AA%D8%AC%D8%B1%D9%8A"));
  // The button only opens the mail link; no deletion request goes to the server.
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

// Without an open store every page shows only the loading logo.
TEST_F(StoreSettingsSmallPagesTest, PagesShowTheLoadingLogoWithoutAStore) {
  // Declared before the pages so that it outlives the one that is given its address. No store is
  // opened in this test.
  SmallPagesClipboard clipboard;
  // Made without a parent, so nothing else deletes them; the loop does.
  const QList<SettingsPageFrame*> pages{new AbandonedCartsSettingsView(pageServices(), kAtlas),
                                        new ApiKeysSettingsView(pageServices(), kAtlas, &clipboard),
                                        new DeleteStoreSettingsView(pageServices(), kAtlas)};
  for (SettingsPageFrame* shown : pages) {
    // The pages are never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the logo itself was hidden.
    EXPECT_FALSE(shown->loadingLogo()->isHidden()) << shown->objectName().toStdString();
    // No content is built at all, so nothing on the page can try to read a store that is not
    // there.
    EXPECT_EQ(shown->cardContent(), nullptr);
    delete shown;
  }
}

}  // namespace
}  // namespace ravureda
