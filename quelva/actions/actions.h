#pragma once
// The platform's server actions: requests that ask the platform to do a
// piece of work (AI generation, spreadsheet set-up, imports, catalogue
// feeds, advertising events) rather than to read or write a record.
//
// Two families. The AI generations never throw for a failure: every error,
// their own argument checks included, comes back as a result with success
// unset, fixed English texts and, in `failure`, the error itself (the HTTP
// client's, with its status and body, or the refused argument), so that a
// screen words a refusal (a low balance, missing rights, a refused value)
// apart from a lost connection in the interface language; `failure` is
// empty when the server answered and said no. The other actions let errors
// reach the caller, some after a developer log line.
//
// Every operation takes the caller's cancel token. A generation whose caller
// gave up ends with the HTTP client's cancellation error, never with a
// result, so a late reply cannot be taken for the caller's answer.
#include "quelva/attachments/attachment.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/record.h"
#include "quelva/integrations/pixel_integrations.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace quelva {

class HttpClient;

QUELVA_ENUM(AICodeGenerationMode, create, edit)
QUELVA_ENUM(GenerateSimpleCodeLanguage, html, css, javascript, markdown)
QUELVA_ENUM(SendEventToMetaPixelActionEvents, lead, purchase, viewContent, addToCart, initiateCheckout)
QUELVA_ENUM(SendEventToTiktokPixelActionEvents, viewContent, addToWishlist, search, addPaymentInfo, addToCart,
            initiateCheckout, placeAnOrder, completeRegistration, purchase)

