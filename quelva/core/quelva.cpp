/*
 * Builds and owns the one object through which the app reaches its HTTP clients, repositories and
 * realtime connection. The constructor makes what needs nothing but an HttpClient, so those parts
 * exist from the first call to instance(). init, which runs once, points the shared client at the
 * real server, then builds the realtime connection and the user repository, and waits for the
 * users' start before the configs'. Until then users() and realtime() throw, while
 * signedInUserId() just reports nobody.
 */
#include "quelva/core/quelva.h"

#include "quelva/actions/actions.h"
#include "quelva/analytics/analytics.h"
#include "quelva/categories/category_repository.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/client_id.h"
#include "quelva/core/http_client.h"
#include "quelva/core/interim_repositories.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_log.h"
#include "quelva/deposits/deposit_repository.h"
#include "quelva/feedbacks/feedback_repository.h"
#include "quelva/files/file_service.h"
#include "quelva/files/storage_service.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template_repository.h"
#include "quelva/orders/order_repository.h"
#include "quelva/places/place_repositories.h"
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva/transfers/transfer_repository.h"
#include "quelva/users/user_repository.h"
#include "transmit_client/transmit.h"

#include <QDebug>

#include <stdexcept>
#include <utility>

namespace quelva {

namespace {

// Never destroyed in the app: the client and its repositories live until the
// process ends, past the application object that Qt Network needs to shut
// down. Only replaceInstanceForTesting changes it.
Quelva*& quelvaInstanceSlot() {
  static Quelva* instance = nullptr;
  return instance;
}

}  // namespace

Quelva& Quelva::instance() {
  Quelva*& slot = quelvaInstanceSlot();
  if (!slot) slot = new Quelva();
  return *slot;
}

void Quelva::replaceInstanceForTesting() {
  Quelva*& slot = quelvaInstanceSlot();
  // The slot is emptied before the old object is deleted, so it does not hold a dangling pointer
  // meanwhile. References obtained from instance() earlier are invalid afterwards.
  delete std::exchange(slot, nullptr);
  slot = new Quelva();
}

Quelva::Quelva() {
  // The development address holds only until init sets the caller's base URL on this same client.
  client_ = std::make_unique<HttpClient>(QUrl(QString::fromLatin1(kDevelopmentBaseUrl)));
  setDefaultHeaders();
  // Gets neither a base URL nor the default headers, which setDefaultHeaders puts on client_
  // alone.
  plainClient_ = std::make_unique<HttpClient>();

  // The repositories are handed this one object. init alters it in place and does not replace it,
  // so a reference kept by any of them stays valid and sees the new settings.
  HttpClient& http = *client_;
  actions_ = std::make_unique<Actions>(http);
  imageGenerations_ = std::make_unique<ImageGenerationsRepository>(http);
  analytics_ = std::make_unique<Analytics>(http);

  stores_ = std::make_unique<StoreRepository>(http);
  orders_ = std::make_unique<OrderRepository>(http);
  products_ = std::make_unique<ProductRepository>(http);
  productLandingPages_ = std::make_unique<ProductLandingPageRepository>(http);
  productLandingPageTemplates_ =
      std::make_unique<ProductLandingPageTemplateRepository>(http);
  imagePromptTemplates_ = std::make_unique<ImagePromptTemplateRepository>(http);
  shippingMethods_ = std::make_unique<ShippingMethodRepository>(http);
  shippingPrices_ = std::make_unique<ShippingPriceRepository>(http);
  feedbacks_ = std::make_unique<FeedbackRepository>(http);
  categories_ = std::make_unique<CategoryRepository>(http);
  deposits_ = std::make_unique<DepositRepository>(http);
  transfers_ = std::make_unique<TransferRepository>(http);
  configs_ = std::make_unique<ConfigRepository>(http);
  apps_ = std::make_unique<AppRepository>(http);
  oauth_ = std::make_unique<OAuthRepository>();
  files_ = std::make_unique<FileService>(http);
  currencies_ = std::make_unique<CurrencyRepository>(http);
  countries_ = std::make_unique<CountryRepository>(http);
  states_ = std::make_unique<StateRepository>(http);
  cities_ = std::make_unique<CityRepository>(http);
  storage_ = std::make_unique<StorageService>(http);
}

// Defined here because deleting what the unique_ptr members hold needs the complete types, which
// the includes above supply.
Quelva::~Quelva() = default;

void Quelva::setDefaultHeaders() {
  client_->setHeader("Accept", "application/json");
  client_->setHeader("X-Requested-With", "XMLHttpRequest");
}

// The parameters are taken by value because the coroutine can suspend, and a reference to a
// caller's temporary could dangle after that. An exception from the body, the one for a second
// call included, surfaces where the task is awaited.
QCoro::Task<void> Quelva::init(QString baseUrl, std::shared_ptr<QuelvaConfig> config,
                               PushTokenGetter pushTokenGetter, std::shared_ptr<QuelvaStorage> storage) {
  if (initialized_) throw std::logic_error("Already initialized");
  // Set before any work, so a second call is refused even while the first is still waiting. A
  // start that failed midway leaves it set, too, and cannot be repeated on this object.
  initialized_ = true;

  client_->setBaseUrl(QUrl(baseUrl));
  setDefaultHeaders();
  // Has to come before the options below, where the generator captures a copy of the id.
  clientId_ = makeClientId();

  config_ = std::move(config);
  pushTokenGetter_ = std::move(pushTokenGetter);
  sessionStorage_ = std::move(storage);

  // The realtime client starts connecting at once and runs beside the rest
  // of the start.
  transmit::TransmitOptions options;
  options.baseUrl = realtimeBaseUrl_;
  // Captures the id by value and not `this`, so the connection gets the same id at each call
  // without depending on this object.
  options.uidGenerator = [id = clientId_] { return id; };
  useHttpClients(options, *client_, *plainClient_);
  options.maxReconnectAttempts = 20;
  options.initialReconnectDelay = std::chrono::seconds(1);
  options.maxReconnectDelay = std::chrono::seconds(10);
  options.reconnectMultiplier = 2.0;
  options.reconnectJitter = 0.1;
  options.heartbeatTimeout = std::chrono::seconds(30);
  readTemplateChannelsDeep(options);
  // The connection's handlers write to the developer log, at debug level:
  // the printed "Subscription created" line is Realtime.subscribe's own.
  options.onReconnectAttempt = [](int attempt) { qCDebug(lcQuelva).noquote() << "Reconnect attempt" << attempt; };
  options.onReconnectFailed = [] { qCDebug(lcQuelva, "Reconnect failed"); };
  options.onReconnecting = [] { qCDebug(lcQuelva, "Reconnecting"); };
  options.onReconnected = [] { qCDebug(lcQuelva, "Reconnected"); };
  options.onDisconnected = [] { qCDebug(lcQuelva, "Disconnected"); };
  options.onSubscribeFailed = [](const transmit::TransmitResponse& response) {
    qCDebug(lcQuelva).noquote() << "Subscribe failed:" << response.statusCode << response.toString();
  };
  options.onSubscription = [](const QString& channel) {
    qCDebug(lcQuelva).noquote() << "Subscription created:" << channel;
  };
  options.onUnsubscription = [](const QString& channel) {
    qCDebug(lcQuelva).noquote() << "Subscription deleted:" << channel;
  };
  // The options are moved away here, so every handler and limit must be set above this line.
  auto connection = std::make_unique<transmit::Transmit>(std::move(options));
  // Logs the channel and leaves the message itself out of the log.
  connection->onMessage([](const QString& channel, const nlohmann::ordered_json&) {
    qCDebug(lcQuelva).noquote() << "-- Received message on" << channel;
  });
  realtime_ = std::make_unique<Realtime>(std::move(connection));

  // The stored token goes into "Authorization" and the cached user is known
  // at once; the check with the server then decides. Only a failure to read
  // the stored token fails init.
  users_ = std::make_unique<UserRepository>(*client_, pushTokenGetter_, sessionStorage_, realtime_.get());
  co_await users_->init();

  // Reached only when the users' start has succeeded: an exception there skips this call and the
  // configs' start.
  realtime_->init();

  // The config repository dates from the constructor, but its start waits until the client has its
  // final base URL and the users' start is done.
  co_await configs_->init();
}

UserRepository& Quelva::users() const {
  // Tests whether the repository was built, not whether init has finished: while init is waiting
  // on users_->init() this already returns it.
  if (!users_) throw std::logic_error("users is not available before init");
  return *users_;
}

std::optional<QString> Quelva::signedInUserId() const {
  // Gives nullopt both before init and when there is no session, so callers can ask at any time
  // without catching the exception users() throws.
  if (!users_ || !users_->auth()) return std::nullopt;
  return users_->auth()->user.id;
}

Realtime& Quelva::realtime() const {
  // realtime_ is set before realtime_->init() runs, so code that runs during the users' start can
  // already get a reference here.
  if (!realtime_) throw std::logic_error("realtime is not available before init");
  return *realtime_;
}

}  // namespace quelva
