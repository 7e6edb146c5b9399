#pragma once
// A product's own Google Sheets export: whether its orders go to a sheet,
// which spreadsheet and tab take them, and with which columns. The dialog
// sends nothing of the product: Save hands the record it was given, with
// the choices written over it, to the caller's `onSave`, waits for it and
// closes with it. "Sync Headers" writes the
// columns as the chosen tab's header row at once.

#include "quelva/products/product_integrations.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace ravureda {

class GoogleSheetsColumnsEditor;
class QuelvaAnimatedLogo;
class ToggleSwitch;

class GoogleSheetsIntegrationDataEditDialog final : public ProductIntegrationDataDialog {
  Q_OBJECT

 public:
  // None: a product without export settings (export on, no file or tab, the
  // default columns).
  GoogleSheetsIntegrationDataEditDialog(PanelRoute& route, QString storeId,
                                        std::optional<quelva::GoogleSheetsData> googleSheetsData,
                                        ProductDataSave<quelva::GoogleSheetsData> onSave,
                                        GoogleSheetFileAndTabSelector::Services services);
  ~GoogleSheetsIntegrationDataEditDialog() override;

  // A spreadsheet id and a sheet name are set (an empty text counts) and a
  // column is listed.
  [[nodiscard]] bool canSync() const;
  [[nodiscard]] bool isSyncing() const { return syncing_ > 0; }
  // The record Save gives: the edit state, with no sheet id or next row.
  [[nodiscard]] quelva::GoogleSheetsData result() const;
  // "Sync Headers"; refused with a message while canSync() does not hold.
  void syncHeaders();

  [[nodiscard]] QPushButton* syncButton() const { return sync_; }
  [[nodiscard]] ToggleSwitch* exportSwitch() const { return export_; }
  [[nodiscard]] GoogleSheetFileAndTabSelector* selector() const { return selector_; }
  [[nodiscard]] GoogleSheetsColumnsEditor* columnsEditor() const { return columns_; }
  // The panel's foot row: Sync Headers, then Cancel and Save at the end.
  [[nodiscard]] QList<QWidget*> footActions() const;

 protected:
  void render() override;
  [[nodiscard]] std::function<QCoro::Task<void>()> commit() const override;
  [[nodiscard]] bool choiceChanged() const override { return result() != opened_; }

 private:
  static QCoro::Task<void> runSync(QPointer<GoogleSheetsIntegrationDataEditDialog> self);
  void renderHeader();

  QString storeId_;
  // The platform's actions the selector and the header sync ask; they
  // outlive the dialog.
  quelva::Actions* actions_;
  ProductDataSave<quelva::GoogleSheetsData> onSave_;
  // The record read (a new one when none was given), which the save writes
  // the choices over.
  quelva::GoogleSheetsData read_;
  // What Save would have handed back as the dialog opened.
  quelva::GoogleSheetsData opened_;
  bool enabled_;
  std::optional<QString> spreadsheetId_;
  std::optional<QString> sheetName_;
  // Presses of "Sync Headers" whose sync has not ended.
  int syncing_ = 0;
  std::optional<bool> headerBadge_;
  QVBoxLayout* headerSlot_ = nullptr;
  QVBoxLayout* errorSlot_ = nullptr;
  ToggleSwitch* export_ = nullptr;
  GoogleSheetFileAndTabSelector* selector_ = nullptr;
  GoogleSheetsColumnsEditor* columns_ = nullptr;
  QPushButton* sync_;
  QuelvaAnimatedLogo* syncLogo_;
};

// Opens the dialog over `context` for the product's current settings and
// gives the saved record, or none when it was closed without saving.
QCoro::Task<std::optional<quelva::GoogleSheetsData>> showGoogleSheetsIntegrationDataEditDialog(
    QWidget* context, std::optional<quelva::GoogleSheetsData> googleSheetsData,
    ProductDataSave<quelva::GoogleSheetsData> onSave, QString storeId,
    GoogleSheetFileAndTabSelector::Services services = {});

}  // namespace ravureda
