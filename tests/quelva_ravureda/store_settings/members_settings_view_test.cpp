/*
 * Runs the team page of the store settings against a fake server and checks both ends: the JSON
 * each request carried and what the page shows afterwards. A test opens the store, builds the page
 * for one signed-in user with show(), waits for rows or requests, then works a dialog and sends it
 * with submit(). Results are read back from the server's request log, from the painted rows and
 * from the stores holder, which all helpers share through the fixture. Replies arrive through the
 * event loop, so a check that depends on one is preceded by a wait.
 */
#include "quelva_ravureda/src/store_settings/sections/members_settings_view.h"

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/store_settings/member_dialogs.h"
#include "quelva_ravureda/src/store_settings/pending_invites_list.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_page_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;

// The same id is written out again in the JSON below and in editPath(), so a change here has to be
// made in all three places.
const char* const kMembersTestEditor = "usr_editor07";

// The sample store with an editor besides the confirmer, and invitations.
void membersTestStore(Json& record) {
  // Assigning by key adds this one entry and leaves the sample's other members alone. The scopes
  // mix a narrow one, "orders.read", with a whole area, "products", because the edit test needs
  // both kinds to survive an untouched save.
  record["members"][kMembersTestEditor] = Json::parse(R"({"userId":"usr_editor07","name":"Yacine Amrani",
      "role":"editor","acceptedAt":null,"expiredAt":null,"createdAt":"2025-10-01T09:00:00.000Z","active":true,
      "metadata":{},"scopes":["orders.read","products"]})");
}

// Member rows are entries of one SettingsRowList rather than widgets of their own, so the helpers
// find a row by its text and a button by its rectangle.
class MembersSettingsTest : public settings_testing::SettingsPageTest {
 protected:
  // The painted row of `userId` (its line ends with "#<id>"), or -1.
  int memberRow(const QString& userId) {
    // Looked up again on each call, so no helper keeps a pointer to the list while the event loop
    // runs.
    auto* rows = find<SettingsRowList>(QStringLiteral("memberRows"));
    // A page without the list gives -1 just like a list without the member, so a wait for -1 also
    // ends while no list is shown.
    if (!rows) return -1;
    // The "#" anchors the match at the start of the id: "#usr_editor07" does not match a line
    // ending in "#old_usr_editor07".
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->rowAt(i).subtitle.endsWith(QStringLiteral("#") + userId)) return i;
    return -1;
  }
  // The names of the buttons on that row.
  QStringList memberActions(const QString& userId) {
    const int row = memberRow(userId);
    QStringList names;
    // An empty result means either no such row or a row without buttons. A test that expects no
    // buttons must first make sure that the row exists.
    if (row < 0) return names;
    for (const SettingsRowAction& action : find<SettingsRowList>(QStringLiteral("memberRows"))->rowAt(row).actions)
      names.append(action.name);
    return names;
  }
  // Returns void because the ASSERT macros leave the function with a plain return. A failure in
  // here does not stop the calling test by itself.
  void pressMemberAction(const QString& userId, const QString& action) {
    auto* rows = find<SettingsRowList>(QStringLiteral("memberRows"));
    ASSERT_NE(rows, nullptr);
    const QRect box = rows->actionRect(memberRow(userId), action);
    ASSERT_FALSE(box.isEmpty());
    // The click goes to the viewport, the widget that receives mouse events in a scroll area, so
    // the rectangle is taken in viewport coordinates.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, box.center());
  }
  void addInvite(const std::string& email, const std::string& status, const QString& expiresAt) {
    // Created only when absent, so a second call appends to the first invitation instead of wiping
    // it.
    if (!server().hasCollection(QStringLiteral("store_invites")))
      server().setCollection(QStringLiteral("store_invites"), Json::array());
    Json invite{{"id", "inv_" + email.substr(0, 3)}, {"storeId", kAtlas.toStdString()}, {"email", email},
                {"role", "viewer"}, {"invitedBy", "usr_merchant01"}, {"status", status}, {"acceptedAt", nullptr},
                {"expiresAt", expiresAt.toStdString()}, {"metadata", Json::object()},
                {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}};
    server().mutableCollection(QStringLiteral("store_invites")).push_back(invite);
  }
  // The default user may manage the team. Pass another id to see the page as that member does.
  MembersSettingsView* show(const QString& userId = QStringLiteral("usr_merchant01")) {
    SettingsPageServices services = pageServices();
    // The id is captured by value because the page calls this function long after show() has
    // returned and its parameter is gone.
    services.signedInUserId = [userId]() -> std::optional<QString> { return userId; };
    services.repository = &quelva::qv().stores();
    return showPage<MembersSettingsView>(std::move(services));
  }
  // Holds every PUT for this member since the server started recording, so tests that save several
  // times read last().
  [[nodiscard]] QList<fake_platform::Request> memberPuts(const char* userId) {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/members/") +
                                        QString::fromLatin1(userId));
  }
  // Submits and waits until the request of `method` to `path` was answered
  // and the dialog is idle again.
  bool submit(FormDialog* dialog, const QByteArray& method, const QString& path) {
    // The dialog may be deleted while the loop below waits. The QPointer then turns null, which
    // the condition tests before it touches the dialog.
    QPointer<FormDialog> open(dialog);
    // Counted before submitting, because earlier saves to the same path stay in the log. The third
    // save of the edit test starts with 2 here and waits for a third request.
    const qsizetype before = server().requests(method, path).size();
    dialog->shell().submit();
    return test_support::waitUntil([&] {
      // The logged request alone is not enough, since the reply may still be on its way. True
      // means answered, not accepted: a refused request leaves the dialog open and idle, and that
      // counts too.
      return server().requests(method, path).size() > before &&
             (!open || open->isClosed() || open->shell().status() != FutureStatus::inProgress);
    });
  }
  QString editPath() const { return QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/members/usr_editor07"); }

};

