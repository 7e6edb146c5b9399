/*
 * Builds the sale's ticket twice from the same order, as a widget for the screen and as a PDF for
 * paper, and sends the PDF to a printer. Both forms share the helpers for line names, line totals
 * and the street, so they agree on what a line says. A print job fixes its store and closing line
 * first, checks the font, and wraps the PDF writing in a function that the printing facility calls
 * when it wants the document. Failures travel as exceptions up to the job, which logs them and
 * shows a snack bar.
 */
#include "quelva_ravureda/src/pos/order_ticket.h"

#include "modules/printing/printing_module.h"
#include "quelva/core/date_time.h"
#include "quelva/core/number.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/on_demand_module.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QDialog>
#include <QProcess>
#include <QVBoxLayout>

#include <qcorosignal.h>

#include <functional>
#include <map>

namespace ravureda {

using quelva::Order;
using quelva::OrderItem;
using quelva::Store;

QString ticketLineTotalText(const OrderItem& item, const QString& symbol,
                            const std::optional<quelva::Number>& calculated) {
  // A calculated price replaces the product and is not added to it. Without one, a quantity of 3
  // at 1250 comes to 3750.
  const double total = calculated ? calculated->toDouble() : item.quantity.toDouble() * item.price.toDouble();
  return moneyText(MoneyForm::ticketLineTotal, total, symbol);
}

QString ticketLineName(const OrderItem& item) {
  QString text = item.productName;
  // An item "Tea" with the addon "Mint" chosen twice gives "Tea", a line break and "+ Mint x2".
  // The name therefore spans several lines, and whatever shows it has to grow in height.
  if (item.addons) {
    for (auto it = item.addons->cbegin(); it != item.addons->cend(); ++it)
      text += QStringLiteral("\n+ ") + it.key() + QStringLiteral(" x") + it.value().toText();
  }
  return text;
}

QString ticketDateText(const quelva::DateTime& value) {
  // The fixed locale keeps the digits and the pattern the same whatever language the interface is
  // in.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(value.toQDateTime(), QStringLiteral("yyyy/MM/dd - HH:mm"));
}

namespace {

std::optional<quelva::Number> ticketLineTotal(const TicketLineTotals& totals, qsizetype line) {
  if (line < totals.size()) return totals[line];
  return std::nullopt;
}

std::optional<QString> ticketStreet(const Store& store) {
  // An empty street counts as no street, so neither form of the ticket leaves a blank line for it.
  if (!store.address || !store.address->street || store.address->street->isEmpty()) return std::nullopt;
  return store.address->street;
}

// ---------------------------------------------------------------------------
// On-screen ticket

QWidget* ticketDivider(int height, const QColor& color) {
  // The band carries the spacing: the line stays 1 high, and the rest of `height` is the space
  // around it.
  auto* band = new QWidget;
  band->setFixedHeight(height);
  auto* layout = new QVBoxLayout(band);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* line = new QFrame;
  line->setFixedHeight(1);
  // HexArgb keeps the colour's alpha, which the plain "#rrggbb" name would lose.
  line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
  layout->addWidget(line);
  return band;
}

QHBoxLayout* ticketRow(const QString& start, const QString& end, const QFont& font) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  // The start holds product names: shown as text, never read as markup.
  auto* startLabel = new QLabel(start);
  auto* endLabel = new QLabel(end);
  startLabel->setTextFormat(Qt::PlainText);
  endLabel->setTextFormat(Qt::PlainText);
  startLabel->setFont(font);
  endLabel->setFont(font);
  // Trailing, not right, so that the value stays at the outer edge when the layout is mirrored.
  endLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  row->addWidget(startLabel);
  // The stretch takes up the spare width and pushes the two labels to opposite edges.
  row->addStretch(1);
  row->addWidget(endLabel);
  return row;
}

// "M/d/yyyy HH:mm": month, day, year and the 24-hour time of the formatting
// locale the app keeps (United States English), whatever the interface.
QString onScreenTicketDate(const quelva::DateTime& value) {
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(value.toQDateTime(), QStringLiteral("M/d/yyyy HH:mm"));
}

}  // namespace

