#pragma once
// The product's own integrations: the Meta and TikTok pixels that fire for
// it, the spreadsheet its orders go to and the payment methods it offers. The
// panel shows one row per integration from the editor holder's values; a row
// opens that integration's data dialog, whose saved record goes straight
// into the values, and a set row can be deleted after a confirmation.
// Nothing is sent from here: the record travels with the product's save.
//
// The data dialogs are reached through ProductIntegrationDialogs, so that
// the panel can run over stand-ins.

#include "quelva/products/product_integrations.h"
#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace quelva {
class Actions;
class ConfigRepository;
}  // namespace quelva

namespace ravureda {

class PanelRoute;
class ProductEditorBloc;
class QuelvaCard;
class ReravuzaStoresBloc;

template <typename Data>
using ProductIntegrationSave = std::function<QCoro::Task<void>(Data data)>;

// Each opener shows its dialog over `context` with the record to edit and
// gives the record saved (after awaiting `onSave` with it), or none when the
// dialog closed without saving.
class ProductIntegrationDialogs {
 public:
  virtual ~ProductIntegrationDialogs() = default;
  virtual QCoro::Task<std::optional<quelva::MetaPixelData>> editMetaPixel(
      QWidget* context, quelva::MetaPixelData record, ProductIntegrationSave<quelva::MetaPixelData> onSave) = 0;
  virtual QCoro::Task<std::optional<quelva::TiktokPixelData>> editTiktokPixel(
      QWidget* context, quelva::TiktokPixelData record, ProductIntegrationSave<quelva::TiktokPixelData> onSave) = 0;
  // None: the dialog starts from a new, enabled record with the default columns.
  virtual QCoro::Task<std::optional<quelva::GoogleSheetsData>> editGoogleSheets(
      QWidget* context, std::optional<quelva::GoogleSheetsData> record,
      ProductIntegrationSave<quelva::GoogleSheetsData> onSave, QString storeId) = 0;
  virtual QCoro::Task<std::optional<quelva::PaymentMethodData>> editPaymentMethod(
      QWidget* context, quelva::PaymentMethodData record, ProductIntegrationSave<quelva::PaymentMethodData> onSave) = 0;
};

// The integrations' own data dialogs, over the stores holder (which lists
// the store's pixels and payment methods), the actions that list the Google
// Sheets files and tabs, and the configuration that offers the platform's
// payment methods. All three outlive the object.
class StoreProductIntegrationDialogs final : public ProductIntegrationDialogs {
 public:
  StoreProductIntegrationDialogs(ReravuzaStoresBloc& stores, quelva::Actions& actions,
                                 const quelva::ConfigRepository& configs)
      : stores_(stores), actions_(actions), configs_(configs) {}
  QCoro::Task<std::optional<quelva::MetaPixelData>> editMetaPixel(
      QWidget* context, quelva::MetaPixelData record, ProductIntegrationSave<quelva::MetaPixelData> onSave) override;
  QCoro::Task<std::optional<quelva::TiktokPixelData>> editTiktokPixel(
      QWidget* context, quelva::TiktokPixelData record,
      ProductIntegrationSave<quelva::TiktokPixelData> onSave) override;
  QCoro::Task<std::optional<quelva::GoogleSheetsData>> editGoogleSheets(
      QWidget* context, std::optional<quelva::GoogleSheetsData> record,
      ProductIntegrationSave<quelva::GoogleSheetsData> onSave, QString storeId) override;
  QCoro::Task<std::optional<quelva::PaymentMethodData>> editPaymentMethod(
      QWidget* context, quelva::PaymentMethodData record,
      ProductIntegrationSave<quelva::PaymentMethodData> onSave) override;

 private:
  ReravuzaStoresBloc& stores_;
  quelva::Actions& actions_;
  const quelva::ConfigRepository& configs_;
};

class ProductIntegrationsPanel final : public QWidget {
  Q_OBJECT

 public:
  // `editor` and `dialogs` outlive the panel.
  ProductIntegrationsPanel(ProductEditorBloc& editor, ProductIntegrationDialogs& dialogs, QString storeId,
                           QWidget* parent = nullptr);

  // A tap on the section's row: its dialog with the current record (a new
  // one when not set; for the sheet, none).
  QCoro::Task<void> openSection(ProductIntegrationSection section);
  // The set-up button: the dialog with a new record.
  QCoro::Task<void> setUpSection(ProductIntegrationSection section);
  // The delete button: asks, and removes the section's record on "Delete".
  QCoro::Task<void> deleteSection(ProductIntegrationSection section);

  [[nodiscard]] QuelvaCard* row(ProductIntegrationSection section) const { return rows_.value(int(section)); }
  [[nodiscard]] QLabel* subtitle(ProductIntegrationSection section) const {
    return subtitles_.value(int(section));
  }
  // The set-up button while the section is not set, the delete button after.
  [[nodiscard]] QToolButton* action(ProductIntegrationSection section) const { return actions_.value(int(section)); }

 private:
  void render();
  // Stores into the editor's values, then draws the change.
  void commitIntegrations(std::function<void(std::optional<quelva::IntegrationsData>&)> change);
  // The save each dialog awaits: the record goes into the editor's values.
  template <typename Data>
  [[nodiscard]] ProductIntegrationSave<Data> saveInto();
  QCoro::Task<void> edit(ProductIntegrationSection section, bool fresh);

  ProductEditorBloc& editor_;
  ProductIntegrationDialogs& dialogs_;
  QString storeId_;
  QVBoxLayout* rowsColumn_ = nullptr;
  QHash<int, QuelvaCard*> rows_;
  QHash<int, QLabel*> subtitles_;
  QHash<int, QToolButton*> actions_;
  std::optional<std::optional<quelva::IntegrationsData>> shown_;
};

// Opens the panel over `context` (a side panel from 500 wide, else a sheet);
// returns at once.
PanelRoute* showProductIntegrationsPanel(QWidget* context, ProductEditorBloc& editor,
                                         ProductIntegrationDialogs& dialogs, QString storeId);

}  // namespace ravureda
