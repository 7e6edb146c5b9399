#pragma once
// Export of a store's orders to a Google spreadsheet. The platform fills the
// sheet; the client keeps the link and the columns.
#include "quelva/core/record.h"

namespace quelva {

struct GoogleSheetsColumn {
  std::optional<QString> field;  // the order field that fills the column
  QString name;                  // the column's header
  bool enabled = true;           // required on the wire
  Json defaultValue;             // any JSON value, kept exactly as read

  QUELVA_RECORD(GoogleSheetsColumn, QF(field), QF(name), QF(enabled), QF(defaultValue))
};

// The 22 columns a sheet gets when it names none, in sheet order, all enabled.
// Their headers are Arabic whatever the interface language.
[[nodiscard]] const QList<GoogleSheetsColumn>& defaultGoogleSheetsColumns();

struct GoogleSheetsIntegration {
  std::optional<QString> id;  // the linked spreadsheet; null while none is
  std::optional<QString> name;
  bool active = true;
  // The Google account grant as the platform stores it: never read inside,
  // written back unchanged.
  std::optional<JsonObject> oauth2;
  // Absent or null gives the default columns; an empty array stays empty.
  QList<GoogleSheetsColumn> columns = defaultGoogleSheetsColumns();
  JsonObject metadata;

  QUELVA_RECORD(GoogleSheetsIntegration, QF(id), QF(name), QF(active).orDefault(), QF(oauth2).credential(),
                QF(columns).orDefault(), QF(metadata).orDefault())
};

}  // namespace quelva