// Unchanged areas write back the same scopes; no area gives an empty list;
// a viewer gets no "scopes"; an emptied name sends no "name". Each edit
// reaches the page through the stores holder.
TEST_F(MembersSettingsTest, EditMemberSendsTheScopesOfTheChosenRoleAndAreas) {
  openStore(kAtlas, membersTestStore);
  MembersSettingsView* members = show();
  // Waits for the button and not just for the row, as the edit button is what shows that this user
  // may manage the member.
  ASSERT_TRUE(test_support::waitUntil([&] { return memberActions(kMembersTestEditor).contains(QStringLiteral("edit")); }));

  FormDialog* dialog = members->openEditDialog(kMembersTestEditor);
  ASSERT_NE(dialog, nullptr);
  auto* picker = dialog->findChild<MemberScopeAreaPicker*>();
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->isHidden());
  // The member holds only "orders.read", yet the whole area counts as ticked.
  EXPECT_TRUE(picker->areaCheck("orders")->isChecked());
  EXPECT_TRUE(picker->areaCheck("products")->isChecked());
  ASSERT_TRUE(submit(dialog, "PUT", editPath()));
  Json body = memberPuts(kMembersTestEditor).last().json;
  // The narrow scope comes back as "orders.read" and is not widened to "orders", although the
  // picker shows a single tick for the area.
  EXPECT_EQ(body["scopes"], Json::parse(R"(["orders.read","products"])"));
  EXPECT_EQ(body["name"], "Yacine Amrani");
  EXPECT_EQ(body["role"], "editor");

  dialog = members->openEditDialog(kMembersTestEditor);
  // The press helper's own assertions only leave the helper, so this wrapper is what ends the test
  // when the button could not be pressed.
  ASSERT_NO_FATAL_FAILURE(
      common_views_test::pressOnScreen(dialog->findChild<MemberScopeAreaPicker*>()->clearAllButton()));
  // The blanks at both ends are there to be trimmed: the body below must carry "Yacine".
  dialog->findChild<FormTextField*>("memberName")->edit()->setText(QStringLiteral("  Yacine  "));
  ASSERT_TRUE(submit(dialog, "PUT", editPath()));
  body = memberPuts(kMembersTestEditor).last().json;
  // The key must be present with an empty list. Leaving it out, as happens for a viewer, is a
  // different request.
  EXPECT_EQ(body["scopes"], Json::array());
  EXPECT_EQ(body["name"], "Yacine");

  // The new name shows without a reload.
  ASSERT_TRUE(test_support::waitUntil([&] {
    // submit() returns once the dialog is idle, and the holder may take the change in later, so
    // this needs a wait of its own. The store is tested first because it can be unset.
    return holder->state().store && holder->state().store->members.value(kMembersTestEditor).name == "Yacine";
  }));
  dialog = members->openEditDialog(kMembersTestEditor);
  // Index 1 is the viewer in the menu order editor, viewer, confermer, which the language test
  // below pins down.
  dialog->findChild<SettingsChoiceField*>("memberRole")->combo()->setCurrentIndex(1);
  EXPECT_TRUE(dialog->findChild<MemberScopeAreaPicker*>()->isHidden());
  dialog->findChild<FormTextField*>("memberName")->edit()->setText(QStringLiteral("   "));
  ASSERT_TRUE(submit(dialog, "PUT", editPath()));
  body = memberPuts(kMembersTestEditor).last().json;
  // The whole object is compared, so a leftover "name" or "scopes" key would fail the test.
  EXPECT_EQ(body, Json::parse(R"({"role":"viewer"})"));
  ASSERT_TRUE(test_support::waitUntil([&] {
    return holder->state().store &&
           holder->state().store->members.value(kMembersTestEditor).role == quelva::StoreMemberRole::viewer;
  }));
}

