#pragma once
// The sale's ticket: the read-only view that the point of sale previews, and
// the 80 mm receipt that it prints. The printed ticket has Arabic labels in
// every interface language (the receipt printers of the counter are set up
// for them); only its closing line follows the interface.

#include "quelva/core/number.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace quelva {
class DateTime;
struct Order;
struct OrderItem;
struct Store;
}  // namespace quelva

namespace ravureda {

// What a line comes to in the ticket's form (MoneyForm::ticketLineTotal): "3750.00دج".
// That is the platform's price of the line (its addons included) when given,
// else quantity times price.
[[nodiscard]] QString ticketLineTotalText(const quelva::OrderItem& item, const QString& symbol,
                                          const std::optional<quelva::Number>& calculated = std::nullopt);
// The product's name and, on lines of their own, the chosen addons: "+ title x2".
[[nodiscard]] QString ticketLineName(const quelva::OrderItem& item);
// The platform's price of each order line, in order, as the point of sale had
// it calculated; a line without one comes to quantity times price.
using TicketLineTotals = QList<quelva::Number>;
// "2024/03/01 - 14:05", in the zone the value is held in, Latin digits.
[[nodiscard]] QString ticketDateText(const quelva::DateTime& value);

// What the preview dialog shows: a column 300 wide, as tall as its content.
class OrderTicket final : public QWidget {
  Q_OBJECT
 public:
  OrderTicket(const quelva::Order& order, const quelva::Store& store, const TicketLineTotals& lineTotals = {},
              QWidget* parent = nullptr);
};

// The receipt's page: 80 mm wide, 500 pt high, 8 pt margins, upright.
[[nodiscard]] QPageLayout ticketPageLayout();

class TicketPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The receipt as PDF, set in the font made from `fontData` (TrueType bytes).
// Content taller than one page goes on to further pages of the same size, so a
// long sale is never cut off. Throws TicketPrintError when the font cannot be
// made from the bytes (none loaded yet, or not a font).
[[nodiscard]] QByteArray writeOrderTicketPdf(const quelva::Order& order, const quelva::Store& store,
                                             const QByteArray& fontData, const QString& closingLine,
                                             const TicketLineTotals& lineTotals = {});

// The system's printing facility, as the ticket needs it. Each job asks for
// its document through `document` (the page layout it is given is the one the
// facility would use; the ticket keeps its own).
class TicketPrinting {
 public:
  struct Printer {
    QString name;
    bool isDefault = false;
  };
  using Document = std::function<QByteArray(const QPageLayout&)>;

  virtual ~TicketPrinting() = default;
  [[nodiscard]] virtual QList<Printer> printers() = 0;
  // Throws TicketPrintError when the printer refuses the job.
  virtual QCoro::Task<void> printDirect(Printer printer, QPageLayout layout, Document document) = 0;
  // Returns once the dialog has closed; a cancel is no error.
  virtual QCoro::Task<void> openPrintDialog(QWidget* parent, QPageLayout layout, Document document) = 0;
};

// Qt's printer list and print dialog; jobs go to the print system as PDF
// through its command-line client.
[[nodiscard]] TicketPrinting& systemTicketPrinting();

struct TicketPrintRequest {
  // The store open in the dashboard; none when no store is open, and then
  // nothing is printed.
  const quelva::Store* store = nullptr;
  QByteArray fontData;
  bool skipPrintDialog = false;
  // Where the error snack bar shows and the print dialog opens.
  QWidget* context = nullptr;
  TicketPrinting* printing = nullptr;  // the system's when null
  TicketLineTotals lineTotals;
};

// Prints the ticket of a created order: straight on the default printer (else
// the first listed) when the print dialog is skipped, otherwise through the
// print dialog. Errors are shown as "خطأ في الطباعة: " and the error's text;
// the order itself is never touched. Nothing is shown on success.
QCoro::Task<void> printOrderTicket(quelva::Order order, TicketPrintRequest request);

}  // namespace ravureda
