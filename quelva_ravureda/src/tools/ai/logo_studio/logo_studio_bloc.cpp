/*
 * Runs a logo generation from the request to the finished picture and then saves that picture or
 * sets it on a store. handle() changes the state for an event and launches the slow work as
 * separate coroutines, which it does not await, because events are handled in order and a wait
 * would hold up the next one. start() obtains the generation's id, the poll timer then drives
 * pollOnce() and read(), and download() and applyToStore() work from the result address. After a
 * wait the coroutines test their guard, and start() and read() also compare their round with
 * round_, before they touch the state.
 */
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"


#include <functional>

namespace ravureda {

namespace {

namespace logoev = logo_studio_event;

// A status that is missing or not a text gives none, which equals neither the failed nor the
// finished words in read(), so polling simply goes on.
std::optional<QString> logoStatusOf(const quelva::JsonObject& generation) {
  const quelva::Json status = generation.value(QStringLiteral("status"));
  if (!status.isString()) return std::nullopt;
  return status.toString();
}

}  // namespace

LogoStudioBloc::LogoStudioBloc(LogoStudioServices services, QObject* parent)
    : Bloc(LogoStudioState{}, EventOrder::inOrder, parent), services_(std::move(services)), files_(services_.share, services_.shareFolder) {}

LogoStudioBloc::~LogoStudioBloc() {
  stopPolling();
  close();
}

// Replaces the whole notice, so a reason from an earlier one is dropped. The serial is taken from
// the state being edited: after serial 4 comes 5, even when kind and text are the same.
void LogoStudioBloc::notify(LogoStudioState& next, LogoStudioNotice::Kind kind, LogoStudioNotice::Text text,
                            QString detail) {
  next.notice = LogoStudioNotice{kind, text, std::move(detail), std::nullopt, next.notice.serial + 1};
}

QCoro::Task<void> LogoStudioBloc::handle(LogoStudioEvent event, Run run) {
  LogoStudioState next = state();
  if (auto* e = std::get_if<logoev::SetColor>(&event)) {
    (e->index == 2 ? next.color2 : next.color1) = e->color;
  } else if (auto* e = std::get_if<logoev::SetAspectRatio>(&event)) {
    next.aspectRatio = e->ratio.isEmpty() ? QStringLiteral("1:1") : e->ratio;
  } else if (auto* e = std::get_if<logoev::SetAttachments>(&event)) {
    next.attachments = e->attachments;
  } else if (auto* e = std::get_if<logoev::Submit>(&event)) {
    if (next.generating) co_return;
    // The new round makes answers still on their way for the earlier one stale, and stopPolling()
    // ends its timer. The state is set before start() is called, because start() reads the
    // colours, ratio and attachments from state() and, as a QCoro task, runs at once up to its
    // first wait.
    const quint64 round = ++round_;
    stopPolling();
    next.generating = true;
    next.resultUrl.reset();
    next.error.reset();
    run.setState(std::move(next));
    (void)start(round, e->logoName.trimmed(), e->description.trimmed());
    co_return;
  } else if (std::holds_alternative<logoev::ClearResult>(event)) {
    // Also out of a generation still under way: its polling ends with it.
    stopPolling();
    next.generating = false;
    next.resultUrl.reset();
    next.generationId.reset();
    next.error.reset();
  } else if (auto* e = std::get_if<logoev::Download>(&event)) {
    if (!next.resultUrl || next.downloading) co_return;
    next.downloading = true;
    run.setState(std::move(next));
    (void)download(e->logoName);
    co_return;
  } else if (auto* e = std::get_if<logoev::ApplyToStore>(&event)) {
    if (!next.resultUrl || next.applying || !services_.storeSaver) co_return;
    next.applying = true;
    // Taken out before next is moved away, and handed over by value, so the store gets the logo
    // that was shown when the event was handled.
    const QString url = *next.resultUrl;
    run.setState(std::move(next));
    (void)applyToStore(e->storeId, url);
    co_return;
  }
  run.setState(std::move(next));
}

QCoro::Task<void> LogoStudioBloc::start(quint64 round, QString logoName, QString description) {
  const Run guard = this->guard();
  const LogoStudioState asked = state();
  const QList<quelva::Attachment> attachments = logoRequestAttachments(asked.attachments);
  std::optional<QList<quelva::Attachment>> sent;
  if (!attachments.isEmpty()) sent = attachments;
  using Kind = LogoStudioNotice::Kind;
  using Text = LogoStudioNotice::Text;
  try {
    auto starting = services_.actions->generateLogo(logoName, description, asked.color1, asked.color2,
                                                    asked.aspectRatio, sent, guard.token());
    const quelva::LogoGenerationResult result = co_await std::move(starting);
    // A later Submit has taken over when the rounds differ; its state must not be overwritten by
    // this older answer.
    if (!guard || round != round_) co_return;
    LogoStudioState next = state();
    if (!result.success || !result.id || result.id->isEmpty()) {
      // The progress card of an earlier generation would stay with nothing
      // behind it.
      next.generationId.reset();
      next.generating = false;
      notify(next, Kind::error, Text::startFailed);
      // Set after notify(), which would otherwise reset it to none.
      next.notice.reason = aiFailureReason(result);
      apply(std::move(next));
      co_return;
    }
    next.generationId = result.id;
    notify(next, Kind::success, Text::started);
    apply(std::move(next));
    startPolling();
  } catch (...) {
    if (!guard || round != round_) co_return;
    QUELVA_CO_INFO(lcApp).noquote() << "[LogoStudio] start failed:" << errorLogText(std::current_exception());
    LogoStudioState next = state();
    next.generationId.reset();
    next.generating = false;
    notify(next, Kind::error, Text::failure, logoStartFailureText(std::current_exception()));
    apply(std::move(next));
  }
}

// Forgetting the reading here matters as much as cancelling it: while reading_ is set, pollOnce()
// does nothing, so the next generation's first reading would be skipped.
void LogoStudioBloc::stopPolling() {
  poll_.cancel();
  // The earlier generation's reading, if one is under way, is of no use now.
  if (readToken_) readToken_->cancel();
  readToken_.reset();
  reading_.reset();
}

void LogoStudioBloc::startPolling() {
  stopPolling();
  poll_ = timing::clock().repeating(services_.pollInterval, this, [this] { pollOnce(); });
  // The first reading goes out at once instead of after one interval. With the default 2000 ms and
  // a first reading that takes 4500 ms, the ticks at 2000 and 4000 are skipped and the second
  // reading starts at 6000.
  pollOnce();
}

void LogoStudioBloc::pollOnce() {
  const std::optional<QString> id = state().generationId;
  if (!id || isClosed()) return;
  // One reading at a time: a slow platform is not asked again meanwhile.
  if (reading_) return;
  // Marked before read() is called, since read() runs at once up to its first wait and clears the
  // mark when done. Setting it afterwards could leave it set for good and stop all further
  // readings.
  reading_ = round_;
  readToken_ = std::make_shared<quelva::CancelToken>();
  (void)read(round_, *id, *readToken_);
}

QCoro::Task<void> LogoStudioBloc::read(quint64 round, QString id, quelva::CancelToken token) {
  const Run guard = this->guard();
  std::optional<quelva::JsonObject> generation;
  std::exception_ptr failure;
  try {
    auto finding = services_.generations->find(id, token);
    generation = co_await std::move(finding);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard) co_return;
  // Answers for an earlier generation change nothing.
  if (round != round_) co_return;
  // Cleared only after the round check above: for an older round these two members already belong
  // to the newer generation's reading.
  reading_.reset();
  readToken_.reset();
  // ClearResult keeps the round but removes the id, so this is what stops its late answer.
  if (state().generationId != id) co_return;
  LogoStudioState next = state();
  if (failure) {
    QUELVA_CO_INFO(lcApp).noquote() << "[LogoStudio] reading" << id << "failed:" << errorLogText(failure);
    // The timer is left running and generating stays true, so a reading that fails is tried again
    // at the next tick. A later finished answer with a picture clears this error.
    next.error = LogoStudioFailure{false, failureReason(failure)};
    apply(std::move(next));
    co_return;
  }
  const std::optional<QString> status = logoStatusOf(*generation);
  if (status == QLatin1String("failed")) {
    poll_.cancel();
    const quelva::Json error = generation->value(QStringLiteral("error"));
    const QString text = error.isString() ? error.toString().trimmed() : QString();
    // The text may be empty; logoStudioFailureText() then supplies the general wording.
    next.error = LogoStudioFailure{true, {FailureKind::platformMessage, 0, text}};
    next.generating = false;
    apply(std::move(next));
    co_return;
  }
  if (status == QLatin1String("completed") || status == QLatin1String("published")) {
    // A finished status without an address yet changes nothing, and the next tick asks again.
    if (const std::optional<QString> url = logoResultUrlOf(*generation)) {
      poll_.cancel();
      next.resultUrl = url;
      next.error.reset();
      next.generating = false;
      apply(std::move(next));
    }
  }
}

QCoro::Task<void> LogoStudioBloc::download(QString logoName) {
  const Run guard = this->guard();
  const QString url = state().resultUrl.value_or(QString());
  using Kind = LogoStudioNotice::Kind;
  using Text = LogoStudioNotice::Text;
  // Clears the downloading flag and posts the notice in one state change. It touches this object,
  // so after a wait it is called only once guard has been tested.
  const std::function finish = [this](Kind kind, Text text, QString detail) {
    LogoStudioState next = state();
    next.downloading = false;
    notify(next, kind, text, std::move(detail));
    apply(std::move(next));
  };
  std::optional<QByteArray> bytes;
  try {
    quelva::HttpRequest request;
    request.method = "GET";
    request.path = url;
    request.maxResponseBytes = services_.maxImageBytes;
    request.cancelToken = guard.token();
    auto fetching = services_.images->send(std::move(request));
    const quelva::HttpResponse response = co_await std::move(fetching);
    // Any other status leaves bytes empty and ends in the same message as an empty picture.
    if (response.statusCode() == 200) bytes = response.body();
  } catch (const quelva::HttpError& error) {
    // An answer with another status is a picture that is not there.
    if (error.statusCode() == 0) {
      if (guard) finish(Kind::error, Text::failure, errorText(std::current_exception()));
      co_return;
    }
  } catch (...) {
    if (guard) finish(Kind::error, Text::failure, errorText(std::current_exception()));
    co_return;
  }
  if (!guard) co_return;
  if (!bytes || bytes->isEmpty()) {
    finish(Kind::error, Text::failedLoadImage, {});
    co_return;
  }
  // The share step copies a file the program wrote.
  QString path;
  try {
    path = files_.writeCopy(*bytes, logoDownloadBaseName(logoName) + QStringLiteral(".png"));
  } catch (...) {
    finish(Kind::error, Text::failure, errorText(std::current_exception()));
    co_return;
  }
  {
    // The save dialog is the waiting from here on.
    LogoStudioState next = state();
    next.downloading = false;
    apply(std::move(next));
  }
  try {
    auto sharing = files_.share(path, mimeTypeForImageExtension(QStringLiteral("png")), url);
    const std::optional<QString> saved = co_await std::move(sharing);
    // Downloading was already cleared before the dialog, so leaving early here does not keep the
    // button disabled.
    if (!guard) co_return;
    // Nothing saved (the merchant closed the dialog): no message.
    if (!saved) co_return;
    finish(Kind::success, Text::downloaded, {});
  } catch (...) {
    if (guard) finish(Kind::error, Text::failure, errorText(std::current_exception()));
  }
}

QCoro::Task<void> LogoStudioBloc::applyToStore(QString storeId, QString url) {
  const Run guard = this->guard();
  using Kind = LogoStudioNotice::Kind;
  using Text = LogoStudioNotice::Text;
  try {
    // Only the logo address is set in the update; the store handed to the callback is not used.
    auto saving = services_.storeSaver->saveStore(storeId, [url](const quelva::Store&) {
      quelva::StoreUpdate update;
      update.logoUrl = url;
      return update;
    });
    co_await std::move(saving);
    if (!guard) co_return;
    if (services_.reloadStores) services_.reloadStores();
    LogoStudioState next = state();
    next.applying = false;
    notify(next, Kind::success, Text::applied);
    apply(std::move(next));
  } catch (...) {
    if (!guard) co_return;
    LogoStudioState next = state();
    next.applying = false;
    notify(next, Kind::error, Text::failure, errorText(std::current_exception()));
    apply(std::move(next));
  }
}

}  // namespace ravureda

#include "moc_logo_studio_bloc.cpp"
