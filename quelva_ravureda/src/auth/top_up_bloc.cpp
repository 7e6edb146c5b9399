/*
 * Runs the wallet top-up dialog: its events change a copy of the state, and the last step files
 * the deposit and opens the payment page. admit decides on arrival whether an event is taken, and
 * handle then applies it or hands over to finalAction or uploadProof. finalAction picks one of
 * four flows by payment type and method and turns the flow's optional result into a request number
 * or a failure. The flag workTaken_ and the state's busy flags keep a second payment or upload out
 * while one runs. After a wait the bloc may be gone, so the coroutines test run before they touch
 * a member again.
 */
#include "quelva_ravureda/src/auth/top_up_bloc.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva.h"
#include "quelva/deposits/deposit_repository.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_payment_method_dialog.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"

#include <QDateTime>


#include <utility>

namespace ravureda {

namespace {

const auto& topUpFlowTexts() { return LocaleSettings::instance().currentTranslations().paymentMethodDialog().topUp(); }

// One store for the process, built on first use. overPlatformClient copies it, so a later
// setTopUpGatewaySettings does not reach services that already exist.
TopUpGatewaySettings& topUpGatewaySettingsStore() {
  static TopUpGatewaySettings settings;
  return settings;
}

QString topUpGatewayFailure(PaymentMethod method) {
  const auto& texts = topUpFlowTexts();
  switch (method) {
    case PaymentMethod::stripe:
      return texts.stripeError();
    case PaymentMethod::paypal:
      return texts.paypalError();
    case PaymentMethod::chargily:
      return texts.chargilyError();
    case PaymentMethod::satim:
      return texts.satimError();
    case PaymentMethod::ccp:
      break;
  }
  return texts.ccpError();
}

}  // namespace

// The refused text is kept and validated again on each call. Editing the amount does not clear it;
// going back or choosing a gateway does.
std::optional<QString> TopUpState::amountError() const {
  return refusedAmount ? model.validateAmount(*refusedAmount) : std::nullopt;
}

std::optional<QString> TopUpState::errorMessage() const {
  if (!failure) return std::nullopt;
  switch (failure->kind) {
    case TopUpFailure::Kind::notAvailableHere:
      return LocaleSettings::instance().currentTranslations().app().failures().notAvailableHere();
    case TopUpFailure::Kind::manual:
      return topUpFlowTexts().manualError();
    case TopUpFailure::Kind::upload:
      return topUpFlowTexts().uploadError();
    case TopUpFailure::Kind::gateway:
      break;
  }
  // Uses the method stored with the failure, not the one now selected, so the message still names
  // the gateway that failed after the choice changes.
  return topUpGatewayFailure(failure->method);
}

// Where each platform gateway is asked for its page, the currency it is
// always asked in, and the reply's key of the page's address. (Not in the
// anonymous namespace: the gateway flow's coroutine frame, a type with
// linkage, holds one.)
struct TopUpGatewayRequest {
  const char* path;
  const char* currency;
  const char* pageKey;
};

namespace {

// PayPal is the fallback for any other method. SATIM and CCP must not be sent here: finalAction
// gives them their own flows, and this table would answer them with PayPal's path.
TopUpGatewayRequest topUpGatewayRequest(PaymentMethod method) {
  switch (method) {
    case PaymentMethod::stripe:
      return {"/deposits/stripe/create-session", "USD", "stripe"};
    case PaymentMethod::chargily:
      return {"/deposits/chargily/create-checkout", "DZD", "checkoutUrl"};
    default:
      break;
  }
  return {"/deposits/paypal/create-order", "USD", "approvalUrl"};
}

// The page's address in a gateway reply: Stripe nests it as "stripe"."url".
QString topUpPageAddress(const quelva::Json& body, PaymentMethod method) {
  // The body must already be known to be an object, which gatewayFlow tests first. A missing or
  // wrongly typed address comes back as an empty string, and the caller treats that as a failure.
  const quelva::Json page = body.value(QString::fromLatin1(topUpGatewayRequest(method).pageKey));
  if (method == PaymentMethod::stripe) {
    const quelva::Json url = page.isObject() ? page.value(QStringLiteral("url")) : quelva::Json();
    return url.isString() ? url.toString() : QString();
  }
  return page.isString() ? page.toString() : QString();
}

// An empty result is not a failure: the flows wrap it in an optional that holds a value, so the
// request counts as made, without a number to show.
QString topUpDepositIdOf(const quelva::Json& deposit) {
  const quelva::Json id = deposit.isObject() ? deposit.value(QStringLiteral("id")) : quelva::Json();
  return id.isString() ? id.toString() : QString();
}

// The first word of the name (split at single spaces) and the rest joined
// again, as the gateway wants them; "User" and "lastname" stand in for
// what is missing.
std::pair<QString, QString> topUpInvoiceNames(const std::optional<QString>& name) {
  if (!name) return {QStringLiteral("User"), QStringLiteral("lastname")};
  // Splitting keeps empty parts, so even an empty name gives one word and takeFirst has something
  // to take. "One Two Three" becomes "One" and "Two Three"; "One" becomes "One" and "lastname"; an
  // empty name becomes "User" and "lastname".
  QStringList words = name->split(u' ');
  const QString first = words.takeFirst();
  const QString rest = words.join(u' ');
  return {first.isEmpty() ? QStringLiteral("User") : first, words.isEmpty() ? QStringLiteral("lastname") : rest};
}

QString topUpLocalTimestamp() {
  // Local clock time, written without a zone offset.
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}  // namespace

const TopUpGatewaySettings& topUpGatewaySettings() { return topUpGatewaySettingsStore(); }

void setTopUpGatewaySettings(TopUpGatewaySettings settings) { topUpGatewaySettingsStore() = std::move(settings); }

// The services hold bare addresses of the platform's parts and own none of them, so the platform
// must outlive the bloc that uses them. The settings are copied as they stand now.
TopUpServices TopUpServices::overPlatformClient() {
  const quelva::Quelva& platform = quelva::qv();
  TopUpServices services;
  services.client = &platform.client();
  services.deposits = &platform.deposits();
  services.users = &platform.users();
  services.gatewayClient = &platform.plainClient();
  services.launcher = nativeFacilities().launcher;
  services.settings = topUpGatewaySettings();
  // Read at the moment of the call, so a configuration that arrives after the services were built
  // is still seen; before that the answer is none.
  services.payments = []() -> std::optional<quelva::PaymentConfig> {
    const std::optional<quelva::AppConfig>& config = quelva::qv().configs().config();
    return config ? config->payments : std::nullopt;
  };
  return services;
}

TopUpBloc::TopUpBloc(std::optional<quelva::PaymentConfig> payments, TopUpServices services, QObject* parent)
    : Bloc(TopUpState{PaymentMethodDialogModel{std::move(payments)}}, EventOrder::inOrder, parent),
      services_(std::move(services)) {}

// Closed here, while services_ and the other members still exist; the base class's destructor runs
// after they are gone.
TopUpBloc::~TopUpBloc() { close(); }

// Judges an event by the state at its arrival, which may be older than the state it is handled in.
// With two quick clicks on the last step, the first sets workTaken_ and the second is turned away.
// Events that are neither a final Next nor an upload pass even during a flow.
bool TopUpBloc::admit(const TopUpEvent& event) {
  const bool final = std::holds_alternative<top_up_event::Proceed>(event) &&
                     (state().model.step == PaymentStep::twoAndHalf || state().model.step == PaymentStep::three);
  if (!final && !std::holds_alternative<top_up_event::UploadProof>(event)) return true;
  // One flow or upload at a time, taken as it comes.
  if (workTaken_ || state().isBusy()) return false;
  // Set now and not in handle, because isBusy turns true only once the work has begun; the flag
  // covers the time between.
  workTaken_ = true;
  return true;
}

QCoro::Task<void> TopUpBloc::handle(TopUpEvent event, Run run) {
  using namespace top_up_event;
  TopUpState next = state();
  if (const auto* type = std::get_if<ChooseType>(&event)) {
    next.model.type = type->type;
  } else if (const auto* gateway = std::get_if<ChooseGateway>(&event)) {
    next.model.method = gateway->method;
    // An amount typed for one gateway is not carried over to another, nor is its refusal.
    next.amountText.clear();
    next.refusedAmount.reset();
  } else if (const auto* manual = std::get_if<ChooseManual>(&event)) {
    next.model.manualMethod = manual->key;
  } else if (const auto* edited = std::get_if<AmountEdited>(&event)) {
    next.amountText = edited->text;
  } else if (std::holds_alternative<Proceed>(event)) {
    const PaymentStep step = next.model.step;
    if (step == PaymentStep::twoAndHalf || step == PaymentStep::three) {
      next.failure.reset();
      // finalAction starts from state() and never sees this copy, so the cleared failure has to be
      // published first.
      run.setState(std::move(next));
      co_await finalAction(run);
      co_return;
    }
    // Taken as a final action when it came (a Back was still queued before
    // it): it is a plain Next after all, and nothing runs while it is handled.
    workTaken_ = false;
    if (step == PaymentStep::two) {
      // A value here is the reason for refusal. The step stays where it is, and the text is
      // remembered so that amountError can explain it.
      if (next.model.validateAmount(next.amountText)) {
        next.refusedAmount = next.amountText;
        run.setState(std::move(next));
        co_return;
      }
    }
    next.failure.reset();
    next.model.proceed(next.amountText);
  } else if (std::holds_alternative<Back>(event)) {
    next.failure.reset();
    // Without this the old refusal would still show on returning to the amount; the typed amount
    // itself is kept.
    next.refusedAmount.reset();
    next.model.back();
  } else if (std::holds_alternative<UploadProof>(event)) {
    co_await uploadProof(run);
    // The upload has published its own state. Falling through would overwrite it with the copy
    // taken before the upload and lose the new proof.
    co_return;
  } else if (std::holds_alternative<ClearProof>(event)) {
    next.proofImageUrl.reset();
  }
  run.setState(std::move(next));
}

// The flows share one contract: no value means failure, a value means the request was made, even
// if the string is empty. They leave the busy flag and the failure to this method, so a flow can
// return from any point. A manual payment goes on without a launcher, because it needs one just
// for the support chat.
QCoro::Task<void> TopUpBloc::finalAction(Run run) {
  if (state().model.type != PaymentType::manual && !services_.launcher) {
    // A gateway's page cannot open here: no deposit is filed for it.
    workTaken_ = false;
    TopUpState refused = state();
    refused.failure = TopUpFailure{TopUpFailure::Kind::notAvailableHere, refused.model.method};
    run.setState(std::move(refused));
    co_return;
  }
  TopUpState busy = state();
  busy.isProcessing = true;
  busy.failure.reset();
  run.setState(busy);
  // A copy, so that the choice of flow and the failure recorded after the wait rest on the same
  // type and method.
  const PaymentMethodDialogModel model = state().model;
  std::optional<QString> number;
  if (model.type == PaymentType::manual) {
    number = co_await manualFlow(run);
  } else if (model.method == PaymentMethod::satim) {
    number = co_await satimFlow(run);
  } else if (model.method == PaymentMethod::ccp) {
    number = co_await ccpFlow(run);
  } else {
    number = co_await gatewayFlow(run, model.method);
  }
  // The holder may be gone by now: nothing of it is touched before this.
  if (!run) co_return;
  workTaken_ = false;
  // Taken afresh, because the copy made before the wait may be out of date.
  TopUpState done = state();
  done.isProcessing = false;
  if (number) {
    done.requestNumber = *number;
  } else {
    done.failure = TopUpFailure{model.type == PaymentType::manual ? TopUpFailure::Kind::manual : TopUpFailure::Kind::gateway,
                                model.method};
  }
  run.setState(std::move(done));
}

// The gateway flows open their pages through here, since the address comes from a server's reply
// and must pass isWebAddress before the desktop gets it. False covers a refused address, a missing
// launcher and a launcher that declined. The address itself is not logged.
bool TopUpBloc::openWebAddress(const QString& address) {
  const QUrl url(address);
  if (!isWebAddress(url)) {
    qCWarning(lcApp) << "[TopUpBloc] a payment page that is no web address was not opened";
    return false;
  }
  return services_.launcher && services_.launcher->open(url);
}

// Serves Stripe, PayPal and Chargily, which differ just in the row topUpGatewayRequest gives them.
// The platform makes the deposit together with the page, so the reply carries both.
QCoro::Task<std::optional<QString>> TopUpBloc::gatewayFlow(Run run, PaymentMethod method) {
  const std::optional<double> amount = topUpAmountOf(state().amountText);
  if (!amount) co_return std::nullopt;
  const TopUpGatewayRequest request = topUpGatewayRequest(method);
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("amount"), *amount);
  body.set(QStringLiteral("currency"), QString::fromLatin1(request.currency));
  quelva::Json reply;
  try {
    // Any 2xx: the platform made the deposit and its page.
    auto posting = services_.client->post(QString::fromLatin1(request.path), body, run.token());
    const quelva::HttpResponse response = co_await std::move(posting);
    reply = response.data();
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the gateway request failed:" << error.what();
    co_return std::nullopt;
  }
  // Tested before anything else after the wait, since openWebAddress uses a member.
  if (!run) co_return std::nullopt;
  // Short-circuit order matters: keys are read only from an object. "success" must be the boolean
  // true, so a missing key fails as well.
  if (!reply.isObject() || reply.value(QStringLiteral("success")) != quelva::Json(true)) co_return std::nullopt;
  const QString page = topUpPageAddress(reply, method);
  // A page that does not open fails the whole flow here, unlike in ccpFlow, where the request then
  // already counts as made.
  if (page.isEmpty() || !openWebAddress(page)) co_return std::nullopt;
  co_return topUpDepositIdOf(reply.value(QStringLiteral("deposit")));
}

// The same course as gatewayFlow, but through the deposit repository's typed call and with a fixed
// currency and language.
QCoro::Task<std::optional<QString>> TopUpBloc::satimFlow(Run run) {
  const std::optional<double> amount = topUpAmountOf(state().amountText);
  if (!amount) co_return std::nullopt;
  quelva::SatimCreateOrderRequest request;
  request.amount = *amount;
  request.currency = QStringLiteral("DZD");
  request.language = QStringLiteral("AR");
  quelva::SatimCreateOrderResponse reply;
  try {
    auto creating = services_.deposits->satimCreate(std::move(request), run.token());
    reply = co_await std::move(creating);
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the SATIM order failed:" << error.what();
    co_return std::nullopt;
  }
  // run comes first so that nothing else is looked at once the bloc is gone; a successful order
  // without a form address still fails.
  if (!run || !reply.success || reply.satim.formUrl.isEmpty()) co_return std::nullopt;
  if (!openWebAddress(reply.satim.formUrl)) co_return std::nullopt;
  co_return topUpDepositIdOf(reply.deposit);
}

// Works in two stages: a deposit on the platform, then an invoice at the gateway that carries the
// deposit's id. If the second stage fails, the deposit stays remembered in ccpDepositId_ and the
// next try picks it up instead of filing another.
QCoro::Task<std::optional<QString>> TopUpBloc::ccpFlow(Run run) {
  const QString amountText = state().amountText;
  // Everything the invoice needs is checked before the deposit is filed, so
  // that a request that cannot go on leaves no pending deposit behind.
  const std::optional<qint64> amount = topUpWholeAmountOf(amountText);
  const std::optional<quelva::AuthResponse>& session = services_.users->auth();
  const TopUpGatewaySettings& settings = services_.settings;
  if (!amount || !session || settings.slickpayToken.isEmpty() || !isWebAddress(settings.slickpayApiUrl)) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the CCP payment cannot start (amount, session or gateway settings)";
    co_return std::nullopt;
  }
  // Copied before the first wait, because session refers to the repository's own value, which may
  // change or be cleared while the requests run.
  const quelva::User user = session->user;
  QString depositId;
  // Example: "5000" files a deposit and the invoice fails; trying "5000" again reuses that id,
  // while "6000" files a new one. The typed texts are compared, not the numbers, so another
  // spelling of the same amount also files anew.
  if (ccpDepositId_ && ccpDepositAmount_ == amountText) {
    depositId = *ccpDepositId_;
  } else {
    quelva::DepositCreate deposit;
    deposit.userId = user.id;
    deposit.amount = double(*amount);
    deposit.currency = state().model.currencyCode();
    deposit.paymentMethod = QStringLiteral("slickpay");
    quelva::Json metadata = quelva::Json::object();
    metadata.set(QStringLiteral("paymentType"), QStringLiteral("automatic"));
    metadata.set(QStringLiteral("paymentMethod"), QStringLiteral("slickpay"));
    deposit.metadata = quelva::JsonObject(metadata);
    try {
      auto filing = services_.deposits->send(std::move(deposit), run.token());
      const quelva::Deposit made = co_await std::move(filing);
      depositId = made.id;
    } catch (const std::exception& error) {
      QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the CCP deposit request failed:" << error.what();
      co_return std::nullopt;
    }
    if (!run) co_return std::nullopt;
    // Remembered before the invoice is tried, so every failure from here on leaves the id for the
    // next attempt. The amount is stored with it, since the id is valid for that text alone.
    ccpDepositId_ = depositId;
    ccpDepositAmount_ = amountText;
  }