// Roles read by their own names in every language, on the page and in the
// role menu: an Arabic window shows "editor", and the menu offers the three
// names in their order.
TEST_F(MembersSettingsTest, RolesReadTheirOwnNamesInEveryLanguage) {
  // Dropped first so that the English window is gone before the Arabic one is built; a plain
  // assignment would construct the new one while the old still exists. It also has to happen
  // before show(), which puts the page into the current window.
  window.reset();
  window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar, QSize(1000, 800));
  openStore(kAtlas, membersTestStore);
  MembersSettingsView* members = show();
  ASSERT_TRUE(test_support::waitUntil([&] { return memberActions(kMembersTestEditor).contains(QStringLiteral("edit")); }));
  QStringList shown;
  auto* rows = find<SettingsRowList>(QStringLiteral("memberRows"));
  ASSERT_NE(rows, nullptr);
  for (int i = 0; i < rows->rowCount(); ++i) shown.append(rows->rowAt(i).subtitle);
  // The separator keeps a match from running across two rows, and the joined text doubles as the
  // failure message.
  const QString all = shown.join(u'|');
  EXPECT_TRUE(all.contains(QStringLiteral("editor #"))) << all.toStdString();
  FormDialog* dialog = members->openEditDialog(kMembersTestEditor);
  ASSERT_NE(dialog, nullptr);
  QComboBox* role = dialog->findChild<SettingsChoiceField*>("memberRole")->combo();
  QStringList offered;
  for (int i = 0; i < role->count(); ++i) offered.append(role->itemText(i));
  // Compared as a list, so the order counts as well: other tests choose a role by its index in
  // this menu.
  EXPECT_EQ(offered, (QStringList{"editor", "viewer", "confermer"}));
  dialog->dismiss();
}

