#pragma once
#include "quelva/core/quelva_storage.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace quelva {

// The facade only hands out its repositories: a caller includes the header
// of each one it uses.
class Actions;
class Analytics;
class AppRepository;
class CategoryRepository;
class CityRepository;
class ConfigRepository;
class CountryRepository;
class CurrencyRepository;
class DepositRepository;
class FeedbackRepository;
class FileService;
class HttpClient;
class ImageGenerationsRepository;
class ImagePromptTemplateRepository;
class OAuthRepository;
class OrderRepository;
class ProductLandingPageRepository;
class ProductLandingPageTemplateRepository;
class ProductRepository;
class Realtime;
class ShippingMethodRepository;
class ShippingPriceRepository;
class StateRepository;
class StorageService;
class StoreRepository;
class TransferRepository;
class UserRepository;

// The platform client: the one HTTP client and one repository or service per
// API resource, built with the instance at its first use and kept until the
// process ends. `init` then binds it to the API and fetches the remote
// configuration. Reached everywhere through qv().
class Quelva final {
 public:
  // Where requests go before init: the API of a local development server.
  static constexpr const char* kDevelopmentBaseUrl = "http://localhost:3333/api/v1";

  [[nodiscard]] static Quelva& instance();

  // For tests alone; the app never calls it. Ends the process's client (its
  // realtime connection and repositories with it) and puts a fresh,
  // uninitialised one in its place, so that every test of one process can
  // init its own. The rule itself stays: one client is initialised once.
  // See tests/support/fresh_quelva_fixture.h.
  static void replaceInstanceForTesting();

  Quelva(const Quelva&) = delete;
  Quelva& operator=(const Quelva&) = delete;

  // Once per process: a second call fails with "Already initialized". The flag
  // is set before anything can fail, so a failed configuration fetch leaves the
  // client initialised (base URL and headers set) and fails the call.
  QCoro::Task<void> init(QString baseUrl, std::shared_ptr<QuelvaConfig> config,
                         PushTokenGetter pushTokenGetter, std::shared_ptr<QuelvaStorage> storage);

  [[nodiscard]] bool isInitialized() const noexcept { return initialized_; }