  const auto [firstName, lastName] = topUpInvoiceNames(user.name);
  // Built on the platform's address, not the gateway's: it tells the gateway where to report the
  // payment. The same address serves as "url" and "webhook_url" below.
  const QString callback = services_.client->baseUrl().toString() +
                           QStringLiteral("/actions/slickpayChargeWalletWebhook?user_id=") + user.id;
  quelva::Json item = quelva::Json::object();
  item.set(QStringLiteral("name"), QStringLiteral("Quelva Wallet Recharge"));
  item.set(QStringLiteral("price"), *amount);
  item.set(QStringLiteral("quantity"), 1);
  quelva::Json items = quelva::Json::array();
  items.append(item);
  quelva::Json metadata = quelva::Json::object();
  metadata.set(QStringLiteral("user_id"), user.id);
  metadata.set(QStringLiteral("deposit_id"), depositId);
  metadata.set(QStringLiteral("timestamp"), topUpLocalTimestamp());
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("amount"), *amount);
  body.set(QStringLiteral("firstname"), firstName);
  body.set(QStringLiteral("lastname"), lastName);
  body.set(QStringLiteral("phone"), user.phone.value_or(QStringLiteral("000000000")));
  body.set(QStringLiteral("email"), user.email);
  body.set(QStringLiteral("address"), QStringLiteral("Not specified"));
  body.set(QStringLiteral("url"), callback);
  body.set(QStringLiteral("webhook_url"), callback);
  body.set(QStringLiteral("items"), items);
  body.set(QStringLiteral("metadata"), metadata);

  quelva::HttpRequest request;
  request.method = "POST";
  // Trailing slashes are dropped before the path is added, so a base ending in "/api" and one
  // ending in "/api/" both give "/api/users/invoices".
  QString base = settings.slickpayApiUrl.toString();
  while (base.endsWith(u'/')) base.chop(1);
  request.path = base + QStringLiteral("/users/invoices");
  request.headers = {{"Accept", "application/json"},
                     {"Content-Type", "application/json"},
                     {"Authorization", "Bearer " + settings.slickpayToken.toUtf8()}};
  request.body = std::move(body);
  // Caps the reply at 1,048,576 bytes, which is 1 MiB.
  request.maxResponseBytes = 1 << 20;
  request.cancelToken = run.token();
  // Stays 0 when no reply came at all, and so fails the status test below like any refusal.
  int status = 0;
  quelva::Json reply;
  try {
    auto sending = services_.gatewayClient->send(std::move(request));
    const quelva::HttpResponse response = co_await std::move(sending);
    status = response.statusCode();
    reply = response.data();
  } catch (const quelva::HttpError& error) {
    // A reply below 500 is a reply; it fails the status test below.
    status = error.statusCode();
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the CCP invoice was refused with status" << status;
  } catch (const std::exception&) {
    // The error's text is left out, unlike in the other flows; this request carries the gateway
    // token and the payer's details.
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the CCP invoice request failed";
  }
  // Stricter than a general 2xx test: 204, for example, fails. After an exception reply is still
  // the empty value and no object, so it cannot pass either.
  if (!run || (status != 200 && status != 201) || !reply.isObject()) co_return std::nullopt;
  const quelva::Json url = reply.value(QStringLiteral("url"));
  const quelva::Json message = reply.value(QStringLiteral("message"));
  // The message may be null or a string; any other type fails the reply, and so does an address
  // that is not a string.
  if (!url.isString() || !(message.isNull() || message.isString())) co_return std::nullopt;
  // The invoice exists: whatever the launcher answers, the request is made.
  ccpDepositId_.reset();
  try {
    openWebAddress(url.toString());
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the invoice page could not be opened:" << error.what();
  }
  co_return depositId;
}

