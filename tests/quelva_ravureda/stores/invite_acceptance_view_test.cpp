/*
 * Exercises the screen that answers a store invitation, against a fake server that records each
 * request. A test first writes the invitation with invitation(), then calls open(), which loads it
 * and waits, and only then presses buttons found by object name. Results are read from three
 * places: the label texts, the requests the server received and the list of locations the screen
 * went to. The order matters, because the screen loads its invitation when opened.
 */
#include "quelva_ravureda/src/stores/views/invite_acceptance_view.h"

#include "tests/quelva_ravureda/stores/stores_views_fixture.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

class InviteAcceptanceTest : public stores_test::StoresViewsTest {
 protected:
  void SetUp() override {
    // The base sets up the server and services that signing in relies on, so it has to run first.
    StoresViewsTest::SetUp();
    signIn(QStringLiteral("usr_confirmer01"));
  }
  // Amina's invitation to the merchant's second store, changed by `edit`.
  template <typename Edit>
  void invitation(Edit edit) {
    auto invites = server().collection(QStringLiteral("store_invites"));
    // Copies the first seeded invitation, so fields not set here, such as the role shown as
    // "editor", come from it. The collection must not be empty.
    auto invite = invites.front();
    invite["id"] = "inv_join";
    invite["storeId"] = "sto_sahel02";
    // Spaces and capitals differ from the signed-in address on purpose: the screen must still
    // treat them as the same account.
    invite["email"] = " Amina@Example.dz ";
    invite["token"] = "abc";
    invite["store"]["id"] = "sto_sahel02";
    invite["store"]["name"] = "Sahel Electro";
    // Runs after the defaults, so a test can overwrite or erase any field set above.
    edit(invite);
    invites.push_back(invite);
    // The list above is a copy, so the server sees the new invitation only once the whole
    // collection is written back.
    server().setCollection(QStringLiteral("store_invites"), invites);
  }
  // A nullopt token stands for a link without one, which the screen treats differently from a
  // blank one.
  InviteAcceptanceView* open(std::optional<QString> token) {
    auto* view = new InviteAcceptanceView(services(), QStringLiteral("sto_sahel02"), QStringLiteral("inv_join"),
                                          std::move(token), &window());
    auto* layout = new QVBoxLayout(&window());
    layout->addWidget(view);
    view->show();
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; a load that
    // never ends is reported and the test goes on.
    EXPECT_TRUE(waitUntil([view] { return !view->isLoading(); }));
    QApplication::processEvents();
    return view;
  }
  static QString message(QWidget* view) {
    auto* label = view->findChild<QLabel*>(QStringLiteral("joinMessage"));
    // The store's name inside the sentence sits in its direction isolate.
    return label ? label->text().remove(QChar(0x2068)).remove(QChar(0x2069)) : QString();
  }
  // The panel is drawn again after each answer, and the buttons it replaced
  // linger until they are deleted: the one shown is the one to press.
  static QPushButton* button(QWidget* view, const char* name) {
    const auto all = view->findChildren<QPushButton*>(QString::fromLatin1(name));
    for (QPushButton* candidate : all)
      if (candidate->isVisibleTo(view) && candidate->isEnabled()) return candidate;
    // When no button can be pressed, a hidden or disabled one may still be returned; nullptr means
    // there is none at all. Callers that wait for a button to become usable therefore check
    // isEnabled() too.
    return all.isEmpty() ? nullptr : all.last();
  }
};