  // Scheme and host of the realtime service, a setting of the deployment
  // (not derived from init's base URL). Set it before init; by default the
  // host of the development base URL.
  void setRealtimeBaseUrl(QString url) { realtimeBaseUrl_ = std::move(url); }
  [[nodiscard]] const QString& realtimeBaseUrl() const noexcept { return realtimeBaseUrl_; }
  // Built by init; throws std::logic_error naming the member before.
  [[nodiscard]] Realtime& realtime() const;
  // Built by init, which restores the session through it; throws
  // std::logic_error naming the member before.
  [[nodiscard]] UserRepository& users() const;
  // The signed-in user's id, or nothing before init and without a session.
  [[nodiscard]] std::optional<QString> signedInUserId() const;
  // This process's id towards the realtime service; empty before init.
  [[nodiscard]] const QString& clientId() const noexcept { return clientId_; }

  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }
  // The plain client for other hosts (the event stream, stored files): no
  // base URL, none of client()'s headers, never the bearer token.
  [[nodiscard]] HttpClient& plainClient() const noexcept { return *plainClient_; }
  [[nodiscard]] StoreRepository& stores() const noexcept { return *stores_; }
  [[nodiscard]] OrderRepository& orders() const noexcept { return *orders_; }
  [[nodiscard]] ProductRepository& products() const noexcept { return *products_; }
  [[nodiscard]] ProductLandingPageRepository& productLandingPages() const noexcept { return *productLandingPages_; }
  [[nodiscard]] ProductLandingPageTemplateRepository& productLandingPageTemplates() const noexcept {
    return *productLandingPageTemplates_;
  }
  [[nodiscard]] ImagePromptTemplateRepository& imagePromptTemplates() const noexcept { return *imagePromptTemplates_; }
  [[nodiscard]] ShippingMethodRepository& shippingMethods() const noexcept { return *shippingMethods_; }
  [[nodiscard]] ShippingPriceRepository& shippingPrices() const noexcept { return *shippingPrices_; }
  [[nodiscard]] FeedbackRepository& feedbacks() const noexcept { return *feedbacks_; }
  [[nodiscard]] CategoryRepository& categories() const noexcept { return *categories_; }
  [[nodiscard]] FileService& files() const noexcept { return *files_; }
  [[nodiscard]] Actions& actions() const noexcept { return *actions_; }
  [[nodiscard]] ImageGenerationsRepository& imageGenerations() const noexcept { return *imageGenerations_; }
  // The same object as imageGenerations().
  [[nodiscard]] ImageGenerationsRepository& ai() const noexcept { return *imageGenerations_; }
  [[nodiscard]] Analytics& analytics() const noexcept { return *analytics_; }
  [[nodiscard]] DepositRepository& deposits() const noexcept { return *deposits_; }
  [[nodiscard]] TransferRepository& transfers() const noexcept { return *transfers_; }
  [[nodiscard]] ConfigRepository& configs() const noexcept { return *configs_; }
  [[nodiscard]] AppRepository& apps() const noexcept { return *apps_; }
  [[nodiscard]] OAuthRepository& oauth() const noexcept { return *oauth_; }
  [[nodiscard]] CurrencyRepository& currencies() const noexcept { return *currencies_; }
  [[nodiscard]] CountryRepository& countries() const noexcept { return *countries_; }
  [[nodiscard]] StateRepository& states() const noexcept { return *states_; }
  [[nodiscard]] CityRepository& cities() const noexcept { return *cities_; }
  [[nodiscard]] StorageService& storage() const noexcept { return *storage_; }

 private:
  Quelva();
  ~Quelva();

  void setDefaultHeaders();

  // Members in the order they are built; the repositories hold a reference to
  // client_, which therefore comes first.
  bool initialized_ = false;
  QString clientId_;
  QString realtimeBaseUrl_ = QStringLiteral("http://localhost:3333");
  std::unique_ptr<HttpClient> client_;
  std::unique_ptr<HttpClient> plainClient_;
  std::unique_ptr<Actions> actions_;
  std::unique_ptr<ImageGenerationsRepository> imageGenerations_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<StoreRepository> stores_;
  std::unique_ptr<OrderRepository> orders_;
  std::unique_ptr<ProductRepository> products_;
  std::unique_ptr<ProductLandingPageRepository> productLandingPages_;
  std::unique_ptr<ProductLandingPageTemplateRepository> productLandingPageTemplates_;
  std::unique_ptr<ImagePromptTemplateRepository> imagePromptTemplates_;
  std::unique_ptr<ShippingMethodRepository> shippingMethods_;
  std::unique_ptr<ShippingPriceRepository> shippingPrices_;
  std::unique_ptr<FeedbackRepository> feedbacks_;
  std::unique_ptr<CategoryRepository> categories_;
  std::unique_ptr<DepositRepository> deposits_;
  std::unique_ptr<TransferRepository> transfers_;
  std::unique_ptr<ConfigRepository> configs_;
  std::unique_ptr<AppRepository> apps_;
  std::unique_ptr<OAuthRepository> oauth_;
  std::unique_ptr<FileService> files_;
  std::unique_ptr<CurrencyRepository> currencies_;
  std::unique_ptr<CountryRepository> countries_;
  std::unique_ptr<StateRepository> states_;
  std::unique_ptr<CityRepository> cities_;
  std::unique_ptr<StorageService> storage_;
  std::unique_ptr<Realtime> realtime_;
  // After realtime_: it holds the realtime wrapper and goes first.
  std::unique_ptr<UserRepository> users_;

  // Kept from init for the session restore and the sign-in operations.
  std::shared_ptr<QuelvaConfig> config_;
  PushTokenGetter pushTokenGetter_;
  std::shared_ptr<QuelvaStorage> sessionStorage_;
};

// The app's global: the one platform client of the process.
[[nodiscard]] inline Quelva& qv() { return Quelva::instance(); }

}  // namespace quelva
