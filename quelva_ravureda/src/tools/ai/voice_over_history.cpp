/*
 * Sends a voice-over request, waits for the reply and records each playable result in a history
 * kept as two files: a journal that new entries are appended to, and a list the journal is folded
 * into. Appending happens directly in the call, while folding runs on a pool worker, either when
 * the journal grows past its bound or when the history is read. Two process-wide locks let appends
 * go on while a fold does its long work. Failures to store or load are logged, and callers get an
 * empty result or an unsaved entry rather than an exception.
 */
#include "quelva_ravureda/src/tools/ai/voice_over_history.h"

#include "quelva/actions/actions.h"
#include "quelva/core/coroutine_log.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_preferences.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <utility>

namespace ravureda {

// Not in the anonymous namespace: the history's coroutine frame, a type with
// linkage, holds one.
struct FoldedVoiceHistory {
  // Empty when the fold threw; callers test this field, not the text of `error`.
  std::optional<StoredVoiceHistory> stored;
  QString error;
};

namespace {

// The folds of the program, one at a time, and the journal's short reads
// and writes beside them.
std::mutex& voiceHistoryFoldLock() {
  static std::mutex lock;
  return lock;
}
std::mutex& voiceHistoryJournalLock() {
  static std::mutex lock;
  return lock;
}

// The fold and the reading on a worker of the global pool: thousands of
// entries take longer than a frame. The pool is waited for at quit, so a
// fold that started ends.
QFuture<FoldedVoiceHistory> foldVoiceHistoryOffThread(VoiceHistoryFiles files) {
  // A QPromise can be moved but not copied, so it is shared to keep the pool's task copyable.
  auto promise = std::make_shared<QPromise<FoldedVoiceHistory>>();
  QFuture<FoldedVoiceHistory> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, files = std::move(files)] {
    FoldedVoiceHistory folded;
    try {
      folded.stored = foldVoiceHistory(files);
    } catch (const std::exception& error) {
      folded.error = QString::fromUtf8(error.what());
    }
    promise->addResult(std::move(folded));
    promise->finish();
  });
  return future;
}

}  // namespace

VoiceHistoryFiles voiceHistoryFiles(PreferencesStore& preferences) {
  namespace keys = voice_gen_preferences;
  VoiceHistoryFiles files{preferences.documentPath(keys::kVoiceGenHistory),
                          preferences.documentPath(keys::kVoiceGenHistoryJournal),
                          preferences.documentPath(keys::kVoiceGenHistoryUnreadable)};
  // The files are read and written without the store from here on.
  if (!QFile::exists(files.history)) {
    if (const std::optional<QString> older = preferences.get(keys::kVoiceGenHistory))
      preferences.set(keys::kVoiceGenHistory, *older);
  }
  return files;
}

// Returns the length that `keep` compares with the journal's bound. The lines are built before the
// lock is taken, so a fold waits for the file access alone.
qint64 appendVoiceHistory(const VoiceHistoryFiles& files, const QList<AiVoiceHistoryEntry>& entries) {
  const QByteArray lines = voiceHistoryJournalLines(entries);
  const std::lock_guard journal(voiceHistoryJournalLock());
  return PreferencesStore::appendToDocumentFile(files.journal, lines);
}

StoredVoiceHistory foldVoiceHistory(const VoiceHistoryFiles& files) {
  const std::lock_guard fold(voiceHistoryFoldLock());
  QByteArray journalBytes;
  {
    // This scope must end before the journal is locked again below: the mutex is not recursive.
    // The lock order is fold first, then journal, and appending takes the second alone.
    const std::lock_guard journal(voiceHistoryJournalLock());
    journalBytes = PreferencesStore::readDocumentFile(files.journal).value_or(QByteArray());
  }
  const std::optional<QByteArray> bytes = PreferencesStore::readDocumentFile(files.history);
  // A missing file is passed on as no value, distinct from a file that is there but empty.
  StoredVoiceHistory stored = readVoiceHistory(bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt);
  // With nothing in the journal, reading the history writes no file.
  if (journalBytes.isEmpty()) return stored;
  const VoiceHistoryJournal journal = readVoiceHistoryJournal(journalBytes);
  // Both are copied before the merge, because `stored` then carries the text of the new list.
  const bool wasUnreadable = stored.unreadable;
  const QString unreadableText = stored.unreadableText;
  if (addVoiceHistoryJournal(stored, journal)) {
    // What was there is kept aside before a list is written in its place.
    if (wasUnreadable) PreferencesStore::writeDocumentFile(files.unreadable, unreadableText.toUtf8());
    // Written before the journal is trimmed: if this throws or the program stops here, the lines
    // are still in the journal for the next fold.
    PreferencesStore::writeDocumentFile(files.history, stored.text.toUtf8());
  }
  // The lines folded leave the journal; lines added since, and lines that
  // are no JSON, stay.
  const std::lock_guard journalLock(voiceHistoryJournalLock());
  const QByteArray now = PreferencesStore::readDocumentFile(files.journal).value_or(QByteArray());
  // Had 200 bytes been read and the journal grown to 260 meanwhile, the last 60 are kept, behind
  // the unreadable lines. If it no longer starts with what was read, all of it is kept.
  const QByteArray kept = journal.unreadableLines + (now.startsWith(journalBytes) ? now.mid(journalBytes.size()) : now);
  if (kept.isEmpty()) {
    PreferencesStore::removeDocumentFile(files.journal);
  } else if (kept != now) {
    PreferencesStore::writeDocumentFile(files.journal, kept);
  }
  return stored;
}

