/*
 * Checks the order ticket in its different forms: the text helpers, the PDF for paper, the
 * printing and the widget on the screen. The helpers below build one store and one order with
 * fixed values, which the tests vary and then look for in the result. The PDF tests write a ticket
 * with the bundled font and read its text back. Most printing tests put a recorder in place of the
 * system's printing, and one opens the real dialog and cancels it. The labels depend on the global
 * locale, so it has to be set before a ticket is written.
 */
#include "quelva_ravureda/src/pos/order_ticket.h"

#include "quelva/core/date_time.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/pos/ticket_pdf_text.h"
#include "tests/quelva_ravureda/pos/ticket_printing_recorder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

const QString kDinar = QStringLiteral("دج");

// Gives an empty array when the resource cannot be opened; the fixture below turns that into a
// failure with a clear message.
QByteArray ticketFontBytes() {
  QFile file(QStringLiteral(":/assets/fonts/alexandria/Alexandria-VariableFont_wght.ttf"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Passing nullopt gives an address without a street. The selected currency refers to the listed
// one by its code, so the two codes have to agree.
quelva::Store ticketStore(std::optional<QString> street = QStringLiteral("12 rue Didouche Mourad")) {
  quelva::Store store;
  store.id = QStringLiteral("sto_atlas01");
  store.name = QStringLiteral("Atlas Shop");
  quelva::EmbaddedAddress address;
  address.street = std::move(street);
  store.address = address;
  quelva::StoreCurrencyConfig dinar;
  dinar.code = QStringLiteral("DZD");
  dinar.symbol = kDinar;
  quelva::StoreConfigs configs;
  configs.currencies = {dinar};
  configs.selectedCurrency = QStringLiteral("DZD");
  store.configs = configs;
  return store;
}

quelva::OrderItem ticketLine(QString name, quelva::Number quantity, quelva::Number price) {
  quelva::OrderItem item;
  item.productName = std::move(name);
  item.quantity = quantity;
  item.price = price;
  return item;
}

// The sums fit the lines: 3 x 1250 = 3750, and with 800.5 that makes 4550.5. The id is longer than
// the eight characters that go on paper, so a shortened id can be told from a whole one.
quelva::Order ticketOrder() {
  quelva::Order order;
  order.id = QStringLiteral("ord7c2e91ab44d0f3e5a6b7c8");
  order.createdAt = quelva::DateTime::utc(2024, 3, 1, 14, 5);
  order.customerName = QStringLiteral("Amine Benali");
  order.items = {ticketLine(QStringLiteral("Caftan brodé"), 3, 1250), ticketLine(QStringLiteral("Foulard"), 1, 800.5)};
  order.subtotal = quelva::Number(4550.5);
  order.discount = 0;
  order.total = quelva::Number(4550.5);
  return order;
}


TEST(OrderTicketTextTest, AmountsLinesAndDate) {
  EXPECT_EQ(ticketLineTotalText(ticketLine(QStringLiteral("x"), 3, 1250), kDinar), QStringLiteral("3750.00دج"));
  EXPECT_EQ(ticketLineTotalText(ticketLine(QStringLiteral("x"), 2, 0.125), QString()), QStringLiteral("0.25"));
  // The platform's price of the line, add-ons included, wins over quantity times price.
  quelva::OrderItem boxed = ticketLine(QStringLiteral("Caftan"), 2, 1250);
  // A QMap is ordered by key, so the add-ons are listed in the order Boîte, Ruban whatever order
  // they were added in.
  boxed.addons = QMap<QString, quelva::Number>{{QStringLiteral("Boîte"), 1}, {QStringLiteral("Ruban"), 2}};
  // Quantity times price would give 2 x 1250 = 2500; the 3300 passed in is what gets printed.
  EXPECT_EQ(ticketLineTotalText(boxed, kDinar, quelva::Number(3300)), QStringLiteral("3300.00دج"));
  EXPECT_EQ(ticketLineName(boxed), QStringLiteral("Caftan\n+ Boîte x1\n+ Ruban x2"));
  // As held: a UTC value is written in UTC, whatever the machine's zone.
  EXPECT_EQ(ticketDateText(quelva::DateTime::utc(2024, 3, 1, 14, 5)), QStringLiteral("2024/03/01 - 14:05"));
}

// Gives each PDF test the Arabic labels and the ticket font, and restores the global state when
// the test is over.
class OrderTicketPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The labels the tickets are read for are the Arabic ones.
    resetApplicationLocale();
    font = ticketFontBytes();
    // A fatal failure in SetUp keeps the test body from running, so no ticket is written with an
    // empty font.
    ASSERT_FALSE(font.isEmpty()) << "the ticket font is not in the library's resources";
  }
  // First: the Arabic set up is put back once the test is done.
  test_support::KeptGlobalStates kept_;
  QByteArray font;
};

TEST_F(OrderTicketPdfTest, PrintedTicketCarriesTheSale) {
  const QByteArray bytes = writeOrderTicketPdf(ticketOrder(), ticketStore(), font, QStringLiteral("Thank you"));
  // Keeps a copy to look at when the variable names a folder. The checks work on the bytes in
  // memory and do not depend on it.
  if (const QString folder = qEnvironmentVariable("QUELVA_SCREENSHOT_DIR"); !folder.isEmpty()) {
    QFile kept(folder + QStringLiteral("/order_ticket.pdf"));
    if (kept.open(QIODevice::WriteOnly)) kept.write(bytes);
  }
  const pos_test::PdfText pdf = pos_test::readPdf(bytes);
  EXPECT_EQ(pdf.pages, 1);
  // The shortened id ord7c2e9 is the first eight characters of the order's id. The last two texts
  // are the Arabic labels of the total and of the product column, which need the locale set in
  // SetUp.
  for (const QString& expected :
       {QStringLiteral("Atlas Shop"), QStringLiteral("12 rue Didouche Mourad"), QStringLiteral("ord7c2e9"),
        QStringLiteral("2024/03/01 - 14:05"), QStringLiteral("Amine Benali"), QStringLiteral("Caftan brodé"),
        QStringLiteral("3750.00"), QStringLiteral("800.50"), QStringLiteral("4550.5"), QStringLiteral("Thank you"),
        QStringLiteral("الإجمالي"), QStringLiteral("المنتج")}) {
    EXPECT_TRUE(pdf.text.contains(expected)) << expected.toStdString() << "\n" << pdf.text.toStdString();
  }
  // Only the id's first eight characters; no discount row for a discount of 0.
  EXPECT_FALSE(pdf.text.contains(QStringLiteral("ord7c2e91")));
  EXPECT_FALSE(pdf.text.contains(QStringLiteral("الخصم")));
}

TEST_F(OrderTicketPdfTest, OptionalRowsFollowTheOrderAndStore) {
  quelva::Order order = ticketOrder();
  // An empty name, a discount other than 0 and a missing street change three optional rows at
  // once: the discount appears, the customer and the street are left out together with the
  // customer's label.
  order.customerName = QString();
  order.discount = 300;
  const pos_test::PdfText pdf = pos_test::readPdf(writeOrderTicketPdf(order, ticketStore(std::nullopt), font, QStringLiteral("Merci")));
  EXPECT_TRUE(pdf.text.contains(QStringLiteral("الخصم"))) << pdf.text.toStdString();
  EXPECT_TRUE(pdf.text.contains(QStringLiteral("300")));
  EXPECT_FALSE(pdf.text.contains(QStringLiteral("العميل")));
  EXPECT_FALSE(pdf.text.contains(QStringLiteral("Didouche")));
}

TEST_F(OrderTicketPdfTest, LongSaleGoesOnToFurtherPages) {
  quelva::Order order = ticketOrder();
  order.items.clear();
  // Forty lines are more than one page holds. Each has its own name, so a line lost at a page
  // break can be noticed.
  for (int i = 1; i <= 40; ++i) order.items.append(ticketLine(QStringLiteral("Article %1").arg(i), 1, 100 + i));
  const pos_test::PdfText pdf = pos_test::readPdf(writeOrderTicketPdf(order, ticketStore(), font, QStringLiteral("Thank you")));
  // The exact number of pages depends on the layout, so it is enough that there is more than one.
  EXPECT_GT(pdf.pages, 1);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Article %1\n").arg(i)) ||
                pdf.text.contains(QStringLiteral("Article %1 ").arg(i)) ||
                pdf.text.contains(QStringLiteral("Article %1").arg(i)))
        << i;
  }
  // The closing text comes from the caller and must still be printed when the lines run over
  // several pages.
  EXPECT_TRUE(pdf.text.contains(QStringLiteral("Thank you")));
}

