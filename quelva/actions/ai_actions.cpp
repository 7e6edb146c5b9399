// The AI generations of Actions: each builds one request, reads the reply
// into its result and turns every failure into a result with success unset.

#include "quelva/actions/actions.h"
#include "quelva/actions/ai_reply.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva_log.h"

#include <QDateTime>

namespace quelva {

namespace {

// This text and kAiNetworkError are the fixed pair fillAiFailure gives for an HttpError. The HTTP
// client's own words go to the log and stay in `failure`, so a caller that needs the status or
// body reads them there.
const QString kAiNetworkMessage = QStringLiteral("Network error occurred");
const QString kAiNetworkError =
    QStringLiteral("Failed to connect to the server. Please check your internet connection.");
const QString kAiUnexpectedError = QStringLiteral("An unexpected error occurred. Please try again.");
// Stands in for a reply without a "message", as kAiStarted does for landing page starts.
// isAiReplyMessage compares against both constants, so a new default message given to
// readAiOutcome has to be added there too, or it will pass for the server's words.
const QString kAiUnknownResponse = QStringLiteral("Unknown response");
const QString kAiStarted = QStringLiteral("Started");
// A reply that says success but names no generation leaves the caller
// nothing to follow: it is a failure, not a started generation.
const QString kAiNoGenerationId = QStringLiteral("The server accepted the request but named no generation.");

// Run after readAiOutcome and after the id is read, since it judges the finished result. Only
// kinds of reply that carry an id or job id to follow go through it; code, voiceover and simple
// image replies do not.
template <typename Result, typename Id>
void failWithoutGenerationId(Result& result, const std::optional<Id>& id) {
  // A refusal is left as it came, with `failure` empty, which is how callers know that the server
  // answered and said no. An empty id counts as none: {"success": true, "id": ""} goes on to the
  // lines below and ends with success unset.
  if (!result.success || (id && !id->isEmpty())) return;
  result.success = false;
  // An error text sent by the server wins over the fixed one.
  result.error = result.error.value_or(kAiNoGenerationId);
  // The exception is made without being thrown, so the caller still returns this result, with the
  // reply's other fields kept, instead of falling into its catch block.
  result.failure = std::make_exception_ptr(FormatException(kAiNoGenerationId));
}

// The caller gave up: the result is nobody's answer any more.
void rethrowIfCancelled(const HttpError& error) {
  // A bare throw passes on the exception being handled, with its full type. It is valid only while
  // a handler is running; called from anywhere else it would end the program.
  if (error.kind() == HttpError::Kind::cancel) throw;
}

// Prefers the client's message and falls back to what(), so a text is given even when the error
// has no message.
QString clientMessage(const HttpError& error) { return error.message().value_or(QString::fromUtf8(error.what())); }

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// The prefix carries its own ": ", as nothing is put between the two parts. noquote keeps Qt from
// wrapping the text in quotation marks and escaping it.
void aiLog(const QString& prefix, const QString& detail) { qCInfo(lcQuelva).noquote() << prefix + detail; }

// The texts of one generation's failures.
struct AiFailureTexts {
  // Callers fill these three by position, and all are QString, so a changed order would compile
  // and quietly swap texts. The first two are log prefixes; only failedMessage reaches the result.
  QString networkLog;
  QString otherLog;
  QString failedMessage;
};

// In a catch block: a cancellation goes on to the caller who gave up; any
// other failure becomes the result's message and error, after a log line.
// `emptyArgument`: the error of an argument error without a message.
template <typename R>
void fillAiFailure(R& failed, const AiFailureTexts& texts, const QString& emptyArgument = {}) {
  // Needs a running handler, like the rethrow below. For a cancellation this is set in vain: the
  // exception leaves through here and the caller's coroutine never returns `failed`.
  failed.failure = std::current_exception();
  try {
    // Throws the caught exception again so that its type can pick the branch, which lets each
    // generation get by with a single catch (...). std::exception stays last because ArgumentError
    // derives from it and would otherwise lose its own message. Something that is not a
    // std::exception matches no branch and goes on to the caller.
    throw;
  } catch (const HttpError& error) {
    rethrowIfCancelled(error);
    aiLog(texts.networkLog, clientMessage(error));
    failed.message = kAiNetworkMessage;
    failed.error = kAiNetworkError;
  } catch (const ArgumentError& error) {
    aiLog(texts.otherLog, errorText(error));
    failed.message = texts.failedMessage;
    // With an empty message and `emptyArgument` "Invalid argument", the error is "Invalid
    // argument". Without an `emptyArgument` the message is used as it is, even when empty.
    failed.error = error.message().isEmpty() && !emptyArgument.isEmpty() ? emptyArgument : error.message();
  } catch (const std::exception& error) {
    aiLog(texts.otherLog, errorText(error));
    failed.message = texts.failedMessage;
    // The real text is only logged and kept in `failure`; the result shows a general one.
    failed.error = kAiUnexpectedError;
  }
}

// Called inside each generation's try block, so a reply that is a list or a bare text becomes a
// failure result, with the kind that arrived named in the logged text, before a field is read from
// it.
Json aiReplyObject(const HttpResponse& reply) {
  const Json& data = reply.data();
  if (!data.isObject())
    throw TypeError(QStringLiteral("The AI reply: expected an object, got %1").arg(QLatin1String(data.kindName())));
  return data;
}

// Null is tested before toBool, so a missing or null flag reads as false and a reply without
// "success" is a refusal.
bool aiFlag(const Json& reply, const char* key) {
  const Json value = reply.value(QLatin1String(key));
  return !value.isNull() && value.toBool();
}

// Null gives nullopt but an empty text is kept as a value. Code that needs real content therefore
// tests for emptiness as well, as hasData and failWithoutGenerationId do.
std::optional<QString> aiText(const Json& reply, const char* key) {
  const Json value = reply.value(QLatin1String(key));
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

// A value of another kind is dropped without an error, so a malformed extra such as "metadata"
// does not spoil an otherwise good reply.
std::optional<JsonObject> aiObject(const Json& reply, const char* key) {
  const Json value = reply.value(QLatin1String(key));
  if (!value.isObject()) return std::nullopt;
  return JsonObject(value);
}

// "success" (absent: false), "message" (absent: `defaultMessage`) and "error".
template <typename R>
void readAiOutcome(R& r, const Json& reply, const QString& defaultMessage) {
  // The three are read independently: a reply may carry success and an error text together, and
  // both are kept.
  r.success = aiFlag(reply, "success");
  r.message = aiText(reply, "message").value_or(defaultMessage);
  r.error = aiText(reply, "error");
}

// A text sent only when it is not blank, trimmed.
void putTrimmed(Json& body, const char* key, const std::optional<QString>& text) {
  // A blank text leaves the key out altogether, so the server sees no value rather than an empty
  // one: " 16:9 " is sent as "16:9", while "  " adds nothing to the body. A plain QString converts
  // to the optional by itself.
  if (text && !text->trimmed().isEmpty()) body.set(QLatin1String(key), text->trimmed());
}

// An absent list and an empty one both give nullopt, so "attachments" is never sent as [] and a
// caller can test the result to learn whether there is anything attached. The order of the list is
// kept.
std::optional<Json> attachmentsJson(const std::optional<QList<Attachment>>& attachments) {
  if (!attachments || attachments->isEmpty()) return std::nullopt;
  Json list = Json::array();
  for (const Attachment& a : *attachments) list.append(a.toJson());
  return list;
}

void putAttachments(Json& body, const std::optional<QList<Attachment>>& attachments) {
  if (auto list = attachmentsJson(attachments)) body.set(QStringLiteral("attachments"), std::move(*list));
}

// The bytes are labelled as PNG without being looked at or converted, so the caller has to pass
// PNG data. The name comes from the clock in milliseconds, for example "image_1700000000000.png".
MultipartFile pngImageFile(QByteArray bytes) {
  MultipartFile file;
  file.fieldName = QStringLiteral("imageFile");
  file.fileName = QStringLiteral("image_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
  file.contentType = "image/png";
  file.bytes = std::move(bytes);
  return file;
}

}  // namespace

// Tells whether a message holds the server's own words rather than a default put in by
// readAiOutcome; the empty default of updateProductUsingAi is caught by the blank test. It goes by
// text alone, so fixed failure messages such as kAiNetworkMessage also give true, and a caller
// tells those apart by `failure`.
bool isAiReplyMessage(const QString& message) {
  return !message.trimmed().isEmpty() && message != kAiUnknownResponse && message != kAiStarted;
}

// Checks no argument itself: a blank name or description is sent as an empty text and the server
// decides. Success means that a generation was accepted and named, not that the logo is ready;
// `id` is what the caller follows.
QCoro::Task<LogoGenerationResult> Actions::generateLogo(QString logoName, QString description, quint32 color1,
                                                        quint32 color2, QString aspectRatio,
                                                        std::optional<QList<Attachment>> attachments,
                                                        std::optional<CancelToken> token) {
  // Declared outside the try block so that the handler can fill it and the last line can return
  // it. Its success is unset from the start and nothing sets it. The other generations follow the
  // same pattern.
  LogoGenerationResult failed;
  try {
    Json body = Json::object();
    body.set(QStringLiteral("logoName"), logoName.trimmed());
    body.set(QStringLiteral("description"), description.trimmed());
    // Widened to 64 bits because an opaque colour does not fit a signed 32-bit integer: 0xFFFF0000
    // is 4294901760, above 2147483647, and would turn negative.
    body.set(QStringLiteral("color1"), qint64(color1));
    body.set(QStringLiteral("color2"), qint64(color2));
    if (!aspectRatio.isEmpty()) body.set(QStringLiteral("aspectRatio"), aspectRatio);
    putAttachments(body, attachments);
    // If the token is cancelled during this wait, the client's cancellation error goes through
    // fillAiFailure back to whoever awaits this task, and no result is produced.
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/generateLogo"), std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    LogoGenerationResult r;
    readAiOutcome(r, data, kAiUnknownResponse);
    r.id = aiText(data, "id");
    r.metadata = aiObject(data, "metadata");
    failWithoutGenerationId(r, r.id);
    co_return r;
  } catch (...) {
    fillAiFailure(failed, {QStringLiteral("Network error during logo generation: "),
                           QStringLiteral("Error generating logo: "),
                           QStringLiteral("Failed to generate logo")});
  }
  co_return failed;
}

// A successful reply without code stays a success here, so callers ask hasData before using
// `data`.
QCoro::Task<AICodeGenerationResponse> Actions::generateSimpleCode(QString input, GenerateSimpleCodeLanguage language,
                                                                  AICodeGenerationMode mode, QString storeId,
                                                                  std::optional<CancelToken> token) {
  AICodeGenerationResponse failed;
  try {
    // The checks throw inside the try block on purpose: fillAiFailure turns them into a result
    // whose error is this very text, and no request is sent. Moved above the try, they would reach
    // the caller as exceptions.
    if (storeId.isEmpty()) throw ArgumentError(QStringLiteral("Store ID cannot be empty"));
    if (input.trimmed().isEmpty()) throw ArgumentError(QStringLiteral("Input description cannot be empty"));
    Json body = Json::object();
    body.set(QStringLiteral("storeId"), storeId);
    body.set(QStringLiteral("language"), enumText(language));
    body.set(QStringLiteral("input"), input.trimmed());
    body.set(QStringLiteral("mode"), enumText(mode));
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/generateSimpleCode"), std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    AICodeGenerationResponse r;
    readAiOutcome(r, data, kAiUnknownResponse);
    r.data = aiText(data, "data");
    // Logs only the two flags, never the generated code itself.
    aiLog(QStringLiteral("AI Code Generation Response: success="),
          QLatin1String(r.success ? "true" : "false") + QStringLiteral(", hasData=") +
              QLatin1String(r.hasData() ? "true" : "false"));
    co_return r;
  } catch (...) {
    fillAiFailure(failed, {QStringLiteral("Network error during AI code generation: "),
                           QStringLiteral("Error generating simple code: "),
                           QStringLiteral("Failed to generate code")});
  }
  co_return failed;
}

QCoro::Task<ImageLandingPageResult> Actions::generateImageLandingPage(ImageLandingPageRequest request,
                                                                      std::optional<CancelToken> token) {
  ImageLandingPageResult failed;
  try {
    // Built before the check below because attachments can replace the text. With text "  " and
    // one attachment the request goes out with "text" set to ""; with neither, it is refused here.
    const auto attachments = attachmentsJson(request.attachments);
    if (request.text.trimmed().isEmpty() && !attachments) throw ArgumentError(QStringLiteral("Text cannot be empty"));
    Json body = Json::object();
    body.set(QStringLiteral("text"), request.text.trimmed());
    if (attachments) body.set(QStringLiteral("attachments"), *attachments);
    if (request.templateData) body.set(QStringLiteral("templateData"), *request.templateData);
    // These settings are optional to the server's request: a blank one is left out rather than
    // sent empty.
    putTrimmed(body, "aspectRatio", request.aspectRatio);
    putTrimmed(body, "imageModel", request.imageModel);
    putTrimmed(body, "textModel", request.textModel);
    putTrimmed(body, "mediaResolution", request.mediaResolution);
    putTrimmed(body, "imageSize", request.imageSize);
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/generateImageLandingPage"), std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    ImageLandingPageResult r;
    readAiOutcome(r, data, kAiUnknownResponse);
    r.id = aiText(data, "id");
    r.imageUrl = aiText(data, "imageUrl");
    r.metadata = aiObject(data, "metadata");
    failWithoutGenerationId(r, r.id);
    co_return r;
  } catch (...) {
    fillAiFailure(failed, {QStringLiteral("Network error during image landing page generation: "),
                           QStringLiteral("Error generating image landing page: "),
                           QStringLiteral("Failed to generate image landing page")},
                  QStringLiteral("Invalid argument"));
  }
  co_return failed;
}

// Only starts the job. The `jobId` of the result is what getAiLandingPageJobStatus is then asked
// about, so a success without one is turned into a failure.
QCoro::Task<AiLandingPageStartResult> Actions::generateAiLandingPage(std::optional<QList<Attachment>> attachments,
                                                                     QString name, QString productId, QString prompt,
                                                                     QString storeId,
                                                                     std::optional<CancelToken> token) {
  AiLandingPageStartResult failed;
  try {
    if (storeId.isEmpty() || productId.isEmpty())
      throw ArgumentError(QStringLiteral("Store ID and product ID are required"));
    Json body = Json::object();
    body.set(QStringLiteral("storeId"), storeId);
    body.set(QStringLiteral("productId"), productId);
    putTrimmed(body, "name", name);
    putTrimmed(body, "prompt", prompt);
    putAttachments(body, attachments);
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/generateAiLandingPage"), std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    AiLandingPageStartResult r;
    readAiOutcome(r, data, kAiStarted);
    r.jobId = aiText(data, "jobId");
    failWithoutGenerationId(r, r.jobId);
    co_return r;
  } catch (const HttpError& error) {
    // Unlike the generations that use fillAiFailure, this one writes no log line and shows the
    // HTTP error's own message when there is one. The cancellation check comes first so that a
    // caller who gave up gets the exception and not a result.
    rethrowIfCancelled(error);
    failed.failure = std::current_exception();
    failed.message = QStringLiteral("Network error");
    failed.error = error.message().value_or(QStringLiteral("Failed to connect to the server."));
  } catch (const ArgumentError& error) {
    failed.failure = std::current_exception();
    failed.message = QStringLiteral("Failed to start AI landing page generation");
    failed.error = error.message();
  } catch (const std::exception&) {
    failed.failure = std::current_exception();
    failed.message = QStringLiteral("Failed to start AI landing page generation");
    failed.error = QStringLiteral("An unexpected error occurred.");
  }
  co_return failed;
}

// Asks once and does not wait for the job to end; repeating the question is up to the caller. It
// reads the fields itself instead of through readAiOutcome because this result has no message.
QCoro::Task<AiLandingPageJobStatus> Actions::getAiLandingPageJobStatus(QString jobId, std::optional<CancelToken> token) {
  AiLandingPageJobStatus failed;
  try {
    if (jobId.isEmpty()) throw ArgumentError(QStringLiteral("jobId is required"));
    Json query = Json::object();
    query.set(QStringLiteral("jobId"), jobId);
    const HttpResponse reply = co_await client_->get(QStringLiteral("/actions/getAiLandingPageJobStatus"),
                                                     std::move(query), std::move(token));
    const Json data = aiReplyObject(reply);
    AiLandingPageJobStatus r;
    r.success = aiFlag(data, "success");
    // Taken from the reply whatever "success" says, so a status sent along with a refusal still
    // reaches the caller.
    r.status = aiText(data, "status").value_or(QStringLiteral("pending"));
    r.error = aiText(data, "error");
    r.landingPageId = aiText(data, "landingPageId");
    co_return r;
  } catch (const HttpError& error) {
    rethrowIfCancelled(error);
    failed.failure = std::current_exception();
    failed.error = error.message().value_or(QStringLiteral("Failed to connect to the server."));
  } catch (const ArgumentError& error) {
    failed.failure = std::current_exception();
    failed.error = error.message();
  } catch (const std::exception&) {
    failed.failure = std::current_exception();
    failed.error = QStringLiteral("An unexpected error occurred.");
  }
  co_return failed;
}

QCoro::Task<AiProductUpdateResult> Actions::updateProductUsingAi(std::optional<QList<Attachment>> attachments,
                                                                 QString input, QString mode,
                                                                 std::optional<QString> productId, QString storeId,
                                                                 bool useSearchGrounding,
                                                                 std::optional<CancelToken> token) {
  AiProductUpdateResult failed;
  // Set before the try block so that every failure result carries a mode, a refused argument
  // included. It depends on whether a product id was given, not on the `mode` argument, and also
  // serves as the fallback when the reply names no mode.
  failed.mode = productId ? QStringLiteral("update") : QStringLiteral("create");
  try {
    if (storeId.isEmpty()) throw ArgumentError(QStringLiteral("storeId required"));
    if (input.trimmed().isEmpty()) throw ArgumentError(QStringLiteral("input required"));
    Json body = Json::object();
    body.set(QStringLiteral("storeId"), storeId);
    body.set(QStringLiteral("input"), input.trimmed());
    if (productId) body.set(QStringLiteral("productId"), *productId);
    // The caller's mode is sent as it is and is not compared with the presence of `productId`.
    body.set(QStringLiteral("mode"), mode);
    putAttachments(body, attachments);
    // Sent only when true; otherwise the key is absent, not false.
    if (useSearchGrounding) body.set(QStringLiteral("useSearchGrounding"), true);
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/updateProductUsingAi"), std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    AiProductUpdateResult r;
    // The default is empty here, so a reply without a message leaves `message` blank instead of
    // "Unknown response".
    readAiOutcome(r, data, QString());
    r.mode = aiText(data, "mode").value_or(failed.mode);
    r.product = aiObject(data, "product");
    r.raw = aiText(data, "raw");
    r.validationErrors = aiObject(data, "validationErrors");
    co_return r;
  } catch (const HttpError& error) {
    rethrowIfCancelled(error);
    failed.failure = std::current_exception();
    failed.message = QStringLiteral("AI product request failed");
    failed.error = clientMessage(error);
    // A refusal by HTTP status may explain itself in its body. For {"validationErrors": {"name":
    // "required"}}, `raw` receives the whole object as text and `validationErrors` the inner
    // object. A body that is not an object leaves both empty.
    const Json refused = error.body();
    if (refused.isObject()) {
      failed.raw = refused.dumpString();
      failed.validationErrors = aiObject(refused, "validationErrors");
    }
  } catch (const std::exception& error) {
    // Argument errors arrive here as well, since there is no branch of their own: "input required"
    // is found in the log and in `failure`, while `error` holds the general text.
    aiLog(QStringLiteral("Error in updateProductUsingAi: "), errorText(error));
    failed.failure = std::current_exception();
    failed.message = QStringLiteral("Unexpected error");
    failed.error = kAiUnexpectedError;
  }
  co_return failed;
}

QCoro::Task<AICustomComponentResponse> Actions::generateCustomComponentCode(CustomComponentRequest request,
                                                                            std::optional<CancelToken> token) {
  AICustomComponentResponse failed;
  try {
    if (request.storeId.isEmpty()) throw ArgumentError(QStringLiteral("Store ID cannot be empty"));
    if (request.input.trimmed().isEmpty()) throw ArgumentError(QStringLiteral("Input description cannot be empty"));
    Json body = Json::object();
    body.set(QStringLiteral("storeId"), request.storeId);
    body.set(QStringLiteral("input"), request.input.trimmed());
    body.set(QStringLiteral("mode"), enumText(request.mode));
    // What the caller supplies of the current component is sent in either mode; the presence of
    // each part is what counts, not `mode`.
    if (request.currentCode) body.set(QStringLiteral("currentCode"), *request.currentCode);
    if (request.currentPropsSchema) body.set(QStringLiteral("currentPropsSchema"), *request.currentPropsSchema);
    if (request.currentProps) body.set(QStringLiteral("currentProps"), *request.currentProps);
    // The entries are JSON already, so attachmentsJson does not apply, but the rule is the same:
    // an empty list is not sent.
    if (request.attachments && !request.attachments->isEmpty()) {
      Json list = Json::array();
      for (const Json& a : *request.attachments) list.append(a);
      body.set(QStringLiteral("attachments"), std::move(list));
    }
    const HttpResponse reply = co_await client_->post(QStringLiteral("/actions/generateCustomComponentCode"),
                                                      std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    AICustomComponentResponse r;
    readAiOutcome(r, data, kAiUnknownResponse);
    r.code = aiText(data, "code");
    // Each key is paired with the address of the field it fills. Unlike with aiObject, any value
    // that is not null is handed to JsonObject, whatever its kind. A null leaves the field unset,
    // and hasPayload is then false even if code was generated.
    for (auto [key, into] : {std::pair{"propsSchema", &r.propsSchema}, std::pair{"props", &r.props}}) {
      const Json value = data.value(QLatin1String(key));
      if (!value.isNull()) *into = JsonObject(value);
    }
    r.title = aiText(data, "title");
    const Json slotsSchema = data.value(QStringLiteral("slotsSchema"));
    if (slotsSchema.isObject()) {
      // A list of pairs instead of a map, because a sorted or hashed container would lose the
      // order in which the slots are shown.
      QList<std::pair<QString, JsonObject>> schemas;
      for (const QString& slot : slotsSchema.keys()) schemas.append({slot, JsonObject(slotsSchema.value(slot))});
      r.slotsSchema = schemas;
    }
    const Json slotsJson = data.value(QStringLiteral("slots"));
    if (slotsJson.isObject()) {
      QList<std::pair<QString, QList<JsonObject>>> lists;
      for (const QString& slot : slotsJson.keys()) {
        // A slot whose value is not a list keeps its place with no items: {"header": [{}],
        // "footer": null} gives "header" with one item and "footer" with none. The field as a
        // whole stays unset only when "slots" itself is not an object.
        QList<JsonObject> items;
        const Json list = slotsJson.value(slot);
        if (list.isArray())
          for (qsizetype i = 0; i < list.size(); ++i) items.append(JsonObject(list.at(i)));
        lists.append({slot, items});
      }
      r.slotLists = lists;
    }
    r.slotsLayout = aiObject(data, "slotsLayout");
    co_return r;
  } catch (...) {
    fillAiFailure(failed, {QStringLiteral("Network error during AI custom component generation: "),
                           QStringLiteral("Error generating custom component: "),
                           QStringLiteral("Failed to generate custom component")});
  }
  co_return failed;
}

// Has no argument checks, so a blank text goes out as "" and the server judges it. A success is
// passed on as received, even without `audioUrl` or `audioPath`; the caller checks for them.
QCoro::Task<VoiceoverResult> Actions::generateVoiceover(std::optional<QList<Attachment>> attachments,
                                                        bool enhanceScript, std::optional<QString> model, QString text,
                                                        QString voiceName, std::optional<CancelToken> token) {
  VoiceoverResult failed;
  try {
    Json body = Json::object();
    body.set(QStringLiteral("text"), text.trimmed());
    putAttachments(body, attachments);
    putTrimmed(body, "voiceName", voiceName);
    putTrimmed(body, "model", model);
    // Always sent, false included, so the server never has to assume a value.
    body.set(QStringLiteral("enhanceScript"), enhanceScript);
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/generateVoiceover"), std::move(body), std::move(token));
    const Json data = aiReplyObject(reply);
    VoiceoverResult r;
    readAiOutcome(r, data, kAiUnknownResponse);
    r.audioUrl = aiText(data, "audioUrl");
    r.audioPath = aiText(data, "audioPath");
    r.metadata = aiObject(data, "metadata");
    co_return r;
  } catch (...) {
    fillAiFailure(failed, {QStringLiteral("Network error during voiceover generation: "),
                           QStringLiteral("Error generating voiceover: "),
                           QStringLiteral("Failed to generate voiceover")});
  }
  co_return failed;
}

// Covers both uses: bytes with a prompt, bytes alone or a prompt alone. It sends a multipart form
// rather than a JSON body, since raw image bytes go with it.
QCoro::Task<SimpleImageResult> Actions::editOrGenerateSimpleImage(std::optional<QByteArray> imageBytes, QString prompt,
                                                                  QString storeId, std::optional<QString> aspectRatio,
                                                                  std::optional<CancelToken> token) {
  SimpleImageResult failed;
  try {
    if (storeId.isEmpty()) throw ArgumentError(QStringLiteral("Store ID cannot be empty"));
    // Only the presence of the optional is tested, so a present but empty byte array passes as an
    // image.
    if (prompt.trimmed().isEmpty() && !imageBytes)
      throw ArgumentError(QStringLiteral("Either prompt or image bytes must be provided"));
    MultipartForm form;
    form.fields.append({QStringLiteral("storeId"), storeId});
    if (!prompt.trimmed().isEmpty()) form.fields.append({QStringLiteral("prompt"), prompt.trimmed()});
    if (aspectRatio) form.fields.append({QStringLiteral("aspectRatio"), *aspectRatio});
    form.fields.append({QStringLiteral("resolution"), QStringLiteral("MEDIA_RESOLUTION_MEDIUM")});
    // Moves the bytes out to avoid copying a possibly large picture. `imageBytes` still counts as
    // present afterwards but must not be read again.
    if (imageBytes) form.files.push_back(pngImageFile(std::move(*imageBytes)));
    HttpRequest request = uploadRequest(QStringLiteral("/actions/editOrGenerateSimpleImage"), std::move(form), {},
                                        std::move(token));
    // The platform answers once the model has made the picture, which takes
    // longer than an upload may stall, with nothing exchanged meanwhile.
    request.stallTimeout.reset();
    const HttpResponse reply = co_await client_->send(std::move(request));
    const Json data = aiReplyObject(reply);
    SimpleImageResult r;
    readAiOutcome(r, data, kAiUnknownResponse);
    // Either may be missing from a successful reply; neither is required here, so the caller has
    // to test them.
    r.imageUrl = aiText(data, "imageUrl");
    r.imagePath = aiText(data, "imagePath");
    r.metadata = aiObject(data, "metadata");
    co_return r;
  } catch (...) {
    fillAiFailure(failed, {QStringLiteral("Network error during AI image generation: "),
                           QStringLiteral("Error generating/editing image: "),
                           QStringLiteral("Failed to generate/edit image")});
  }
  co_return failed;
}

}  // namespace quelva
