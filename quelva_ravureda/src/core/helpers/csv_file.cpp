#include "quelva_ravureda/src/core/helpers/csv_file.h"

#include <QFileDialog>
#include <QSaveFile>

namespace ravureda {

namespace {

QString csvValue(const QString& value) {
  const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                     value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
  if (!quote) return value;
  QString escaped = value;
  escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

QCoro::Task<std::optional<QString>> SystemFileSaveDialog::chooseSavePath(QString suggestedName,
                                                                         QStringList extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
  const QString filter = extensions.join(QLatin1Char(' ')).toUpper() + QStringLiteral(" (") +
                         patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  const QString path = QFileDialog::getSaveFileName(parent_, QString(), suggestedName, filter);
  if (path.isEmpty()) co_return std::nullopt;
  co_return path;
}

QCoro::Task<std::optional<QString>> saveStringToFile(FileSaveDialog& dialog, QString content, QString fileName) {
  const QByteArray bytes = content.toUtf8();
  QStringList extensions;
  extensions << QString::fromLatin1("csv");
  std::optional<QString> chosen = co_await dialog.chooseSavePath(fileName, extensions);
  if (!chosen) co_return std::nullopt;
  const QString path = *chosen;
  // Written beside the target and renamed over it, so a failed write never
  // leaves half a file where the user's old one was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw FileSaveException(
        QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
  }
  co_return path;
}

QString csvText(const QList<QStringList>& rows) {
  QStringList lines;
  lines.reserve(rows.size());
  for (const QStringList& row : rows) {
    QStringList values;
    values.reserve(row.size());
    for (const QString& value : row) values << csvValue(value);
    lines << values.join(QLatin1Char(','));
  }
  return lines.join(QStringLiteral("\r\n"));
}

QCoro::Task<std::optional<QString>> saveCsvFile(FileSaveDialog& dialog, QList<QStringList> rows) {
  // The suggested name loses its extension and gets ".csv".
  QString fileName = QStringLiteral("shipping_rates.csv");
  fileName = fileName.left(fileName.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".csv");
  co_return co_await saveStringToFile(dialog, csvText(rows), fileName);
}

}  // namespace ravureda
