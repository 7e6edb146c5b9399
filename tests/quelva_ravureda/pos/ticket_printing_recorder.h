#pragma once
// What the counter's tests print through and read back: a printing facility
// that lists the printers it is given and keeps what it was asked to print,
// and the text of the snack bar on screen.

#include "quelva_ravureda/src/pos/order_ticket.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"

#include <QLabel>
#include <QStringList>

namespace ravureda::pos_test {

class RecordingPrinting final : public TicketPrinting {
 public:
  QList<Printer> listed;
  QString printedOn;
  QByteArray printed;
  int direct = 0;
  int dialogs = 0;

  QList<Printer> printers() override { return listed; }
  QCoro::Task<void> printDirect(Printer printer, QPageLayout layout, Document document) override {
    ++direct;
    printedOn = printer.name;
    printed = document(layout);
    co_return;
  }
  QCoro::Task<void> openPrintDialog(QWidget*, QPageLayout layout, Document document) override {
    ++dialogs;
    printed = document(layout);
    co_return;
  }
};

inline QString shownSnackText() {
  SnackBarView* view = SnackBarQueue::instance().current();
  if (!view) return {};
  QStringList texts;
  for (const QLabel* label : view->findChildren<QLabel*>()) texts << label->text();
  return texts.join(u' ');
}

}  // namespace ravureda::pos_test
