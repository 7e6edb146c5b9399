#include "quelva_ravureda/src/core/preferences_store.h"

#include "quelva_ravureda/src/core/app_log.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QPromise>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace ravureda {

namespace {

// QSettings reads "/" as a group separator and folds "//" into one, so keys
// that end in an address (popup history) would lose characters and could
// collide. Escaping keeps every key one flat, exact entry.
QString storageKey(const QString& name) {
  QString key = name;
  key.replace(QLatin1Char('%'), QLatin1String("%25"));
  key.replace(QLatin1Char('/'), QLatin1String("%2F"));
  key.replace(QLatin1Char('\\'), QLatin1String("%5C"));
  return key;
}

// The reverse of storageKey, read left to right so that an escape is never
// taken from the tail of another.
QString nameOfStorageKey(const QString& key) {
  QString name;
  name.reserve(key.size());
  for (qsizetype i = 0; i < key.size(); ++i) {
    const QStringView next = QStringView(key).mid(i, 3);
    if (next == u"%25") {
      name.append(u'%');
    } else if (next.compare(u"%2F", Qt::CaseInsensitive) == 0) {
      name.append(u'/');
    } else if (next.compare(u"%5C", Qt::CaseInsensitive) == 0) {
      name.append(u'\\');
    } else {
      name.append(key[i]);
      continue;
    }
    i += 2;
  }
  return name;
}

const char* statusText(QSettings::Status status) {
  switch (status) {
    case QSettings::AccessError: return "access error";
    case QSettings::FormatError: return "format error";
    case QSettings::NoError: break;
  }
  return "no error";
}

void warnUnreadable(const QString& name, const QVariant& raw) {
  qCWarning(lcApp).noquote() << "[PreferencesStore] ignoring unreadable value of" << name << ":" << raw.toString();
}

// A change of one key: its new value, or none when it is removed.
using Changes = QHash<QString, std::optional<QVariant>>;

// Puts `changes` into the INI file at `path`, beside what the file holds;
// the reason when the file cannot take them, empty when it did.
QString writeToFile(const QString& path, const Changes& changes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSettings file(path, QSettings::IniFormat);
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
    if (it.value())
      file.setValue(it.key(), *it.value());
    else
      file.remove(it.key());
  }
  file.sync();
  if (file.status() == QSettings::NoError) return {};
  return QStringLiteral("Cannot write the preferences file %1 (%2)")
      .arg(path, QString::fromLatin1(statusText(file.status())));
}

QFuture<void> finishedFuture() {
  QPromise<void> promise;
  promise.start();
  promise.finish();
  return promise.future();
}

}  // namespace

namespace preferences_detail {

// One preferences file of this program. `values` is what every store open on
// it reads and changes, on their one thread; the changes on their way to the
// file wait in `pending_`, which a worker of the global pool writes, one batch
// after another, taking every change made while the one before was written.
// The worker holds the file's state while it writes.
class SharedFile final : public std::enable_shared_from_this<SharedFile> {
 public:
  explicit SharedFile(QString path) : path_(std::move(path)) {}
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  [[nodiscard]] const QString& path() const { return path_; }

  void change(const QString& key, std::optional<QVariant> value) {
    const std::lock_guard lock(mutex_);
    pending_.insert(key, std::move(value));
    ++changes_;
    if (!writing_) startWriting();
  }

  QFuture<void> written() {
    const std::lock_guard lock(mutex_);
    if (pending_.isEmpty() && !writing_) return finishedFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    waiting_.emplace_back(changes_, promise);
    // Changes an earlier write could not take are tried again.
    if (!writing_) startWriting();
    return promise->future();
  }

