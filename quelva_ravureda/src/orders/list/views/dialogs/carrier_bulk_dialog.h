#pragma once
// The bulk-send dialogs of Ecotrack, ZR Express and Maystro: the run's
// error, its counts and progress over the shared painted rows, and the
// buttons the run allows (Send, Retry failed, Cancel). The dialog draws its
// engine (carrier_bulk_send.h); snack bars go to the orders screen.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;

namespace ravureda {

class AnimationController;
class CarrierBulkSend;
class DispatchBulkRowList;
class FormDialog;

class CarrierBulkView final : public QWidget {
  Q_OBJECT

 public:
  // `countLine` gives the line of counts in the current language.
  CarrierBulkView(CarrierBulkSend& send, std::function<QString(const CarrierBulkSend&)> countLine,
                  bool showsProgress, QWidget* parent = nullptr);

  [[nodiscard]] DispatchBulkRowList* rowList() const { return rows_; }
  [[nodiscard]] QLabel* errorLabel() const { return error_; }
  [[nodiscard]] QLabel* countLabel() const { return counts_; }
  [[nodiscard]] QProgressBar* progressBar() const { return progress_; }
  [[nodiscard]] AnimationController& progressAnimation() const { return *progressAnimation_; }
  static constexpr std::chrono::milliseconds kProgressDuration{300};

 private:
  void render();

  CarrierBulkSend& send_;
  std::function<QString(const CarrierBulkSend&)> countLine_;
  QLabel* error_;
  QLabel* counts_;
  QProgressBar* progress_;
  AnimationController* progressAnimation_;
  double progressTarget_ = 0;
  DispatchBulkRowList* rows_;
};

// Each refuses a store without the carrier or no orders (a snack bar),
// prepares the rows, then opens the dialog over `context` and completes
// with it; none when it did not open.
QCoro::Task<QPointer<FormDialog>> openBulkSendToEcotrackDialog(QWidget* context, QList<quelva::Order> orders,
                                                               quelva::Store store);
QCoro::Task<QPointer<FormDialog>> openBulkSendToZrexpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                                quelva::Store store);
QCoro::Task<QPointer<FormDialog>> openBulkSendToMaystroDialog(QWidget* context, QList<quelva::Order> orders,
                                                              quelva::Store store);

// The same, completing once the dialog has closed (at once when it did not
// open), for callers that keep their selection until then.
QCoro::Task<void> showBulkSendToEcotrackDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store);
QCoro::Task<void> showBulkSendToZrexpressDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store);
QCoro::Task<void> showBulkSendToMaystroDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store);

}  // namespace ravureda
