#pragma once
// The countries or currencies page of a store's settings: a working
// selection out of the platform's list with its default, written on "Save"
// and at once after a removal. One save runs at a time.

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/store_settings/regional_reference_list.h"

#include <QString>
#include <QWidget>

namespace ravureda {

class RegionalPageFrame;
class ReravuzaStoresBloc;

class RegionalCodesSettingsView : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // `stores` outlives the view; saves go to `storeId` (the route's).
  RegionalCodesSettingsView(RegionalKind kind, ReravuzaStoresBloc& stores, QString storeId, QWidget* parent = nullptr);
  ~RegionalCodesSettingsView() override;

  // A choice not yet saved (a code added or removed, another default).
  [[nodiscard]] QString unsavedDraft() const override;

  [[nodiscard]] const RegionalSelection& working() const { return working_; }
  [[nodiscard]] bool isSaving() const { return saving_; }
  [[nodiscard]] RegionalReferenceList& referenceList() const { return *list_; }
  [[nodiscard]] RegionalPageFrame* frame() const { return frame_; }

  // The title bar's "Add": once the list has come, the add sheet (or the
  // note that everything is added); nothing when the list failed.
  void showAddDialog();
  void addCode(const QString& code);
  void removeCode(const QString& code);
  void setDefaultCode(const QString& code);
  // Refused while another save of the page runs.
  void saveCodes();

 private:
  void onStoresChanged();
  void render();
  [[nodiscard]] QWidget* listCard();
  [[nodiscard]] QWidget* codeRow(const RegionalItem& item);
  void openSheet();

  RegionalKind kind_;
  ReravuzaStoresBloc& stores_;
  QString storeId_;
  RegionalReferenceList* list_;
  RegionalSelection working_;
  bool initialised_ = false;
  bool saving_ = false;
  bool addWaiting_ = false;
  RegionalPageFrame* frame_;
};

}  // namespace ravureda