// A confirmer invitation sends the address and the role alone; a plain 4xx
// message shows under the e-mail field and the dialog keeps what was typed.
TEST_F(MembersSettingsTest, InvitationsSendOnlyWhatTheRoleNeedsAndShowTheRefusal) {
  openStore(kAtlas);
  MembersSettingsView* members = show();
  const QString invites = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/invites");
  // Waiting for the request first matters, because isLoading() could also be false before the list
  // has been asked for.
  ASSERT_TRUE(test_support::waitUntil([&] { return !server().requests("GET", invites).isEmpty(); }));
  ASSERT_TRUE(test_support::waitUntil([&] { return !members->invites().isLoading(); }));

  FormDialog* dialog = members->openAddDialog();
  ASSERT_NE(dialog, nullptr);
  FormTextField* email = dialog->findChild<FormTextField*>("memberEmail");
  email->edit()->setText(QStringLiteral("not an address"));
  // Submits directly, since the submit() helper would wait for a request that must not be sent
  // here.
  dialog->shell().submit();
  EXPECT_FALSE(email->message().isEmpty());
  EXPECT_TRUE(server().requests("POST", invites).isEmpty());

  email->edit()->setText(QStringLiteral("  sara@example.dz "));
  // No role has been chosen yet, so the dialog starts on the role without areas, and the body
  // below shows "confermer".
  EXPECT_TRUE(dialog->findChild<MemberScopeAreaPicker*>()->isHidden());
  ASSERT_TRUE(submit(dialog, "POST", invites));
  EXPECT_EQ(server().requests("POST", invites).last().json,
            Json::parse(R"({"email":"sara@example.dz","role":"confermer"})"));
  // The invitations are asked for again, and the new one shows.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>("inviteRow_0") != nullptr; }));

  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/invites"),
                         fake_platform::Override::reply(400, Json{{"message", "Already a member"}}, 1));
  dialog = members->openAddDialog();
  dialog->findChild<FormTextField*>("memberEmail")->edit()->setText(QStringLiteral("amina@example.dz"));
  // Index 0 is the editor, a role with areas, so the picker's buttons can be pressed next.
  dialog->findChild<SettingsChoiceField*>("memberRole")->combo()->setCurrentIndex(0);
  ASSERT_NO_FATAL_FAILURE(
      common_views_test::pressOnScreen(dialog->findChild<MemberScopeAreaPicker*>()->selectAllButton()));
  ASSERT_TRUE(submit(dialog, "POST", invites));
  const Json sent = server().requests("POST", invites).last().json;
  // Selecting everything sends nine scopes, so a change to the set of areas has to be followed
  // here.
  EXPECT_EQ(sent["scopes"].size(), 9u);
  // The refusal must not close the dialog, and the two checks after this one still read its
  // fields.
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_EQ(dialog->findChild<FormTextField*>("memberEmail")->message(), QStringLiteral("Already a member"));
  EXPECT_EQ(dialog->findChild<FormTextField*>("memberEmail")->text(), QStringLiteral("amina@example.dz"));
}

// Both invitations are stored as "pending", and only the expiry date tells them apart: the one
// ending in 2099 reads "Pending", the one from 2020 "Expired".
TEST_F(MembersSettingsTest, InvitationsShowTheirStatusAndOnlyLiveOnesCanBeRevoked) {
  // Starts from an empty collection so that rows 0 and 1 are exactly the two added here, in that
  // order.
  server().setCollection(QStringLiteral("store_invites"), Json::array());
  addInvite("live@example.dz", "pending", QStringLiteral("2099-01-01T00:00:00.000Z"));
  addInvite("old@example.dz", "pending", QStringLiteral("2020-01-01T00:00:00.000Z"));
  openStore(kAtlas);
  MembersSettingsView* members = show();
  // The second row is awaited because its presence means that the first one can be read too.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>("inviteRow_1") != nullptr; }));
  const auto status = [&](int row) {
    return find<QWidget>(QStringLiteral("inviteRow_%1").arg(row))->findChild<QLabel*>("inviteStatus")->text();
  };
  EXPECT_EQ(status(0), QStringLiteral("Pending"));
  EXPECT_EQ(status(1), QStringLiteral("Expired"));
  EXPECT_NE(find<QPushButton>("inviteRevoke_0"), nullptr);
  // The button's number follows the row, so a missing inviteRevoke_1 means that the expired row
  // offers no revoking.
  EXPECT_EQ(find<QPushButton>("inviteRevoke_1"), nullptr);

  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(find<QPushButton>("inviteRevoke_0")));
  auto* confirmDialog = common_views_test::waitForOpenOverlay<IconDialog>(window->window);
  ASSERT_NE(confirmDialog, nullptr);
  QPushButton* yes = nullptr;
  // The button is picked by its label, as the dialog may hold others, such as one that cancels.
  for (QPushButton* button : confirmDialog->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Revoke invite")) yes = button;
  ASSERT_NE(yes, nullptr);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(yes));
  // Three things have to come together: the DELETE for "inv_liv" (from "live"), the end of the
  // loading, and a list that is down to one entry.
  ASSERT_TRUE(test_support::waitUntil([&] {
    return !server().requests("DELETE", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/invites/inv_liv"))
                .isEmpty() &&
           !members->invites().isLoading() && members->invites().invites().size() == 1;
  }));
  // The revoked one is no longer pending; the expired one stays listed.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>("inviteRow_1") == nullptr; }));
  // With the live one gone, the expired invitation has moved up from row 1 to row 0.
  EXPECT_EQ(status(0), QStringLiteral("Expired"));
}