struct LogoGenerationResult {
  bool success = false;
  // The image generation that will produce the logo.
  std::optional<QString> id;
  QString message;
  std::optional<QString> error;
  std::optional<JsonObject> metadata;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct AICodeGenerationResponse {
  bool success = false;
  // The generated code.
  std::optional<QString> data;
  QString message;
  std::optional<QString> error;
  [[nodiscard]] bool hasData() const { return success && data && !data->isEmpty(); }
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct ImageLandingPageResult {
  bool success = false;
  QString message;
  std::optional<QString> error;
  // The image generation's id.
  std::optional<QString> id;
  std::optional<QString> imageUrl;
  std::optional<JsonObject> metadata;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct AiLandingPageStartResult {
  bool success = false;
  QString message;
  std::optional<QString> error;
  std::optional<QString> jobId;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct AiLandingPageJobStatus {
  bool success = false;
  // "pending" unless the server says otherwise, and in every failure, so a
  // caller that keeps asking never takes a failed query for an end state.
  QString status = QStringLiteral("pending");
  std::optional<QString> error;
  std::optional<QString> landingPageId;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct AiProductUpdateResult {
  bool success = false;
  QString message;
  // "update" or "create".
  QString mode;
  std::optional<QString> error;
  std::optional<JsonObject> product;
  // A refused request's body, as JSON text.
  std::optional<QString> raw;
  std::optional<JsonObject> validationErrors;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct VoiceoverResult {
  bool success = false;
  QString message;
  std::optional<QString> error;
  std::optional<QString> audioUrl;
  std::optional<QString> audioPath;
  std::optional<JsonObject> metadata;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct SimpleImageResult {
  bool success = false;
  QString message;
  std::optional<QString> error;
  std::optional<QString> imageUrl;
  std::optional<QString> imagePath;
  std::optional<JsonObject> metadata;
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct AICustomComponentResponse {
  bool success = false;
  std::optional<QString> code;
  std::optional<JsonObject> propsSchema;
  std::optional<JsonObject> props;
  QString message;
  std::optional<QString> error;
  std::optional<QString> title;
  // Slot name to its schema and to its list, in the reply's order (the order
  // in which the slots are shown).
  std::optional<QList<std::pair<QString, JsonObject>>> slotsSchema;
  // "slots" of the reply ("slots" is taken by Qt).
  std::optional<QList<std::pair<QString, QList<JsonObject>>>> slotLists;
  std::optional<JsonObject> slotsLayout;
  [[nodiscard]] bool hasPayload() const { return success && code && !code->isEmpty() && propsSchema && props; }
  // What made the request fail; empty when the server answered.
  std::exception_ptr failure;
};

struct GoogleSheetsTab {
  qint64 id = 0;
  // The tab's position.
  qint64 index = 0;
  QString title;

  QUELVA_RECORD(GoogleSheetsTab, QF(id), QF(index), QF(title))
};

struct EcotrackLoginTokenResult {
  bool success = false;
  QString message;
  std::optional<QString> apiToken;
  std::optional<JsonObject> profile;

  // An absent body counts as an empty object.
  [[nodiscard]] static EcotrackLoginTokenResult fromJson(const Json& json);
};

// What goes out as a pixel event's "event": the value's name with its first
// letter raised ("AddToCart").
[[nodiscard]] QString pixelEventWireName(SendEventToMetaPixelActionEvents event);
[[nodiscard]] QString pixelEventWireName(SendEventToTiktokPixelActionEvents event);

class Actions final {
 public:
  explicit Actions(HttpClient& client) : client_(&client) {}
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  // ---- AI generations: failures come back as results ----------------------

  // The colours are 32-bit ARGB values.
  QCoro::Task<LogoGenerationResult> generateLogo(QString logoName, QString description, quint32 color1, quint32 color2,
                                                 QString aspectRatio, std::optional<QList<Attachment>> attachments,
                                                 std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AICodeGenerationResponse> generateSimpleCode(QString input, GenerateSimpleCodeLanguage language,
                                                           AICodeGenerationMode mode, QString storeId,
                                                           std::optional<CancelToken> token = std::nullopt);

  struct ImageLandingPageRequest {
    QString text;
    std::optional<QList<Attachment>> attachments;
    // The chosen landing-page design template, sent unchanged.
    std::optional<Json> templateData;
    QString aspectRatio;
    QString imageModel;
    QString textModel;
    QString mediaResolution;
    QString imageSize;
  };
  QCoro::Task<ImageLandingPageResult> generateImageLandingPage(ImageLandingPageRequest request,
                                                               std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AiLandingPageStartResult> generateAiLandingPage(std::optional<QList<Attachment>> attachments,
                                                              QString name, QString productId, QString prompt,
                                                              QString storeId,
                                                              std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AiLandingPageJobStatus> getAiLandingPageJobStatus(QString jobId,
                                                                std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AiProductUpdateResult> updateProductUsingAi(std::optional<QList<Attachment>> attachments, QString input,
                                                          QString mode, std::optional<QString> productId,
                                                          QString storeId, bool useSearchGrounding = false,
                                                          std::optional<CancelToken> token = std::nullopt);
  struct CustomComponentRequest {
    // Already in their JSON form; sent unchanged.
    std::optional<QList<Json>> attachments;
    std::optional<QString> currentCode;
    std::optional<Json> currentProps;
    std::optional<Json> currentPropsSchema;
    QString input;
    AICodeGenerationMode mode = AICodeGenerationMode::create;
    QString storeId;
  };
  QCoro::Task<AICustomComponentResponse> generateCustomComponentCode(CustomComponentRequest request,
                                                                     std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<VoiceoverResult> generateVoiceover(std::optional<QList<Attachment>> attachments, bool enhanceScript,
                                                 std::optional<QString> model, QString text, QString voiceName,
                                                 std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<SimpleImageResult> editOrGenerateSimpleImage(std::optional<QByteArray> imageBytes, QString prompt,
                                                           QString storeId, std::optional<QString> aspectRatio = {},
                                                           std::optional<CancelToken> token = std::nullopt);

  // ---- spreadsheets ---------------------------------------------------------

  // The Google consent page of the store's spreadsheet export.
  QCoro::Task<QString> getGoogleSheetsAuthUrl(QString storeId, std::optional<CancelToken> token = std::nullopt);
  // Columns: one object per column ("field", "name", "enabled" and, when
  // set, "defaultValue"). Gives the platform's reply object.
  QCoro::Task<JsonObject> syncHeaders(QList<Json> columns, QString sheetId, QString sheetName, QString storeId,
                                      std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<JsonObject>> fetchGoogleSheetsFilesByStoreId(QString storeId,
                                                                 std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<GoogleSheetsTab>> fetchGoogleSheetsTabsByFileId(QString storeId, QString fileId,
                                                                    std::optional<CancelToken> token = std::nullopt);

  // ---- catalogue, Ecotrack, pixels -------------------------------------------

  // `platform`: "tiktok", "facebook" or "both".
  QCoro::Task<JsonObject> generateCatalogCsv(QString platform, QString storeId,
                                             std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<EcotrackLoginTokenResult> createTokenForEcotrackByEmailAndPassword(
      QString baseUrl, QString email, QString password, std::optional<CancelToken> token = std::nullopt);
  // `data`: parcel key to status text; `by`: "id" or "customerPhone".
  QCoro::Task<void> syncEcotrackOrders(QString by, Json data, QString storeId,
                                       std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<JsonObject> sendEventToMetaPixel(SendEventToMetaPixelActionEvents event, QString orderId,
                                               QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<JsonObject> sendEventToTiktokPixel(SendEventToTiktokPixelActionEvents event, QString orderId,
                                                 QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<JsonObject> sendEventsToMetaPixel(SendEventToMetaPixelActionEvents event, QStringList orderIds,
                                                QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<JsonObject> sendEventsToTiktokPixel(SendEventToTiktokPixelActionEvents event, QStringList orderIds,
                                                  QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<JsonObject> sendMetaPixelTestEvent(MetaPixel pixel, QString code,
                                                 std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<JsonObject> sendTiktokPixelTestEvent(TiktokPixel pixel, QString testCode,
                                                   std::optional<CancelToken> token = std::nullopt);

  // ---- product imports: the reply as maps, no catch ---------------------------

  QCoro::Task<JsonObject> fetchLightfunnelsProductByUrl(QString url, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<JsonObject>> fetchYoucanProductsByHost(QString host,
                                                           std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<JsonObject>> fetchWoocommerceProductsByHost(QString host,
                                                                std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<JsonObject>> fetchFoorwebProductsBySubdomain(QString subdomain,
                                                                 std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<JsonObject>> fetchStoreinoProductsByUrl(QString url,
                                                            std::optional<CancelToken> token = std::nullopt);

 private:
  QCoro::Task<JsonObject> postLogged(QString path, Json body, const char* logPrefix, std::optional<CancelToken> token);
  QCoro::Task<QList<JsonObject>> getObjectList(QString path, Json query, std::optional<CancelToken> token);

  HttpClient* client_;
};

}  // namespace quelva
