#pragma once
// One spreadsheet of the store's linked Google account, as the platform
// lists it. Its tabs are quelva::GoogleSheetsTab.

#include "quelva/core/record.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace ravureda {

struct GoogleSheetsFile {
  QString id;
  QString name;
  QString webViewLink;
  quelva::DateTime createdTime;
  quelva::DateTime modifiedTime;

  QUELVA_RECORD(GoogleSheetsFile, QF(id), QF(name), QF(webViewLink), QF(createdTime), QF(modifiedTime))
};

// Every item of the files reply, in its order; one item that is not a whole
// file (a key missing, a time that does not parse) fails the whole list.
[[nodiscard]] QList<GoogleSheetsFile> readGoogleSheetsFiles(const QList<quelva::JsonObject>& items);

// The spreadsheet's page on Google Sheets; the id, which comes from data or
// from what the merchant typed, is one encoded path segment.
[[nodiscard]] QUrl googleSheetsOpenUrl(const QString& spreadsheetId);

}  // namespace ravureda
