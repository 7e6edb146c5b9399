/*
 * Turns columns into the JSON maps of the sync body and runs one header sync, from the loading
 * message to the outcome message. The coroutine takes its arguments by value and watches the
 * widget through a QPointer, since the widget may be destroyed during the request. A failure is
 * kept as text, so that the loading message is closed first on either outcome.
 */
#include "quelva_ravureda/src/integrations/google_sheets/sync_google_sheets_headers.h"

#include "quelva/actions/actions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <optional>
#include <stdexcept>

namespace ravureda {
namespace {

// The pointer is null once the widget is destroyed, so the first test guards the second. A hidden
// widget counts as gone too.
bool headerSyncCallerShown(const QPointer<QWidget>& context) { return context && context->isVisible(); }

}  // namespace

QList<quelva::Json> googleSheetsHeaderColumns(const QList<quelva::GoogleSheetsColumn>& columns) {
  QList<quelva::Json> maps;
  maps.reserve(columns.size());
  for (const quelva::GoogleSheetsColumn& column : columns) {
    quelva::Json map = quelva::Json::object();
    // A column without a field still carries this key, with a default-constructed value, whereas
    // "defaultValue" is left out altogether.
    map.set(QStringLiteral("field"), column.field ? quelva::Json(*column.field) : quelva::Json());
    map.set(QStringLiteral("name"), column.name);
    map.set(QStringLiteral("enabled"), column.enabled);
    if (!column.defaultValue.isNull()) map.set(QStringLiteral("defaultValue"), column.defaultValue);
    maps.append(std::move(map));
  }
  return maps;
}

QCoro::Task<void> syncGoogleSheetsHeaders(QPointer<QWidget> context, quelva::Actions* actions,
                                          QList<quelva::GoogleSheetsColumn> columns, QString spreadsheetId,
                                          QString sheetName, QString storeId) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().integrations().googleSheets();
  std::optional<SnackBarId> loading;
  if (headerSyncCallerShown(context)) {
    try {
      loading = SnackbarContextX::showLoadingSnackBar(context, texts.syncingHeaders());
    } catch (const std::logic_error&) {
      // Not in a window: the sync runs without its messages.
    }
  }
  std::optional<QString> failure;
  try {
    // Thrown inside the try, so that null `actions` end in the log and the error message like a
    // failed request.
    if (!actions) throw std::logic_error("Google Sheets header sync without the platform's actions");
    QList<quelva::Json> maps = googleSheetsHeaderColumns(columns);
    auto request = actions->syncHeaders(std::move(maps), spreadsheetId, sheetName, storeId);
    co_await std::move(request);
  } catch (...) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Google Sheets header sync:" << errorLogText(std::current_exception());
    failure = errorText(std::current_exception());
  }
  // Closed by its id and before the check of `context`, so the message also goes when the widget
  // was hidden or destroyed meanwhile.
  if (loading) SnackBarQueue::instance().close(*loading);
  if (!headerSyncCallerShown(context)) co_return;
  // Looked up again because the language may have changed during the wait.
  const auto& now = LocaleSettings::instance().currentTranslations().app().integrations().googleSheets();
  try {
    if (failure)
      SnackbarContextX::showErrorSnackBar(context, now.errorSyncingHeaders() + QStringLiteral(": ") + *failure);
    else
      SnackbarContextX::showSuccessSnackBar(context, now.headersSyncedSuccessfully());
  } catch (const std::logic_error&) {
  }
}

}  // namespace ravureda
