#pragma once
// The bulk-send dialogs of Ecotrack, ZR Express and Maystro: the run's
// error, its counts and progress over the shared painted rows, and the
// buttons the run allows (Send, Retry failed, Cancel). The dialog draws its
// engine (carrier_bulk_send.h); snack bars go to the orders screen.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class AnimationController;
class CarrierBulkSend;
class DispatchBulkRowList;
class FormDialog;
enum class LineIcon;

// One of the counters over the rows: a tinted card with its icon, the
// count in bold and the label under it, all in the counter's colour.
class CarrierBulkSummaryCard final : public QWidget {
  Q_OBJECT

 public:
  CarrierBulkSummaryCard(LineIcon icon, QColor color, QWidget* parent = nullptr);

  void setCount(int count);
  void setLabel(const QString& label);
  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] const QString& label() const { return label_; }
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LineIcon icon_;
  QColor color_;
  int count_ = 0;
  QString label_;
};

class CarrierBulkView final : public QWidget {
  Q_OBJECT

 public:
  // What a carrier's dialog shows of its run, each line in the current
  // language.
  struct Parts {
    // Under the title: the size of the selection, or the run's counts.
    std::function<QString(const CarrierBulkSend&)> countLine;
    // Beside the spinner under the bar while a run is out; none: no line.
    std::function<QString(const CarrierBulkSend&)> sendingLine;
    bool showsProgress = true;
    // The counters: pending, sent, failed, skipped, and to check while any
    // row is.
    bool showsSummary = false;
  };
  explicit CarrierBulkView(CarrierBulkSend& send, Parts parts, QWidget* parent = nullptr);

  [[nodiscard]] DispatchBulkRowList* rowList() const { return rows_; }
  [[nodiscard]] QLabel* errorLabel() const { return error_; }
  [[nodiscard]] QLabel* countLabel() const { return counts_; }
  [[nodiscard]] QLabel* sendingLabel() const { return sending_; }
  [[nodiscard]] QProgressBar* progressBar() const { return progress_; }
  // Pending, sent, failed, skipped and to check; empty when the dialog
  // shows none.
  [[nodiscard]] const QList<CarrierBulkSummaryCard*>& summaryCards() const { return summary_; }
  [[nodiscard]] AnimationController& progressAnimation() const { return *progressAnimation_; }
  static constexpr std::chrono::milliseconds kProgressDuration{300};

 private:
  void render();

  CarrierBulkSend& send_;
  Parts parts_;
  QLabel* error_;
  QLabel* counts_;
  QProgressBar* progress_;
  QWidget* sendingRow_;
  QLabel* sending_;
  QList<CarrierBulkSummaryCard*> summary_;
  AnimationController* progressAnimation_;
  double progressTarget_ = 0;
  DispatchBulkRowList* rows_;
};

// Each refuses a store without the carrier or no orders (a snack bar),
// prepares the rows, then opens the dialog over `context` and completes
// with it; none when it did not open. Every request goes through the
// platform client `http`; the Ecotrack note names the member
// `signedInUserId` gives as the dialog opens.
QCoro::Task<QPointer<FormDialog>> openBulkSendToEcotrackDialog(QWidget* context, QList<quelva::Order> orders,
                                                               quelva::Store store, quelva::HttpClient& http,
                                                               std::function<std::optional<QString>()> signedInUserId);
QCoro::Task<QPointer<FormDialog>> openBulkSendToZrexpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                                quelva::Store store, quelva::HttpClient& http);
QCoro::Task<QPointer<FormDialog>> openBulkSendToMaystroDialog(QWidget* context, QList<quelva::Order> orders,
                                                              quelva::Store store, quelva::HttpClient& http);

// The same, completing once the dialog has closed (at once when it did not
// open), for callers that keep their selection until then.
QCoro::Task<void> showBulkSendToEcotrackDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                               quelva::HttpClient& http,
                                               std::function<std::optional<QString>()> signedInUserId);
QCoro::Task<void> showBulkSendToZrexpressDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                                quelva::HttpClient& http);
QCoro::Task<void> showBulkSendToMaystroDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                              quelva::HttpClient& http);

}  // namespace ravureda