// Someone who may not manage the team: no "Add", no invitations (never asked
// for), "Leave store" on their own row only; leaving reloads the stores.
TEST_F(MembersSettingsTest, MemberWhoCannotManageOnlyLeaves) {
  openStore(kAtlas, membersTestStore);
  MembersSettingsView* members = show(QStringLiteral("usr_confirmer01"));
  // Waits for the row alone, since no edit button will ever appear for this user.
  ASSERT_TRUE(test_support::waitUntil([&] { return memberRow(kMembersTestEditor) >= 0; }));
  // isVisibleTo() asks whether the button is hidden within the page, whatever the state of the
  // window around it.
  EXPECT_FALSE(members->barAction()->isVisibleTo(members));
  EXPECT_EQ(find<QWidget>("membersInvitesCard"), nullptr);
  EXPECT_TRUE(memberActions(kMembersTestEditor).isEmpty());
  EXPECT_EQ(memberActions(QStringLiteral("usr_confirmer01")), QStringList{QStringLiteral("leave")});
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/invites")).isEmpty());

  // The row's own "Leave store" opens the leave dialog.
  pressMemberAction(QStringLiteral("usr_confirmer01"), QStringLiteral("leave"));
  // Looked up without a wait, so the dialog has to open during the click itself.
  auto* dialog = find<FormDialog>(QStringLiteral("leaveStoreDialog"));
  ASSERT_NE(dialog, nullptr);
  const QString path = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/members/usr_confirmer01");
  ASSERT_TRUE(submit(dialog, "DELETE", path));
  // The answered DELETE is only the start: the stores must be fetched and the holder's copy must
  // have lost the member.
  ASSERT_TRUE(test_support::waitUntil([&] {
    return !server().requests("GET", QStringLiteral("/v1/stores")).isEmpty() && holder->state().store &&
           !holder->state().store->members.contains(QStringLiteral("usr_confirmer01"));
  }));
}

TEST_F(MembersSettingsTest, DeletingAMemberRemovesTheRow) {
  openStore(kAtlas, membersTestStore);
  MembersSettingsView* members = show();
  ASSERT_TRUE(test_support::waitUntil([&] { return memberRow(kMembersTestEditor) >= 0; }));
  FormDialog* dialog = members->openDeleteDialog(kMembersTestEditor);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("memberDialogQuestion")->text(),
            QStringLiteral("Do you want to remove Yacine Amrani from members?"));
  ASSERT_TRUE(submit(dialog, "DELETE", editPath()));
  // The row goes after the dialog has finished, so its absence is awaited and not checked at once.
  ASSERT_TRUE(test_support::waitUntil([&] { return memberRow(kMembersTestEditor) < 0; }));
  // Checks the server's own record too, so a row that was merely hidden on the page would not
  // pass.
  EXPECT_FALSE(stored(kAtlas)["members"].contains(kMembersTestEditor));
}

}  // namespace
}  // namespace ravureda