// Reads the order, the store and the totals once and keeps no reference to them, so a later change
// to the order needs a new widget. The labels are made without a parent; adding them to the
// column, directly or through a row, gives them to this widget, which then deletes them.
OrderTicket::OrderTicket(const Order& order, const Store& store, const TicketLineTotals& lineTotals, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orderTicket"));
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  const auto& app = LocaleSettings::instance().currentTranslations().app();
  const auto& fields = app.orders().fields();
  const QString symbol = quelva::getCurrencySymbol(store);
  const QColor dividerColor = theme.colorScheme.outlineVariant;
  const QFont body = scale.font(theme.textTheme.bodyMedium);

  // The width is fixed so that long names wrap and the ticket grows downwards.
  setFixedWidth(scale.px(300));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The store's name, its street and the products' names are data: plain text.
  auto* name = new QLabel(store.name);
  name->setTextFormat(Qt::PlainText);
  name->setObjectName(QStringLiteral("ticketStoreName"));
  name->setFont(scale.font(theme.textTheme.titleLarge));
  name->setAlignment(Qt::AlignCenter);
  name->setWordWrap(true);
  column->addWidget(name);
  if (const auto street = ticketStreet(store)) {
    column->addSpacing(scale.px(4));
    auto* streetLabel = new QLabel(*street);
    streetLabel->setTextFormat(Qt::PlainText);
    streetLabel->setFont(scale.font(theme.textTheme.bodySmall));
    streetLabel->setAlignment(Qt::AlignCenter);
    streetLabel->setWordWrap(true);
    column->addWidget(streetLabel);
  }
  column->addWidget(ticketDivider(scale.px(32), dividerColor));
  column->addLayout(ticketRow(QStringLiteral("ID"), order.id, body));
  column->addSpacing(scale.px(8));
  column->addLayout(ticketRow(fields.createdAt().label(), onScreenTicketDate(order.createdAt), body));
  column->addWidget(ticketDivider(scale.px(16), dividerColor));

  for (qsizetype line = 0; line < order.items.size(); ++line) {
    const OrderItem& item = order.items[line];
    column->addSpacing(scale.px(4));
    auto* product = new QLabel(ticketLineName(item));
    product->setTextFormat(Qt::PlainText);
    product->setFont(body);
    product->setWordWrap(true);
    // At the start of the line whatever the script of the name.
    product->setAlignment(startSide(QGuiApplication::layoutDirection()) | Qt::AlignVCenter);
    column->addWidget(product);
    // The left side shows quantity and unit price, the right side what the line comes to. When a
    // calculated total is given, the right side need not equal the product of the left.
    column->addLayout(ticketRow(item.quantity.toText() + QStringLiteral(" x ") +
                                    moneyText(MoneyForm::ticketAmount, item.price, symbol),
                                ticketLineTotalText(item, symbol, ticketLineTotal(lineTotals, line)), body));
    column->addSpacing(scale.px(4));
  }

  column->addWidget(ticketDivider(scale.px(16), dividerColor));
  column->addLayout(
      ticketRow(fields.subtotal().label(), moneyText(MoneyForm::ticketAmount, order.subtotal, symbol), body));
  // A discount of zero gets no row; the printed ticket applies the same test.
  if (order.discount.toDouble() > 0) {
    column->addSpacing(scale.px(8));
    column->addLayout(
        ticketRow(fields.discount().label(), moneyText(MoneyForm::ticketAmount, order.discount, symbol), body));
  }
  column->addSpacing(scale.px(8));
  QFont bold = body;
  bold.setBold(true);
  column->addLayout(ticketRow(fields.total().label(), moneyText(MoneyForm::ticketAmount, order.total, symbol), bold));
  column->addSpacing(scale.px(32));
  auto* closing = new QLabel(app.pos().ticket().thankShoppingUs());
  closing->setObjectName(QStringLiteral("ticketClosingLine"));
  closing->setFont(scale.font(theme.textTheme.bodySmall));
  closing->setAlignment(Qt::AlignCenter);
  column->addWidget(closing);
}

// ---------------------------------------------------------------------------
// Printed ticket

