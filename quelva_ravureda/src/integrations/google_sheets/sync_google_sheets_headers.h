#pragma once
// Writes the chosen columns as the header row of a sheet, through the
// platform. The store's settings page and a product's export dialog both
// use it.

#include "quelva/integrations/google_sheets_integration.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quelva {
class Actions;
}

namespace ravureda {

// Each column, in its order, as the sync body's map: "field", "name",
// "enabled", and "defaultValue" only when the column has one.
[[nodiscard]] QList<quelva::Json> googleSheetsHeaderColumns(const QList<quelva::GoogleSheetsColumn>& columns);

// Shows "Syncing headers..." over `context`, sends the header row through
// `actions` (which outlive the sync; none: the sync fails) and then says how
// it went, only while `context` is still shown. Never throws: every failure
// ends in its message.
QCoro::Task<void> syncGoogleSheetsHeaders(QPointer<QWidget> context, quelva::Actions* actions,
                                          QList<quelva::GoogleSheetsColumn> columns, QString spreadsheetId,
                                          QString sheetName, QString storeId);

}  // namespace ravureda
