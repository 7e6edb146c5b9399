#pragma once
// The wilaya rates table of the shipping method form and of the store's
// default rates page: a pinned column header, the pricing guidelines with
// export, import and the screen's fill-all control, and the 58 rows. Rows
// hold input fields only while they are in view; the texts live in the
// ShippingRatesModel, which the screen owns and saves from.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QListView;
class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;
class QLineEdit;

namespace ravureda {

class FileSaveDialog;
class ShippingRatesModel;
class ShippingRatesRowDelegate;

// The texts that differ between the two screens (the rest is the table's).
struct ShippingRatesViewTexts {
  std::function<QString()> shortDesk;
  std::function<QString()> shortHome;
  std::function<QString()> exportTip;
  std::function<QString()> importTip;
  std::function<QString()> imported;
  std::function<QString(const QString& path)> fileSaved;
  std::function<QString()> fillAllTitle;
  std::function<QString()> fillAllInfoTitle;
  std::function<QString()> fillAllInfoText;
};

class ShippingRatesView final : public QWidget {
  Q_OBJECT

 public:
  // The file to import, or none when the merchant cancelled.
  using ImportFileChooser = std::function<QCoro::Task<std::optional<QString>>()>;

  ShippingRatesView(ShippingRatesModel& model, ShippingRatesViewTexts texts, QWidget* parent = nullptr);
  ~ShippingRatesView() override;

  // The screen's fill-all control, at the end of the guidelines row.
  void setFillAllControl(QWidget* control);
  // A thin bar under the header while the screen saves (the method form).
  void setShowsSaveProgress(bool shows);
  void setSaving(bool saving);
  // Tests choose files without a window.
  void setFileDialogs(FileSaveDialog* save, ImportFileChooser chooseImport);

  QCoro::Task<void> exportCsv();
  QCoro::Task<void> importCsv();
  // The modal fill-all dialog; its Save writes both texts into every row.
  void openFillAllDialog();

  [[nodiscard]] QListView* rowsView() const { return rows_; }
  // The desk (0) or home (1) field of a row, when the row is in view.
  [[nodiscard]] QLineEdit* rateField(int row, int column) const;
  [[nodiscard]] QPushButton* exportButton() const { return export_; }
  [[nodiscard]] QPushButton* importButton() const { return import_; }
  // Whether the compact layout (desk above home) is in use.
  [[nodiscard]] bool compact() const { return compact_; }

  // The per-field checks start with the merchant's first edit of a field.
  void markTouched(int row, int column) { touched_.insert(row * 2 + column); }
  [[nodiscard]] bool touched(int row, int column) const { return touched_.contains(row * 2 + column); }
  [[nodiscard]] ShippingRatesModel& model() const { return model_; }
  [[nodiscard]] const ShippingRatesViewTexts& texts() const { return texts_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildHeader(QWidget* header);
  // Opens fields on the rows in view and closes those that left it.
  void syncVisibleEditors();
  void applyLayoutClass();

  ShippingRatesModel& model_;
  ShippingRatesViewTexts texts_;
  QListView* rows_ = nullptr;
  ShippingRatesRowDelegate* delegate_ = nullptr;
  QWidget* headerWide_ = nullptr;
  QWidget* headerCompact_ = nullptr;
  QFrame* divider_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QWidget* fillAllSlot_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* import_ = nullptr;
  bool showsSaveProgress_ = false;
  bool saving_ = false;
  bool compact_ = false;
  QSet<int> openRows_;
  QSet<int> touched_;
  FileSaveDialog* saveDialog_ = nullptr;
  std::unique_ptr<FileSaveDialog> ownSaveDialog_;
  ImportFileChooser chooseImport_;
};

}  // namespace ravureda
