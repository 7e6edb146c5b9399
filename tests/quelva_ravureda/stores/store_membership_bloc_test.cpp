/*
 * Drives StoreMembershipBloc against the fake platform through a real HTTP client and store
 * repository. A test adds a Leave event, waits until the holder is idle, then checks the holder's
 * state, the DELETE requests the server logged and the store record it keeps. The requests run
 * asynchronously, so the outcome may be read only after settle().
 */
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/stores/store_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using test_support::waitUntil;

const QString kMembershipAtlas = QStringLiteral("sto_atlas01");
const QString kMembershipConfirmer = QStringLiteral("usr_confirmer01");

// The holder over a client signed in as the atlas store's confirmer, who is
// a member of it and not its owner.
class StoreMembershipBlocTest : public test_support::FakePlatformTest {
 protected:
  // Built from the bottom up: the client needs the base's server address and token, the repository
  // works over the client, the holder over the repository.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + server().issueToken(kMembershipConfirmer).toUtf8());
    stores = std::make_unique<quelva::StoreRepository>(*http);
    holder = std::make_unique<StoreMembershipBloc>(*stores);
  }
  // The reverse of SetUp, so nothing goes while an object built over it is still alive.
  void TearDown() override {
    holder.reset();
    stores.reset();
    http.reset();
    FakePlatformTest::TearDown();
  }
  // The ASSERT ends just this helper: after a timeout the test body still runs on.
  void settle() { ASSERT_TRUE(waitUntil([&] { return !holder->isBusy(); })); }
  [[nodiscard]] QList<fake_platform::Request> deletes(const QString& userId) {
    return server().requests("DELETE", QStringLiteral("/v1/stores/") + kMembershipAtlas + QStringLiteral("/members/") + userId);
  }

  std::unique_ptr<quelva::HttpClient> http;
  std::unique_ptr<quelva::StoreRepository> stores;
  std::unique_ptr<StoreMembershipBloc> holder;
};

TEST_F(StoreMembershipBlocTest, LeavingSendsOneRemovalAndTellsItOnce) {
  std::vector<std::optional<QString>> leaving;
  QObject::connect(holder.get(), &BlocBase::stateChanged, holder.get(),
                   [&] { leaving.push_back(holder->state().leaving); });
  holder->add(membership_event::Leave{kMembershipAtlas, kMembershipConfirmer});
  // A second press while the first runs sends nothing more.
  holder->add(membership_event::Leave{kMembershipAtlas, kMembershipConfirmer});
  settle();
  ASSERT_EQ(deletes(kMembershipConfirmer).size(), 1);
  // Exactly two changes: the store id when the removal starts, nothing when it ends. A second
  // press that was taken would have added more entries. The list is compared here because the
  // later attempt appends to it too.
  EXPECT_EQ(leaving, (std::vector<std::optional<QString>>{kMembershipAtlas, std::nullopt}));
  ASSERT_TRUE(holder->state().notice);
  EXPECT_EQ(holder->state().notice->kind, MembershipNotice::Kind::left);
  EXPECT_EQ(holder->state().notice->storeId, kMembershipAtlas);
  const fake_platform::Json store = server().record(QStringLiteral("stores"), kMembershipAtlas);
  EXPECT_FALSE(store["members"].contains(kMembershipConfirmer.toStdString()));

  // Gone already: the platform's refusal is the notice, and a new attempt is taken.
  const quint64 first = holder->state().notice->serial;
  holder->add(membership_event::Leave{kMembershipAtlas, kMembershipConfirmer});
  settle();
  EXPECT_EQ(deletes(kMembershipConfirmer).size(), 2);
  EXPECT_EQ(holder->state().notice->kind, MembershipNotice::Kind::leaveFailed);
  EXPECT_GT(holder->state().notice->serial, first);
  EXPECT_FALSE(holder->state().leaving);
}

// The platform lets a member remove only themselves; the owner removes others.
TEST_F(StoreMembershipBlocTest, AMemberCannotRemoveAnotherMember) {
  // The other member is a copy of the confirmer's own entry, so the refusal comes from who is
  // asking and not from a missing or malformed member.
  fake_platform::Json store = server().record(QStringLiteral("stores"), kMembershipAtlas);
  store["members"]["usr_other01"] = store["members"][kMembershipConfirmer.toStdString()];
  server().putRecord(QStringLiteral("stores"), store);
  holder->add(membership_event::Leave{kMembershipAtlas, QStringLiteral("usr_other01")});
  settle();
  ASSERT_TRUE(holder->state().notice);
  EXPECT_EQ(holder->state().notice->kind, MembershipNotice::Kind::leaveFailed);
  // The notice holds the failure as an exception pointer, so it has to be rethrown to reach its
  // type and status code.
  try {
    std::rethrow_exception(holder->state().notice->failure);
  } catch (const quelva::HttpError& error) {
    EXPECT_EQ(error.statusCode(), 403);
  } catch (...) {
    ADD_FAILURE() << "not the platform's refusal";
  }
  EXPECT_TRUE(server().record(QStringLiteral("stores"), kMembershipAtlas)["members"].contains("usr_other01"));
}

}  // namespace
}  // namespace ravureda
