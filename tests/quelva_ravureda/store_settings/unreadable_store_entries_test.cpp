// A store whose members or webhooks hold entries this program cannot read (a
// value of another type, a missing id, a null): the store opens, the page
// names each such entry in a row of its own, and an edit of another member or
// webhook leaves them on the platform exactly as they were.

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/members_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"
#include "tests/quelva_ravureda/store_settings/settings_page_fixture.h"
#include "tests/support/window_click.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

// Serves as the member's key in the record, the end of its row's subtitle and the last part of the
// PUT path, so all three follow from this one value.
const char* const kEditor = "usr_editor07";

// The hostile members, by key, beside a readable editor.
Json hostileMembers() {
  // Each entry fails in its own way: a number where the role's text belongs, no userId, and a bare
  // null. The nested "extra" is there to show that fields unknown to the program survive as well.
  return Json::parse(R"({
    "usr_badrole": {"userId": "usr_badrole", "name": "Nadia", "role": 5, "createdAt": "2025-10-01T09:00:00.000Z",
                    "active": true, "extra": {"kept": [1, 2]}},
    "usr_noid": {"name": "Sans id", "role": "viewer", "createdAt": "2025-10-01T09:00:00.000Z"},
    "usr_null": null})");
}

// The hostile webhooks, by the place they take in the stored list.
std::vector<std::pair<std::size_t, Json>> hostileWebhooks() {
  // The places are final positions, listed in ascending order. Inserting at 1, then 4, then 5
  // never shifts an entry already placed, so the same numbers can be used to look them up after
  // the edit. The list needs at least three readable webhooks, or place 4 would lie past its end.
  return {{1, Json::parse(R"({"id": "wh-badurl", "name": "Entrepôt", "url": 7, "events": ["orderCreated"]})")},
          {4, Json::parse(R"({"name": "No id", "url": "https://hooks.example.dz/x", "events": []})")},
          {5, Json()}};
}

// Opens a store with the entries above mixed in, and holds the dialog steps that the members test
// and the webhooks test share.
class UnreadableStoreEntriesTest : public settings_testing::SettingsPageTest {
 protected:
  void openHostileStore() {
    openStore(kAtlas, [](Json& record) {
      // A fully readable member, added so that there is something to edit beside the entries that
      // must stay untouched.
      record["members"][kEditor] = Json::parse(R"({"userId":"usr_editor07","name":"Yacine Amrani",
          "role":"editor","acceptedAt":null,"expiredAt":null,"createdAt":"2025-10-01T09:00:00.000Z","active":true,
          "metadata":{},"scopes":["orders.read"]})");
      // Kept in a named variable because items() refers to the object it is called on; a temporary
      // would be gone before the loop body ran.
      const Json members = hostileMembers();
      for (const auto& [key, member] : members.items()) record["members"][key] = member;
      // A reference into the record, so the inserts below change the store being opened and not a
      // copy.
      Json& webhooks = record["integrations"]["webhooks"]["webhooks"];
      for (const auto& [at, webhook] : hostileWebhooks())
        webhooks.insert(webhooks.begin() + static_cast<std::ptrdiff_t>(at), webhook);
    });
  }
  // Clicks the first row of the rows named `name` (as the page shows them
  // once it has settled) and checks that it explains, then closes it.
  void expectTheRowExplains(const QString& name) {
    test_support::drainEvents();
    // Looked up after the events are drained, so the pointer does not belong to a view that a
    // pending redraw replaces.
    auto* rows = find<UnreadableRecordsView>(name);
    ASSERT_TRUE(rows);
    QWidget* row = rows->row(0);
    ASSERT_TRUE(row);
    ASSERT_TRUE(test_support::clickReaches(row));
    IconDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      // A closed dialog can still be a child of the window, so finding one by name is not enough;
      // only one that is not closed counts.
      for (auto* open : window->window.findChildren<IconDialog*>(QStringLiteral("unreadableRecordDialog")))
        if (!open->isClosed()) dialog = open;
      return dialog != nullptr;
    }));
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("unreadableRecordClose"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Passes only when no dialog of that name is left open, which keeps a later search for a
    // dialog from meeting this one.
    EXPECT_TRUE(waitUntil([&] {
      for (auto* open : window->window.findChildren<IconDialog*>(QStringLiteral("unreadableRecordDialog")))
        if (!open->isClosed()) return false;
      return true;
    }));
  }
  // Submits the form as it opened, with no field changed. The button is awaited until enabled,
  // since a click on a disabled button does nothing.
  void submitOpenDialog() {
    FormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (auto* open : window->window.findChildren<FormDialog*>())
        if (open->isVisible()) dialog = open;
      return dialog != nullptr;
    }));
    QPushButton* submit = dialog->shell().submitButton();
    ASSERT_TRUE(submit);
    ASSERT_TRUE(waitUntil([&] { return submit->isEnabled(); }));
    ASSERT_TRUE(test_support::clickReaches(submit));
  }
};

