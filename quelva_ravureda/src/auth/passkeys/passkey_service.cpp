#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

namespace ravureda {

namespace {

const QString kPlatform = QStringLiteral("macos");

void passkeyLog(const QString& line) { qInfo().noquote() << "[PasskeyService]" << line; }

QString textOf(const quelva::Json& value) { return value.isString() ? value.toString() : QString(); }

std::optional<qint64> integerOf(const quelva::Json& value) {
  if (!value.isNumber()) return std::nullopt;
  return value.toInt();
}

std::optional<QString> optionalText(const quelva::Json& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

QList<PasskeyCredentialDescriptor> descriptors(const quelva::Json& list) {
  QList<PasskeyCredentialDescriptor> out;
  if (!list.isArray()) return out;
  for (const auto& raw : list.raw()) {
    const quelva::Json item(raw);
    PasskeyCredentialDescriptor d{textOf(item.value(QStringLiteral("id"))), textOf(item.value(QStringLiteral("type"))),
                                  {}};
    const quelva::Json transports = item.value(QStringLiteral("transports"));
    if (transports.isArray())
      for (const auto& t : transports.raw())
        if (t.is_string()) d.transports.append(QString::fromStdString(t.get<std::string>()));
    out.append(d);
  }
  return out;
}

// A 4xx reply becomes the service's own error: the reply's "error" (and,
// where `withMessage`, its "message"), else `fallback`. Every other failure
// passes through unchanged.
[[noreturn]] void rethrowClientError(std::exception_ptr failure, const QString& fallback, bool withMessage = false) {
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::HttpError& error) {
    const int status = error.statusCode();
    if (status < 400 || status > 499) throw;
    const quelva::Json body = error.body();
    const QString own = body.isObject() ? textOf(body.value(QStringLiteral("error"))) : QString();
    const QString message = withMessage && body.isObject() ? textOf(body.value(QStringLiteral("message"))) : QString();
    const QString platformText = !own.isEmpty() ? own : message;
    throw PasskeyServiceError(!platformText.isEmpty() ? platformText : fallback, PasskeyServiceError::Kind::platform,
                              platformText);
  }
}

QCoro::Task<quelva::Json> postJson(quelva::HttpClient& client, QString path, quelva::Json body, QString fallback,
                                   bool withMessage = false) {
  std::exception_ptr failure;
  quelva::Json reply;
  try {
    auto request = client.post(path, std::move(body));
    const quelva::HttpResponse response = co_await std::move(request);
    reply = response.data();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) rethrowClientError(failure, fallback, withMessage);
  co_return reply;
}

quelva::AuthResponse sessionFrom(const quelva::Json& reply) {
  return quelva::AuthResponse{quelva::User::fromJson(reply.value(QStringLiteral("user"))),
                              quelva::AuthToken::fromJson(reply.value(QStringLiteral("token")))};
}

QString firstCharacters(const QString& text) { return text.left(30); }

}  // namespace

PasskeyService::PasskeyService(quelva::HttpClient& client, PlatformAuthenticator& authenticator)
    : client_(client), authenticator_(authenticator) {}

bool PasskeyService::isSupported() const { return authenticator_.isSupported(); }

PasskeyAssertionRequest PasskeyService::assertionRequest(const quelva::Json& options) {
  PasskeyAssertionRequest request;
  request.rpId = textOf(options.value(QStringLiteral("rpId")));
  request.challenge = textOf(options.value(QStringLiteral("challenge")));
  request.timeout = integerOf(options.value(QStringLiteral("timeout")));
  request.userVerification = optionalText(options.value(QStringLiteral("userVerification")));
  request.allowCredentials = descriptors(options.value(QStringLiteral("allowCredentials")));
  return request;
}

PasskeyCreationRequest PasskeyService::creationRequest(const quelva::Json& options) {
  PasskeyCreationRequest request;
  request.challenge = textOf(options.value(QStringLiteral("challenge")));
  const quelva::Json rp = options.value(QStringLiteral("rp"));
  request.rpId = textOf(rp.value(QStringLiteral("id")));
  request.rpName = textOf(rp.value(QStringLiteral("name")));
  const quelva::Json user = options.value(QStringLiteral("user"));
  request.userId = textOf(user.value(QStringLiteral("id")));
  request.userName = textOf(user.value(QStringLiteral("name")));
  request.userDisplayName = textOf(user.value(QStringLiteral("displayName")));
  request.excludeCredentials = descriptors(options.value(QStringLiteral("excludeCredentials")));
  const quelva::Json params = options.value(QStringLiteral("pubKeyCredParams"));
  if (params.isArray())
    for (const auto& raw : params.raw()) {
      const quelva::Json p(raw);
      request.pubKeyCredParams.append({integerOf(p.value(QStringLiteral("alg"))).value_or(0),
                                       textOf(p.value(QStringLiteral("type")))});
    }
  const quelva::Json selection = options.value(QStringLiteral("authenticatorSelection"));
  if (selection.isObject()) {
    PasskeyAuthenticatorSelection s;
    s.authenticatorAttachment = optionalText(selection.value(QStringLiteral("authenticatorAttachment")));
    const quelva::Json resident = selection.value(QStringLiteral("requireResidentKey"));
    s.requireResidentKey = resident.isBool() && resident.toBool();
    s.residentKey = s.requireResidentKey ? QStringLiteral("required") : QStringLiteral("preferred");
    s.userVerification =
        optionalText(selection.value(QStringLiteral("userVerification"))).value_or(QStringLiteral("preferred"));
    request.authenticatorSelection = s;
  }
  request.timeout = integerOf(options.value(QStringLiteral("timeout")));
  request.attestation = optionalText(options.value(QStringLiteral("attestation")));
  return request;
}

QCoro::Task<quelva::Json> PasskeyService::startAuthentication() {
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("platform"), kPlatform);
  return postJson(client_, QStringLiteral("/passkeys/authenticate/start"), std::move(body),
                  QStringLiteral("Failed to start passkey authentication"));
}