  // Until no write is under way.
  void waitForWrites() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_; });
  }

  QHash<QString, QVariant> values;

 private:
  // With the lock held.
  void startWriting() {
    writing_ = true;
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->writeBatches(); });
  }

  // On the worker.
  void writeBatches() {
    std::unique_lock lock(mutex_);
    while (!pending_.isEmpty()) {
      const Changes batch = std::exchange(pending_, {});
      const quint64 upTo = changes_;
      lock.unlock();
      const QString failure = writeToFile(path_, batch);
      lock.lock();
      if (!failure.isEmpty()) {
        // Kept for the next write, behind any newer value of the same key.
        for (auto it = batch.cbegin(); it != batch.cend(); ++it)
          if (!pending_.contains(it.key())) pending_.insert(it.key(), it.value());
      }
      std::vector<std::shared_ptr<QPromise<void>>> answered;
      std::erase_if(waiting_, [&](const auto& waiter) {
        if (waiter.first > upTo) return false;
        answered.push_back(waiter.second);
        return true;
      });
      lock.unlock();
      if (!failure.isEmpty()) qCWarning(lcApp).noquote() << "[PreferencesStore]" << failure;
      for (const auto& promise : answered) {
        if (!failure.isEmpty())
          promise->setException(std::make_exception_ptr(PreferencesException(failure.toStdString())));
        promise->finish();
      }
      lock.lock();
      // A failed write is tried again with the next change, not at once;
      // at once only for a waiter that came while this one was answered,
      // which would otherwise hear nothing.
      if (!failure.isEmpty() && changes_ == upTo && waiting_.empty()) break;
    }
    // Nothing pending: the last write took every change, and a waiter that
    // came after its answer is answered now, as the writer stops under the
    // same lock (a later one starts a write of its own).
    std::vector<std::shared_ptr<QPromise<void>>> late;
    if (pending_.isEmpty())
      for (const auto& waiter : std::exchange(waiting_, {})) late.push_back(waiter.second);
    writing_ = false;
    lock.unlock();
    for (const auto& promise : late) promise->finish();
    idle_.notify_all();
  }

  const QString path_;
  std::mutex mutex_;
  std::condition_variable idle_;
  Changes pending_;
  // Changes made so far; a waiter is answered by the first write that
  // takes every change up to its count.
  quint64 changes_ = 0;
  bool writing_ = false;
  std::vector<std::pair<quint64, std::shared_ptr<QPromise<void>>>> waiting_;
};

namespace {

// The file's shared state while a store is open on it.
std::shared_ptr<SharedFile> openFile(const QString& iniPath, bool& opened) {
  static std::mutex mutex;
  static QHash<QString, std::weak_ptr<SharedFile>> files;
  const std::lock_guard lock(mutex);
  files.removeIf([](const auto& entry) { return entry.value().expired(); });
  std::weak_ptr<SharedFile>& slot = files[QFileInfo(iniPath).absoluteFilePath()];
  if (std::shared_ptr<SharedFile> file = slot.lock()) {
    opened = false;
    return file;
  }
  auto file = std::make_shared<SharedFile>(iniPath);
  slot = file;
  opened = true;
  return file;
}

}  // namespace

}  // namespace preferences_detail

std::unique_ptr<PreferencesStore> PreferencesStore::openDefault() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QString organisation = QCoreApplication::organizationName();
  if (organisation.isEmpty()) organisation = QStringLiteral("quelva");
  QString application = QCoreApplication::applicationName();
  if (application.isEmpty()) application = QStringLiteral("quelva_ravureda");
  return std::make_unique<PreferencesStore>(folder + QLatin1Char('/') + organisation + QLatin1Char('/') +
                                            application + QStringLiteral(".ini"));
}

PreferencesStore::PreferencesStore(const QString& iniPath) : file_([&iniPath] {
      bool opened = false;
      auto file = preferences_detail::openFile(iniPath, opened);
      if (!opened) return file;
      const QFileInfo info(iniPath);
      if (info.exists() && (!info.isFile() || !info.isReadable())) {
        throw PreferencesException(
            QStringLiteral("Cannot read the preferences file %1").arg(iniPath).toStdString());
      }
      const QSettings settings(iniPath, QSettings::IniFormat);
      if (settings.status() != QSettings::NoError) {
        throw PreferencesException(QStringLiteral("Cannot read the preferences file %1 (%2)")
                                       .arg(iniPath, QString::fromLatin1(statusText(settings.status())))
                                       .toStdString());
      }
      for (const QString& key : settings.allKeys()) file->values.insert(key, settings.value(key));
      return file;
    }()) {}

PreferencesStore::~PreferencesStore() { file_->waitForWrites(); }

QString PreferencesStore::filePath() const { return file_->path(); }

QFuture<void> PreferencesStore::written() const { return file_->written(); }

void PreferencesStore::onWriteFailure(QObject* context, std::function<void(const QString& reason)> failed) const {
  const QFuture<void> outcome = written();
  // A watcher of the context's own, which goes with it (a continuation with
  // a context would outlive a context deleted meanwhile). One set on a
  // future that has ended already hears its end on a later turn all the
  // same, so a write that failed at once is told too.
  auto* watcher = new QFutureWatcher<void>(context);
  QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, failed = std::move(failed)] {
    watcher->deleteLater();
    try {
      watcher->future().waitForFinished();
    } catch (const PreferencesException& error) {
      failed(QString::fromUtf8(error.what()));
    }
  });
  watcher->setFuture(outcome);
}

std::optional<QVariant> PreferencesStore::read(const QString& name) const {
  const auto found = file_->values.constFind(storageKey(name));
  if (found == file_->values.cend()) return std::nullopt;
  return *found;
}

