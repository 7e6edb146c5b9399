#include "quelva_ravureda/src/core/preferences_store.h"

#include "quelva_ravureda/src/core/app_log.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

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

}  // namespace

std::unique_ptr<PreferencesStore> PreferencesStore::openDefault() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QString organisation = QCoreApplication::organizationName();
  if (organisation.isEmpty()) organisation = QStringLiteral("quelva");
  QString application = QCoreApplication::applicationName();
  if (application.isEmpty()) application = QStringLiteral("quelva_ravureda");
  return std::make_unique<PreferencesStore>(folder + QLatin1Char('/') + organisation + QLatin1Char('/') +
                                            application + QStringLiteral(".ini"));
}

PreferencesStore::PreferencesStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
  const QFileInfo file(iniPath);
  if (file.exists() && (!file.isFile() || !file.isReadable())) {
    throw PreferencesException(
        QStringLiteral("Cannot read the preferences file %1").arg(iniPath).toStdString());
  }
  if (settings_->status() != QSettings::NoError) {
    throw PreferencesException(QStringLiteral("Cannot read the preferences file %1 (%2)")
                                   .arg(iniPath, QString::fromLatin1(statusText(settings_->status())))
                                   .toStdString());
  }
}

PreferencesStore::~PreferencesStore() = default;

QString PreferencesStore::filePath() const { return settings_->fileName(); }

std::optional<QVariant> PreferencesStore::read(const QString& name) const {
  const QString key = storageKey(name);
  if (!settings_->contains(key)) return std::nullopt;
  return settings_->value(key);
}

QStringList PreferencesStore::suffixes(const QString& prefix) const {
  QStringList found;
  for (const QString& key : settings_->allKeys()) {
    const QString name = nameOfStorageKey(key);
    if (name.startsWith(prefix)) found.append(name.mid(prefix.size()));
  }
  return found;
}

void PreferencesStore::write(const QString& name, const QVariant& value) {
  settings_->setValue(storageKey(name), value);
  flush("write");
}

void PreferencesStore::erase(const QString& name) {
  settings_->remove(storageKey(name));
  flush("remove");
}

QString PreferencesStore::documentPath(const PreferenceDocument& document) const {
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  if (!plainName.match(document.name).hasMatch() || document.name.startsWith(u'.'))
    throw PreferencesException(QStringLiteral("Not a document name: %1").arg(document.name).toStdString());
  const QFileInfo ini(settings_->fileName());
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
  if (settings_->contains(storageKey(document.name))) erase(document.name);
}

void PreferencesStore::remove(const PreferenceDocument& document) {
  removeDocumentFile(documentPath(document));
  if (settings_->contains(storageKey(document.name))) erase(document.name);
}

void PreferencesStore::flush(const char* action) {
  QDir().mkpath(QFileInfo(settings_->fileName()).absolutePath());
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw PreferencesException(QStringLiteral("Cannot %1 the preferences file %2 (%3)")
                                   .arg(QString::fromLatin1(action), settings_->fileName(),
                                        QString::fromLatin1(statusText(settings_->status())))
                                   .toStdString());
  }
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