namespace {

// 80 mm / 25.4 mm per inch * 72 points per inch = 226.77 points.
constexpr double kTicketWidthPt = 226.77;  // 80 mm
constexpr double kTicketHeightPt = 500;
constexpr double kTicketMarginPt = 8;

// The family of the font made from `data`, registered once per distinct font.
QString ticketFontFamily(const QByteArray& data) {
  // Checked before hashing, so that missing data gets a message of its own instead of failing as
  // an unreadable font.
  if (data.isEmpty()) throw TicketPrintError("the ticket font has not been loaded");
  static std::map<QByteArray, QString> families;
  // The digest serves as key so that the map need not keep the font's bytes. Without the lookup,
  // each ticket would register the same font with the application again.
  const QByteArray key = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
  if (const auto found = families.find(key); found != families.end()) return found->second;
  // A negative id means that Qt could not read the data. The throw below comes before the map is
  // filled, so a failed font is tried again on the next call.
  const int id = QFontDatabase::addApplicationFontFromData(data);
  const QStringList names = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
  if (names.isEmpty()) throw TicketPrintError("the ticket font could not be read");
  families.emplace(key, names.first());
  return names.first();
}

// Lays the receipt out from the top of the content area downwards; an
// element that no longer fits starts a new page.
class TicketPainter {
 public:
  // The painter works inside the page margins, with its origin at the content area's top left
  // corner. The area is 226.77 - 16 = 210.77 points wide and 500 - 16 = 484 high.
  TicketPainter(QPdfWriter& writer, QPainter& painter, QString family, bool rightToLeft)
      : writer_(writer), painter_(painter), family_(std::move(family)), rightToLeft_(rightToLeft) {
    width_ = kTicketWidthPt - 2 * kTicketMarginPt;
    height_ = kTicketHeightPt - 2 * kTicketMarginPt;
  }

  // Moves down without checking the page's end. If a gap runs past it, the next element finds no
  // room and starts at the top of a new page, where the gap is dropped.
  void gap(double points) { y_ += points; }

  void rule(double thickness) {
    constexpr double kBand = 16;
    room(kBand);
    // The line sits in the middle of its 16 point band: with a thickness of 1 it starts 7.5 points
    // below the current position.
    painter_.fillRect(QRectF(0, y_ + (kBand - thickness) / 2, width_, thickness), Qt::black);
    y_ += kBand;
  }

  void centred(const QString& text, double size, bool bold) {
    const QTextOption option = textOption(Qt::AlignHCenter);
    const QFont font = ticketFont(size, bold);
    // Measuring, making room and drawing have to follow in this order: room() needs the height and
    // may set y_ back to 0, so a rectangle built before it could lie on the wrong spot.
    const double height = measure(text, font, width_, option);
    room(height);
    draw(QRectF(0, y_, width_, height), text, font, option);
    y_ += height;
  }

  // The label at the starting edge, the value at the ending edge, on one line.
  void row(const QString& label, const QString& value, double size = 12, bool bold = false) {
    const QFont font = ticketFont(size, bold);
    const QTextOption start = textOption(startEdge());
    // The label gets 45 percent, 94.85 of 210.77 points, and the value the other 115.92. A long
    // label wraps, while a long value is set smaller.
    const double labelWidth = width_ * 0.45;
    const QFont valueFont = fitted(value, font, width_ - labelWidth);
    const QTextOption end = textOption(endEdge(), QTextOption::NoWrap);
    // The taller of the two cells sets the row's height, so a wrapped label does not run into the
    // next element. The value does not wrap, so the width given for measuring it does not limit
    // it.
    const double height = std::max(measure(label, font, labelWidth, start), measure(value, valueFont, width_, end));
    room(height);
    draw(cell(0, labelWidth, height), label, font, start);
    draw(cell(labelWidth, width_ - labelWidth, height), value, valueFont, end);
    y_ += height;
  }

  // Product (half, at the start, wrapping), quantity (quarter, centred) and
  // price (quarter, at the end); a number too wide for its cell is set
  // smaller rather than broken over two lines.
  void columns(const QString& product, const QString& quantity, const QString& price, bool bold) {
    // The three cells are about 105.4, 52.7 and 52.7 points wide. The heading row and the item
    // rows both come through here, which keeps them aligned.
    const QFont font = ticketFont(12, bold);
    const double half = width_ / 2;
    const double quarter = width_ / 4;
    const QTextOption productOption = textOption(startEdge());
    const QTextOption quantityOption = textOption(Qt::AlignHCenter, QTextOption::NoWrap);
    const QTextOption priceOption = textOption(endEdge(), QTextOption::NoWrap);
    const QFont quantityFont = fitted(quantity, font, quarter);
    const QFont priceFont = fitted(price, font, quarter);
    // Usually the product decides the height, since it alone wraps and its addons add lines.
    const double height = std::max({measure(product, font, half, productOption),
                                    measure(quantity, quantityFont, quarter, quantityOption),
                                    measure(price, priceFont, quarter, priceOption)});
    room(height);
    draw(cell(0, half, height), product, font, productOption);
    draw(cell(half, quarter, height), quantity, quantityFont, quantityOption);
    draw(cell(half + quarter, quarter, height), price, priceFont, priceOption);
    y_ += height;
  }

