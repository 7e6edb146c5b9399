/*
 * Gives view tests a signed-in session: a store source, repositories and callbacks that write down
 * what the views ask for. The source changes its members and then emits stateChanged, so a view
 * reads the new values from the getters. Its load runs as a coroutine against the server, and the
 * results arrive after reload has returned. The fixture owns the services and lends plain pointers
 * to them, so a second signIn needs a new services() call.
 */
#pragma once
// The stores screens over the test double: a stores source that loads
// through the real repositories (as the application's holder does), the
// services the screens need, and a window offscreen on the light theme.

#include "quelva/core/http_client.h"
#include "quelva/files/storage_service.h"
#include "quelva/stores/store_repository.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include "quelva_ravureda/src/widgets/snack_bar_view.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace ravureda::stores_test {

class RepositoryStoresSource final : public StoresViewSource {
 public:
  RepositoryStoresSource(quelva::StoreRepository& stores, std::optional<quelva::User> user)
      : stores_(stores), user_(std::move(user)) {}

  [[nodiscard]] Status status() const override { return status_; }
  [[nodiscard]] QList<quelva::Store> stores() const override { return list_; }
  [[nodiscard]] QList<quelva::StoreInvite> pendingInvites() const override { return invites_; }
  [[nodiscard]] std::optional<QString> errorMessage() const override { return error_; }
  [[nodiscard]] std::optional<quelva::Store> currentStore() const override { return current_; }
  [[nodiscard]] std::optional<quelva::StoreSummary> summary() const override { return summary_; }
  [[nodiscard]] std::optional<quelva::User> signedInUser() const override { return user_; }

  // A load already done or under way is not repeated; after a failure or a reset the call goes
  // through to reload.
  void load() override {
    if (status_ == Status::loaded || status_ == Status::loading) return;
    reload();
  }
  // Has no such guard: each call counts in loads, shows the loading state and starts a load of its
  // own.
  void reload() override {
    ++loads;
    status_ = Status::loading;
    emit stateChanged();
    // The returned task is not kept: the coroutine runs on by itself and reaches the source
    // through a guarded pointer.
    runLoad(QPointer<RepositoryStoresSource>(this));
  }
  // Goes back to the initial status, which lets load run again. The last error, the current store
  // and the summary stay.
  void reset() override {
    status_ = Status::initial;
    list_.clear();
    invites_.clear();
    emit stateChanged();
  }
  // Searches only the stores loaded so far. An unknown id leaves the current store as it was, yet
  // is still noted in found and signalled.
  void find(const QString& storeId) override {
    found.append(storeId);
    for (const quelva::Store& store : list_)
      if (store.id == storeId) current_ = store;
    emit stateChanged();
  }
  void setSummary(const quelva::StoreSummary& summary) override {
    summary_ = summary;
    emit stateChanged();
  }

  void setUser(std::optional<quelva::User> user) {
    user_ = std::move(user);
    emit stateChanged();
  }
  void setCurrent(std::optional<quelva::Store> store) {
    current_ = std::move(store);
    emit stateChanged();
  }

  int loads = 0;
  QStringList found;

 private:
  static QCoro::Task<void> runLoad(QPointer<RepositoryStoresSource> self) {
    quelva::StoreRepository& repository = self->stores_;
    // Taken before the first co_await, as the source may be deleted while the coroutine waits.
    const std::optional<QString> userId = self->user_ ? std::optional<QString>(self->user_->id) : std::nullopt;
    try {
      quelva::ListResponse<quelva::Store> page = co_await repository.list(userId, quelva::Json::object());
      quelva::StoreInvitesRepository invites = repository.invites();
      QList<quelva::StoreInvite> pending = co_await invites.listPendingForMe();
      if (!self) co_return;
      // Both answers are in before anything is stored, so a failure of either request keeps the
      // previous lists and changes just the error and the status.
      self->list_ = page.data;
      self->invites_ = pending;
      self->error_.reset();
      self->status_ = Status::loaded;
    } catch (const std::exception& error) {
      if (!self) co_return;
      self->error_ = QString::fromUtf8(error.what());
      self->status_ = Status::loadError;
    }
    // Reached after success and failure alike. Nothing is awaited since the last check of self, so
    // the pointer still holds.
    emit self->stateChanged();
  }

  quelva::StoreRepository& stores_;
  std::optional<quelva::User> user_;
  Status status_ = Status::initial;
  QList<quelva::Store> list_;
  QList<quelva::StoreInvite> invites_;
  std::optional<QString> error_;
  std::optional<quelva::Store> current_;
  std::optional<quelva::StoreSummary> summary_;
};

class StoresViewsTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    signIn(kSampleMerchantId);
  }
  // Without these resets the members would live until the fixture is destroyed, which is after
  // FakePlatformTest::TearDown.
  void TearDown() override {
    // The window first: its views use every service below until they go.
    window_.reset();
    source_.reset();
    activity_.reset();
    repository_.reset();
    storage_.reset();
    http_.reset();
    FakePlatformTest::TearDown();
  }

  // A fresh client, source and window for the user `userId`.
  void signIn(const QString& userId, AppLocale locale = AppLocale::en, QSize size = {900, 640}) {
    source_.reset();
    window_.reset();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", "Bearer " + server().issueToken(userId).toUtf8());
    repository_ = std::make_unique<quelva::StoreRepository>(*http_);
    activity_ = std::make_unique<StoreActivityBloc>(*repository_);
    storage_ = std::make_unique<quelva::StorageService>(*http_);
    const quelva::Json user(server().record(QStringLiteral("users"), userId));
    source_ = std::make_unique<RepositoryStoresSource>(*repository_, quelva::User::fromJson(user));
    window_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    // Navigation is forgotten with the old session; opened and pickedImage carry over.
    locations.clear();
  }

  // The pointers are borrowed and stay valid until the next signIn or TearDown.
  [[nodiscard]] StoresViewServices services() {
    StoresViewServices services;
    services.source = source_.get();
    services.stores = repository_.get();
    services.activity = activity_.get();
    services.go = [this](const QString& location) { locations.append(location); };
    // Shares the list with go, so a test can check the order of both kinds of navigation.
    services.back = [this] {
      locations.append(QStringLiteral("<back>"));
      return false;
    };
    services.storefrontDomain = QStringLiteral("quelva.store");
    services.openUrl = [this](const QString& url) { opened.append(url); };
    // pickedImage is read when the view asks, so a test may set it after this call.
    services.pickImage = [this](QWidget*) { return pickedImage; };
    services.storage = storage_.get();
    return services;
  }

  [[nodiscard]] QWidget& window() { return window_->window; }
  [[nodiscard]] RepositoryStoresSource& source() { return *source_; }
  [[nodiscard]] quelva::StorageService& storage() { return *storage_; }

  // The text of the snack bar on screen; empty when none shows.
  [[nodiscard]] static QString snackText() {
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr || view->content() == nullptr) return {};
    // The content may be the label itself or a widget around it; in the latter case the first
    // label found gives the text.
    if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
    auto* label = view->content()->findChild<QLabel*>();
    return label ? label->text() : QString();
  }

  QStringList locations;
  QStringList opened;
  // What the picture chooser answers; empty: the choice is cancelled.
  QString pickedImage;

 private:
  std::unique_ptr<common_views_test::CommonViewsWindow> window_;
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::StoreRepository> repository_;
  std::unique_ptr<StoreActivityBloc> activity_;
  std::unique_ptr<quelva::StorageService> storage_;
  std::unique_ptr<RepositoryStoresSource> source_;
};

}  // namespace ravureda::stores_test
