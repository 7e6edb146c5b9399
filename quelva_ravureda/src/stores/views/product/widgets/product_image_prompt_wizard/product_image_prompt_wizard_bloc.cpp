/*
 * Holds the state of a picture wizard with three steps: choosing a template, choosing source
 * pictures and settings, and generating a picture to apply, share or download. Setters copy the
 * state, change the copy and publish it through the guard; those that alter what is generated
 * start from changed(), which drops the earlier picture and failure. Generation runs as an event:
 * generatePreview() locks the state, then handle() sends the request and polls when the reply has
 * no picture address yet. Share and download both fetch the bytes first and hold isExporting
 * meanwhile. After a co_await, the coroutines that change state test their run before touching it.
 */
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_bloc.h"

#include "quelva/attachments/attachment.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_object.h"
#include "quelva/files/file_object.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "timing/clock.h"

#include <QDateTime>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Reads of a generation before the wizard gives up, and the pause between.
constexpr int kPromptWizardPollReads = 30;
// The pause falls between reads only, so 30 reads have 29 pauses: about 58 seconds in all, plus
// the time the requests take.
constexpr auto kPromptWizardPollPause = 2s;
// The largest generated picture fetched for sharing or downloading.
constexpr qint64 kPromptWizardImageMaxBytes = 50LL * 1024 * 1024;

// Looked up at each call instead of being kept, so a text is worded in the language that is
// current when it is asked for.
const Translations& promptWizardTexts() { return LocaleSettings::instance().currentTranslations(); }

// Stands in when services_.now is not set. It reads the same clock that the polling pause sleeps
// on, so both follow one source of time.
QDateTime promptWizardLocalNow() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(ms.count()).toLocalTime();
}

}  // namespace

const QStringList& productImagePromptAspectRatios() {
  static const QStringList ratios{"1:1", "16:9", "9:16", "4:3", "3:4", "4:5", "9:32", "1:8", "8:1", "1:4", "4:1"};
  return ratios;
}

// Compares ids only; a source with the same id but other contents counts as selected.
bool ProductImagePromptWizardState::isSelected(const QString& sourceId) const {
  return std::any_of(selectedSources.cbegin(), selectedSources.cend(),
                     [&](const ProductImagePromptSource& s) { return s.id == sourceId; });
}

// The state stores the failure and not its wording, so the text is made anew at each call. Without
// a failure there is no message.
std::optional<QString> ProductImagePromptWizardState::errorMessage() const {
  if (!generationFailure) return std::nullopt;
  return _generationFailureText(*generationFailure, promptWizardTexts());
}

// The values are matched by position, so their order has to follow the fields of
// ProductImagePromptNextFacts. The size is cast because braces do not allow narrowing to int.
ProductImagePromptNextFacts ProductImagePromptWizardState::nextFacts() const {
  return {selectedTemplate.has_value(), int(selectedSources.size()), isGenerating, generatedImageUrl.has_value()};
}

// Starts from an empty state and then publishes the first real one, whose selection is picked from
// the sources just built. The body and the saver read inputs_ and services_, since the parameters
// have been moved from.
ProductImagePromptWizardBloc::ProductImagePromptWizardBloc(ProductImagePromptWizardInputs inputs, Services services,
                                                           QObject* parent)
    : Bloc(ProductImagePromptWizardState{}, EventOrder::latestWins, parent),
      inputs_(std::move(inputs)),
      services_(std::move(services)),
      saver_(std::make_unique<GeneratedFileSaver>(services_.share)) {
  ProductImagePromptWizardState initial;
  initial.sources = _buildInitialSources(inputs_.mainImageUrl, inputs_.mediaUrls, promptWizardTexts());
  initial.selectedSources = _initialSelection(initial.sources, inputs_.initialSelectedMediaIndex);
  guard().setState(std::move(initial));
}

// Closes in the destructor body, while the members of this class still exist; they are destroyed
// only after it.
ProductImagePromptWizardBloc::~ProductImagePromptWizardBloc() { close(); }