QStringList PreferencesStore::suffixes(const QString& prefix) const {
  QStringList found;
  for (auto it = file_->values.cbegin(); it != file_->values.cend(); ++it) {
    const QString name = nameOfStorageKey(it.key());
    if (name.startsWith(prefix)) found.append(name.mid(prefix.size()));
  }
  return found;
}

void PreferencesStore::write(const QString& name, const QVariant& value) {
  const QString key = storageKey(name);
  file_->values.insert(key, value);
  file_->change(key, value);
}

void PreferencesStore::erase(const QString& name) {
  const QString key = storageKey(name);
  file_->values.remove(key);
  file_->change(key, std::nullopt);
}

QString PreferencesStore::documentPath(const PreferenceDocument& document) const {
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  if (!plainName.match(document.name).hasMatch() || document.name.startsWith(u'.'))
    throw PreferencesException(QStringLiteral("Not a document name: %1").arg(document.name).toStdString());
  const QFileInfo ini(file_->path());
  return ini.absolutePath() + QLatin1Char('/') + ini.completeBaseName() + QStringLiteral("_documents/") +
         document.name + QStringLiteral(".txt");
}

std::optional<QByteArray> PreferencesStore::readDocumentFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly))
    throw PreferencesException(
        QStringLiteral("Cannot read %1 (%2)").arg(path, file.errorString()).toStdString());
  return file.readAll();
}

void PreferencesStore::writeDocumentFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw PreferencesException(
        QStringLiteral("Cannot write %1 (%2)").arg(path, file.errorString()).toStdString());
}

qint64 PreferencesStore::appendToDocumentFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // Unbuffered: the bytes go to the file in one write, at its end.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ||
      file.write(bytes) != bytes.size())
    throw PreferencesException(
        QStringLiteral("Cannot write %1 (%2)").arg(path, file.errorString()).toStdString());
  return file.size();
}

void PreferencesStore::removeDocumentFile(const QString& path) {
  if (QFile::exists(path) && !QFile::remove(path))
    throw PreferencesException(QStringLiteral("Cannot remove %1").arg(path).toStdString());
}

std::optional<QString> PreferencesStore::get(const PreferenceDocument& document) const {
  const std::optional<QByteArray> bytes = readDocumentFile(documentPath(document));
  if (bytes) return QString::fromUtf8(*bytes);
  // Kept in the INI file by an earlier version.
  const std::optional<QVariant> older = read(document.name);
  if (!older) return std::nullopt;
  return convert<QString>(document.name, *older);
}

void PreferencesStore::set(const PreferenceDocument& document, const QString& text) {
  writeDocumentFile(documentPath(document), text.toUtf8());
  if (file_->values.contains(storageKey(document.name))) erase(document.name);
}

void PreferencesStore::remove(const PreferenceDocument& document) {
  removeDocumentFile(documentPath(document));
  if (file_->values.contains(storageKey(document.name))) erase(document.name);
}

template <>
std::optional<QString> PreferencesStore::convert<QString>(const QString& name, const QVariant& raw) {
  if (raw.canConvert<QString>()) return raw.toString();
  warnUnreadable(name, raw);
  return std::nullopt;
}

// INI keeps every value as text, so numbers and flags are parsed back here.
template <>
std::optional<double> PreferencesStore::convert<double>(const QString& name, const QVariant& raw) {
  bool ok = false;
  const double value = raw.toString().trimmed().toDouble(&ok);
  if (ok) return value;
  warnUnreadable(name, raw);
  return std::nullopt;
}

template <>
std::optional<int> PreferencesStore::convert<int>(const QString& name, const QVariant& raw) {
  bool ok = false;
  const int value = raw.toString().trimmed().toInt(&ok);
  if (ok) return value;
  warnUnreadable(name, raw);
  return std::nullopt;
}

template <>
std::optional<qint64> PreferencesStore::convert<qint64>(const QString& name, const QVariant& raw) {
  bool ok = false;
  const qint64 value = raw.toString().trimmed().toLongLong(&ok);
  if (ok) return value;
  warnUnreadable(name, raw);
  return std::nullopt;
}

template <>
std::optional<bool> PreferencesStore::convert<bool>(const QString& name, const QVariant& raw) {
  const QString text = raw.toString().trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  warnUnreadable(name, raw);
  return std::nullopt;
}

template <>
std::optional<QStringList> PreferencesStore::convert<QStringList>(const QString& name, const QVariant& raw) {
  // A one-element list comes back from INI as a plain text.
  if (raw.typeId() == QMetaType::QString) return QStringList{raw.toString()};
  if (raw.canConvert<QStringList>()) return raw.toStringList();
  warnUnreadable(name, raw);
  return std::nullopt;
}

}  // namespace ravureda
