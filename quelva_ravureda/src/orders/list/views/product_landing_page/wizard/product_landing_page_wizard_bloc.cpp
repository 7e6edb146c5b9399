/*
 * Turns the wizard's events into state changes and runs what its primary button starts: creating a
 * page, or one of two generation jobs. Each job first waits for a start reply that carries an id,
 * publishes that id, then polls until the answer says completed or failed. The image job also
 * listens to the user's realtime channel. Both jobs share one generation state, so starting either
 * cancels both poll timers, and a serial for each job lets answers to a superseded start be
 * dropped. Coroutines test their guard after an await before they touch the state again.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/core/date_time.h"
#include "quelva/files/file_service.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_bloc.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"

#include <QDebug>

namespace ravureda {

namespace {

namespace wzev = wizard_event;
using WizardStep = ProductLandingPageWizardStepId;
using WizardType = ProductLandingPageWizardType;

// The store attachment's label: the current store's name when the product
// belongs to it, else (none) the product's store id.
std::optional<QString> wizardStoreLabel(const std::optional<quelva::Store>& store, const quelva::Product& product) {
  if (store && store->id == product.storeId) return store->name;
  return std::nullopt;
}

// hasPresetProduct records how the wizard was opened. A later SetProduct replaces selectedProduct
// but leaves this flag as it is.
ProductLandingPageWizardState wizardInitialState(std::optional<quelva::Product> preset, QString name) {
  ProductLandingPageWizardState start;
  start.hasPresetProduct = preset.has_value();
  start.selectedProduct = std::move(preset);
  start.name = std::move(name);
  return start;
}

}  // namespace

// The first state is built from the preset and the name alone; no service is asked. Models
// therefore stay unchosen until a DefaultModels or a model event arrives.
ProductLandingPageWizardBloc::ProductLandingPageWizardBloc(ProductLandingPageWizardServices services,
                                                           std::optional<quelva::Product> preset, QString initialName,
                                                           QObject* parent)
    : Bloc(wizardInitialState(std::move(preset), std::move(initialName)), EventOrder::inOrder, parent),
      services_(std::move(services)) {}

// The timers and the realtime connection call back into this object, so they are stopped here,
// while the members still exist. QObject would drop the connection by itself only in its base
// destructor, after the members are gone.
ProductLandingPageWizardBloc::~ProductLandingPageWizardBloc() {
  aiPoll_.cancel();
  imagePoll_.cancel();
  disconnect(realtime_);
  close();
}

// Asked anew at each call, so a configuration that arrives later is picked up. Null when there is
// no provider or it has nothing yet, and the callers pass that null on.
const quelva::AppConfig* ProductLandingPageWizardBloc::config() const {
  return services_.config ? services_.config() : nullptr;
}

// Works on a copy of the state and publishes it once at the end. A branch that leaves early with
// co_return therefore changes nothing.
QCoro::Task<void> ProductLandingPageWizardBloc::handle(ProductLandingPageWizardEvent event, Run run) {
  ProductLandingPageWizardState next = state();
  if (auto* e = std::get_if<wzev::SetName>(&event)) {
    next.name = e->name;
  } else if (auto* e = std::get_if<wzev::SetProduct>(&event)) {
    next.selectedProduct = e->product;
  } else if (auto* e = std::get_if<wzev::ChooseType>(&event)) {
    // Every choice, the same one too, starts the flow again from the type step.
    next.wizardType = e->type;
    next.currentStepIndex = 0;
    next.previousStepIndex = 0;
    if (e->type == WizardType::template_) {
      // A template picked in an earlier pass must not count as chosen in the new one. The other
      // types leave the selection alone.
      next.selectedApiTemplate.reset();
      const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
      // The list is built at the first template choice that finds both a store and a templates
      // service, and is kept after that. Otherwise a later template choice tries again.
      if (store && !templates_ && services_.templates) {
        quelva::Json params = quelva::Json::object();
        params.set(QStringLiteral("store_id"), store->id);
        templates_ = std::make_unique<ProductLandingPageTemplateResourceController>(*services_.templates, params);
        next.hasTemplatesList = true;
      }
    }
  } else if (std::holds_alternative<wzev::Next>(event)) {
    // The flow depends on the state, so its length is taken from the copy. With four steps, index
    // 2 moves to 3, and at index 3 the event is ignored, which also keeps previousStepIndex.
    if (next.currentStepIndex >= next.flow().size() - 1) co_return;
    next.previousStepIndex = next.currentStepIndex;
    ++next.currentStepIndex;
  } else if (std::holds_alternative<wzev::Previous>(event)) {
    if (next.currentStepIndex <= 0) co_return;
    next.previousStepIndex = next.currentStepIndex;
    --next.currentStepIndex;
  } else if (auto* e = std::get_if<wzev::SelectImageTemplate>(&event)) {
    next.selectedImageTemplateIndex = e->index;
  } else if (auto* e = std::get_if<wzev::SelectApiTemplate>(&event)) {
    next.selectedApiTemplate = e->chosen;
  } else if (auto* e = std::get_if<wzev::SetAttachments>(&event)) {
    next.attachments = e->attachments;
  } else if (auto* e = std::get_if<wzev::SetPrompt>(&event)) {
    next.prompt = e->text;
  } else if (auto* e = std::get_if<wzev::SetAspectRatio>(&event)) {
    next.aspectRatio = e->ratio;
  } else if (auto* e = std::get_if<wzev::SetImageModel>(&event)) {
    next.imageModelId = e->id;
  } else if (auto* e = std::get_if<wzev::SetTextModel>(&event)) {
    next.textModelId = e->id;
  } else if (auto* e = std::get_if<wzev::SetImageSize>(&event)) {
    next.imageSize = e->size;
  } else if (auto* e = std::get_if<wzev::SetMediaResolution>(&event)) {
    next.mediaResolution = e->resolution;
  } else if (std::holds_alternative<wzev::DefaultModels>(event)) {
    // Both kinds of model are needed: if either list is empty, neither default is set. A model
    // that is already chosen stays, so the event can be sent again without undoing the user's
    // choice.
    const QList<quelva::AIModel> images = activeAiModelsWith(config(), QStringLiteral("image"));
    const QList<quelva::AIModel> texts = activeAiModelsWith(config(), QStringLiteral("text"));
    if (images.isEmpty() || texts.isEmpty()) co_return;
    if (!next.imageModelId) next.imageModelId = images.first().id;
    if (!next.textModelId) next.textModelId = texts.first().id;
  } else if (std::holds_alternative<wzev::Primary>(event)) {
    // press publishes its own states. Going on to the setState below would overwrite them with the
    // copy taken before the press.
    press();
    co_return;
  }
  run.setState(std::move(next));
}

// The effect and whether it may run both come from wizardPrimaryAction, so a Primary event sent
// while the button is disabled does nothing.
void ProductLandingPageWizardBloc::press() {
  const ProductLandingPageWizardState& now = state();
  const WizardPrimaryAction action = wizardPrimaryAction(now);
  // A busy button takes no press (a creation under way keeps it busy).
  if (!action.enabled || now.isCreating) return;
  using Effect = WizardPrimaryAction::Effect;
  // Goes straight to a named step and remembers where it came from. If the flow lacks that step,
  // indexOf gives -1 and the last step is taken: index 3 in a flow of four.
  const auto jumpTo = [this](WizardStep step) {
    ProductLandingPageWizardState next = state();
    const QList<WizardStep> steps = next.flow();
    next.previousStepIndex = next.currentStepIndex;
    const qsizetype at = steps.indexOf(step);
    next.currentStepIndex = int(at >= 0 ? at : steps.size() - 1);
    apply(std::move(next));
  };
  switch (action.effect) {
    case Effect::none: return;
    case Effect::next: {
      // The same move as the Next event, but published through apply, because press has no Run of
      // its own.
      ProductLandingPageWizardState next = now;
      if (next.currentStepIndex >= next.flow().size() - 1) return;
      next.previousStepIndex = next.currentStepIndex;
      ++next.currentStepIndex;
      apply(std::move(next));
      return;
    }
    // The task is dropped, not awaited: the coroutine carries on after press returns. It catches a
    // failed request itself and reports it by signal, as nobody is left to receive the exception.
    case Effect::createEmpty: (void)createPage(WizardCreation::empty); return;
    case Effect::createFromTemplate: (void)createPage(WizardCreation::fromTemplate); return;
    case Effect::createFromImage: (void)createPage(WizardCreation::fromImage); return;
    case Effect::generateImage:
      // The step changes first because the coroutine runs at once up to its first wait. An early
      // failure, such as a missing product, then already shows on the generate step.
      jumpTo(WizardStep::generate);
      (void)startImageGeneration();
      return;
    case Effect::retryImage: {
      // A retry stays on the current step and clears the old failure before it starts again.
      ProductLandingPageWizardState next = now;
      next.generationState = WizardGenerationState::idle;
      next.failure = WizardFailure::none;
      next.reason = {};
      apply(std::move(next));
      (void)startImageGeneration();
      return;
    }
    case Effect::generateAi:
      jumpTo(WizardStep::aiGenerate);
      (void)startAiGeneration();
      return;
    case Effect::retryAi: {
      ProductLandingPageWizardState next = now;
      next.generationState = WizardGenerationState::idle;
      next.failure = WizardFailure::none;
      next.reason = {};
      // startAiGeneration does not clear this id, so without the reset the failed job's id would
      // stay in the state until the new job's id arrives.
      next.aiJobId.reset();
      apply(std::move(next));
      (void)startAiGeneration();
      return;
    }
    case Effect::openAiPage: (void)openAiPage(); return;
  }
}

// Leaves the poll timers alone: the code that reads a failed status cancels its timer before it
// calls this. A call without a reason replaces any earlier reason with the default one.
void ProductLandingPageWizardBloc::fail(WizardFailure failure, FailureReason reason) {
  ProductLandingPageWizardState next = state();
  next.generationState = WizardGenerationState::failed;
  next.failure = failure;
  next.reason = std::move(reason);
  apply(std::move(next));
}

// ---- the AI landing-page job ------------------------------------------------

QCoro::Task<void> ProductLandingPageWizardBloc::startAiGeneration() {
  const Run guard = this->guard();
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  const std::optional<quelva::Product> product = state().selectedProduct;
  if (!product || !store || !services_.actions) {
    fail(WizardFailure::selectProduct);
    co_return;
  }
  // Marks this start as the current one. If the first start has serial 1 and a second makes it 2,
  // the first one's late reply finds 1 != 2 and leaves the state alone.
  const quint64 serial = ++aiSerial_;
  ProductLandingPageWizardState next = state();
  next.generationState = WizardGenerationState::generating;
  next.failure = WizardFailure::none;
  next.reason = {};
  // The ids of an earlier result go, so openAiPage cannot open the previous page while a new one
  // is being made.
  next.aiLandingPageId.reset();
  next.aiStoreId.reset();
  // apply gets a copy here, because next is still read below for the attachments, the name and the
  // prompt.
  apply(next);
  // The image poll stops too: its outcome would be written to the same generationState, failure
  // and reason that this job now uses.
  imagePoll_.cancel();
  aiPoll_.cancel();
  const QList<quelva::Attachment> attachments =
      wizardRequestAttachments(*product, wizardStoreLabel(store, *product), next.attachments, false);
  try {
    auto starting = services_.actions->generateAiLandingPage(attachments, next.name.trimmed(), product->id,
                                                             next.prompt.trimmed(), store->id, guard.token());
    const quelva::AiLandingPageStartResult reply = co_await std::move(starting);
    if (!guard || serial != aiSerial_) co_return;
    // A success without a job id counts as a failure, since there would be nothing to poll. The
    // reply's own reason is preferred, with the general failure as fallback.
    if (!reply.success || !reply.jobId || reply.jobId->isEmpty()) {
      if (const std::optional<FailureReason> why = aiFailureReason(reply)) {
        fail(WizardFailure::message, *why);
      } else {
        fail(WizardFailure::generationFailed);
      }
      co_return;
    }
    ProductLandingPageWizardState started = state();
    started.aiJobId = reply.jobId;
    apply(std::move(started));
    // The job id must be in the state by now, because pollAiJob reads it from there and returns
    // without one.
    startAiPolling();
  } catch (...) {
    // An error from a superseded start is dropped; reporting it would mark the newer job as
    // failed.
    if (guard && serial == aiSerial_) fail(WizardFailure::message, failureReason(std::current_exception()));
  }
}

// The direct call asks for the status at once, so a quick job need not wait for the first tick.
void ProductLandingPageWizardBloc::startAiPolling() {
  imagePoll_.cancel();
  aiPoll_ = timing::clock().repeating(kAiJobPollInterval, this, [this] { pollAiJob(); });
  pollAiJob();
}

void ProductLandingPageWizardBloc::pollAiJob() {
  const std::optional<QString> jobId = state().aiJobId;
  if (!jobId || jobId->isEmpty() || !services_.actions) return;
  // The job's previous status request is still out: this tick is skipped.
  if (aiPollInFlight_ == aiSerial_) return;
  // The marker holds the serial rather than a plain flag: a request still out for job 1 does not
  // hold back the first poll of job 2. Zero means that no request is out.
  aiPollInFlight_ = aiSerial_;
  (void)sendAiPoll(aiSerial_, *jobId);
}

// The job id is taken by value because it is compared again after the wait, when a reference to
// the caller's string would no longer be valid.
QCoro::Task<void> ProductLandingPageWizardBloc::sendAiPoll(quint64 serial, QString jobId) {
  const Run guard = this->guard();
  try {
    auto asking = services_.actions->getAiLandingPageJobStatus(jobId, guard.token());
    const quelva::AiLandingPageJobStatus reply = co_await std::move(asking);
    if (!guard) co_return;
    // Cleared before the check for an outdated answer, and only if the marker is still this
    // request's. A late answer for serial 1 must not clear the marker of serial 2.
    if (aiPollInFlight_ == serial) aiPollInFlight_ = 0;
    // An answer about a job that is no longer the current one.
    if (serial != aiSerial_ || state().aiJobId != jobId) co_return;
    // A completed status without a page id is not an end: neither branch applies and the next tick
    // asks again.
    if (reply.status == QLatin1String("completed") && reply.landingPageId && !reply.landingPageId->isEmpty()) {
      const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
      if (!store) co_return;  // polling goes on until a store is current
      aiPoll_.cancel();
      ProductLandingPageWizardState done = state();
      done.generationState = WizardGenerationState::completed;
      done.aiLandingPageId = reply.landingPageId;
      // The store is fixed at completion, so that openAiPage can hand it on together with the
      // page.
      done.aiStoreId = store->id;
      apply(std::move(done));
    } else if (reply.status == QLatin1String("failed")) {
      aiPoll_.cancel();
      if (const std::optional<FailureReason> why = aiFailureReason(reply)) {
        fail(WizardFailure::message, *why);
      } else {
        fail(WizardFailure::generationFailed);
      }
    }
  } catch (...) {
    // The next tick asks again.
    if (guard && aiPollInFlight_ == serial) aiPollInFlight_ = 0;
  }
}

// ---- the landing-page image -------------------------------------------------

QCoro::Task<void> ProductLandingPageWizardBloc::startImageGeneration() {
  const Run guard = this->guard();
  const std::optional<quelva::Product> product = state().selectedProduct;
  // Unlike the AI page job, this one can start without a current store, which only serves to label
  // the store attachment.
  if (!product || !services_.actions) {
    fail(WizardFailure::selectProduct);
    co_return;
  }
  const quint64 serial = ++imageSerial_;
  ProductLandingPageWizardState next = state();
  next.generationState = WizardGenerationState::generating;
  next.failure = WizardFailure::none;
  next.reason = {};
  // With the id gone, a late realtime event about the previous image matches nothing and is
  // ignored.
  next.imageGenerationId.reset();
  next.generatedImageUrl.reset();
  apply(next);
  aiPoll_.cancel();
  imagePoll_.cancel();
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  // Pictures still uploading stay out of the request: the platform cannot read them.
  const QList<quelva::Attachment> attachments =
      wizardRequestAttachments(*product, wizardStoreLabel(store, *product), next.attachments, true);
  const QString prompt = next.prompt.trimmed();
  // The prompt wins and the name stands in for it: a prompt of blanks with the name "Lamp " sends
  // "Lamp". If both are blank, fail replaces the generating state set above, so the wizard does
  // not hang in it.
  const QString text = prompt.isEmpty() ? next.name.trimmed() : prompt;
  if (text.isEmpty()) {
    fail(WizardFailure::enterName);
    co_return;
  }
  const QList<quelva::AIModel> images = activeAiModelsWith(config(), QStringLiteral("image"));
  const QList<quelva::AIModel> texts = activeAiModelsWith(config(), QStringLiteral("text"));
  // Both lists must hold a model, because the results of chooseLandingPageModel below are
  // dereferenced without a check.
  if (images.isEmpty() || texts.isEmpty()) {
    fail(WizardFailure::noModels);
    co_return;
  }
  quelva::Actions::ImageLandingPageRequest request;
  request.text = text;
  request.attachments = attachments;
  // Without a chosen built-in template, templateData keeps its default.
  if (const std::optional<int> row = next.imageTemplateIndex())
    request.templateData = builtInLandingPageTemplates().at(*row).toJson();
  request.aspectRatio = imageAspectRatioValue(next.aspectRatio);
  request.imageModel = chooseLandingPageModel(images, next.imageModelId)->id;
  request.textModel = chooseLandingPageModel(texts, next.textModelId)->id;
  request.mediaResolution = imageResolutionValue(next.mediaResolution);
  request.imageSize = imageOutputSizeValue(next.imageSize);
  try {
    auto starting = services_.actions->generateImageLandingPage(std::move(request), guard.token());
    const quelva::ImageLandingPageResult reply = co_await std::move(starting);
    if (!guard || serial != imageSerial_) co_return;
    if (!reply.success || !reply.id || reply.id->isEmpty()) {
      if (const std::optional<FailureReason> why = aiFailureReason(reply)) {
        fail(WizardFailure::message, *why);
      } else {
        fail(WizardFailure::imageStartFailed);
      }
      co_return;
    }
    ProductLandingPageWizardState started = state();
    started.imageGenerationId = reply.id;
    apply(std::move(started));
    // Comes after the id is published: polls and realtime events are both matched against the id
    // in the state.
    followImageGeneration();
  } catch (...) {
    if (guard && serial == imageSerial_) fail(WizardFailure::message, failureReason(std::current_exception()));
  }
}

void ProductLandingPageWizardBloc::followImageGeneration() {
  // The user's channel is shared with the other screens that follow it; it
  // is joined once, and the poll does not wait for it: while the connection
  // is down the poll alone follows the record.
  if (!events_ && services_.userEvents) {
    events_ = services_.userEvents();
    if (events_)
      realtime_ = connect(events_.get(), &quelva::UserImageGenerationEvents::changed, this,
                          [this](const quelva::Json& record) { onRealtime(record); });
  }
  imagePoll_.cancel();
  // Each generation gets a new timer, while the realtime connection stays and serves later
  // generations as well.
  imagePoll_ = timing::clock().repeating(kImagePollInterval, this, [this] { pollImageRecord(); });
  pollImageRecord();
}

void ProductLandingPageWizardBloc::onRealtime(const quelva::Json& record) {
  if (isClosed() || !isLandingPageGenerationEvent(record)) return;
  const quelva::Json id = record.value(QStringLiteral("id"));
  // The id may come as a JSON string or as a number. A number is written out, so 42 becomes "42"
  // and can be compared with the id text in the state.
  const QString text = id.isString() ? id.toString() : id.dumpString();
  if (!state().imageGenerationId || *state().imageGenerationId != text) return;
  applyImageRecord(record);
}

// Realtime events and poll answers both end up here, so whichever brings the final status first
// stops the timer.
void ProductLandingPageWizardBloc::applyImageRecord(const quelva::Json& record) {
  const quelva::Json statusValue = record.value(QStringLiteral("status"));
  const QString status = statusValue.isString() ? statusValue.toString() : QString();
  const std::optional<QString> url = wizardGeneratedImageUrl(record);
  // A finished status counts only together with an image address. Without one, as with a status
  // not named here, nothing changes and polling goes on.
  if ((status == QLatin1String("completed") || status == QLatin1String("published")) && url) {
    imagePoll_.cancel();
    ProductLandingPageWizardState done = state();
    done.generationState = WizardGenerationState::completed;
    done.generatedImageUrl = url;
    apply(std::move(done));
  } else if (status == QLatin1String("failed")) {
    imagePoll_.cancel();
    if (const std::optional<QString> error = wizardGenerationError(record)) {
      fail(WizardFailure::message, FailureReason{FailureKind::platformMessage, 0, *error});
    } else {
      fail(WizardFailure::generationFailed);
    }
  }
}

void ProductLandingPageWizardBloc::pollImageRecord() {
  // A tick sends nothing unless a generation is still running, for instance after a realtime event
  // has already settled it.
  const ProductLandingPageWizardState& now = state();
  if (!now.imageGenerationId || now.imageGenerationId->isEmpty() ||
      now.generationState != WizardGenerationState::generating || !services_.generations)
    return;
  if (imagePollInFlight_ == imageSerial_) return;
  imagePollInFlight_ = imageSerial_;
  (void)sendImagePoll(imageSerial_, *now.imageGenerationId);
}

QCoro::Task<void> ProductLandingPageWizardBloc::sendImagePoll(quint64 serial, QString id) {
  const Run guard = this->guard();
  try {
    auto fetching = services_.generations->find(id, guard.token());
    const quelva::JsonObject record = co_await std::move(fetching);
    if (!guard) co_return;
    if (imagePollInFlight_ == serial) imagePollInFlight_ = 0;
    // A newer generation started meanwhile.
    if (serial != imageSerial_ || state().imageGenerationId != id) co_return;
    // A realtime event may have settled the generation while this request was out. Its answer must
    // not then be applied over that result.
    if (state().generationState != WizardGenerationState::generating) co_return;
    applyImageRecord(quelva::Json(record));
  } catch (...) {
    // A failed request does not fail the generation; freeing the marker lets the next tick ask
    // again.
    if (guard && imagePollInFlight_ == serial) imagePollInFlight_ = 0;
  }
}

std::optional<double> ProductLandingPageWizardBloc::estimatedPriceDzd() const {
  const ProductLandingPageWizardState& now = state();
  // The price is given on the confirm step only; elsewhere there is none.
  if (now.currentStepId() != WizardStep::confirm) return std::nullopt;
  const quelva::AppConfig* configuration = config();
  const quelva::AiCalculator calculator = aiCalculatorFor(configuration);
  const QList<quelva::AIModel> images = activeAiModelsWith(configuration, QStringLiteral("image"));
  // With no active image model to price, the calculator's general estimate is used.
  if (images.isEmpty()) return calculator.estimateImageLandingPage().userCostDzd;
  const QString modelId = chooseLandingPageModel(images, now.imageModelId)->id;
  // Audio the request carries, and the store and the product it always adds.
  int attachments = 0;
  // Audio with a blank value is not counted, and pictures are passed on separately as the
  // reference image count. One filled and one blank audio with a chosen product give 1 + 2 = 3.
  for (const quelva::Attachment& attachment : now.attachments)
    if (attachment.is<quelva::AudioAttachment>() && !attachment.value().trimmed().isEmpty()) ++attachments;
  if (now.selectedProduct) attachments += 2;
  return estimateImageGenerationUserCostDzd(calculator, attachments, imageOutputSizeValue(now.imageSize),
                                            imageResolutionValue(now.mediaResolution), modelId,
                                            referenceImageCountForEstimate(now.attachments));
}

QCoro::Task<void> ProductLandingPageWizardBloc::uploadReferenceBytes(QByteArray bytes) {
  const Run guard = this->guard();
  if (!guard || !services_.files) co_return;
  const quelva::DateTime now = quelva::DateTime::now();
  ProductLandingPageWizardState next = state();
  // The placeholder shows the picture at once and is the key for finding its entry later, as the
  // list may change during the upload. Time and list length both go into it, to tell pastes apart.
  const QString pending = createPendingReferenceUrl(now.microsecondsSinceEpoch(), next.attachments.size());
  next.attachments.append(quelva::ImageAttachment{pending, std::nullopt, std::nullopt});
  apply(std::move(next));
  try {
    auto uploading = uploadPastedLandingReference(*services_.files, std::move(bytes), now.millisecondsSinceEpoch());
    const QString stored = co_await std::move(uploading);
    if (!guard) co_return;
    // The state is read anew, so that edits made during the upload are kept. Publishing the copy
    // from before the wait would undo them.
    ProductLandingPageWizardState done = state();
    if (replacePendingReference(done.attachments, pending, stored)) apply(std::move(done));
  } catch (...) {
    if (!guard) co_return;
    ProductLandingPageWizardState failed = state();
    removePendingReferences(failed.attachments, {pending});
    apply(std::move(failed));
    // Passed on to whoever awaits the task, after the placeholder has been removed. If the guard
    // no longer holds, the error ends here.
    throw;
  }
}

// ---- pages ------------------------------------------------------------------

QCoro::Task<void> ProductLandingPageWizardBloc::createPage(WizardCreation creation) {
  const Run guard = this->guard();
  const ProductLandingPageWizardState now = state();
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  // These checks, and those for the template and the image below, come before isCreating is set. A
  // creation that cannot start therefore does not leave the button busy.
  if (!now.selectedProduct || !store || !services_.pages) co_return;
  quelva::ProductLandingPageCreate create;
  switch (creation) {
    case WizardCreation::empty: create.defaults = quelva::emptyLandingPageDefaults(); break;
    case WizardCreation::fromTemplate:
      if (!now.selectedApiTemplate) co_return;
      create.defaults = now.selectedApiTemplate->defaults;
      break;
    case WizardCreation::fromImage:
      if (!now.generatedImageUrl) co_return;
      create.defaults = quelva::defaultsWithImageUrl(*now.generatedImageUrl);
      break;
  }
  create.name = now.name.trimmed();
  create.productId = now.selectedProduct->id;
  create.storeId = store->id;
  ProductLandingPageWizardState busy = now;
  // From here press ignores the button, so a second press cannot create a second page. Only the
  // failure path below clears the flag.
  busy.isCreating = true;
  apply(std::move(busy));
  try {
    auto creating = services_.pages->create(std::move(create), {}, guard.token());
    const quelva::ProductLandingPage page = co_await std::move(creating);
    if (!guard) co_return;
    // The button stays busy: the wizard is left, covered or handed back.
    emit pageCreated(page, creation);
  } catch (...) {
    if (!guard) co_return;
    // Starts from the current state, not from the copy taken at the start, so that changes made
    // while waiting survive. The flag is cleared before the signal, so listeners already find the
    // button usable.
    ProductLandingPageWizardState again = state();
    again.isCreating = false;
    apply(std::move(again));
    emit creationFailed(errorText(std::current_exception()));
  }
}

QCoro::Task<void> ProductLandingPageWizardBloc::openAiPage() {
  const Run guard = this->guard();
  const std::optional<QString> pageId = state().aiLandingPageId;
  // The store saved at completion is used, not the current one, so switching stores meanwhile
  // cannot pair the page with another store.
  const std::optional<QString> storeId = state().aiStoreId;
  if (!pageId || !storeId || !services_.pages) co_return;
  try {
    auto finding = services_.pages->find(*pageId, guard.token());
    const quelva::ProductLandingPage page = co_await std::move(finding);
    if (!guard) co_return;
    emit aiPageReady(page, *storeId);
  } catch (...) {
    if (!guard) co_return;
    // The generation stays completed and its ids are kept, so the button can try to open the page
    // again.
    qWarning().noquote() << "[ProductLandingPageWizard] the AI page could not be read:"
                         << errorLogText(std::current_exception());
    emit aiPageFailed();
  }
}

}  // namespace ravureda

#include "moc_product_landing_page_wizard_bloc.cpp"
