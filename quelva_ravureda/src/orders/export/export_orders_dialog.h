#pragma once
// The orders export: the merchant picks the orders (the selected ones, the
// ones loaded on the screen, or every order that matches the filters,
// fetched page by page) and the form (CSV or JSON); the file is written in
// a private temporary folder and handed to the share step. A dialog on
// windows 600 px wide and more, a sheet along the bottom below that.
//
// One export at a time: the export button does nothing while one runs.
// While all orders load, "Cancel" stops the loading (the dialog stays open)
// and closing the dialog stops it too; a stopped export writes no file.
// The file's bytes are made and written on a worker thread, which reads the
// orders as shared and never changed, so that ten thousand orders hold no
// event of the window; meanwhile the dialog shows the orders written and
// Cancel stops the writing. The file is written whole under another name and
// renamed, or not at all.

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/export/order_export_format.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace quelva {
class CancelToken;
class OrderRepository;
}  // namespace quelva

namespace ravureda {

class FileShareService;
class OrdersBloc;

enum class ExportScope { selection, current, all };

struct ExportOrdersParams {
  // In the order they were selected.
  OrderList selected;
  // The orders the screen shows; none before a list was loaded.
  std::optional<OrderList> visible;
  QString storeId;
  OrderListFilters filters;
  // Where "All orders" loads from; none: that scope is not offered.
  quelva::OrderRepository* repository = nullptr;
  // None: the desktop's save dialog (systemFileShare).
  FileShareService* share = nullptr;
  // Where the private export folders go; empty: the system's temporary folder.
  QString temporaryRoot;
};

// Why an export stopped, kept as such and worded when the dialog shows it.
struct ExportFailure {
  enum class Kind { noOrders, page, other };
  Kind kind = Kind::other;
  qint64 page = 0;  // the page that failed, for `page`
  FailureReason reason;
  friend bool operator==(const ExportFailure&, const ExportFailure&) = default;
};

class ExportOrdersDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  ExportOrdersDialog(QWidget* context, ExportOrdersParams params);
  ~ExportOrdersDialog() override;

  [[nodiscard]] ExportScope scope() const { return scope_; }
  [[nodiscard]] ExportFormat format() const { return format_; }
  [[nodiscard]] bool exporting() const { return exporting_; }
  [[nodiscard]] const std::optional<ExportFailure>& exportFailure() const { return exportFailure_; }
  // The failure as the dialog words it now.
  [[nodiscard]] std::optional<QString> exportError() const;
  [[nodiscard]] double exportProgress() const { return exportProgress_; }
  [[nodiscard]] qsizetype loadedCount() const { return loadedCount_; }
  [[nodiscard]] qsizetype unreadableCount() const { return unreadableCount_; }
  [[nodiscard]] const std::optional<qint64>& totalCount() const { return totalCount_; }
  [[nodiscard]] bool isBottomSheet() const { return isBottomSheet_; }
  [[nodiscard]] bool isScopeEnabled(ExportScope scope) const;

  // Ignored while exporting, and for a scope without orders.
  void setScope(ExportScope scope);
  void setFormat(ExportFormat format);
  // The export button.
  void startExport();
  // Stops a running export; the dialog stays open.
  void cancelExport();

  // The orders of the chosen scope, for the current and selected scopes.
  [[nodiscard]] OrderList localOrders() const;

  [[nodiscard]] QWidget* scopeTile(ExportScope scope) const;
  [[nodiscard]] QWidget* formatTile(ExportFormat format) const;
  [[nodiscard]] QToolButton* closeButton() const { return closeButton_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancelButton_; }
  [[nodiscard]] QPushButton* exportButton() const { return exportButton_; }
  [[nodiscard]] QWidget* errorBox() const { return errorBox_; }
  [[nodiscard]] QLabel* errorLabel() const { return errorLabel_; }
  [[nodiscard]] QLabel* progressCountLabel() const { return progressCount_; }
  [[nodiscard]] QProgressBar* progressBar() const { return progressBar_; }

 signals:
  // The file was handed on and the dialog closed; `count` orders went out.
  void exported(qsizetype count);

 private:
  static QCoro::Task<void> runExport(QPointer<ExportOrdersDialog> self);
  void render();
  void placeBusyMark();
  void finishWithError(ExportFailure failure);

  ExportOrdersParams params_;
  ExportScope scope_ = ExportScope::current;
  ExportFormat format_ = ExportFormat::csv;
  bool exporting_ = false;
  std::optional<ExportFailure> exportFailure_;
  double exportProgress_ = 0;
  qsizetype loadedCount_ = 0;
  // Orders of the loaded pages that the reader refused.
  qsizetype unreadableCount_ = 0;
  std::optional<qint64> totalCount_;
  bool isBottomSheet_ = false;
  // The running export's; cancelled by Cancel and when the dialog goes.
  std::shared_ptr<quelva::CancelToken> token_;
  bool cancelled_ = false;
  // The file being written on the worker, and the orders it takes.
  std::shared_ptr<ExportWriting> writing_;
  qsizetype writingTotal_ = 0;
  QTimer* writingPoll_ = nullptr;

  QWidget* scopeTiles_[3] = {};
  QWidget* formatTiles_[2] = {};
  QToolButton* closeButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QWidget* errorBox_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QWidget* progressBox_ = nullptr;
  QLabel* progressCount_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QWidget* busyMark_ = nullptr;
  QWidget* scroll_ = nullptr;
};

// Opens the dialog over the overlay layer of `context`; it deletes itself
// when closed.
ExportOrdersDialog* showExportOrdersDialog(QWidget* context, ExportOrdersParams params);
// The export of the orders screen: its selection, its shown orders and its
// filters, loaded through its holder's repository.
ExportOrdersDialog* showExportOrdersDialog(QWidget* context, OrdersBloc& bloc);

}  // namespace ravureda
