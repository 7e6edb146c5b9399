/*
 * Runs the voice-over screen's logic: events change a copy of the state, which is then published
 * whole. Generating and playing run as coroutines that the event handler does not wait for, so
 * later events still get through, while loading the history holds them back. The player's signals
 * and a one-second timer publish states of their own in between. Code that has waited therefore
 * first checks that the bloc is still there and then reads the state afresh.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_bloc.h"

#include "modules/media/media_module.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva/core/date_time.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace ravureda {

namespace {

namespace vgev = voice_gen_event;

// The serial goes up by one with each notice, so the same error raised twice still gives two
// different states: kind and text are equal, but serial 3 becomes 4.
void raiseVoiceGenNotice(VoiceGenState& state, VoiceGenNotice::Kind kind, VoiceGenNotice::Text text,
                         QString detail = {}) {
  state.notice = VoiceGenNotice{kind, text, std::move(detail), state.notice.serial + 1};
}

// The task's request has ended: it leaves the list of running ones.
void finishVoiceGenTask(VoiceGenState& state, const QString& taskId, VoiceGenerationTaskStatus status) {
  // The entry stays in the list with its final status, and startGenerate relies on the last one
  // for its next id. isGenerating is left to the caller. Without a start time, onTick has nothing
  // more to measure.
  for (AiVoiceGenerationTaskEntry& task : state.tasks)
    if (task.id == taskId) task.status = status;
  state.generationStartedAt.reset();
  state.elapsed = std::chrono::milliseconds(0);
}

QString voiceGenAudioMimeType(const QString& url) {
  // The extension is looked for anywhere in the lower-cased address, so one followed by a query
  // still matches: "a.MP3?x=1" gives audio/mpeg. An address with none of the three is taken as
  // WAV.
  const QString lower = url.toLower();
  if (lower.contains(QLatin1String(".m4a")) || lower.contains(QLatin1String(".mp4"))) return QStringLiteral("audio/mp4");
  if (lower.contains(QLatin1String(".mp3"))) return QStringLiteral("audio/mpeg");
  return QStringLiteral("audio/wav");
}

}  // namespace

VoiceGenState initialVoiceGenState(const VoiceGenStart& start) {
  VoiceGenState state;
  if (start.initialPrompt && !start.initialPrompt->trimmed().isEmpty()) {
    state.script = start.initialPrompt->trimmed();
    // The revision goes up where the bloc itself replaces the script: here, when a history entry
    // is selected and when the script is cleared after a success. SetScript changes the text
    // without raising it.
    ++state.scriptRevision;
  }
  if (!start.initialStoreId && !start.initialProductId) return state;
  QList<quelva::Attachment> attachments;
  // With both ids given the list holds two attachments, the store first. A missing name becomes an
  // empty string and does not keep the attachment out.
  if (start.initialStoreId)
    attachments.append(quelva::StoreAttachment{*start.initialStoreId, start.initialStoreName.value_or(QString()), {}});
  if (start.initialProductId)
    attachments.append(
        quelva::ProductAttachment{*start.initialProductId, start.initialProductName.value_or(QString()), {}});
  state.attachments = std::move(attachments);
  return state;
}

VoiceGenBloc::VoiceGenBloc(VoiceGenServices services, const VoiceGenStart& start, QObject* parent)
    : Bloc(initialVoiceGenState(start), EventOrder::inOrder, parent), services_(std::move(services)), files_(services_.share, services_.shareFolder) {
  // A supplied factory takes precedence over the system player. The listeners are connected right
  // after, before any event can make the player report something.
  player_ = services_.players ? services_.players() : makeSystemAudioPlayer();
  listenToPlayer();
  if (services_.history) connect(services_.history, &VoiceOverHistory::entryAdded, this, &VoiceGenBloc::listEntry);
}

VoiceGenBloc::~VoiceGenBloc() {
  // The timer is stopped before the bloc closes, so no tick publishes a state while it is being
  // torn down.
  progress_.cancel();
  close();
  // The player's reports stop before it goes.
  if (player_) player_->disconnect(this);
}

QCoro::Task<void> VoiceGenBloc::handle(VoiceGenEvent event, Run run) {
  if (std::holds_alternative<vgev::LoadHistory>(event)) {
    // Awaited before the state is copied below: a copy taken earlier would miss whatever was
    // published during the read.
    co_await loadHistory(run);
    co_return;
  }
  // Branches that only change this copy fall through to the single publish at the end. Those that
  // hand over to other code return instead, because publishing this copy afterwards would undo the
  // states that code has set.
  VoiceGenState next = state();
  if (auto* e = std::get_if<vgev::SetScript>(&event)) {
    next.script = e->text;
  } else if (auto* e = std::get_if<vgev::SetAttachments>(&event)) {
    next.attachments = e->attachments;
  } else if (auto* e = std::get_if<vgev::SetModel>(&event)) {
    next.selectedModelId = e->modelId;
  } else if (auto* e = std::get_if<vgev::DefaultModel>(&event)) {
    // The default only fills a gap, so one that arrives late does not replace a model already
    // chosen.
    if (next.selectedModelId) co_return;
    next.selectedModelId = e->modelId;
  } else if (auto* e = std::get_if<vgev::SetVoice>(&event)) {
    next.selectedVoice = e->name;
  } else if (auto* e = std::get_if<vgev::SetEnhanceScript>(&event)) {
    next.enhanceScript = e->on;
  } else if (std::holds_alternative<vgev::Generate>(event)) {
    // Returns as soon as the request is under way, so the script and the selectors can still be
    // changed while it runs.
    startGenerate();
    co_return;
  } else if (auto* e = std::get_if<vgev::PlayAudio>(&event)) {
    // Only the latest of the presses that wait runs.
    pendingPlay_ = e->url;
    // Not awaited, so a further press can arrive while a source loads. If a run is under way, its
    // loop picks the new address up: with A loading, pressing B and then C leaves only C to run.
    if (!playing_) (void)runPlayback();
    co_return;
  } else if (std::holds_alternative<vgev::PauseAudio>(event)) {
    // The player reports its new state through the listeners.
    try {
      player_->pause();
    } catch (const std::exception& error) {
      next = state();
      raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::pause, QString::fromUtf8(error.what()));
      run.setState(std::move(next));
    }
    co_return;
  } else if (auto* e = std::get_if<vgev::SeekAudio>(&event)) {
    try {
      player_->seek(e->positionMs);
      // Read again because the player may have reported during the seek, and those reports publish
      // states of their own. The new position is shown at once, without waiting for a report.
      next = state();
      next.positionMs = e->positionMs;
    } catch (const std::exception& error) {
      next = state();
      raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::playback,
                          QString::fromUtf8(error.what()));
    }
  } else if (auto* e = std::get_if<vgev::SelectEntry>(&event)) {
    next.selectedHistoryAudioUrl = e->audioUrl;
    next.script = e->text;
    ++next.scriptRevision;
  }
  run.setState(std::move(next));
}

void VoiceGenBloc::startGenerate() {
  VoiceGenState next = state();
  // One request at a time; presses meanwhile are ignored.
  if (next.isGenerating || !services_.history) return;
  const QString text = next.script.trimmed();
  // Attachments alone are enough for a request; only blank text with no attachments is turned
  // down.
  if (text.isEmpty() && next.attachments.isEmpty()) {
    raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::noText);
    apply(std::move(next));
    return;
  }
  qint64 micros = quelva::DateTime::now().microsecondsSinceEpoch();
  // Two requests within one microsecond (or on a stopped test clock) keep
  // ids apart.
  if (!next.tasks.isEmpty()) micros = std::max(micros, next.tasks.last().id.toLongLong() + 1);
  const QString taskId = QString::number(micros);
  next.tasks.append(AiVoiceGenerationTaskEntry{taskId, VoiceGenerationTaskStatus::sending, text});
  next.isGenerating = true;
  // Taken from the steady clock, so a change to the system time during the request does not
  // distort the elapsed time; the id above uses the calendar clock.
  next.generationStartedAt = timing::clock().steadyNow();
  next.elapsed = std::chrono::milliseconds(0);
  // Filled from the copy before that is moved away on the next line. It carries the trimmed text,
  // while the script on screen keeps its blanks.
  VoiceOverRequest request{text, next.attachments, next.enhanceScript, next.selectedModelId, next.selectedVoice};
  apply(std::move(next));
  // Started before the request, because sendGenerate is what cancels it and a coroutine can run to
  // its end before the call returns. Started afterwards, the timer could outlive a request that
  // failed at once.
  progress_ = timing::clock().repeating(std::chrono::seconds(1), this, [this] { onTick(); });
  (void)sendGenerate(taskId, std::move(request));
}

void VoiceGenBloc::onTick() {
  VoiceGenState next = state();
  if (!next.generationStartedAt) return;
  // Measured from the start each time rather than adding a second per tick, so late ticks do no
  // harm: one that comes 3.2 seconds after the start shows 3200 ms.
  next.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow() -
                                                                        *next.generationStartedAt);
  apply(std::move(next));
}

QCoro::Task<void> VoiceGenBloc::sendGenerate(QString taskId, VoiceOverRequest request) {
  // Taken before the first wait. Once it turns false after a wait, no member may be touched, since
  // the bloc may be gone.
  const Run guard = this->guard();
  // The entry takes what the selectors show when the reply arrives.
  VoiceOverHistory::ChoicesNow choices = [self = QPointer<VoiceGenBloc>(this)]() -> std::optional<VoiceOverChoices> {
    if (!self) return std::nullopt;
    const VoiceGenState& now = self->state();
    return VoiceOverChoices{now.selectedModelId, now.selectedVoice, now.enhanceScript};
  };
  try {
    // The history's holder owns the request: its reply is kept even when
    // this screen has gone by then, and only the holder's part then runs.
    auto sending = services_.history->generate(std::move(request), std::move(choices));
    const VoiceOverOutcome outcome = co_await std::move(sending);
    if (!guard) co_return;
    progress_.cancel();
    // Read only now, since the user may have changed the selectors and the player may have
    // reported while the request ran.
    VoiceGenState next = state();
    if (!outcome.entry) {
      finishVoiceGenTask(next, taskId, VoiceGenerationTaskStatus::failed);
      // A failure text that is missing or blank leads to the general notice, so an empty message
      // is not shown.
      const QString why = outcome.failure
                              ? failureText(*outcome.failure, LocaleSettings::instance().currentTranslations()).trimmed()
                              : QString();
      if (why.isEmpty()) {
        raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::generationFailed);
      } else {
        raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::message, why);
      }
      next.isGenerating = false;
      apply(std::move(next));
      co_return;
    }
    // The entry is listed already (listEntry).
    finishVoiceGenTask(next, taskId, VoiceGenerationTaskStatus::completed);
    // Only the script and the selected entry are reset; attachments, model, voice and the enhance
    // switch stay for the next request.
    next.script.clear();
    ++next.scriptRevision;
    next.selectedHistoryAudioUrl.reset();
    // Noted before the state is moved away. The stop itself comes after the publish, so the state
    // the player's listener copies already holds the finished task.
    const bool stopPlayer = next.playerState == AudioPlayerState::playing;
    raiseVoiceGenNotice(next, VoiceGenNotice::Kind::success, VoiceGenNotice::Text::generated);
    next.isGenerating = false;
    apply(std::move(next));
    // A new voice-over stops what plays; the listeners take the change.
    if (stopPlayer) player_->stop();
  } catch (...) {
    // The exception may arrive after the screen has closed; then there is no state left to report
    // it in.
    if (!guard) co_return;
    progress_.cancel();
    QUELVA_CO_INFO(lcApp).noquote() << "[VoiceGen] generate failed:" << errorLogText(std::current_exception());
    VoiceGenState next = state();
    finishVoiceGenTask(next, taskId, VoiceGenerationTaskStatus::failed);
    raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::message,
                        errorText(std::current_exception()));
    next.isGenerating = false;
    apply(std::move(next));
  }
}

void VoiceGenBloc::listEntry(const AiVoiceHistoryEntry& entry) {
  // Kept apart from the shown list so that loadHistory can bring these entries in again when it
  // replaces that list with the stored one.
  visit_.append(entry);
  VoiceGenState next = state();
  next.history.append(entry);
  apply(std::move(next));
}

void VoiceGenBloc::listenToPlayer() {
  AudioPlayer* player = player_.get();
  connect(player, &AudioPlayer::stateChanged, this, [this](AudioPlayerState playerState) {
    VoiceGenState next = state();
    // Stays true from the end of a run until playing is reported again: completed sets it, a
    // stopped or paused report after that keeps it, playing clears it.
    runEnded_ = playerState == AudioPlayerState::completed ||
                (runEnded_ && playerState != AudioPlayerState::playing);
    if (playerState == AudioPlayerState::completed) {
      // The end: ready to play again from the start.
      next.playerState = AudioPlayerState::stopped;
      next.isBuffering = false;
      next.positionMs = 0;
    } else {
      next.playerState = playerState;
      // A state report of any kind ends the loading display, which is why playAudio stops the old
      // source before it shows loading.
      next.isBuffering = false;
    }
    apply(std::move(next));
  });
  connect(player, &AudioPlayer::positionChanged, this, [this](qint64 positionMs) {
    // A position reported after the end would move the display away from the 0 set on completion.
    if (runEnded_) return;
    VoiceGenState next = state();
    next.positionMs = positionMs;
    apply(std::move(next));
  });
  connect(player, &AudioPlayer::durationChanged, this, [this](qint64 durationMs) {
    VoiceGenState next = state();
    next.durationMs = durationMs;
    apply(std::move(next));
  });
  // A loaded source that broke off while playing: said, and nothing stays loading.
  connect(player, &AudioPlayer::playbackFailed, this, [this](const QString& code, const QString& message) {
    VoiceGenState next = state();
    // Only the loading mark is cleared here; a change of the player's state arrives through its
    // own signal.
    next.isBuffering = false;
    // A machine without a sound output is told as such: a retry would not help.
    const bool noOutput = code == QLatin1String(quelva_modules::kNoAudioOutputCode);
    raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error,
                        noOutput ? VoiceGenNotice::Text::noSound : VoiceGenNotice::Text::playback, message);
    apply(std::move(next));
  });
}

QCoro::Task<void> VoiceGenBloc::runPlayback() {
  const Run guard = this->guard();
  // Set before the first wait, so a press that comes meanwhile only leaves its address and does
  // not start a second loop.
  playing_ = true;
  while (pendingPlay_) {
    const QString url = *pendingPlay_;
    // Emptied before the wait, not after it; otherwise an address left during playAudio would be
    // wiped out.
    pendingPlay_.reset();
    co_await playAudio(url);
    if (!guard) co_return;
  }
  // There is no wait between the loop's last look at pendingPlay_ and this line, so a press cannot
  // fall between them and go unplayed.
  playing_ = false;
}

QCoro::Task<void> VoiceGenBloc::playAudio(QString url) {
  const Run guard = this->guard();
  try {
    const VoiceGenState& now = state();
    // A press on the address that is playing pauses it and on a paused one resumes it; both return
    // without loading anything.
    if (now.isPlaying(url)) {
      player_->pause();
      co_return;
    }
    if (now.isPaused(url)) {
      player_->resume();
      co_return;
    }
    // Worked out before the stop, because the stop can publish a new state.
    const bool switching = !now.isCurrent(url);
    // Stopped first: its report must not end the loading shown below.
    if (switching) player_->stop();
    // Also true for the same address after it has ended, as completion is stored as stopped. The
    // replay shows loading from 0 but skips setting the source again.
    if (switching || state().playerState == AudioPlayerState::stopped) {
      VoiceGenState next = state();
      next.isBuffering = true;
      next.positionMs = 0;
      next.durationMs.reset();
      apply(std::move(next));
    }
    if (switching) {
      auto loading = player_->setSourceUrl(QUrl(url), voiceGenAudioMimeType(url));
      co_await std::move(loading);
      if (!guard) co_return;
      VoiceGenState next = state();
      // The address becomes the current one only after its source has loaded, so a failed load
      // does not mark it as current.
      next.currentAudioUrl = url;
      apply(std::move(next));
    }
    const AudioPlayerState playerState = state().playerState;
    // The player may still stand at the end of the last run, so it goes back to the start before
    // it resumes.
    if (playerState == AudioPlayerState::stopped || playerState == AudioPlayerState::completed) player_->seek(0);
    player_->resume();
    // Fills in the length cleared above from what the player already knows, which matters on a
    // replay, where the source is not loaded again.
    seedDurationAndPosition();
  } catch (const std::exception& error) {
    if (!guard) co_return;
    VoiceGenState next = state();
    // A load that failed would otherwise leave the loading display on.
    next.isBuffering = false;
    raiseVoiceGenNotice(next, VoiceGenNotice::Kind::error, VoiceGenNotice::Text::playback,
                        QString::fromUtf8(error.what()));
    apply(std::move(next));
  }
}

void VoiceGenBloc::seedDurationAndPosition() {
  // A length of zero here is a length not known yet; the player's own
  // report of it is taken as it comes.
  VoiceGenState next = state();
  const std::optional<qint64> duration = player_->durationMs();
  if (duration && *duration >= 1) next.durationMs = duration;
  next.positionMs = player_->positionMs();
  apply(std::move(next));
}

// Has three results: the bytes for status 200, none when the server gave no usable audio, and an
// exception for other failures, which the caller has to handle.
QCoro::Task<std::optional<QByteArray>> VoiceGenBloc::fetchAudio(QString url) {
  quelva::HttpRequest request;
  request.method = "GET";
  request.path = url;
  request.maxResponseBytes = services_.maxAudioBytes;
  // Ties the download to this bloc's guard, so it can be cancelled through that token.
  request.cancelToken = guard().token();
  std::optional<QByteArray> bytes;
  try {
    auto sending = services_.downloads->send(std::move(request));
    const quelva::HttpResponse response = co_await std::move(sending);
    // A reply with another status that does not throw, such as 204, also ends as none.
    if (response.statusCode() == 200) bytes = response.body();
  } catch (const quelva::HttpError& error) {
    // Another status, or a body over the limit: no audio. No reply at all
    // is a failure of its own.
    if (error.kind() != quelva::HttpError::Kind::badResponse && error.kind() != quelva::HttpError::Kind::unknown) throw;
  }
  co_return bytes;
}

// The arguments are taken by value because the coroutine keeps its own copies over the wait, where
// references could outlive what they refer to.
QCoro::Task<GeneratedFileHandOver> VoiceGenBloc::handOverAudio(QByteArray bytes, QString text, QString subject) {
  const qint64 nowMs = quelva::DateTime::now().millisecondsSinceEpoch();
  auto handing = files_.handOver(std::move(bytes), voiceFileBaseName(text, nowMs) + QStringLiteral(".wav"),
                                 QStringLiteral("audio/wav"), std::move(subject));
  GeneratedFileHandOver handed = co_await std::move(handing);
  co_return handed;
}

QCoro::Task<void> VoiceGenBloc::loadHistory(Run run) {
  if (!services_.history) co_return;
  // Later events wait for the list; the screen goes on meanwhile.
  auto reading = services_.history->read();
  const std::optional<StoredVoiceHistory> stored = co_await std::move(reading);
  // When nothing could be read, the list stays as it is, with the entries added during this visit.
  if (!run || !stored) co_return;
  // Taken after the wait: listEntry may have published new entries during the read, and an older
  // copy would also roll back other changes.
  VoiceGenState next = state();
  // The voice-overs that came back before the read stay listed.
  next.history = visibleVoiceHistory(*stored, visit_);
  run.setState(std::move(next));
}

}  // namespace ravureda

#include "moc_voice_gen_bloc.cpp"