 private:
  // The page reads from the right in Arabic, from the left otherwise.
  [[nodiscard]] Qt::Alignment startEdge() const { return startSide(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight); }
  [[nodiscard]] Qt::Alignment endEdge() const { return endSide(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight); }
  // The cell `offset` points from the starting edge, `width` wide, on the
  // current line.
  [[nodiscard]] QRectF cell(double offset, double width, double height) const {
    // Mirrors the offset for a right-to-left page: the product cell, offset 0 and 105.4 wide,
    // starts at x = 105.4 there and at x = 0 otherwise. It reads y_, so it may be called only
    // after room().
    return QRectF(rightToLeft_ ? width_ - offset - width : offset, y_, width, height);
  }

  [[nodiscard]] QFont ticketFont(double size, bool bold) const {
    QFont font(family_);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
  }

  // Cells are placed by absolute edges; inside a cell each text runs in the
  // direction of its own first letter, so a Latin street or a date keeps its
  // order on the right-to-left page.
  [[nodiscard]] static QTextOption textOption(Qt::Alignment horizontal,
                                              QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere) {
    // Without AlignAbsolute, Qt swaps left and right for right-to-left text, which would turn
    // round the side that startEdge() or endEdge() has already chosen.
    QTextOption option(horizontal | Qt::AlignAbsolute | Qt::AlignTop);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setWrapMode(wrap);
    return option;
  }