// The starting copy for an edit that makes the last result stale. It leaves isGenerating as it is
// and publishes nothing itself; the caller does that.
ProductImagePromptWizardState ProductImagePromptWizardBloc::changed() const {
  ProductImagePromptWizardState next = state();
  next.generatedImageUrl.reset();
  next.generationFailure.reset();
  return next;
}

// Copies state() and not changed(), so moving between steps keeps the picture and the failure. The
// old step has to be stored before it is overwritten.
void ProductImagePromptWizardBloc::moveTo(ProductImagePromptStep step) {
  ProductImagePromptWizardState next = state();
  next.previousStepIndex = int(next.step);
  next.step = step;
  guard().setState(std::move(next));
}

// Gives an exit only from the apply step. No value means that the wizard stays open, either
// because it moved one step on or because it could not go on.
std::optional<ProductImagePromptExit> ProductImagePromptWizardBloc::handleNext() {
  if (!canGoNext()) return std::nullopt;
  switch (state().step) {
    case ProductImagePromptStep::templateStep:
      moveTo(ProductImagePromptStep::customize);
      return std::nullopt;
    case ProductImagePromptStep::customize:
      moveTo(ProductImagePromptStep::apply);
      // Every pass generates anew, also after an earlier picture.
      generatePreview();
      return std::nullopt;
    case ProductImagePromptStep::apply:
      break;
  }
  const ProductImagePromptWizardState& now = state();
  if (!now.generatedImageUrl) return std::nullopt;
  // The first selected source goes with the result; with nothing selected, the first of all
  // sources does. With selection [b, a] the result carries b. Without any source there is no exit.
  std::optional<ProductImagePromptSource> source;
  if (!now.selectedSources.isEmpty()) {
    source = now.selectedSources.first();
  } else if (!now.sources.isEmpty()) {
    source = now.sources.first();
  }
  if (!source) return std::nullopt;
  return ProductImagePromptExit{
      ProductImagePromptWizardResult{*now.generatedImageUrl, ProductImagePromptApplyMode::append, *source}};
}

// Refused while a picture is being generated. From the first step it returns a default exit, which
// differs from no value: the latter means that the wizard stays open.
std::optional<ProductImagePromptExit> ProductImagePromptWizardBloc::handleBack() {
  if (state().isGenerating) return std::nullopt;
  switch (state().step) {
    case ProductImagePromptStep::apply:
      moveTo(ProductImagePromptStep::customize);
      return std::nullopt;
    case ProductImagePromptStep::customize:
      moveTo(ProductImagePromptStep::templateStep);
      return std::nullopt;
    case ProductImagePromptStep::templateStep:
      break;
  }
  return ProductImagePromptExit{};
}

// The properties are replaced as a whole by the new template's defaults, so values set for an
// earlier template are lost. The custom prompt, labels and sources stay.
void ProductImagePromptWizardBloc::selectTemplate(const quelva::ImagePromptTemplate& promptTemplate) {
  ProductImagePromptWizardState next = changed();
  next.props = templatePropsWithDefaults(promptTemplate);
  next.selectedTemplate = promptTemplate;
  guard().setState(std::move(next));
}

void ProductImagePromptWizardBloc::toggleSource(const QString& sourceId) {
  ProductImagePromptWizardState next = changed();
  const auto found = std::find_if(next.sources.cbegin(), next.sources.cend(),
                                  [&](const ProductImagePromptSource& s) { return s.id == sourceId; });
  // An unknown id returns before anything is published, so the present picture and failure stay in
  // the state.
  if (found == next.sources.cend()) return;
  next.selectedSources = toggledPromptSelection(next.selectedSources, *found);
  guard().setState(std::move(next));
}

// Labels are kept by source id and trimmed: " Front " is stored as "Front", while a text of blanks
// removes the label instead of storing an empty one.
void ProductImagePromptWizardBloc::setLabel(const QString& sourceId, const QString& text) {
  ProductImagePromptWizardState next = changed();
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    next.labels.remove(sourceId);
  } else {
    next.labels.insert(sourceId, trimmed);
  }
  guard().setState(std::move(next));
}

