#pragma once
// The body of every carrier's bulk-send dialog, drawn from its session: the
// forced-free-shipping banner, the summary, the progress of a run, the rows
// and the error lines. Taps on the rows go out as signals; the carrier's
// dialog opens its edit dialog for them.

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
class DispatchBulkRowList;
class DispatchBulkSession;

// The same for a screen held by pointer (a null screen shows nothing).
void showDispatchBulkNotice(QWidget* screen, const DispatchBulkNotice& notice);

// The dialog's Start: one run of the session, its notice over `screen`.
QCoro::Task<void> runDispatchBulkSend(QPointer<QWidget> screen, QPointer<DispatchBulkSession> session);

class DispatchBulkView final : public QWidget {
  Q_OBJECT

 public:
  // `forcedBanner` gives the banner shown when the session forces free
  // shipping, in the current language.
  DispatchBulkView(DispatchBulkSession& session, std::function<QString()> forcedBanner, QWidget* parent = nullptr);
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

  DispatchBulkSession& session_;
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
