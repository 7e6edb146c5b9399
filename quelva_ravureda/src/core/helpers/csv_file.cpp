/*
 * Turns rows into CSV text and puts text or bytes into a file the user picked. The path of a save
 * is rows to text, text to UTF-8, then the dialog, then a write through a temporary file; a
 * cancelled dialog ends it before the disk is touched. Failures of the write leave as an exception
 * whose kind is worked out from both the system's and Qt's error.
 */
#include "quelva_ravureda/src/core/helpers/csv_file.h"

#include <QFileDialog>
#include <QSaveFile>

#include <cerrno>

namespace ravureda {

namespace {

bool csvNeedsQuotes(QStringView value) {
  for (const QChar c : value)
    if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') return true;
  return false;
}

// The prefix goes inside the quotes as it is, without doubling, so it must hold no double quote
// itself. The value a"b comes out as "a""b".
void appendQuotedCsvField(QString& out, QStringView prefix, QStringView value) {
  out += u'"';
  out += prefix;
  for (const QChar c : value) {
    if (c == u'"') out += u'"';
    out += c;
  }
  out += u'"';
}

}  // namespace

void appendCsvField(QString& out, QStringView value) {
  if (csvNeedsQuotes(value))
    appendQuotedCsvField(out, {}, value);
  else
    out += value;
}

void appendCsvTextField(QString& out, QStringView value) {
  if (!value.isEmpty()) {
    const QChar first = value.front();
    // With this test -5 is written as "'-5", quotes included, though it holds no character that
    // needs quoting.
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r') {
      appendQuotedCsvField(out, u"'", value);
      return;
    }
  }
  appendCsvField(out, value);
}

QCoro::Task<std::optional<QString>> SystemFileSaveDialog::chooseSavePath(QString suggestedName,
                                                                         QStringList extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
  // For the single extension csv the filter reads "CSV (*.csv)".
  const QString filter = extensions.join(QLatin1Char(' ')).toUpper() + QStringLiteral(" (") +
                         patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  const QString path = QFileDialog::getSaveFileName(parent_, QString(), suggestedName, filter);
  if (path.isEmpty()) co_return std::nullopt;
  co_return path;
}

FileSaveFailure fileSaveFailureOf(int fileError, int systemError, bool opening) {
  // The system's number is tried first because it is the more precise; Qt's error decides only
  // when that number is none of these.
  switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS: return FileSaveFailure::accessDenied;
    case ENOSPC:
    case EDQUOT: return FileSaveFailure::noSpace;
    default: break;
  }
  if (fileError == QFileDevice::PermissionsError) return FileSaveFailure::accessDenied;
  // Opening, it stands for too many open files; writing, for a full disk.
  if (fileError == QFileDevice::ResourceError && !opening) return FileSaveFailure::noSpace;
  return FileSaveFailure::unexpected;
}

void writeFileReplacing(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  bool opening = true;
  // Successful calls need not reset errno, so a value left from earlier work could otherwise be
  // taken for the cause of this failure.
  errno = 0;
  bool written = file.open(QIODevice::WriteOnly);
  if (written) {
    opening = false;
    // Only commit() renames the temporary file over the target. After a short write it is skipped,
    // and the old file stays as it was.
    written = file.write(bytes) == bytes.size() && file.commit();
  }
  if (!written) {
    // Read before anything else can change it.
    const int systemError = errno;
    throw FileSaveException(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString(),
                            fileSaveFailureOf(file.error(), systemError, opening));
  }
}

QCoro::Task<std::optional<QString>> saveStringToFile(FileSaveDialog& dialog, QString content, QString fileName) {
  const QByteArray bytes = content.toUtf8();
  QStringList extensions;
  extensions << QString::fromLatin1("csv");
  std::optional<QString> chosen = co_await dialog.chooseSavePath(fileName, extensions);
  if (!chosen) co_return std::nullopt;
  const QString path = *chosen;
  writeFileReplacing(path, bytes);
  co_return path;
}

// The rows {a; b,c} and {d} give a,"b,c" then CR LF then d. A row without values leaves an empty
// line.
QString csvText(const QList<QStringList>& rows) {
  QString out;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (r > 0) out += QStringLiteral("\r\n");
    const QStringList& row = rows[r];
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) out += u',';
      appendCsvField(out, row[c]);
    }
  }
  return out;
}

QCoro::Task<std::optional<QString>> saveCsvFile(FileSaveDialog& dialog, QList<QStringList> rows) {
  // The suggested name loses its extension and gets ".csv".
  QString fileName = QStringLiteral("shipping_rates.csv");
  // The last dot is at index 14, so the first 14 characters, "shipping_rates", are kept.
  fileName = fileName.left(fileName.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".csv");
  co_return co_await saveStringToFile(dialog, csvText(rows), fileName);
}

}  // namespace ravureda