// Picks go before the existing sources and become selected. With no picks nothing is published, so
// an earlier picture is kept.
void ProductImagePromptWizardBloc::addLibraryPicks(const QList<quelva::FileObject>& files, qint64 stampMs) {
  const QList<ProductImagePromptSource> picks = libraryPickSources(files, stampMs, state().sources);
  if (picks.isEmpty()) return;
  ProductImagePromptWizardState next = changed();
  next.sources = picks + next.sources;
  // Each pick is put at the front in turn, so their order turns round: picks [a, b] before a
  // selection [c] give [b, a, c]. handleNext() reads the first entry.
  for (const ProductImagePromptSource& pick : picks)
    if (!next.isSelected(pick.id)) next.selectedSources.prepend(pick);
  guard().setState(std::move(next));
}

void ProductImagePromptWizardBloc::setCustomPrompt(const QString& text) {
  ProductImagePromptWizardState next = changed();
  next.customPrompt = text;
  guard().setState(std::move(next));
}

void ProductImagePromptWizardBloc::setAspectRatio(const QString& ratio) {
  ProductImagePromptWizardState next = changed();
  next.aspectRatio = ratio;
  guard().setState(std::move(next));
}

void ProductImagePromptWizardBloc::setOutputImageSize(const QString& size) {
  ProductImagePromptWizardState next = changed();
  next.outputImageSize = size;
  guard().setState(std::move(next));
}

void ProductImagePromptWizardBloc::setReferenceResolution(const QString& resolution) {
  ProductImagePromptWizardState next = changed();
  next.referenceResolution = resolution;
  guard().setState(std::move(next));
}

// Properties that are not an object, such as before a template is chosen, are replaced by an empty
// object so that the key has somewhere to go.
void ProductImagePromptWizardBloc::setProp(const QString& key, const quelva::Json& value) {
  ProductImagePromptWizardState next = changed();
  if (!next.props.isObject()) next.props = quelva::Json::object();
  next.props.set(key, value);
  guard().setState(std::move(next));
}

// Only changes what is shown, so it copies state() and keeps the picture, unlike the setters that
// use changed().
void ProductImagePromptWizardBloc::setShowAdvanced(bool on) {
  ProductImagePromptWizardState next = state();
  next.showAdvanced = on;
  guard().setState(std::move(next));
}

// Built from the current state at each call and not stored, so it reflects the latest properties
// and custom prompt.
QString ProductImagePromptWizardBloc::renderedPrompt() const {
  const ProductImagePromptWizardState& now = state();
  return _renderPrompt(now.selectedTemplate, now.props, now.customPrompt,
                       promptWizardTexts().imagePromptWizard().templateVariables());
}

QList<quelva::Attachment> ProductImagePromptWizardBloc::attachments() const {
  return promptGenerationAttachments(state().selectedSources, state().labels, state().selectedTemplate);
}

// Does nothing without a template or a selected source, so no lock is set that no run would
// release.
void ProductImagePromptWizardBloc::generatePreview() {
  if (!state().selectedTemplate || state().selectedSources.isEmpty()) return;
  // Generating at once, so that the bars lock before the event is handled.
  ProductImagePromptWizardState next = changed();
  next.isGenerating = true;
  guard().setState(std::move(next));
  add(product_image_prompt_event::GeneratePreview{});
}