  // `font`, made smaller (down to 7 pt) until `text` fits in `width`.
  [[nodiscard]] QFont fitted(const QString& text, QFont font, double width) const {
    // The width is measured for the PDF device, so it is in the same points as the cell. From 12
    // pt there are at most ten steps of half a point; at 7 pt the loop ends even if the text is
    // still too wide.
    while (font.pointSizeF() > 7 && QFontMetricsF(font, &writer_).horizontalAdvance(text) > width) {
      font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font;
  }

  double measure(const QString& text, const QFont& font, double width, const QTextOption& option) {
    painter_.setFont(font);
    // The height of 1e6 leaves the text free to take as many lines as it needs. The font has to be
    // set first, because boundingRect measures with the painter's current one.
    return painter_.boundingRect(QRectF(0, 0, width, 1e6), text, option).height();
  }

  void draw(const QRectF& box, const QString& text, const QFont& font, const QTextOption& option) {
    painter_.setFont(font);
    painter_.drawText(box, text, option);
  }

  // Goes on to a new page when `height` does not fit below what is drawn.
  void room(double height) {
    // With y_ at 470, an element 30 high would end at 500, past 484, and moves to a new page. The
    // test for y_ > 0 keeps an element taller than a whole page from leaving an empty page before
    // it.
    if (y_ > 0 && y_ + height > height_) {
      writer_.newPage();
      y_ = 0;
    }
  }

  QPdfWriter& writer_;
  QPainter& painter_;
  QString family_;
  bool rightToLeft_ = true;
  double width_ = 0;
  double height_ = 0;
  // The top of the next element, in points below the top of the current page's content area.
  double y_ = 0;
};

}  // namespace

QPageLayout ticketPageLayout() {
  // ExactMatch keeps Qt from replacing the size with a standard one that is merely close to it.
  const QPageSize size(QSizeF(kTicketWidthPt, kTicketHeightPt), QPageSize::Point, QStringLiteral("80mm"),
                       QPageSize::ExactMatch);
  return {size, QPageLayout::Portrait,
          QMarginsF(kTicketMarginPt, kTicketMarginPt, kTicketMarginPt, kTicketMarginPt), QPageLayout::Point};
}

QByteArray writeOrderTicketPdf(const Order& order, const Store& store, const QByteArray& fontData,
                               const QString& closingLine, const TicketLineTotals& lineTotals) {
  // Resolved before the PDF is begun, so a bad font throws without leaving a half-written
  // document.
  const QString family = ticketFontFamily(fontData);
  const QString symbol = quelva::getCurrencySymbol(store);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer and the painter live in a block of their own, so that both are destroyed before
    // `bytes` is returned: the PDF is complete only once painting has ended.
    QPdfWriter writer(&buffer);
    // One device unit per point, so the layout reads in the receipt's units.
    writer.setResolution(72);
    // Set before the painter begins, because that opens the first page with the layout then in
    // force.
    writer.setPageLayout(ticketPageLayout());
    writer.setCreator(QStringLiteral("Ravureda"));
    QPainter painter(&writer);
    const bool rightToLeft = LocaleSettings::instance().currentLocale() == AppLocale::ar;
    const auto& labels = LocaleSettings::instance().currentTranslations().app().pos().ticket();
    painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    TicketPainter ticket(writer, painter, family, rightToLeft);

    ticket.centred(store.name, 18, true);
    if (const auto street = ticketStreet(store)) {
      ticket.gap(4);
      ticket.centred(*street, 12, false);
    }
    ticket.gap(8);
    ticket.rule(1);
    ticket.gap(8);
    // The receipt shows just the first eight characters of the id, a shorter id in full; the
    // on-screen ticket shows all of it.
    ticket.row(labels.orderNumber(), order.id.left(8));
    ticket.gap(5);
    ticket.row(labels.date(), ticketDateText(order.createdAt));
    if (order.customerName && !order.customerName->isEmpty()) {
      ticket.gap(5);
      ticket.row(labels.customer(), *order.customerName);
    }
    ticket.gap(10);
    ticket.rule(1);
    ticket.gap(10);
    ticket.columns(labels.product(), labels.quantity(), labels.price(), true);
    ticket.gap(5);
    ticket.rule(0.5);
    ticket.gap(5);
    // The index ties each item to its calculated total, so both lists have to be in the same
    // order.
    for (qsizetype line = 0; line < order.items.size(); ++line) {
      const OrderItem& item = order.items[line];
      ticket.columns(ticketLineName(item), item.quantity.toText(),
                     ticketLineTotalText(item, symbol, ticketLineTotal(lineTotals, line)), false);
      ticket.gap(3);
    }
    ticket.gap(10);
    ticket.rule(1);
    ticket.gap(10);
    ticket.row(labels.subtotal(), moneyText(MoneyForm::ticketAmount, order.subtotal, symbol));
    if (order.discount.toDouble() > 0) {
      ticket.gap(5);
      ticket.row(labels.discount(), moneyText(MoneyForm::ticketAmount, order.discount, symbol));
    }
    ticket.gap(5);
    // Set at 14 pt and bold, but like any row value it shrinks when the amount is too wide for its
    // cell.
    ticket.row(labels.total(), moneyText(MoneyForm::ticketAmount, order.total, symbol), 14, true);
    ticket.gap(20);
    ticket.centred(closingLine, 12, false);
    ticket.gap(10);
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// Printing

namespace {

// Hands a PDF to the print system's command-line client. The printer name is
// one argument of its own, never read by a shell.
QCoro::Task<void> submitTicketPdf(const QString& printer, QByteArray pdf, int copies = 1) {
  QProcess process;
  QStringList arguments;
  // An empty name leaves out "-d", and lp then uses its own default destination. A printer "Till"
  // with two copies gives: lp -d Till -n 2 -
  if (!printer.isEmpty()) arguments << QStringLiteral("-d") << printer;
  if (copies > 1) arguments << QStringLiteral("-n") << QString::number(copies);
  // The lone "-" makes lp read the document from standard input, so no temporary file is needed.
  arguments << QStringLiteral("-");
  process.start(QStringLiteral("lp"), arguments);
  // Blocks until the program has started or failed to start, so a missing lp is reported here and
  // not as a refused job.
  if (!process.waitForStarted()) throw TicketPrintError("the print system is not available (lp)");
  process.write(pdf);
  // Ends lp's input once the pending bytes are written; without it lp would go on waiting for more
  // of the document.
  process.closeWriteChannel();
  // If the process has already ended, its finished signal will not come again and waiting for it
  // would never return.
  if (process.state() != QProcess::NotRunning) co_await qCoro(&process, &QProcess::finished);
  // A crash and a non-zero exit code both count as a refusal. What lp wrote to its error output
  // becomes the message, with a fixed text when it wrote nothing.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    throw TicketPrintError(reason.isEmpty() ? std::string("the printer refused the ticket") : reason.toStdString());
  }
}

// Turns a module that does not load into an exception, so callers can use the reference without a
// null check.
quelva_modules::Printing& printingModule() {
  auto* printing = onDemandModule<quelva_modules::Printing>();
  if (printing == nullptr) throw TicketPrintError("printing is not available here (its module does not load)");
  return *printing;
}

// The module supplies the printer names, the dialog and the choice made in it; the bytes for a
// printer go through lp on both paths.
class SystemTicketPrinting final : public TicketPrinting {
 public:
  QList<Printer> printers() override {
    quelva_modules::Printing& printing = printingModule();
    QList<Printer> list;
    const QString defaultName = printing.defaultPrinterName();
    // The default is found by comparing names, so no entry is marked when the default name is not
    // in the list.
    for (const QString& name : printing.printerNames()) list.append({name, name == defaultName});
    return list;
  }

  QCoro::Task<void> printDirect(Printer printer, QPageLayout layout, Document document) override {
    // The PDF is made only now, and an exception from making it reaches the caller through the
    // awaited task.
    co_await submitTicketPdf(printer.name, document(layout));
  }

  QCoro::Task<void> openPrintDialog(QWidget* parent, QPageLayout layout, Document document) override {
    quelva_modules::Printing& printing = printingModule();
    // The dialog can be destroyed together with its parent during the wait, so it is held by a
    // guarded pointer and tested afterwards.
    QPointer<QDialog> dialog = printing.newPrintDialog(parent, layout);
    // The choice is read after the dialog has closed, so closing must not delete it; deleteLater
    // below does that instead.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return;
    // Copied out while the dialog still exists; the layout, file, printer and copies are used
    // after it is given up.
    const quelva_modules::Printing::Choice choice = printing.choice(dialog);
    // Comes before the test of the result so that a cancelled dialog is disposed of as well.
    dialog->deleteLater();
    if (result != QDialog::Accepted) co_return;
    const QByteArray pdf = document(choice.layout);
    // A chosen file name means printing to a file: the bytes are written there and lp is not
    // involved.
    if (!choice.pdfFile.isEmpty()) {
      QFile file(choice.pdfFile);
      if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        throw TicketPrintError(file.errorString().toStdString());
      }
      co_return;
    }
    co_await submitTicketPdf(choice.printer, pdf, choice.copies);
  }
};

}  // namespace

