#pragma once
// The user's plain choices (theme, language, zoom, filters, popup history)
// kept in one INI file in the user's config folder. Each feature declares its
// keys once, in its `<feature>_preferences.h`, and reaches the file only
// through this store, so no key string is spelled twice.
//
// A choice is the store's at once: a read right after a set sees it. The
// file takes it on a worker thread, so no window waits for the disk; changes
// made while a write is under way go to the file together in the next one,
// the latest value of each key the one written. written() tells when the
// file holds them, or why it could not; a store destroyed waits for its
// writes, so a choice made just before the program ends is on disk.
//
// A long text that grows with use (a history of thousands of entries) is a
// document: it lives in a file of its own beside the INI file, so writing
// it does not rewrite every other choice, and writing a choice does not
// rewrite it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QObject;
template <typename T>
class QFuture;

namespace ravureda {

namespace preferences_detail {
class SharedFile;
}

// A key and the type of its value. Keys that carry a variable part (for
// example a popup's address) are made from a PreferenceKeyPrefix.
template <typename T>
struct PreferenceKey {
  QString name;
};

template <typename T>
struct PreferenceKeyPrefix {
  QString prefix;
  [[nodiscard]] PreferenceKey<T> with(const QString& suffix) const { return {prefix + suffix}; }
};

// A document's name; it is also its file's name, so it must be a plain name
// (letters, digits, '_', '-', '.').
struct PreferenceDocument {
  QString name;
};

// The file cannot be read or written (unreadable, malformed, or its folder
// not writable).
class PreferencesException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreferencesStore final {
 public:
  // The store of this user: "<config folder>/<organisation>/<application>.ini".
  [[nodiscard]] static std::unique_ptr<PreferencesStore> openDefault();

  // A store over the INI file at `iniPath` (tests use a temporary folder).
  // Throws PreferencesException when the file exists but cannot be read.
  explicit PreferencesStore(const QString& iniPath);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  [[nodiscard]] QString filePath() const;

  // The stored value, or none when the key is absent or its text does not
  // read as a T (a hand-edited file must not stop the program).
  template <typename T>
  [[nodiscard]] std::optional<T> get(const PreferenceKey<T>& key) const {
    const std::optional<QVariant> raw = read(key.name);
    if (!raw) return std::nullopt;
    return convert<T>(key.name, *raw);
  }

  // Replaces an earlier value at once and hands the change to the file (see
  // written() for its outcome).
  template <typename T>
  void set(const PreferenceKey<T>& key, const T& value) {
    write(key.name, QVariant::fromValue(value));
  }

  template <typename T>
  void remove(const PreferenceKey<T>& key) {
    erase(key.name);
  }

  template <typename T>
  [[nodiscard]] bool contains(const PreferenceKey<T>& key) const {
    return read(key.name).has_value();
  }

  // Finishes once the file holds every change made so far, or with a
  // PreferencesException saying why it cannot (the changes it could not take
  // stay in the store for this run, and go with the next write). Completes
  // on a worker thread: attach continuations with a context object, or await
  // it in a coroutine.
  [[nodiscard]] QFuture<void> written() const;
  // Calls `failed` with the reason, on `context`'s thread, when the file
  // cannot take the changes made so far; nothing when it does, or when
  // `context` is gone by then.
  void onWriteFailure(QObject* context, std::function<void(const QString& reason)> failed) const;

  // A document's text, or none when it was never written. A text an earlier
  // version kept in the INI file under the same name is read from there
  // until the document is first written. Throws PreferencesException when
  // the file exists but cannot be read.
  [[nodiscard]] std::optional<QString> get(const PreferenceDocument& document) const;
  // Replaces the document's file whole (written aside, then renamed over
  // it), and drops its older copy from the INI file. Throws
  // PreferencesException when it cannot be written.
  void set(const PreferenceDocument& document, const QString& text);
  void remove(const PreferenceDocument& document);
  // Where the document lives.
  [[nodiscard]] QString documentPath(const PreferenceDocument& document) const;

  // A document's file itself, at its documentPath(): these touch neither the
  // INI file nor a store, so a worker thread may use them. A missing file
  // reads as none. They throw PreferencesException when the file cannot be
  // read or written.
  [[nodiscard]] static std::optional<QByteArray> readDocumentFile(const QString& path);
  // Replaces the file whole: written aside, then renamed over it.
  static void writeDocumentFile(const QString& path, const QByteArray& bytes);
  // Adds `bytes` at the end of the file (made when missing) in one write,
  // leaving what is there untouched; returns the file's new size.
  static qint64 appendToDocumentFile(const QString& path, const QByteArray& bytes);
  static void removeDocumentFile(const QString& path);

  // The variable parts of every stored key made from `prefix`, in no
  // particular order.
  template <typename T>
  [[nodiscard]] QStringList suffixesOf(const PreferenceKeyPrefix<T>& prefix) const {
    return suffixes(prefix.prefix);
  }

 private:
  [[nodiscard]] std::optional<QVariant> read(const QString& name) const;
  [[nodiscard]] QStringList suffixes(const QString& prefix) const;
  void write(const QString& name, const QVariant& value);
  void erase(const QString& name);

  template <typename T>
  static std::optional<T> convert(const QString& name, const QVariant& raw);

  // The file's values and its writer, shared by every store open on the
  // same file in this program.
  const std::shared_ptr<preferences_detail::SharedFile> file_;
};

template <>
std::optional<QString> PreferencesStore::convert<QString>(const QString&, const QVariant&);
template <>
std::optional<double> PreferencesStore::convert<double>(const QString&, const QVariant&);
template <>
std::optional<int> PreferencesStore::convert<int>(const QString&, const QVariant&);
template <>
std::optional<qint64> PreferencesStore::convert<qint64>(const QString&, const QVariant&);
template <>
std::optional<bool> PreferencesStore::convert<bool>(const QString&, const QVariant&);
template <>
std::optional<QStringList> PreferencesStore::convert<QStringList>(const QString&, const QVariant&);

}  // namespace ravureda