// Turns the current state into one request and ends with either a picture or a failure in the
// state. The request is filled before the first co_await, so later edits do not reach it.
QCoro::Task<void> ProductImagePromptWizardBloc::handle(ProductImagePromptWizardEvent, Run run) {
  if (!state().selectedTemplate || state().selectedSources.isEmpty() || !services_.generations) {
    // generatePreview() has already set isGenerating, so leaving here without clearing it would
    // keep the wizard locked.
    ProductImagePromptWizardState idle = state();
    idle.isGenerating = false;
    run.setState(std::move(idle));
    co_return;
  }
  {
    ProductImagePromptWizardState starting = changed();
    starting.isGenerating = true;
    run.setState(std::move(starting));
  }
  quelva::ImageGenerationsRepository::GenerateRequest request;
  request.aspectRatio = state().aspectRatio;
  const QList<quelva::Attachment> attached = attachments();
  if (!attached.isEmpty()) request.attachments = attached;
  request.imageSize = state().outputImageSize;
  request.prompt = renderedPrompt();
  request.resolution = state().referenceResolution;
  request.storeId = inputs_.storeId;
  std::optional<QString> imageUrl;
  std::exception_ptr failure;
  try {
    auto generating = services_.generations->generateImageGeneration(std::move(request), run.token());
    const quelva::JsonObject reply = co_await std::move(generating);
    if (!run) co_return;
    // A reply that already has the address needs no polling. Otherwise its id is polled, and a
    // reply with neither counts as an invalid response.
    const QString direct = studioJsonText(reply.value(QStringLiteral("generatedImageUrl"))).value_or(QString());
    if (!direct.isEmpty()) {
      imageUrl = direct;
    } else {
      const QString id = studioJsonText(reply.value(QStringLiteral("id"))).value_or(QString());
      if (id.isEmpty()) throw ProductImagePromptFailure(PromptGenerationFailure::Kind::invalidResponse);
      auto polling = pollForGeneratedImage(id, run);
      const QString polled = co_await std::move(polling);
      if (!run) co_return;
      imageUrl = polled;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  // The state is copied again after the waits, so edits made during the generation survive; a copy
  // from before them would undo those edits.
  ProductImagePromptWizardState done = state();
  done.isGenerating = false;
  if (failure) {
    done.generationFailure = _generationFailure(failure);
  } else {
    done.generatedImageUrl = imageUrl;
  }
  run.setState(std::move(done));
}

// Returns the address or throws; an empty string comes back only when the run has ended, which the
// caller tests before using it. An exception from a single read also ends the polling, as nothing
// here catches it.
QCoro::Task<QString> ProductImagePromptWizardBloc::pollForGeneratedImage(QString generationId, Run run) {
  for (int read = 0; read < kPromptWizardPollReads; ++read) {
    if (read > 0) {
      co_await timing::clock().sleep(kPromptWizardPollPause);
      // The wizard went away or a newer generation began: no further read.
      if (!run) co_return QString();
    }
    auto finding = services_.generations->find(generationId, run.token());
    const quelva::JsonObject generation = co_await std::move(finding);
    if (!run) co_return QString();
    const QString status = studioJsonText(generation.value(QStringLiteral("status"))).value_or(QString());
    const QString url = studioJsonText(generation.value(QStringLiteral("generatedImageUrl"))).value_or(QString());
    // A finished status without an address is not accepted yet: the loop reads again after the
    // pause, as it does for a status it does not know.
    if ((status == u"completed" || status == u"published") && !url.isEmpty()) co_return url;
    if (status == u"failed" || status == u"cancelled") {
      // The most specific reason wins: the error of the generation itself, then the one inside
      // configs, then the general failure kind.
      std::optional<QString> error = studioJsonText(generation.value(QStringLiteral("error")));
      const quelva::Json configs = generation.value(QStringLiteral("configs"));
      if (!error && configs.isObject()) error = studioJsonText(configs.value(QStringLiteral("error")));
      if (error) throw ProductImagePromptFailure(*error);
      throw ProductImagePromptFailure(PromptGenerationFailure::Kind::generationFailed);
    }
  }
  throw ProductImagePromptFailure(PromptGenerationFailure::Kind::timeout);
}

// No value means that there is no picture to use: no address, no client, or a status other than
// 200. Other request errors are thrown, so callers need a try block.
QCoro::Task<std::optional<QByteArray>> ProductImagePromptWizardBloc::generatedImageBytes(quelva::CancelToken token) {
  const QString url = state().generatedImageUrl.value_or(QString()).trimmed();
  if (url.isEmpty() || !services_.plainClient) co_return std::nullopt;
  quelva::HttpRequest request;
  request.path = url;
  request.cancelToken = token;
  request.maxResponseBytes = kPromptWizardImageMaxBytes;
  std::optional<QByteArray> bytes;
  try {
    auto fetching = services_.plainClient->send(std::move(request));
    const quelva::HttpResponse response = co_await std::move(fetching);
    if (response.statusCode() == 200) bytes = response.body();
  } catch (const quelva::HttpError& error) {
    // Another status is no picture; a request that did not complete fails.
    if (error.kind() != quelva::HttpError::Kind::badResponse) throw;
  }
  co_return bytes;
}

// An address of blanks counts as none. When this returns false, generatedImageUrl holds a value,
// which share and download rely on when they dereference it.
bool ProductImagePromptWizardBloc::exportBlocked() const {
  return state().isExporting || state().isGenerating || state().generatedImageUrl.value_or(QString()).trimmed().isEmpty();
}

void ProductImagePromptWizardBloc::setExporting(bool on) {
  ProductImagePromptWizardState next = state();
  next.isExporting = on;
  guard().setState(std::move(next));
}

QCoro::Task<void> ProductImagePromptWizardBloc::shareGeneratedImage() {
  if (exportBlocked()) co_return;
  const Run own = guard();
  // Set before the first co_await, so a second press during the export is stopped by
  // exportBlocked().
  setExporting(true);
  const QString url = state().generatedImageUrl->trimmed();
  bool failed = false;
  try {
    auto fetching = generatedImageBytes(own.token());
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!own) co_return;
    if (bytes && !bytes->isEmpty()) {
      const QString extension = _fileExtensionFromUrl(url);
      QString name = _defaultGeneratedImageFileName(services_.now ? services_.now() : promptWizardLocalNow());
      // Drops the last four characters, so the default name has to end in a dot and three letters;
      // the extension taken from the address is added below.
      name.chop(4);
      // The share step copies the file where the merchant chooses.
      auto handing = saver_->handOver(*bytes, name + u'.' + extension, mimeTypeForImageExtension(extension), url);
      const GeneratedFileHandOver handed = co_await std::move(handing);
      if (!own) co_return;
      // A file that was not written is a failure. A known place opens its folder, and a result
      // with neither ends without a notice.
      if (handed.notWritten) failed = true;
      else if (handed.place) fileShareOrNative(services_.share).openContainingFolder(*handed.place);
    } else {
      // Without the picture only its address can be handed on; a clipboard
      // that did not take it is a failed share.
      if (!copyToClipboard(nativeClipboard(), url)) failed = true;
    }
  } catch (...) {
    failed = true;
  }
  if (!own) co_return;
  if (failed) emit notice(true, promptWizardTexts().imagePromptWizard().errors().shareFailed());
  setExporting(false);
}

// Unlike sharing, it has no fallback to the address: a missing or empty picture gives the load
// error.
QCoro::Task<void> ProductImagePromptWizardBloc::downloadGeneratedImage() {
  if (exportBlocked()) co_return;
  const Run own = guard();
  setExporting(true);
  const QString url = state().generatedImageUrl->trimmed();
  const auto& texts = promptWizardTexts().imagePromptWizard();
  std::optional<QString> error;
  std::optional<QString> saved;
  try {
    auto fetching = generatedImageBytes(own.token());
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!own) co_return;
    if (!bytes || bytes->isEmpty()) {
      error = texts.errors().loadFailed();
    } else {
      const QString extension = _fileExtensionFromUrl(url);
      QString name = _defaultGeneratedImageFileName(services_.now ? services_.now() : promptWizardLocalNow());
      name.chop(4);
      // A name already taken gets " (2)", " (3)"...: two downloads in one
      // minute keep both pictures.
      saved = saver_->saveInto(*bytes, name, extension, services_.downloadFolder);
    }
  } catch (...) {
  }
  if (!own) co_return;
  // An exception leaves both values empty and so ends in the last branch, as does an empty saved
  // path. Each finished download therefore emits exactly one notice before the lock is released.
  if (error) {
    emit notice(true, *error);
  } else if (saved && !saved->isEmpty()) {
    emit notice(false, texts.success().downloaded());
  } else {
    emit notice(true, texts.errors().downloadFailed());
  }
  setExporting(false);
}

}  // namespace ravureda

#include "moc_product_image_prompt_wizard_bloc.cpp"