TicketPrinting& systemTicketPrinting() {
  // Made on first use and kept until the program ends, so a job may hold the reference across its
  // waits.
  static SystemTicketPrinting printing;
  return printing;
}

// The order and the request are taken by value, so they last as long as the coroutine. The store
// is copied before the first wait and need not outlive the call, but a `printing` passed in is
// used by reference and must live until the job is done.
QCoro::Task<void> printOrderTicket(Order order, TicketPrintRequest request) {
  if (!request.store) co_return;
  const Store store = *request.store;
  TicketPrinting& printing = request.printing ? *request.printing : systemTicketPrinting();
  const QPointer<QWidget> context = request.context;
  const QString closingLine = LocaleSettings::instance().currentTranslations().app().pos().ticket().thankShoppingUs();
  try {
    // The font is made before anything is handed on, so a missing font shows
    // its error even when the dialog would have been cancelled.
    ticketFontFamily(request.fontData);
    // The function holds its own copies, so the facility may call it at any time, even after a
    // dialog has been open for long. It ignores the layout it is given, since the receipt sets its
    // own.
    const std::function document = [order, store, fontData = request.fontData, closingLine,
                                    lineTotals = request.lineTotals](const QPageLayout&) {
      return writeOrderTicketPdf(order, store, fontData, closingLine, lineTotals);
    };
    if (request.skipPrintDialog) {
      const QList<TicketPrinting::Printer> printers = printing.printers();
      if (printers.isEmpty()) throw TicketPrintError("no printer is set up on this computer");
      // The first printer stands in until a default is found: with A, B and C listed and B marked
      // as default, B is chosen; with none marked, A.
      auto chosen = printers.first();
      for (const auto& printer : printers) {
        if (printer.isDefault) {
          chosen = printer;
          break;
        }
      }
      co_await printing.printDirect(chosen, ticketPageLayout(), document);
    } else {
      co_await printing.openPrintDialog(context.data(), ticketPageLayout(), document);
    }
  } catch (const std::exception&) {
    // Exceptions derived from std::exception end here, so the awaiting caller cannot tell a failed
    // print from a successful one.
    QUELVA_CO_WARNING(lcApp).noquote() << "Ticket not printed:" << errorLogText(std::current_exception());
    // The widget may have gone while the job ran; the error is then only logged.
    if (context)
      SnackbarContextX::showErrorSnackBar(context, LocaleSettings::instance().currentTranslations().app().pos().ticket().notPrinted());
  }
}

}  // namespace ravureda

#include "moc_order_ticket.cpp"