QCoro::Task<quelva::AuthResponse> PasskeyService::authenticate() {
  auto start = startAuthentication();
  const quelva::Json options = co_await std::move(start);
  const PasskeyAssertionRequest request = assertionRequest(options);
  std::optional<PasskeyAssertion> assertion;
  try {
    auto asking = authenticator_.getAssertion(request);
    assertion = co_await std::move(asking);
  } catch (const PasskeyAuthenticatorError& error) {
    if (error.kind() == PasskeyAuthenticatorError::Kind::noCredentials ||
        error.message().contains(QLatin1String("No credential")))
      throw PasskeyServiceError(QStringLiteral("No credentials available"), PasskeyServiceError::Kind::noCredentials);
    throw PasskeyServiceError(QStringLiteral("Passkey authentication failed: ") + error.message());
  }
  quelva::Json inner = quelva::Json::object();
  inner.set(QStringLiteral("clientDataJSON"), assertion->clientDataJSON);
  inner.set(QStringLiteral("authenticatorData"), assertion->authenticatorData);
  inner.set(QStringLiteral("signature"), assertion->signature);
  inner.set(QStringLiteral("userHandle"), assertion->userHandle);
  quelva::Json response = quelva::Json::object();
  response.set(QStringLiteral("id"), assertion->id);
  response.set(QStringLiteral("rawId"), assertion->rawId);
  response.set(QStringLiteral("type"), QStringLiteral("public-key"));
  response.set(QStringLiteral("response"), inner);
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("response"), response);
  body.set(QStringLiteral("platform"), kPlatform);
  auto finish = postJson(client_, QStringLiteral("/passkeys/authenticate/finish"), std::move(body),
                         QStringLiteral("Failed to complete passkey authentication"));
  const quelva::Json reply = co_await std::move(finish);
  co_return sessionFrom(reply);
}

QCoro::Task<quelva::Json> PasskeyService::startRegistration(std::optional<QString> deviceName) {
  quelva::Json body = quelva::Json::object();
  if (deviceName) body.set(QStringLiteral("deviceName"), *deviceName);
  body.set(QStringLiteral("platform"), kPlatform);
  return postJson(client_, QStringLiteral("/passkeys/register/start"), std::move(body),
                  QStringLiteral("Failed to start passkey registration"));
}

QCoro::Task<quelva::AuthResponse> PasskeyService::registerPasskey(std::optional<QString> deviceName) {
  auto start = startRegistration(deviceName);
  const quelva::Json options = co_await std::move(start);
  const PasskeyCreationRequest request = creationRequest(options);
  std::optional<PasskeyCreation> creation;
  try {
    auto creating = authenticator_.createCredential(request);
    creation = co_await std::move(creating);
  } catch (const PasskeyAuthenticatorError& error) {
    throw PasskeyServiceError(QStringLiteral("Passkey registration failed: ") + error.message());
  }
  try {
    const QByteArray decoded = QByteArray::fromBase64(creation->clientDataJSON.toLatin1(), QByteArray::Base64UrlEncoding);
    const QString sent = textOf(quelva::Json::parse(QString::fromUtf8(decoded)).value(QStringLiteral("challenge")));
    passkeyLog(QStringLiteral("Original options challenge: %1 (%2)").arg(firstCharacters(request.challenge)).arg(request.challenge.size()));
    passkeyLog(QStringLiteral("ClientData challenge: %1 (%2)").arg(firstCharacters(sent)).arg(sent.size()));
    passkeyLog(QStringLiteral("Challenges match: ") + (sent == request.challenge ? QStringLiteral("true") : QStringLiteral("false")));
  } catch (const std::exception&) {
    passkeyLog(QStringLiteral("Error parsing clientDataJSON for debug: ") + errorLogText(std::current_exception()));
  }
  quelva::Json inner = quelva::Json::object();
  inner.set(QStringLiteral("clientDataJSON"), creation->clientDataJSON);
  inner.set(QStringLiteral("attestationObject"), creation->attestationObject);
  quelva::Json response = quelva::Json::object();
  response.set(QStringLiteral("id"), creation->id);
  response.set(QStringLiteral("rawId"), creation->rawId);
  response.set(QStringLiteral("type"), QStringLiteral("public-key"));
  response.set(QStringLiteral("response"), inner);
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("response"), response);
  if (deviceName) body.set(QStringLiteral("deviceName"), *deviceName);
  body.set(QStringLiteral("platform"), kPlatform);
  auto finish = postJson(client_, QStringLiteral("/passkeys/register/finish"), std::move(body),
                         QStringLiteral("Failed to complete passkey registration"), true);
  const quelva::Json reply = co_await std::move(finish);
  co_return sessionFrom(reply);
}

}  // namespace ravureda
