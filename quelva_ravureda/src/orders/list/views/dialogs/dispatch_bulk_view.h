#pragma once
// The body of the Yalidine and Ecomanager bulk-send dialogs, drawn from
// their bulk send: the forced-free-shipping banner, the summary, the
// progress of a run, the rows and the error lines. Taps on the rows go out
// as signals; the carrier's dialog opens its edit dialog for them. Also the
// run, the snack bars and the wait for the requests (CarrierBulkPreparing,
// holdUntilPrepared) of every carrier's bulk dialog.

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace ravureda {

struct DispatchBulkNotice;

// A notice of a bulk dialog's session as a snack bar over the orders
// screen, only while it is there; nothing for Kind::none.
void showDispatchBulkNotice(const QPointer<QWidget>& screen, const DispatchBulkNotice& notice);

class AlertCard;
class CarrierBulkSend;
class DispatchBulkRowList;

// The same for a screen held by pointer (a null screen shows nothing).
void showDispatchBulkNotice(QWidget* screen, const DispatchBulkNotice& notice);

// A dialog's Send: one sendOrders, its message over `screen`, also once the
// dialog has closed.
QCoro::Task<void> runCarrierBulkSend(QPointer<QWidget> screen, QPointer<CarrierBulkSend> send);

// What every bulk dialog shows in place of its rows while their requests
// are being built (carrier_bulk_send.h): a spinner beside "Preparing orders
// and address data…", the widgets of the rows hidden meanwhile. It follows
// the send by itself.
class CarrierBulkPreparing final : public QWidget {
  Q_OBJECT

 public:
  CarrierBulkPreparing(const CarrierBulkSend& send, QList<QWidget*> rows, QWidget* parent = nullptr);

 private:
  void follow();

  const CarrierBulkSend& send_;
  QList<QPointer<QWidget>> rows_;
  QLabel* line_;
};

// A dialog's Send that is not drawn from canSend: held (disabled) until the
// requests are built.
void holdUntilPrepared(QWidget* send, const CarrierBulkSend& from);

class DispatchBulkView final : public QWidget {
  Q_OBJECT

 public:
  // `forcedBanner` gives the banner shown when the carrier forces free
  // shipping, in the current language; empty when it does not.
  DispatchBulkView(CarrierBulkSend& send, std::function<QString()> forcedBanner, QWidget* parent = nullptr);
  ~DispatchBulkView() override;

  [[nodiscard]] DispatchBulkRowList* rowList() const { return rows_; }
  [[nodiscard]] QWidget* banner() const;
  [[nodiscard]] QWidget* progressCard() const { return progress_; }
  [[nodiscard]] QLabel* progressLabel() const { return progressText_; }
  [[nodiscard]] QLabel* summaryLabel() const { return summary_; }
  [[nodiscard]] QWidget* errorsCard() const { return errors_; }
  [[nodiscard]] QLabel* errorLinesLabel() const { return errorLines_; }

 signals:
  void rowTapped(int row);
  void resendTapped(int row);

 private:
  void render();

  CarrierBulkSend& send_;
  AlertCard* banner_;
  QLabel* summary_;
  QWidget* progress_;
  QLabel* progressText_;
  QProgressBar* progressBar_;
  DispatchBulkRowList* rows_;
  QWidget* errors_;
  QLabel* errorLines_;
};

}  // namespace ravureda
