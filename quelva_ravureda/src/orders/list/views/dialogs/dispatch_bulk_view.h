#pragma once
// The body of the Yalidine and Ecomanager bulk-send dialogs, drawn from
// their bulk send: the forced-free-shipping banner, the summary, the
// progress of a run, the rows and the error lines. Taps on the rows go out
// as signals; the carrier's dialog opens its edit dialog for them. Also the
// run and the snack bars of every carrier's bulk dialog.

#include <qcorotask.h>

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
