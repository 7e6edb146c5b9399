#pragma once
// The store's Google Sheets page ("/stores/:storeId/integrations/google-sheets").
// While the open store's Google Sheets record carries no Google grant, it is
// the linking step: "Link" opens the consent page in the browser, "Refresh"
// reads the store again once the merchant has agreed there. Once linked, it
// is the settings: the target spreadsheet and sheet, the export switch and
// the columns, saved as the store's "googleSheet" entry, then written as the
// sheet's header row.
//
// The settings edit a copy of the record taken when they first show; newer
// store records only move what "Save" compares against, so nothing typed is
// lost. Save waits for the platform: the header row is written only after
// the record is stored, and a refused save says why and keeps Save enabled.

#include "quelva/integrations/google_sheets_integration.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/open_drafts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace quelva {
class Actions;
}

namespace ravureda {

class FormKey;
class GoogleSheetFileAndTabSelector;
class GoogleSheetsColumnsEditor;
class PageRegistry;
class ReravuzaStoresBloc;
class ToggleSwitch;
class UrlLauncher;

struct GoogleSheetsPageServices {
  // Outlive the page; the link and the file and tab selector ask `actions`
  // (required); no launcher: the desktop's.
  ReravuzaStoresBloc* stores = nullptr;
  quelva::Actions* actions = nullptr;
  UrlLauncher* launcher = nullptr;
  // Leaves the page (back to the page before); may do nothing.
  std::function<void()> back;
};

// The settings of a linked store.
class GoogleSheetsIntegrationSettings final : public QWidget {
  Q_OBJECT

 public:
  // `store` holds a Google Sheets record.
  GoogleSheetsIntegrationSettings(GoogleSheetsPageServices services, const quelva::Store& store,
                                  QWidget* parent = nullptr);
  ~GoogleSheetsIntegrationSettings() override;

  // A newer record of the same store: what Save compares against.
  void setStore(const quelva::Store& store);

  [[nodiscard]] const QString& storeId() const { return store_.id; }
  [[nodiscard]] const quelva::GoogleSheetsIntegration& edited() const { return googleSheets_; }
  [[nodiscard]] bool hasChanges() const;
  // A change to stored settings not yet saved, named; empty without one.
  [[nodiscard]] QString unsavedDraft() const;
  [[nodiscard]] bool isSaving() const { return saving_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] GoogleSheetFileAndTabSelector* selector() const { return selector_; }
  [[nodiscard]] GoogleSheetsColumnsEditor* columnsEditor() const { return columns_; }
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }

  // The Save button; ignored while a save runs.
  void save();

 private:
  static QCoro::Task<void> runSave(QPointer<GoogleSheetsIntegrationSettings> self);
  void renderSave();

  GoogleSheetsPageServices services_;
  quelva::Store store_;
  quelva::GoogleSheetsIntegration googleSheets_;
  bool saving_ = false;
  FormKey* form_;
  QPushButton* save_;
  GoogleSheetFileAndTabSelector* selector_;
  ToggleSwitch* active_;
  GoogleSheetsColumnsEditor* columns_;
};

// The linking step.
class GoogleSheetsLinkView final : public QWidget {
  Q_OBJECT

 public:
  explicit GoogleSheetsLinkView(GoogleSheetsPageServices services, QWidget* parent = nullptr);
  ~GoogleSheetsLinkView() override;

  [[nodiscard]] bool isAuthorizing() const { return authorizing_; }
  // Clears the authorizing flag (a new state of the stores holder).
  void reset();
  void link();
  void refresh();

  [[nodiscard]] QPushButton* linkButton() const { return link_; }
  [[nodiscard]] QPushButton* refreshButton() const { return refresh_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

 private:
  static QCoro::Task<void> runLink(QPointer<GoogleSheetsLinkView> self, quelva::Actions* actions,
                                   UrlLauncher* launcher, QString storeId);
  void render();

  GoogleSheetsPageServices services_;
  bool authorizing_ = false;
  bool asking_ = false;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QPushButton* link_;
  QPushButton* refresh_;
};

class GoogleSheetsIntegrationSettingsPage final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  explicit GoogleSheetsIntegrationSettingsPage(GoogleSheetsPageServices services, QWidget* parent = nullptr);
  ~GoogleSheetsIntegrationSettingsPage() override;

  // The settings' draft, while they show.
  [[nodiscard]] QString unsavedDraft() const override;

  // The view shown now (one of them is null).
  [[nodiscard]] GoogleSheetsIntegrationSettings* settings() const { return settings_; }
  [[nodiscard]] GoogleSheetsLinkView* linkView() const { return link_; }

 private:
  void render();

  GoogleSheetsPageServices services_;
  QVBoxLayout* layout_;
  QPointer<GoogleSheetsIntegrationSettings> settings_;
  QPointer<GoogleSheetsLinkView> link_;
};

// Registers "GoogleSheetsIntegrationSettingsPage" for its route.
void registerGoogleSheetsIntegrationSettingsPage(PageRegistry& pages, ReravuzaStoresBloc& stores,
                                                 UrlLauncher& launcher, quelva::Actions& actions);

}  // namespace ravureda