using pos_test::RecordingPrinting;
using pos_test::shownSnackText;

// The flag after the font chooses the way: with true the ticket goes straight to a listed printer
// and no dialog opens, with false the dialog is used once. Both ways hand over a complete PDF,
// recognised by the %PDF at its start.
TEST(OrderTicketPrintTest, DirectPrintingPicksTheDefaultElseTheFirst) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  const quelva::Store store = ticketStore();
  struct Case {
    QList<TicketPrinting::Printer> printers;
    QString expected;
  };
  for (const Case& c : {Case{{{QStringLiteral("Front"), false}, {QStringLiteral("Back"), false}}, QStringLiteral("Front")},
                        Case{{{QStringLiteral("Front"), false}, {QStringLiteral("Back"), true}}, QStringLiteral("Back")}}) {
    // A new recorder for each case, so the printer name and the dialog count cannot come from the
    // case before.
    RecordingPrinting printing;
    printing.listed = c.printers;
    test_support::runTask(printOrderTicket(ticketOrder(), {&store, ticketFontBytes(), true, &screen.window, &printing}));
    EXPECT_EQ(printing.printedOn, c.expected);
    EXPECT_TRUE(printing.printed.startsWith("%PDF"));
    EXPECT_EQ(printing.dialogs, 0);
  }

  RecordingPrinting dialog;
  test_support::runTask(printOrderTicket(ticketOrder(), {&store, ticketFontBytes(), false, &screen.window, &dialog}));
  EXPECT_EQ(dialog.dialogs, 1);
  EXPECT_TRUE(dialog.printed.startsWith("%PDF"));
}