TEST_F(InviteAcceptanceTest, AcceptsWithTheTrimmedTokenAndOpensTheStore) {
  invitation([](auto&) {});
  // The spaces around the token must be gone from the request body below.
  InviteAcceptanceView* view = open(QStringLiteral(" abc "));
  EXPECT_EQ(message(view), QStringLiteral("You've been invited to join \"Sahel Electro\" as editor."));
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("invite_acceptance_en"));
  QTest::mouseClick(button(view, "joinAccept"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
  EXPECT_EQ(locations, QStringList{QStringLiteral("/stores/sto_sahel02")});
  EXPECT_EQ(source().found, QStringList{QStringLiteral("sto_sahel02")});
  const auto accepts = server().requests("POST", QStringLiteral("/v1/stores/sto_sahel02/invites/inv_join/accept"));
  ASSERT_EQ(accepts.size(), 1);
  EXPECT_EQ(accepts.front().body, QByteArray(R"({"token":"abc"})"));
  // The token never travels with the load.
  EXPECT_FALSE(server().lastRequest("GET", QStringLiteral("/v1/stores/sto_sahel02/invites/inv_join"))->rawQuery.contains("abc"));
}

// Decline only went back and sent nothing.
TEST_F(InviteAcceptanceTest, DeclineSendsTheRefusalThenGoesBack) {
  invitation([](auto&) {});
  InviteAcceptanceView* view = open(QStringLiteral("abc"));
  const QString path = QStringLiteral("/v1/stores/sto_sahel02/invites/inv_join/decline");
  // The trailing 1 limits the failure to one request, so the second press reaches the normal route
  // and succeeds.
  server().overrideRoute("POST", path, fake_platform::Override::reply(500, QByteArray(R"({"message":"down"})"), 1));
  QTest::mouseClick(button(view, "joinDecline"), Qt::LeftButton);
  // The server records the request before the screen has handled the answer, so the wait also
  // needs the screen to be idle again.
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", path).size() == 1 && !view->isAccepting(); }));
  // A failure keeps the screen for another try.
  EXPECT_TRUE(locations.isEmpty());
  EXPECT_FALSE(snackText().isEmpty());
  ASSERT_TRUE(waitUntil([&] {
    QPushButton* again = button(view, "joinDecline");
    return again && again->isEnabled();
  }));
  QTest::mouseClick(button(view, "joinDecline"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
  EXPECT_EQ(server().requests("POST", path).size(), 2);
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/stores/sto_sahel02/invites/inv_join/accept")).isEmpty());
  // Leaving records a step back first and then the stores list. The single pair shows that the
  // failed attempt did not navigate.
  EXPECT_EQ(locations, (QStringList{QStringLiteral("<back>"), QStringLiteral("/stores")}));
}

// One invitation that cannot be accepted: the three values written into it and the sentence the
// screen must show.
struct ObstacleCase {
  const char* name;
  const char* status;
  const char* expiresAt;
  const char* email;
  const char* shown;
};

class InviteObstacles : public InviteAcceptanceTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(InviteObstacles, ShowTheReasonAndOnlyBack) {
  const ObstacleCase& row = GetParam();
  invitation([&](auto& invite) {
    invite["status"] = row.status;
    invite["expiresAt"] = row.expiresAt;
    invite["email"] = row.email;
  });
  InviteAcceptanceView* view = open(QStringLiteral("abc"));
  EXPECT_EQ(message(view), QString::fromUtf8(row.shown));
  // Here nullptr means that the accept button was not created, not merely that it is disabled.
  EXPECT_EQ(button(view, "joinAccept"), nullptr);
  QTest::mouseClick(button(view, "joinBack"), Qt::LeftButton);
  EXPECT_EQ(locations, (QStringList{QStringLiteral("<back>"), QStringLiteral("/stores")}));
}

INSTANTIATE_TEST_SUITE_P(
    Invitation, InviteObstacles,
    ::testing::Values(
        ObstacleCase{"ExpiredByDate", "pending", "2020-01-01T00:00:00.000Z", "amina@example.dz", "This invitation has expired."},
        ObstacleCase{"Expired", "expired", "2099-01-01T00:00:00.000Z", "amina@example.dz", "This invitation has expired."},
        ObstacleCase{"Accepted", "accepted", "2099-01-01T00:00:00.000Z", "amina@example.dz",
                     "This invitation has already been accepted."},
        ObstacleCase{"Revoked", "revoked", "2099-01-01T00:00:00.000Z", "amina@example.dz", "This invitation has been revoked."},
        ObstacleCase{"OtherAccount", "pending", "2099-01-01T00:00:00.000Z", "Nadia@example.dz",
                     "This invitation was sent to Nadia@example.dz. You're signed in as amina@example.dz. Please "
                     "switch account to accept."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InviteAcceptanceTest, WithoutATokenTheInvitationShowsButCannotBeAccepted) {
  // Without the nested store the heading has no name to show and falls back to the word "Store".
  invitation([](auto& invite) { invite.erase("store"); });
  InviteAcceptanceView* view = open(std::nullopt);
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("joinHeading"))->text(),
            QStringLiteral("Invitation to join a store \"\u2068Store\u2069\""));
  EXPECT_NE(view->findChild<QLabel*>(QStringLiteral("joinHint")), nullptr);
  EXPECT_EQ(button(view, "joinAccept"), nullptr);

  // A token of spaces is empty once trimmed, so it cannot be accepted either, but as a token was
  // given the hint for a missing one stays away.
  InviteAcceptanceView* blank = open(QStringLiteral("   "));
  EXPECT_EQ(blank->findChild<QLabel*>(QStringLiteral("joinHint")), nullptr);
  EXPECT_EQ(button(blank, "joinAccept"), nullptr);
  EXPECT_NE(button(blank, "joinBack"), nullptr);
}

TEST_F(InviteAcceptanceTest, LoadFailuresOfferRetryAndAFailedAcceptCanBeRepeated) {
  invitation([](auto&) {});
  // Fails only the first load, so pressing retry gets the real invitation and the accept button
  // appears.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/invites/:inviteId"),
                         fake_platform::Override::reply(404, QByteArray(R"({"message":"Not found"})"), 1));
  InviteAcceptanceView* view = open(QStringLiteral("abc"));
  EXPECT_EQ(message(view), QStringLiteral("Could not load the invitation. Please check your link and try again."));
  QTest::mouseClick(button(view, "joinRetry"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return button(view, "joinAccept") != nullptr; }));

  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/invites/:inviteId/accept"),
                         fake_platform::Override::validation(fake_platform::Json::array(
                             {fake_platform::violation(QStringLiteral("The invitation token is not valid"))}), 1));
  QTest::mouseClick(button(view, "joinAccept"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  // The server's own validation text is shown, not a general failure message.
  EXPECT_EQ(snackText(), QStringLiteral("The invitation token is not valid"));
  // The button is looked up anew on each pass because the panel is redrawn after the answer, and a
  // pointer kept from before could be stale.
  ASSERT_TRUE(waitUntil([&] { return button(view, "joinAccept") && button(view, "joinAccept")->isEnabled(); }));
  EXPECT_TRUE(locations.isEmpty());
}

}  // namespace
}  // namespace ravureda
