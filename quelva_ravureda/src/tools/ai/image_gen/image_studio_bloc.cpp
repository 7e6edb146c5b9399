/*
 * Turns the studio's events into state changes and runs the slow work those events ask for. The
 * handler edits a copy of the state and publishes it once at the end; branches that refuse an
 * event or pass it on return before that. Requests and downloads run in coroutines of their own,
 * which take a guard before the first wait, check it afterwards and then copy the state afresh,
 * because other events may have changed it meanwhile. A restored result is published first with
 * its address, and its bytes follow through a separate download.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "timing/clock.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <chrono>

namespace ravureda {

namespace {

QString imageStudioUntitledNow() {
  return LocaleSettings::instance().currentTranslations().app().aiImageStudio().history().untitled();
}

QString imageStudioHeadingNow() {
  return LocaleSettings::instance().currentTranslations().imagePromptWizard().templateVariables();
}

// Read through timing::clock(), so a replaced clock also decides the local ids that
// startGenerate() derives from this value.
qint64 imageStudioNowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(timing::clock().wallNow().time_since_epoch()).count();
}

// The picture's size, read on a worker of the global pool: the bytes may be
// large, the header is found by a scan.
QFuture<std::optional<ImageDimensions>> decodeImageDimensionsOffThread(QByteArray bytes) {
  // QPromise can only be moved. Sharing it lets the worker's lambda be copied and keeps the
  // promise alive after this function has returned.
  auto promise = std::make_shared<QPromise<std::optional<ImageDimensions>>>();
  QFuture<std::optional<ImageDimensions>> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes)] {
    // A size that cannot be read is still added, as an empty optional, because whoever awaits the
    // future takes one result from it.
    promise->addResult(decodeImageDimensions(bytes));
    promise->finish();
  });
  return future;
}

void raiseImageStudioNotice(ImageStudioState& state, ImageStudioNotice::Kind kind, ImageStudioNotice::Text text,
                            QString detail = {}) {
  // The serial is one above that of the notice being replaced, so the same text raised twice still
  // gives two different notices (4, then 5). The reason stays empty here; sendGenerate() fills it
  // in afterwards.
  state.notice = ImageStudioNotice{kind, text, std::move(detail), std::nullopt, state.notice.serial + 1};
}

// The screen without an image: the fields that "Create new" and "Clear
// image" both reset.
void clearImageStudioPicture(ImageStudioState& state) {
  // Prompt, attachments, history and tasks are left alone, so a request already sent keeps its
  // entry in the list.
  state.imageBytes.reset();
  state.imageSourceUrl.reset();
  // Without this address a download still running finds that its own no longer matches and drops
  // its bytes.
  state.generatedImageUrl.reset();
  state.isEditing = false;
  state.isProcessing = false;
  // With no id here, the next Generate sends an empty one instead of continuing the generation
  // that was on show.
  state.generationId.reset();
  state.runId.reset();
  state.selectedTemplate.reset();
  state.templateProps = quelva::Json::object();
  state.mode = AiStudioMode::generate;
}

}  // namespace

FailureReason imageStudioFailureReason(std::exception_ptr error) {
  try {
    // Rethrowing is the way to get at the type behind an exception_ptr. The pointer keeps the
    // exception alive, so it can be read again at the end.
    std::rethrow_exception(error);
  } catch (const quelva::HttpError& http) {
    // A refusal in the platform's own words ("error" before "message"); a
    // low balance and a server fault are told by their kind, whatever the
    // body says, as every failure is (error_text.h).
    const int status = http.statusCode();
    const quelva::Json body = http.body();
    // For example, a 422 with an empty "error" and "message" set to "Too long" yields "Too long":
    // an empty text is passed over, not shown. 402 and 500 skip this block even when their body
    // has a text.
    if (status >= 400 && status < 500 && status != 402 && body.isObject()) {
      for (const char* key : {"error", "message"}) {
        if (auto text = studioJsonText(body.value(QString::fromLatin1(key))); text && !text->isEmpty())
          return FailureReason{FailureKind::platformMessage, status, *text};
      }
    }
  } catch (...) {
  }
  // Reached by exceptions that are not HTTP errors too, since the catch-all above swallows them,
  // and by refusals whose body has no usable text.
  return failureReason(error);
}

QString imageStudioFailureText(std::exception_ptr error) {
  return failureText(imageStudioFailureReason(error), LocaleSettings::instance().currentTranslations());
}

// files_ is built from services_, which works because the class declares services_ first; members
// are initialised in the order of their declaration.
ImageStudioBloc::ImageStudioBloc(ImageStudioServices services, QObject* parent)
    : Bloc(ImageStudioState{}, EventOrder::inOrder, parent), services_(std::move(services)), files_(services_.share, services_.shareFolder) {
  // After these two lines both functions can be called without a check. Calling an empty
  // std::function would throw.
  if (!services_.untitledPrompt) services_.untitledPrompt = imageStudioUntitledNow;
  if (!services_.templateVariablesHeading) services_.templateVariablesHeading = imageStudioHeadingNow;
  if (services_.events) {
    // The message is queued as an event instead of being applied in the slot, so realtime changes
    // pass through handle() like the others.
    realtime_ = connect(services_.events.get(), &quelva::UserImageGenerationEvents::changed, this,
                        [this](const quelva::Json& generation) { add(image_studio_event::RealtimeMessage{generation}); });
  }
}

ImageStudioBloc::~ImageStudioBloc() {
  // Disconnected first, so that no message adds an event while the holder closes; the events
  // object is shared and may live longer. Closing here, and not in the base class, happens while
  // services_ and files_ still exist.
  disconnect(realtime_);
  close();
}

// Joins the rendered template with the typed text. The heading is asked for on each call, so it
// follows a change of language. startGenerate() takes an empty result to mean that there are no
// words to send.
QString ImageStudioBloc::effectivePrompt() const {
  const ImageStudioState& now = state();
  return buildEffectivePrompt(
      renderTemplatePrompt(now.selectedTemplate, now.templateProps, services_.templateVariablesHeading()), now.prompt);
}

// Contains no co_await: whatever has to wait is started as a separate coroutine, so a slow request
// does not hold up the events behind it.
QCoro::Task<void> ImageStudioBloc::handle(ImageStudioEvent event, Run run) {
  namespace ev = image_studio_event;
  ImageStudioState next = state();
  bool loadBytes = false;
  if (auto* e = std::get_if<ev::SetPrompt>(&event)) {
    next.prompt = e->text;
  } else if (auto* e = std::get_if<ev::SetAttachments>(&event)) {
    next.attachments = e->attachments;
  } else if (auto* e = std::get_if<ev::SetAspectRatio>(&event)) {
    next.aspectRatio = e->ratio;
  } else if (auto* e = std::get_if<ev::SetOutputSize>(&event)) {
    next.outputSize = e->size;
  } else if (auto* e = std::get_if<ev::SetReferenceResolution>(&event)) {
    next.referenceResolution = e->resolution;
  } else if (auto* e = std::get_if<ev::SetModel>(&event)) {
    next.selectedModelId = e->modelId;
  } else if (auto* e = std::get_if<ev::ApplyTemplate>(&event)) {
    // Computed from the template alone, so values entered for an earlier template do not carry
    // over.
    next.templateProps = templatePropsWithDefaults(e->promptTemplate);
    next.selectedTemplate = e->promptTemplate;
  } else if (auto* e = std::get_if<ev::SetTemplateProp>(&event)) {
    quelva::Json props = next.templateProps.isObject() ? next.templateProps : quelva::Json::object();
    props.set(e->key, e->value);
    next.templateProps = std::move(props);
  } else if (std::holds_alternative<ev::ClearTemplate>(event)) {
    next.selectedTemplate.reset();
    next.templateProps = quelva::Json::object();
  } else if (auto* e = std::get_if<ev::SetTemplateTag>(&event)) {
    next.selectedTemplateTag = e->tag;
  } else if (std::holds_alternative<ev::Generate>(event)) {
    // startGenerate() publishes a state of its own. Going on to the setState() below would
    // overwrite it with the older copy and lose the new task.
    startGenerate();
    co_return;
  } else if (auto* e = std::get_if<ev::RealtimeMessage>(&event)) {
    const ImageStudioRealtimeOutcome outcome =
        applyImageGenerationRealtime(next, e->generation, services_.untitledPrompt());
    // A message that was not handled ends here: no signal, and the copy is discarded.
    if (!outcome.handled) co_return;
    emit generationsChanged();
    loadBytes = outcome.loadImageBytes;
  } else if (auto* e = std::get_if<ev::OpenGeneration>(&event)) {
    // isOpening works as a lock: a second opening is dropped while one runs. openGeneration()
    // releases it on success and on failure.
    if (e->id.trimmed().isEmpty() || next.isOpening) co_return;
    next.isOpening = true;
    // Must come before the call below, which starts running at once. Published later, this copy
    // could set isOpening again after the opening had already ended.
    run.setState(std::move(next));
    (void)openGeneration(e->id, e->thenRestoreId);
    co_return;
  } else if (auto* e = std::get_if<ev::RestoreEntry>(&event)) {
    // The event's default index of -1 is refused here as well.
    if (e->index < 0 || e->index >= next.history.size()) co_return;
    restoreHistoryEntry(next, e->index);
    loadBytes = true;
  } else if (std::holds_alternative<ev::Undo>(event)) {
    if (!next.canUndo()) co_return;
    // One step back, from index 3 to 2, for example. The index is not checked again, so canUndo()
    // has to vouch for it.
    restoreHistoryEntry(next, next.historyIndex - 1);
    loadBytes = true;
  } else if (std::holds_alternative<ev::CreateNew>(event)) {
    clearImageStudioPicture(next);
    next.prompt.clear();
    // SetPrompt carries typed text and leaves this number alone; it rises here because the prompt
    // is emptied without that event.
    ++next.promptRevision;
    next.attachments.clear();
    // The output size, the reference resolution and the model keep their values.
    next.aspectRatio = ImageAspectRatio::square;
  } else if (std::holds_alternative<ev::ClearImage>(event)) {
    clearImageStudioPicture(next);
  } else if (auto* e = std::get_if<ev::ShowImage>(&event)) {
    // Empty bytes must not enter the state: startGenerate() counts a present imageBytes as a
    // picture without looking at its length.
    if (e->bytes.isEmpty()) co_return;
    next.imageBytes = e->bytes;
    next.imageSourceUrl = e->sourceUrl;
    // Also shuts out a late download of the generated picture shown before, which compares its
    // address with this one.
    next.generatedImageUrl.reset();
    next.isEditing = true;
    next.mode = AiStudioMode::edit;
    next.isProcessing = false;
    // The picture belongs to no generation, so the next request starts a new one.
    next.generationId.reset();
    next.runId.reset();
    next.generationStatus.reset();
  } else if (auto* e = std::get_if<ev::SetSourceImage>(&event)) {
    if (e->bytes.isEmpty()) co_return;
    // Unlike ShowImage, this leaves generationId in place, so the next request can send these
    // bytes under the open generation's id.
    next.imageBytes = e->bytes;
    next.imageSourceUrl = e->sourceUrl;
    next.isEditing = true;
    next.mode = AiStudioMode::edit;
  } else if (auto* e = std::get_if<ev::LoadImageFromUrl>(&event)) {
    // Trimming serves the check only; the address goes on as it was given.
    if (e->url.trimmed().isEmpty()) co_return;
    (void)loadSourceImage(e->url);
    co_return;
  } else if (auto* e = std::get_if<ev::EditedImage>(&event)) {
    if (e->bytes.isEmpty()) co_return;
    next.imageBytes = e->bytes;
    // That address leads to the picture before the edit. If it stayed, a download still running
    // would replace the edited bytes.
    next.generatedImageUrl.reset();
    next.isEditing = true;
  } else if (auto* e = std::get_if<ev::SetGenerationStatus>(&event)) {
    next.generationStatus = e->status;
  }
  // Published before the download starts, because loadGeneratedImageBytes() takes the address from
  // state() and not from this copy.
  run.setState(std::move(next));
  if (loadBytes) (void)loadGeneratedImageBytes();
}

void ImageStudioBloc::startGenerate() {
  ImageStudioState next = state();
  // Blocks a second press only until the reply to the first has come. A generation the server is
  // still working on does not block the next request.
  if (next.isSending) return;
  const QString prompt = effectivePrompt();
  // Any one of the three is enough: a picture or an attachment can be sent without words.
  if (prompt.isEmpty() && !next.imageBytes && next.attachments.isEmpty()) {
    raiseImageStudioNotice(next, ImageStudioNotice::Kind::error, ImageStudioNotice::Text::enterPrompt);
    apply(std::move(next));
    return;
  }
  // The request continues the generation on show unless that one still has a task at work. With
  // "g1" open and busy, the target is emptied and the request starts a new generation.
  std::optional<QString> target = next.generationId;
  if (target && isGenerationIdBusy(next.tasks, target)) target.reset();
  // With a last id of 1000 and the clock at 1000, the new id is 1001; with the clock at 5000 it is
  // 5000.
  qint64 micros = imageStudioNowMicros();
  // Two presses within one microsecond (or on a stopped test clock) still
  // make two tasks apart.
  if (!next.tasks.isEmpty()) micros = std::max(micros, next.tasks.last().localId.toLongLong() + 1);
  const QString localId = QString::number(micros);
  // The server has given no id for this task yet, so localId is what sendGenerate() uses to find
  // it again.
  next.tasks.append(ImageGenerationTask{localId, target, std::nullopt, ImageGenerationTaskStatus::sending});
  next.isSending = true;
  // Taken at the press, like the prompt, so later typing or another picture does not alter the
  // request under way.
  const QList<quelva::Attachment> attachments = sendableAttachments(next.attachments);
  const std::optional<QByteArray> bytes = next.imageBytes;
  // The task must be in the state before sendGenerate() runs, since that looks it up there when
  // the reply or the failure arrives.
  apply(std::move(next));
  (void)sendGenerate(localId, target, prompt, attachments, bytes);
}

// The parameters are values because the coroutine goes on after startGenerate() and its locals are
// gone.
QCoro::Task<void> ImageStudioBloc::sendGenerate(QString localId, std::optional<QString> target, QString prompt,
                                                QList<quelva::Attachment> attachments,
                                                std::optional<QByteArray> imageBytes) {
  const Run guard = this->guard();
  try {
    QString ratio;
    if (state().aspectRatio == ImageAspectRatio::automatic) {
      // The ratio used when there is no picture or its size cannot be read.
      ratio = QStringLiteral("1:1");
      if (imageBytes) {
        QFuture<std::optional<ImageDimensions>> decoding = decodeImageDimensionsOffThread(*imageBytes);
        const std::optional<ImageDimensions> size = co_await decoding;
        // The holder may have closed during the wait, so nothing of it is touched before this
        // check.
        if (!guard) co_return;
        // The cast keeps the fraction: 1920 by 1080 gives about 1.78, where whole numbers would
        // give 1.
        if (size) ratio = imageAspectRatioValue(findClosestImageAspectRatio(double(size->width) / size->height));
      }
    } else {
      ratio = imageAspectRatioValue(state().aspectRatio);
    }
    // Read after the decoding wait and used up before the next one, since the state may be a
    // different one after each wait.
    const ImageStudioState& now = state();
    quelva::ImageGenerationsRepository::GenerateRequest request;
    request.aspectRatio = ratio;
    // Attachments and prompt are set only when there is something in them; otherwise the request's
    // own defaults stand.
    if (!attachments.isEmpty()) request.attachments = attachments;
    request.imageBytes = imageBytes;
    request.imageSize = imageOutputSizeValue(now.outputSize);
    if (!prompt.isEmpty()) request.prompt = prompt;
    request.resolution = imageResolutionValue(now.referenceResolution);
    request.id = target.value_or(QString());
    request.model = now.selectedModelId;
    auto sending = services_.generations->generateImageGeneration(std::move(request), guard.token());
    const quelva::JsonObject reply = co_await std::move(sending);
    if (!guard) co_return;
    const std::optional<QString> id = studioJsonText(reply.value(QStringLiteral("id")));
    const std::optional<QString> status = studioJsonText(reply.value(QStringLiteral("status")));
    const quelva::Json configs = reply.value(QStringLiteral("configs"));
    const std::optional<QString> runId =
        configs.isObject() ? studioJsonText(configs.value(QStringLiteral("runId"))) : std::nullopt;
    // A fresh copy, because typing and realtime messages go on during the request. The task is
    // found by its local id, as its position in the list may have changed.
    ImageStudioState next = state();
    for (ImageGenerationTask& task : next.tasks) {
      if (task.localId != localId) continue;
      task.id = id;
      task.runId = runId;
      task.status = taskStatusFromServer(status);
      break;
    }
    // A reply without an id leaves the open generation in place, whereas the run id is replaced
    // even by none.
    if (id) next.generationId = id;
    next.runId = runId;
    next.isProcessing = isRunningServerStatus(status);
    next.isSending = false;
    raiseImageStudioNotice(next, ImageStudioNotice::Kind::success, ImageStudioNotice::Text::requestSent);
    apply(std::move(next));
  } catch (...) {
    // Once the holder has closed, a failure is neither logged nor shown.
    if (!guard) co_return;
    const FailureReason why = imageStudioFailureReason(std::current_exception());
    QUELVA_CO_INFO(lcApp).noquote() << "[ImageStudio] generate failed:" << errorLogText(std::current_exception());
    ImageStudioState next = state();
    // Only the task is marked as failed. The picture, the prompt and the open generation stay, so
    // the user can press again.
    for (ImageGenerationTask& task : next.tasks) {
      if (task.localId == localId) task.status = ImageGenerationTaskStatus::failed;
    }
    next.isSending = false;
    raiseImageStudioNotice(next, ImageStudioNotice::Kind::error, ImageStudioNotice::Text::failure);
    // Kept as its reason, worded when shown.
    next.notice.reason = why;
    apply(std::move(next));
  }
}

QCoro::Task<void> ImageStudioBloc::openGeneration(QString id, std::optional<QString> thenRestoreId) {
  const Run guard = this->guard();
  try {
    auto finding = services_.generations->find(id, guard.token());
    const quelva::JsonObject reply = co_await std::move(finding);
    if (!guard) co_return;
    ImageStudioState next = state();
    next.isOpening = false;
    // Set only once the reply is here, so a failed opening leaves the earlier generation open.
    next.generationId = id;
    next.runId.reset();
    next.generationStatus = studioJsonText(reply.value(QStringLiteral("status")));
    next.isProcessing = isRunningServerStatus(next.generationStatus);
    const quelva::Json generations = reply.value(QStringLiteral("generations"));
    // Merged before the pointer is set, because the pointer is an index into this history.
    if (generations.isArray()) mergePersistedGenerations(next, generations, services_.untitledPrompt());
    setHistoryPointerToLatestGeneration(next, reply);
    bool restored = false;
    // An index outside the history, as with an empty one, restores nothing and so starts no
    // download.
    if (next.historyIndex >= 0 && next.historyIndex < next.history.size()) {
      restoreHistoryEntry(next, next.historyIndex);
      restored = true;
    }
    // Replaces the latest result restored above. If the id is not in the history, that latest
    // result stays on show.
    if (thenRestoreId) {
      for (qsizetype i = 0; i < next.history.size(); ++i) {
        if (next.history[i].id != *thenRestoreId) continue;
        restoreHistoryEntry(next, int(i));
        restored = true;
        break;
      }
    }
    // Both restores end in this one change, so the views do not see the step between them.
    apply(std::move(next));
    if (restored) (void)loadGeneratedImageBytes();
  } catch (...) {
    if (!guard) co_return;
    QUELVA_CO_INFO(lcApp).noquote() << "[ImageStudio] opening" << id << "failed:" << errorLogText(std::current_exception());
    ImageStudioState next = state();
    // Without this, every later OpenGeneration would be dropped.
    next.isOpening = false;
    raiseImageStudioNotice(next, ImageStudioNotice::Kind::error, ImageStudioNotice::Text::failure,
                           errorText(std::current_exception()));
    apply(std::move(next));
  }
}

QCoro::Task<std::optional<QByteArray>> ImageStudioBloc::exportBytes() {
  const ImageStudioState now = state();
  if (now.imageBytes && !now.imageBytes->isEmpty()) co_return now.imageBytes;
  const std::optional<QString> url = now.imageUrl();
  if (!url) co_return std::nullopt;
  // The bytes go to the caller and are not put in the state. Nothing of the holder is touched
  // after the wait, but callers have to check that they still exist themselves.
  auto fetching = fetchImageBytes(*url);
  std::optional<QByteArray> bytes = co_await std::move(fetching);
  co_return bytes;
}

QString ImageStudioBloc::saveImageInto(const QByteArray& bytes, const QString& baseName, const QString& extension,
                                       const QString& folder) const {
  return files_.saveInto(bytes, baseName, extension, folder);
}

QCoro::Task<GeneratedFileHandOver> ImageStudioBloc::handOverImage(QByteArray bytes, QString fileName,
                                                                  QString subject) {
  auto handing = files_.handOver(std::move(bytes), std::move(fileName), QStringLiteral("image/png"), std::move(subject));
  GeneratedFileHandOver handed = co_await std::move(handing);
  co_return handed;
}

QCoro::Task<std::optional<QByteArray>> ImageStudioBloc::fetchImageBytes(QString url) {
  quelva::HttpRequest request;
  request.method = "GET";
  request.path = url;
  request.maxResponseBytes = services_.maxImageBytes;
  request.cancelToken = guard().token();
  std::optional<QByteArray> bytes;
  try {
    auto sending = services_.images->send(std::move(request));
    const quelva::HttpResponse response = co_await std::move(sending);
    // Other replies leave the result empty, whether the client returns them or throws them as an
    // HttpError with a status: a 404 ends as "no picture" either way.
    if (response.statusCode() == 200) bytes = response.body();
  } catch (const quelva::HttpError& error) {
    // Another status is no picture; no reply at all is a failure.
    if (error.statusCode() == 0) throw;
  }
  co_return bytes;
}

QCoro::Task<void> ImageStudioBloc::loadSourceImage(QString url) {
  const Run guard = this->guard();
  try {
    auto fetching = fetchImageBytes(url);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!guard || !bytes || bytes->isEmpty()) co_return;
    // Sent as an event, so the picture is set by the same code as one that was picked or dropped.
    add(image_studio_event::SetSourceImage{*bytes, url});
  } catch (...) {
    if (!guard) co_return;
    QUELVA_CO_INFO(lcApp).noquote() << "[ImageStudio] picture" << url << "failed:" << errorLogText(std::current_exception());
    ImageStudioState next = state();
    raiseImageStudioNotice(next, ImageStudioNotice::Kind::error, ImageStudioNotice::Text::failedLoadImage,
                           errorText(std::current_exception()));
    apply(std::move(next));
  }
}

QCoro::Task<void> ImageStudioBloc::loadGeneratedImageBytes() {
  const Run guard = this->guard();
  // Copied to be compared after the wait: if A is downloading and B is restored meanwhile, the
  // addresses differ and A's bytes are dropped.
  const std::optional<QString> url = state().generatedImageUrl;
  if (!url) co_return;
  try {
    auto fetching = fetchImageBytes(*url);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!guard || !bytes) co_return;
    ImageStudioState next = state();
    // The merchant may have moved on to another picture meanwhile: a late
    // download never replaces the one on show.
    if (next.generatedImageUrl != url) co_return;
    next.imageBytes = *bytes;
    next.imageSourceUrl = url;
    // Outside edit mode the picture is only shown, and isEditing keeps its value.
    if (next.mode == AiStudioMode::edit) next.isEditing = true;
    apply(std::move(next));
  } catch (...) {
    // Logged without a notice: the address stays in the state, and exportBytes() can still
    // download from it. No guard is needed, as nothing of the holder is touched.
    QUELVA_CO_INFO(lcApp).noquote() << "Error loading generated image: " + errorLogText(std::current_exception());
  }
}

}  // namespace ravureda

#include "moc_image_studio_bloc.cpp"
