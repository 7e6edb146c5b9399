/*
 * Turns the platform's file items into spreadsheet records and builds the web address of a
 * spreadsheet from its id.
 */
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_file.h"

#include "quelva/core/record_codec.h"

namespace ravureda {

QUELVA_DEFINE_RECORD(GoogleSheetsFile)

QList<GoogleSheetsFile> readGoogleSheetsFiles(const QList<quelva::JsonObject>& items) {
  QList<GoogleSheetsFile> files;
  files.reserve(items.size());
  for (const quelva::JsonObject& item : items) files.append(GoogleSheetsFile::fromJson(quelva::Json(item)));
  return files;
}

QUrl googleSheetsOpenUrl(const QString& spreadsheetId) {
  // Encoded by hand: QUrl would keep "/" and read "?" as the query's start.
  const QByteArray segment = QUrl::toPercentEncoding(spreadsheetId);
  // The id "a/b?c" gives the segment "a%2Fb%3Fc"; percent-encoded bytes are plain ASCII, so
  // fromLatin1 loses nothing.
  return QUrl(QStringLiteral("https://docs.google.com/spreadsheets/d/") + QString::fromLatin1(segment),
              QUrl::StrictMode);
}

}  // namespace ravureda