VoiceOverHistory::VoiceOverHistory(quelva::Actions& actions, PreferencesStore* preferences, QObject* parent)
    : QObject(parent), actions_(actions), preferences_(preferences) {}

VoiceOverHistory::~VoiceOverHistory() = default;

// The history may be destroyed during the wait, so after it members are reached only through
// `self`. The outcome still carries the entry then.
QCoro::Task<VoiceOverOutcome> VoiceOverHistory::generate(VoiceOverRequest request, ChoicesNow choices) {
  QPointer<VoiceOverHistory> self(this);
  std::optional<QList<quelva::Attachment>> sent;
  if (!request.attachments.isEmpty()) sent = request.attachments;
  auto sending = actions_.generateVoiceover(sent, request.enhanceScript, request.model, request.text, request.voiceName);
  const quelva::VoiceoverResult reply = co_await std::move(sending);
  VoiceOverOutcome outcome;
  // A success without an address has nothing to play: a failure.
  if (!reply.success || !reply.audioUrl || reply.audioUrl->trimmed().isEmpty()) {
    outcome.failure = aiFailureReason(reply);
    co_return outcome;
  }
  // Asked after the reply: if the request went out with voice A and `choices` now gives B, the
  // entry records B. The text remains that of the request.
  const std::optional<VoiceOverChoices> now = choices ? choices() : std::nullopt;
  const VoiceOverChoices made =
      now.value_or(VoiceOverChoices{request.model, request.voiceName, request.enhanceScript});
  AiVoiceHistoryEntry entry;
  entry.audioUrl = *reply.audioUrl;
  entry.text = request.text;
  entry.modelId = made.modelId;
  entry.voiceName = made.voiceName;
  entry.enhancedScript = made.enhancedScript;
  entry.createdAt = quelva::DateTime::now();
  // The program ending meanwhile leaves nothing to keep it in.
  if (self) self->keep(entry);
  outcome.entry = std::move(entry);
  co_return outcome;
}

// Null without a store or when finding the paths throws. A failure is not remembered, so the next
// call tries again; a success is cached.
const VoiceHistoryFiles* VoiceOverHistory::files() {
  if (!preferences_) return nullptr;
  if (!files_) {
    try {
      files_ = voiceHistoryFiles(*preferences_);
    } catch (const std::exception& error) {
      qCInfo(lcApp).noquote() << "Error loading voice history: " + QString::fromUtf8(error.what());
      return nullptr;
    }
  }
  return &*files_;
}

void VoiceOverHistory::keep(const AiVoiceHistoryEntry& entry) {
  // Queued first and cleared only once the append returns. If writing entry 1 fails, the call for
  // entry 2 writes both, in order.
  unwritten_.append(entry);
  if (const VoiceHistoryFiles* stored = files()) {
    try {
      const qint64 length = appendVoiceHistory(*stored, unwritten_);
      unwritten_.clear();
      if (length > kVoiceHistoryJournalBound) {
        // The continuation may run on the worker, so it touches the log and nothing of this
        // object. The fold has its own copy of the paths.
        foldVoiceHistoryOffThread(*stored).then([](const FoldedVoiceHistory& folded) {
          if (!folded.stored) qCInfo(lcApp).noquote() << "Error saving voice history: " + folded.error;
        });
      }
    } catch (const std::exception& error) {
      qCInfo(lcApp).noquote() << "Error saving voice history: " + QString::fromUtf8(error.what());
    }
  }
  // Emitted whether or not the entry reached the disk, so listeners can show it either way.
  emit entryAdded(entry);
}

QCoro::Task<std::optional<StoredVoiceHistory>> VoiceOverHistory::read() {
  const VoiceHistoryFiles* stored = files();
  if (!stored) co_return std::nullopt;
  QFuture<FoldedVoiceHistory> folding = foldVoiceHistoryOffThread(*stored);
  const FoldedVoiceHistory folded = co_await std::move(folding);
  if (!folded.stored) {
    QUELVA_CO_INFO(lcApp).noquote() << "Error loading voice history: " + folded.error;
    co_return std::nullopt;
  }
  // These errors do not discard the result: what could be read is still returned.
  for (const QString& error : folded.stored->errors)
    QUELVA_CO_INFO(lcApp).noquote() << "Error loading voice history: " + error;
  std::optional<StoredVoiceHistory> result = folded.stored;
  co_return result;
}

}  // namespace ravureda

#include "moc_voice_over_history.cpp"