TEST(OrderTicketPrintTest, FailuresShowThePrintingError) {
  common_views_test::CommonViewsWindow screen(AppLocale::fr);
  const quelva::Store store = ticketStore();
  struct Case {
    QByteArray font;
    QList<TicketPrinting::Printer> printers;
  };
  // No font loaded yet; a font that is no font; no printer on the computer.
  for (const Case& c : {Case{QByteArray(), {{QStringLiteral("Front"), true}}},
                        Case{QByteArray("not a font"), {{QStringLiteral("Front"), true}}},
                        Case{ticketFontBytes(), {}}}) {
    // The queue is shared by the whole program. Without clearing it, the message of the previous
    // case could pass for the one expected here.
    SnackBarQueue::instance().clear();
    RecordingPrinting printing;
    printing.listed = c.printers;
    // The fault does not leave printOrderTicket as an exception: the call ends, nothing is printed
    // and the person at the screen gets a message.
    test_support::runTask(printOrderTicket(ticketOrder(), {&store, c.font, true, &screen.window, &printing}));
    EXPECT_TRUE(printing.printed.isEmpty());
    // The merchant's language, not the developer text of the fault.
    EXPECT_EQ(shownSnackText(), TranslationsFr().app().pos().ticket().notPrinted());
  }
}

// The system's printing, through its module: the printers are listed, and
// the print dialog opens over the screen; cancelled, it prints nothing.
TEST(OrderTicketPrintTest, TheSystemPrintDialogOpensOverTheScreenAndACancelPrintsNothing) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  TicketPrinting& printing = systemTicketPrinting();
  EXPECT_NO_THROW((void)printing.printers());
  // Declared before the task below, as the callback holds a reference to it and may be called as
  // long as the dialog is open.
  bool documentMade = false;
  const TicketPrinting::Document document = [&](const QPageLayout&) {
    documentMade = true;
    return QByteArray();
  };
  // Started as a pending task and not run to its end: the dialog waits for an answer, and the test
  // still has to find it and reject it.
  test_support::PendingTask<void> dialog(printing.openPrintDialog(&screen.window, ticketPageLayout(), document));
  QDialog* shown = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    // The dialog is found as a child of the screen. It can exist before it is shown, so visibility
    // is awaited too.
    shown = screen.window.findChild<QDialog*>();
    return shown != nullptr && shown->isVisible();
  }));
  shown->reject();
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog.done(); }));
  // A cancel is a normal end and not an error, and the document was not even asked for.
  EXPECT_FALSE(dialog.error());
  EXPECT_FALSE(documentMade);
}