// Files the deposit with the proof's address attached, if there is one, and leaves the payment
// itself to be settled outside the dialog. session is a reference into the repository, so it is
// used up before the first wait.
QCoro::Task<std::optional<QString>> TopUpBloc::manualFlow(Run run) {
  const TopUpState current = state();
  const std::optional<quelva::AuthResponse>& session = services_.users->auth();
  const std::optional<double> amount = topUpAmountOf(current.amountText);
  if (!session || !amount) co_return std::nullopt;
  quelva::DepositCreate deposit;
  deposit.userId = session->user.id;
  deposit.amount = *amount;
  deposit.currency = current.model.currencyCode();
  deposit.paymentMethod = current.model.manualMethod;
  deposit.attachment = current.proofImageUrl;
  quelva::Json metadata = quelva::Json::object();
  metadata.set(QStringLiteral("paymentType"), QStringLiteral("manual"));
  metadata.set(QStringLiteral("paymentMethod"), current.model.manualMethod);
  deposit.metadata = quelva::JsonObject(metadata);
  QString number;
  try {
    auto filing = services_.deposits->send(std::move(deposit), run.token());
    const quelva::Deposit made = co_await std::move(filing);
    number = made.id;
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the manual deposit request failed:" << error.what();
    co_return std::nullopt;
  }
  if (!run) co_return std::nullopt;
  // The request exists from here on: a chat that does not open must not
  // make the merchant file it again.
  try {
    const QUrl chat = services_.settings.supportChatUrl;
    // The launcher is tested here because finalAction lets manual payments through without one.
    // The result of open is ignored: the request number is returned either way.
    if (isWebAddress(chat) && services_.launcher) services_.launcher->open(chat);
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the support chat could not be opened:" << error.what();
  }
  co_return number;
}

// Waits for the picker and keeps the address of the first file it returns. A picker that is not
// set, or returns nothing or an empty list, ends without a failure and leaves an earlier proof in
// place.
QCoro::Task<void> TopUpBloc::uploadProof(Run run) {
  TopUpState busy = state();
  busy.isUploading = true;
  busy.failure.reset();
  run.setState(busy);
  std::optional<QList<quelva::FileObject>> files;
  bool failed = false;
  try {
    if (services_.pickProof) {
      auto picking = services_.pickProof();
      files = co_await std::move(picking);
    }
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcApp) << "[TopUpBloc] the proof upload failed:" << error.what();
    failed = true;
  }
  if (!run) co_return;
  // Released on success and failure alike; otherwise admit would turn away later uploads and
  // payments.
  workTaken_ = false;
  TopUpState done = state();
  done.isUploading = false;
  if (failed) done.failure = TopUpFailure{TopUpFailure::Kind::upload, done.model.method};
  else if (files && !files->isEmpty()) done.proofImageUrl = files->first().url();
  run.setState(std::move(done));
}

}  // namespace ravureda

#include "moc_top_up_bloc.cpp"
