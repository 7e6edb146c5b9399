#include "quelva/core/quelva.h"

#include "quelva/core/client_id.h"

#include <stdexcept>

namespace quelva {

Quelva& Quelva::instance() {
  // Never destroyed: the client and its repositories live until the process
  // ends, past the application object that Qt Network needs to shut down.
  static Quelva* const theInstance = new Quelva();
  return *theInstance;
}

Quelva::Quelva() {
  client_ = std::make_unique<HttpClient>(QUrl(QString::fromLatin1(kDevelopmentBaseUrl)));
  setDefaultHeaders();

  HttpClient& http = *client_;
  actions_ = std::make_unique<Actions>(http);
  imageGenerations_ = std::make_unique<ImageGenerationsRepository>(http);
  analytics_ = std::make_unique<Analytics>(http);

  stores_ = std::make_unique<StoreRepository>(http);
  orders_ = std::make_unique<OrderRepository>(http);
  products_ = std::make_unique<ProductRepository>(QStringLiteral("products"), http);
  productLandingPages_ = std::make_unique<ProductLandingPageRepository>(QStringLiteral("product_landing_pages"), http);
  productLandingPageTemplates_ =
      std::make_unique<ProductLandingPageTemplateRepository>(QStringLiteral("product_landing_page_templates"), http);
  imagePromptTemplates_ = std::make_unique<ImagePromptTemplateRepository>(QStringLiteral("image_prompt_templates"), http);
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

Quelva::~Quelva() = default;

void Quelva::setDefaultHeaders() {
  client_->setHeader("Accept", "application/json");
  client_->setHeader("X-Requested-With", "XMLHttpRequest");
}

QCoro::Task<void> Quelva::init(QString baseUrl, std::shared_ptr<QuelvaConfig> config,
                               PushTokenGetter pushTokenGetter, std::shared_ptr<QuelvaStorage> storage) {
  if (initialized_) throw std::logic_error("Already initialized");
  initialized_ = true;

  client_->setBaseUrl(QUrl(baseUrl));
  setDefaultHeaders();
  clientId_ = makeClientId();

  config_ = std::move(config);
  pushTokenGetter_ = std::move(pushTokenGetter);
  sessionStorage_ = std::move(storage);

  // Not wired yet, and skipped here, in this order:
  //  - the realtime client over the platform host with clientId_ (it starts
  //    connecting at once), its message log listener and the realtime wrapper;
  //  - the users repository over pushTokenGetter_ and sessionStorage_, and the
  //    wait for its session restore (token to "Authorization", cached user,
  //    then the check with the server);
  //  - the realtime wrapper's status listeners, started without waiting.

  co_await configs_->init();
}

}  // namespace quelva