// The printed labels are those of the interface's language.
TEST_F(OrderTicketPdfTest, PrintedLabelsFollowTheLanguage) {
  quelva::Order order = ticketOrder();
  // A discount of 0 would leave its row out, and with it the labels "Discount:" and "Remise"
  // looked for below.
  order.discount = 300;
  struct Case {
    AppLocale locale;
    QStringList labels;
  };
  for (const Case& c : {Case{AppLocale::en, {"Order number:", "Customer:", "Product", "Qty", "Discount:", "Total:"}},
                        Case{AppLocale::fr, {"Client", "Produit", "Qté", "Remise", "Sous-total"}}}) {
    // The labels are picked when the ticket is written, so the language has to be in place before
    // that.
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    const pos_test::PdfText pdf =
        pos_test::readPdf(writeOrderTicketPdf(order, ticketStore(), font, QStringLiteral("Merci")));
    for (const QString& label : c.labels)
      EXPECT_TRUE(pdf.text.contains(label)) << label.toStdString() << "\n" << pdf.text.toStdString();
    // The Arabic labels must be gone, which would catch a label that does not follow the language.
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("الإجمالي")));
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("المنتج")));
  }
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

TEST(OrderTicketViewTest, OnScreenTicketShowsTheWholeId) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    common_views_test::CommonViewsWindow screen(locale, {360, 520});
    quelva::Order order = ticketOrder();
    order.discount = 300;
    // The window is the ticket's parent and deletes it at the end of each round, so there is no
    // delete here.
    auto* ticket = new OrderTicket(order, ticketStore(), {}, &screen.window);
    ticket->move(30, 10);
    ticket->show();
    ticket->adjustSize();
    QStringList texts;
    for (const QLabel* label : ticket->findChildren<QLabel*>()) texts << label->text();
    // The screen has the complete id where the paper has its first eight characters.
    EXPECT_TRUE(texts.contains(order.id));
    // The unit price is written as it is, 1250, while the line total below has two decimals.
    EXPECT_TRUE(texts.contains(QStringLiteral("3 x 1250دج")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3750.00دج")));
    // 1 March 2024 is written with the month first and without leading zeros here; on paper it is
    // 2024/03/01.
    EXPECT_TRUE(texts.contains(QStringLiteral("3/1/2024 14:05")));
    // The order has a customer name, but unlike the paper the ticket on the screen does not show
    // it.
    EXPECT_FALSE(texts.contains(QStringLiteral("Amine Benali")));
    test_support::keepScreenshot(screen.window.grab().toImage(),
                                 locale == AppLocale::ar ? QStringLiteral("order_ticket_ar") : QStringLiteral("order_ticket_en"));
  }
}

}  // namespace
}  // namespace ravureda