TEST_F(UnreadableStoreEntriesTest, MembersShowARowEachAndAnEditOfAnotherKeepsThem) {
  openHostileStore();
  // A fatal assertion inside a helper returns from the helper alone, so the test has to stop
  // itself here before it reads the store.
  if (HasFatalFailure()) return;
  const quelva::Store& opened = *holder->state().store;
  EXPECT_TRUE(opened.members.contains(kEditor));
  // Unreadable entries are kept in a list beside the readable members, so they are counted apart
  // and not dropped.
  ASSERT_EQ(opened.members.unreadable.size(), 3);

  SettingsPageServices services = pageServices();
  services.signedInUserId = []() -> std::optional<QString> { return QStringLiteral("usr_merchant01"); };
  services.repository = &quelva::qv().stores();
  showPage<MembersSettingsView>(std::move(services));
  UnreadableRecordsView* rows = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    rows = find<UnreadableRecordsView>(QStringLiteral("membersUnreadable"));
    return rows && rows->isVisible();
  }));
  EXPECT_EQ(rows->records().size(), 3);
  // The path names the type and the field that could not be read, here the role holding 5.
  EXPECT_EQ(rows->records()[0].path, QStringLiteral("StoreMember.role"));
  expectTheRowExplains(QStringLiteral("membersUnreadable"));

  // The editor's row, edited through its button.
  SettingsRowList* list = nullptr;
  // Stays at -1 until a row whose subtitle ends in "#usr_editor07" turns up, so the wait covers
  // both the list being built and its rows being filled.
  int editor = -1;
  ASSERT_TRUE(waitUntil([&] {
    list = find<SettingsRowList>(QStringLiteral("memberRows"));
    if (!list) return false;
    for (int i = 0; i < list->rowCount(); ++i)
      if (list->rowAt(i).subtitle.endsWith(QStringLiteral("#") + kEditor)) editor = i;
    return editor >= 0;
  }));
  // The click goes to the list's viewport at the rectangle of the edit action, because the row
  // offers a rectangle and not a button widget. An empty rectangle would send the click to a
  // meaningless point, hence the check.
  const QRect edit = list->actionRect(editor, QStringLiteral("edit"));
  ASSERT_FALSE(edit.isEmpty());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, edit.center());
  submitOpenDialog();
  const QString path = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/members/") + kEditor;
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", path).isEmpty(); }));

  const Json members = stored(kAtlas)["members"];
  const Json hostile = hostileMembers();
  for (const auto& [key, member] : hostile.items()) {
    // Tells a member kept as null from one that was lost; reading a missing key of a const object
    // would not be valid either.
    ASSERT_TRUE(members.contains(key)) << key;
    // Compares whole values, so a changed type or a dropped nested field fails the test as surely
    // as a missing member.
    EXPECT_EQ(members[key], member) << key;
  }
  // The page drawn again over the saved member still names them.
  ASSERT_TRUE(waitUntil([&] {
    rows = find<UnreadableRecordsView>(QStringLiteral("membersUnreadable"));
    return rows && rows->isVisible() && rows->records().size() == 3;
  }));
  EXPECT_EQ(holder->state().store->members.unreadable.size(), 3);
}

TEST_F(UnreadableStoreEntriesTest, WebhooksShowARowEachAndAnEditOfAnotherKeepsThemInPlace) {
  // Counted before the hostile entries go in. It is the number of cards the page should show, and
  // with 3 added the length of the list after the edit.
  const std::size_t readable = server().record(fake_platform::FakePlatform::kStores, kAtlas)["integrations"]
                                                 ["webhooks"]["webhooks"].size();
  openHostileStore();
  if (HasFatalFailure()) return;
  auto* page = new WebhooksSettingsView(*holder, kAtlas, &window->window);
  page->resize(window->window.size());
  page->show();
  // The fixture's member of the same name takes ownership here; the local pointer keeps the
  // concrete type for cards() and controller().
  this->page.reset(page);
  UnreadableRecordsView* rows = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    rows = find<UnreadableRecordsView>(QStringLiteral("webhooksUnreadable"));
    // The card count must equal the readable webhooks alone: an unreadable one gets a row in the
    // other view and no card.
    return rows && rows->isVisible() && page->cards()->count() == static_cast<int>(readable);
  }));
  ASSERT_EQ(rows->records().size(), 3);
  // The name is still shown although the url beside it is a number, so one bad field does not hide
  // the readable ones.
  EXPECT_EQ(rows->records()[0].name, QStringLiteral("Entrepôt"));
  expectTheRowExplains(QStringLiteral("webhooksUnreadable"));

  WebhookCardList* list = page->cards();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->headRect(0).center());
  // The edit button is looked up inside the expanded body, so the card has to be open before the
  // search.
  ASSERT_TRUE(waitUntil([&] { return list->expandedBody() != nullptr; }));
  auto* edit = list->expandedBody()->findChild<QPushButton*>(QStringLiteral("webhookEdit"));
  ASSERT_TRUE(edit);
  // While the card opens, the button may still be clipped. Waiting until its centre is visible
  // keeps the click from landing on something else.
  ASSERT_TRUE(waitUntil([&] { return edit->visibleRegion().contains(edit->rect().center()); }));
  ASSERT_TRUE(test_support::clickReaches(edit));
  submitOpenDialog();
  // The arrival of the PUT is not the end of the save, so the controller must also have stopped
  // being busy before the results are read.
  ASSERT_TRUE(waitUntil([&] { return !puts().isEmpty() && !page->controller().state().busy; }));

  const Json webhooks = stored(kAtlas)["integrations"]["webhooks"]["webhooks"];
  ASSERT_EQ(webhooks.size(), readable + 3);
  // The same places, 1, 4 and 5, must hold the same values: the edit may neither reorder the list
  // nor rewrite these entries.
  for (const auto& [at, webhook] : hostileWebhooks()) EXPECT_EQ(webhooks[at], webhook) << at;
  ASSERT_TRUE(holder->state().store->integrations.webhooks);
  EXPECT_EQ(holder->state().store->integrations.webhooks->webhooks.unreadable.size(), 3);
}

}  // namespace
}  // namespace ravureda
