/*
 * Runs the making of landing page images: it holds the form's choices, uploads reference pictures,
 * starts a generation, and fetches or hands over pictures. Every change follows one pattern: copy
 * the current state, alter the copy, publish it whole. A Generate event passes through
 * startGenerate, which checks the input, adds a task card and starts a one-second timer, then
 * through sendGenerate, which waits for the reply and settles that card. Code that resumes after a
 * wait must test its guard and read the state again, since both may have changed meanwhile. An
 * accepted start and a matching realtime event both end in historyChanged, the signal that the
 * list of generations is out of date.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/core/date_time.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_upload_file.h"
#include "quelva/files/file_service.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"

#include <algorithm>

namespace ravureda {

namespace {

namespace lgev = landing_gen_event;

// Puts a notice into the given copy of the state; nothing is shown until the caller applies that
// copy. `detail` carries the ready text for kinds of text that need one, such as a charge or an
// error message.
void raiseLandingNotice(ImageLandingPageGenState& state, ImageLandingPageGenNotice::Kind kind,
                        ImageLandingPageGenNotice::Text text, QString detail = {}) {
  // The serial grows by one with each notice, so the same error raised twice in a row, say as 4
  // and then 5, still makes two different states.
  state.notice = ImageLandingPageGenNotice{kind, text, std::move(detail), state.notice.serial + 1};
}

// The start of `taskId` failed with `error`: its card says why.
// (none: the card's general reason).
void failLandingTask(ImageLandingPageGenState& state, const QString& taskId, const std::optional<FailureReason>& failure) {
  // The entry is changed in place and keeps its position. An unknown id changes no entry, yet the
  // running time below is still cleared.
  for (AiImageLandingPageGenerationTaskEntry& task : state.tasks) {
    if (task.id != taskId) continue;
    task.status = ImageLandingPageGenerationTaskStatus::failed;
    task.failure = failure;
  }
  // Without a start time onTick does nothing, so a late tick can't bring the elapsed time back.
  state.generationStartedAt.reset();
  state.elapsed = std::chrono::milliseconds(0);
}

bool hasLandingTask(const ImageLandingPageGenState& state, const QString& taskId) {
  return std::any_of(state.tasks.begin(), state.tasks.end(),
                     [&](const AiImageLandingPageGenerationTaskEntry& t) { return t.id == taskId; });
}

}  // namespace

// Stores pasted picture bytes under a name built from the time, for example "pasted_1500.png" for
// nowMs 1500, and gives back the stored file's address. A failed upload reaches the caller as an
// exception.
QCoro::Task<QString> uploadPastedLandingReference(quelva::FileService& files, QByteArray bytes, qint64 nowMs) {
  quelva::QuelvaUploadFile file;
  file.name = QStringLiteral("pasted_") + QString::number(nowMs) + QStringLiteral(".png");
  file.size = bytes.size();
  // The size above and this check both read `bytes`, so they have to come before the move into the
  // file below.
  requirePictureUpload(file.name, bytes, true);
  file.bytes = std::move(bytes);
  quelva::FileService::UploadOptions options;
  options.width = 1600;
  options.quality = 80;
  auto uploading = files.upload(std::move(file), QStringLiteral("/ai/refs"), std::move(options));
  const quelva::FileObject stored = co_await std::move(uploading);
  const QString url = stored.url();
  co_return url;
}

// True for an object whose tags array holds the string "image_landing_page" and which has a usable
// id: a number or a non-empty string. So tags ["x", "image_landing_page"] with id 42 pass, while
// the same tags with id "" or no id don't. Tags that aren't strings are passed over.
bool isLandingPageGenerationEvent(const quelva::Json& generation) {
  if (!generation.isObject()) return false;
  const quelva::Json tags = generation.value(QStringLiteral("tags"));
  if (!tags.isArray()) return false;
  bool tagged = false;
  for (qsizetype i = 0; i < tags.size(); ++i) {
    const quelva::Json tag = tags.at(i);
    if (tag.isString() && tag.toString() == QLatin1String("image_landing_page")) tagged = true;
  }
  if (!tagged) return false;
  const quelva::Json id = generation.value(QStringLiteral("id"));
  if (id.isString()) return !id.toString().isEmpty();
  return id.isNumber();
}

// files_ is built from the member services_, not from the parameter, which has been moved from by
// then. This needs services_ to be declared before files_ in the class.
ImageLandingPageGenBloc::ImageLandingPageGenBloc(ImageLandingPageGenServices services,
                                                 const ImageLandingPageGenStart& start, QObject* parent)
    : Bloc(initialImageLandingPageGenState(start), EventOrder::inOrder, parent), services_(std::move(services)), files_(services_.share, services_.shareFolder) {
  // Realtime events are optional. Without them historyChanged comes just from a start that
  // succeeded here.
  if (services_.events)
    realtime_ = connect(services_.events.get(), &quelva::UserImageGenerationEvents::changed, this,
                        [this](const quelva::Json& generation) { onRealtime(generation); });
}

// The timer and the realtime connection are stopped first, so neither can call into the bloc while
// it closes.
ImageLandingPageGenBloc::~ImageLandingPageGenBloc() {
  progress_.cancel();
  disconnect(realtime_);
  close();
}

// Each branch edits `next`, which is published once at the end. Branches that must not publish it
// leave early with co_return.
QCoro::Task<void> ImageLandingPageGenBloc::handle(ImageLandingPageGenEvent event, Run run) {
  ImageLandingPageGenState next = state();
  if (auto* e = std::get_if<lgev::SetPrompt>(&event)) {
    next.prompt = e->text;
  } else if (auto* e = std::get_if<lgev::SetAttachments>(&event)) {
    next.attachments = e->attachments;
  } else if (auto* e = std::get_if<lgev::SetAspectRatio>(&event)) {
    next.aspectRatio = e->ratio;
  } else if (auto* e = std::get_if<lgev::SetOutputSize>(&event)) {
    next.outputSize = e->size;
  } else if (auto* e = std::get_if<lgev::SetResolution>(&event)) {
    next.resolution = e->resolution;
  } else if (auto* e = std::get_if<lgev::SetImageModel>(&event)) {
    next.imageModelId = e->id;
  } else if (auto* e = std::get_if<lgev::SetTextModel>(&event)) {
    next.textModelId = e->id;
  } else if (auto* e = std::get_if<lgev::DefaultModels>(&event)) {
    // Defaults are taken as a pair: if either id is empty, both are ignored. Each then fills just
    // a model that has no choice yet, so defaults arriving late don't replace what the merchant
    // picked.
    if (e->imageModelId.isEmpty() || e->textModelId.isEmpty()) co_return;
    if (!next.imageModelId) next.imageModelId = e->imageModelId;
    if (!next.textModelId) next.textModelId = e->textModelId;
  } else if (auto* e = std::get_if<lgev::SetTemplate>(&event)) {
    next.selectedTemplateName = e->name;
  } else if (auto* e = std::get_if<lgev::Generate>(&event)) {
    // startGenerate applies its own state. Falling through to setState would publish `next`,
    // copied before the start, and wipe out the new task card and the generating mark.
    startGenerate(*e);
    co_return;
  } else if (auto* e = std::get_if<lgev::RemoveTask>(&event)) {
    // A start still in flight keeps its card.
    next.tasks.removeIf([&](const AiImageLandingPageGenerationTaskEntry& t) {
      return t.id == e->id && t.status == ImageLandingPageGenerationTaskStatus::failed;
    });
  } else if (auto* e = std::get_if<lgev::SelectCard>(&event)) {
    next.selectedHistoryKey = e->key;
    next.prompt = e->title;
    // Counts the prompt changes made by the bloc itself, here and after a successful start.
    // SetPrompt leaves it alone, so typed text can be told apart from text put in from outside.
    ++next.promptRevision;
    // A card without a picture address keeps the preview shown so far.
    if (e->previewImageUrl) next.previewImageUrl = e->previewImageUrl;
  } else if (auto* e = std::get_if<lgev::SetPreview>(&event)) {
    next.previewImageUrl = e->url;
  }
  run.setState(std::move(next));
}

// Adds `count` placeholders for uploads run by the caller and returns their addresses, to be given
// to dropPendingReferences if those uploads fail. A count of zero or less, or a closed bloc, adds
// nothing and returns an empty list.
QStringList ImageLandingPageGenBloc::addPendingReferencePlaceholders(int count) {
  if (count <= 0 || isClosed()) return {};
  ImageLandingPageGenState next = state();
  const QStringList added =
      ravureda::addPendingReferencePlaceholders(next.attachments, count, quelva::DateTime::now().microsecondsSinceEpoch());
  apply(std::move(next));
  return added;
}

void ImageLandingPageGenBloc::addReferenceUrls(const QStringList& addresses) {
  if (addresses.isEmpty() || isClosed()) return;
  ImageLandingPageGenState next = state();
  replacePendingWithUploadedUrls(next.attachments, addresses);
  apply(std::move(next));
}

void ImageLandingPageGenBloc::dropPendingReferences(const QStringList& pendingAddresses) {
  if (pendingAddresses.isEmpty() || isClosed()) return;
  ImageLandingPageGenState next = state();
  removePendingReferences(next.attachments, pendingAddresses);
  apply(std::move(next));
}

// Uploads pasted bytes while a placeholder holds their place among the attachments, then swaps in
// the stored address. On failure the placeholder is taken out and the error goes on to the caller,
// unless the bloc has closed, in which case it ends quietly.
QCoro::Task<void> ImageLandingPageGenBloc::uploadReferenceBytes(QByteArray bytes) {
  const Run guard = this->guard();
  if (!guard || !services_.files) co_return;
  const quelva::DateTime now = quelva::DateTime::now();
  ImageLandingPageGenState next = state();
  // The number of attachments goes into the address along with the time, and the address is kept
  // to find this same placeholder after the upload.
  const QString pending = createPendingReferenceUrl(now.microsecondsSinceEpoch(), next.attachments.size());
  next.attachments.append(quelva::ImageAttachment{pending, std::nullopt, {}});
  // Published before the wait, so the pending picture shows at once. After the wait the state is
  // read afresh, which keeps any edits made during the upload.
  apply(std::move(next));
  try {
    auto uploading = uploadPastedLandingReference(*services_.files, std::move(bytes), now.millisecondsSinceEpoch());
    const QString stored = co_await std::move(uploading);
    if (!guard) co_return;
    ImageLandingPageGenState done = state();
    // Nothing is published when no placeholder was replaced.
    if (replacePendingReference(done.attachments, pending, stored)) apply(std::move(done));
  } catch (...) {
    if (!guard) co_return;
    ImageLandingPageGenState failed = state();
    removePendingReferences(failed.attachments, {pending});
    apply(std::move(failed));
    throw;
  }
}

// Hands a picture over as a PNG named after its title and the present time. The result is the
// place reported by the hand-over, which may be empty.
QCoro::Task<std::optional<QString>> ImageLandingPageGenBloc::handOverImage(QByteArray bytes, QString title) {
  const QString name = landingFileBaseName(title, quelva::DateTime::now().millisecondsSinceEpoch());
  auto handing = files_.handOver(std::move(bytes), name + QStringLiteral(".png"), QStringLiteral("image/png"), name);
  const GeneratedFileHandOver handed = co_await std::move(handing);
  // A failed write comes back as a stored exception inside the result, not as a throw, so it has
  // to be raised here for the caller to notice it.
  if (handed.notWritten) std::rethrow_exception(handed.notWritten);
  co_return handed.place;
}

// Downloads a picture. An empty result means there is no picture to be had: no image client, a
// status other than 200, or a body past the limit. An exception means that the request itself
// failed.
QCoro::Task<std::optional<QByteArray>> ImageLandingPageGenBloc::fetchImageBytes(QString url) {
  std::optional<QByteArray> bytes;
  if (!services_.images) co_return bytes;
  quelva::HttpRequest request;
  request.method = "GET";
  request.path = url;
  request.maxResponseBytes = services_.maxImageBytes;
  // The download is tied to the bloc's own token, unlike a paid start in sendGenerate, which
  // carries none.
  request.cancelToken = guard().token();
  try {
    auto sending = services_.images->send(std::move(request));
    const quelva::HttpResponse response = co_await std::move(sending);
    if (response.statusCode() == 200) bytes = response.body();
  } catch (const quelva::HttpError& error) {
    // Another status, or a body past the limit, is no picture; no reply at
    // all is a failure.
    const bool noPicture = error.statusCode() != 0 || error.kind() == quelva::HttpError::Kind::unknown;
    if (!noPicture) throw;
  }
  co_return bytes;
}

// Checks and prepares a start without waiting, then leaves the request to sendGenerate. A failed
// check raises a notice and adds no card.
void ImageLandingPageGenBloc::startGenerate(const lgev::Generate& press) {
  ImageLandingPageGenState next = state();
  // One start at a time; presses meanwhile are ignored.
  if (next.isGenerating) return;
  const QString text = next.prompt.trimmed();
  // Text or a reference is enough on its own. A prompt of spaces alone counts as empty after
  // trimming.
  if (text.isEmpty() && next.attachments.isEmpty()) {
    raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::error, ImageLandingPageGenNotice::Text::noInput);
    apply(std::move(next));
    return;
  }
  // The models come from the lists sent with the press, with the chosen ids as preference. Both an
  // image model and a text model are needed to go on.
  const std::optional<quelva::AIModel> imageModel = chooseLandingPageModel(press.imageModels, next.imageModelId);
  const std::optional<quelva::AIModel> textModel = chooseLandingPageModel(press.textModels, next.textModelId);
  if (!imageModel || !textModel) {
    raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::error, ImageLandingPageGenNotice::Text::noModels);
    apply(std::move(next));
    return;
  }
  // The id is the time in microseconds, raised if needed above the last card's. With a last id of
  // 500, a clock at 500 or 490 gives 501, and a clock at 900 gives 900. This relies on task ids
  // being decimal numbers and on new cards going to the end of the list.
  qint64 micros = quelva::DateTime::now().microsecondsSinceEpoch();
  // Two starts within one microsecond (or on a stopped test clock) keep
  // ids apart.
  if (!next.tasks.isEmpty()) micros = std::max(micros, next.tasks.last().id.toLongLong() + 1);
  const QString taskId = QString::number(micros);
  AiImageLandingPageGenerationTaskEntry task;
  task.id = taskId;
  task.prompt = text;
  next.tasks.append(task);
  next.isGenerating = true;
  // The steady clock is used so that a change of the system time doesn't disturb the elapsed time.
  next.generationStartedAt = timing::clock().steadyNow();
  next.elapsed = std::chrono::milliseconds(0);
  std::optional<quelva::Json> templateData;
  if (auto chosen = landingPageTemplateNamed(next.selectedTemplateName)) templateData = chosen->toJson();
  // These values are copied out before apply, because `next` is moved from there. They also fix
  // what is sent: later edits of the form don't reach this request.
  const QList<quelva::Attachment> attachments = next.attachments;
  const QString aspectRatio = imageAspectRatioValue(next.aspectRatio);
  const QString resolution = imageResolutionValue(next.resolution);
  const QString imageSize = imageOutputSizeValue(next.outputSize);
  apply(std::move(next));
  // An earlier timer is stopped before its handle is replaced, so that two timers don't tick at
  // once.
  progress_.cancel();
  progress_ = timing::clock().repeating(std::chrono::seconds(1), this, [this] { onTick(); });
  (void)sendGenerate(taskId, services_.actions, text, attachments, std::move(templateData), aspectRatio,
                     imageModel->id, textModel->id, resolution, imageSize);
}

// Elapsed time is measured from the start, not added up by ticks, so a late tick doesn't build up
// an error: one that comes after 3.4 seconds gives 3400 ms.
void ImageLandingPageGenBloc::onTick() {
  ImageLandingPageGenState next = state();
  if (!next.generationStartedAt) return;
  next.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow() -
                                                                        *next.generationStartedAt);
  apply(std::move(next));
}

// Sends the request and settles the card `taskId`. startGenerate doesn't wait for it, so failures
// are handled here instead of being thrown on, and the parameters are taken by value because they
// must outlive that call.
QCoro::Task<void> ImageLandingPageGenBloc::sendGenerate(QString taskId, quelva::Actions* actions, QString text,
                                                        QList<quelva::Attachment> attachments,
                                                        std::optional<quelva::Json> templateData, QString aspectRatio,
                                                        QString imageModel, QString textModel, QString resolution,
                                                        QString imageSize) {
  const Run guard = this->guard();
  try {
    quelva::Actions::ImageLandingPageRequest request;
    request.text = text;
    const QList<quelva::Attachment> sent = landingPageSentAttachments(attachments);
    // With no attachments to send, the field stays unset instead of holding an empty list.
    if (!sent.isEmpty()) request.attachments = sent;
    request.templateData = std::move(templateData);
    request.aspectRatio = aspectRatio;
    request.imageModel = imageModel;
    request.textModel = textModel;
    request.mediaResolution = resolution;
    request.imageSize = imageSize;
    // No cancel token: a start the merchant paid for runs to its end even
    // when the screen goes; the guard drops its reply then.
    auto sending = actions->generateImageLandingPage(std::move(request));
    const quelva::ImageLandingPageResult reply = co_await std::move(sending);
    if (!guard) co_return;
    progress_.cancel();
    // Read again after the wait, so changes made meanwhile to other parts of the form are kept.
    ImageLandingPageGenState next = state();
    // A start without the new generation's id has nothing to follow.
    const bool started = reply.success && reply.id && !reply.id->isEmpty();
    const std::optional<FailureReason> failure = aiFailureReason(reply);
    const QString error = failure ? failureText(*failure, LocaleSettings::instance().currentTranslations()) : QString();
    // On success the card goes away and the prompt is emptied for the next one. Otherwise the card
    // stays, marked as failed.
    if (hasLandingTask(next, taskId)) {
      if (started) {
        next.tasks.removeIf([&](const AiImageLandingPageGenerationTaskEntry& t) { return t.id == taskId; });
        next.prompt.clear();
        ++next.promptRevision;
        next.selectedHistoryKey.reset();
        next.generationStartedAt.reset();
        next.elapsed = std::chrono::milliseconds(0);
      } else {
        // A reason that has no text is dropped, so the card falls back to its general one, just as
        // the notice below falls back to startFailed.
        failLandingTask(next, taskId, error.isEmpty() ? std::nullopt : failure);
      }
    }
    if (!started) {
      if (error.isEmpty()) {
        raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::error, ImageLandingPageGenNotice::Text::startFailed);
      } else {
        raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::error, ImageLandingPageGenNotice::Text::message,
                           error);
      }
    } else {
      // The charge is named when the reply holds it as a number: 120 gives a notice with the
      // amount formatted as money. Missing metadata or a value of another type gives the plain
      // started notice.
      const quelva::Json cost = reply.metadata ? quelva::Json(*reply.metadata).value(QStringLiteral("quotedUserCostDzd"))
                                               : quelva::Json();
      if (cost.isNumber()) {
        raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::success,
                           ImageLandingPageGenNotice::Text::startedWithCharge,
                           moneyText(MoneyForm::aiCharge, cost.toDouble()));
      } else {
        raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::success, ImageLandingPageGenNotice::Text::started);
      }
    }
    next.isGenerating = false;
    apply(std::move(next));
    // Sent after apply, so whoever reloads the history already finds the start finished and its
    // card gone.
    if (started) emit historyChanged();
  } catch (...) {
    // The error is dropped when the bloc has gone: there is no state left to show it in.
    if (!guard) co_return;
    progress_.cancel();
    QUELVA_CO_INFO(lcApp).noquote() << "[ImageLandingPageGen] start failed:" << errorLogText(std::current_exception());
    ImageLandingPageGenState next = state();
    const FailureReason failure = failureReason(std::current_exception());
    const QString error = failureText(failure, LocaleSettings::instance().currentTranslations());
    // Here the reason always goes to the card, whereas a reply without a readable reason leaves
    // the card its general one.
    if (hasLandingTask(next, taskId)) failLandingTask(next, taskId, failure);
    raiseLandingNotice(next, ImageLandingPageGenNotice::Kind::error, ImageLandingPageGenNotice::Text::message, error);
    // Cleared on this path as well, because startGenerate ignores every press while it is set.
    next.isGenerating = false;
    apply(std::move(next));
  }
}

// The record isn't merged into the state. The event serves just as a sign to reload, and those of
// other kinds of generation are ignored.
void ImageLandingPageGenBloc::onRealtime(const quelva::Json& generation) {
  if (isClosed() || !isLandingPageGenerationEvent(generation)) return;
  // The reload redraws the preview of the changed record too.
  emit historyChanged();
}

}  // namespace ravureda

#include "moc_image_landing_page_gen_bloc.cpp"
