/*
 * Compares the CSV and JSON exports of orders with fixed expectations: the CSV with a stored file
 * byte for byte, the JSON with one full literal and several fragments. Both whole-list tests draw
 * their orders from the same JSON fixture, parsed again on each call, so an edit to that fixture
 * must be matched in the CSV fixture and in the literals below. The file name test needs no
 * orders; it pins the clock instead.
 */
#include "quelva_ravureda/src/orders/export/order_export_format.h"

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

namespace {

using namespace ravureda;

// A file that does not open is recorded as a failure with its name but does not stop the test:
// readAll() then returns an empty array, and the comparisons that follow fail as well.
QByteArray exportFixture(const char* name) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/tests/quelva_ravureda/orders/export/data/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Keeps the order of the JSON array, which the tests rely on when they pick an order by index.
OrderList fixtureOrders() {
  const quelva::Json list = quelva::Json::parse(exportFixture("three_orders.json"));
  OrderList orders;
  for (qsizetype i = 0; i < list.size(); ++i) orders.append(shareOrder(quelva::Order::fromJson(list.at(i))));
  return orders;
}

TEST(OrderExportCsv, ThreeOrdersAsTheFixtureByteForByte) {
  // Header, CR LF between rows and none at the end, quoting, reals with
  // their fraction, the creation time without a zone conversion, the
  // quantity sum, and the formula guard on text from customers.
  const QByteArray csv = exportFileContent(fixtureOrders(), ExportFormat::csv);
  EXPECT_EQ(csv, exportFixture("three_orders.csv"));
  // The byte comparison alone would accept a byte order mark if the fixture had one too; this
  // rules it out on both sides.
  EXPECT_FALSE(csv.startsWith("\xEF\xBB\xBF"));
}

// What counts is the first character: "a=b" passes unchanged, while "=1+1" gets an apostrophe and
// quotes around the whole field. Inner quotes are still doubled, so =a,"b" becomes "'=a,""b""".
TEST(OrderExportCsv, TextThatASpreadsheetWouldRunIsQuotedBehindAQuote) {
  struct Row {
    const char16_t* in;
    const char16_t* out;
  };
  for (const Row& row : {Row{u"=1+1", u"\"'=1+1\""}, Row{u"+213555", u"\"'+213555\""}, Row{u"-5", u"\"'-5\""},
                         Row{u"@SUM(A1)", u"\"'@SUM(A1)\""}, Row{u"\tx", u"\"'\tx\""}, Row{u"\rx", u"\"'\rx\""},
                         Row{u"=a,\"b\"", u"\"'=a,\"\"b\"\"\""}, Row{u"a=b", u"a=b"}, Row{u"a,b", u"\"a,b\""},
                         Row{u"", u""}}) {
    QString out;
    appendCsvTextField(out, QString::fromUtf16(row.in));
    EXPECT_EQ(out, QString::fromUtf16(row.out)) << QString::fromUtf16(row.in).toStdString();
  }
  // Plain fields (headers, the shipping rates file) stay unguarded.
  QString plain;
  appendCsvField(plain, u"-5");
  EXPECT_EQ(plain, QStringLiteral("-5"));
}

TEST(OrderExportJson, ObjectsIndentedByTwoSpacesWithoutAFinalLineEnd) {
  const OrderList orders = fixtureOrders();
  const QString expected = QString::fromUtf8(R"json([
  {
    "id": "ord_B12",
    "shortId": "ord_B12",
    "createdAt": "2026-12-02T14:05:09.000",
    "updatedAt": "2026-12-02T14:05:09.000",
    "customer": {
      "name": "=HYPERLINK(\"http://x.test\",\"ok\")",
      "phone": "+213555000111",
      "email": null,
      "note": null
    },
    "shipping": {
      "state": "31",
      "city": "Oran",
      "address": null,
      "type": "pickup",
      "methodId": null,
      "price": null
    },
    "status": "cancelled",
    "paymentStatus": "unpaid",
    "deliveryStatus": "returned",
    "items": [
      {
        "productId": "prd_9",
        "productName": "Montre",
        "variantPath": null,
        "price": 2500,
        "quantity": 1,
        "discount": 0,
        "sku": null
      }
    ],
    "subtotal": 2500,
    "discount": 100,
    "total": 2400,
    "coupon": null,
    "source": null,
    "tags": [],
    "internalNote": "@rappel demain",
    "customStatus": "Rappel",
    "customFields": {}
  }
])json");
  // The second fixture order has whole prices, written as 2500 and not 2500.0, so number kinds
  // must survive the parsing.
  EXPECT_EQ(ordersToJson({orders[1]}), expected);
  // Reals keep their fraction, Arabic stays unescaped, custom fields keep
  // their order.
  const QString all = ordersToJson(orders);
  // The line break and four spaces tie the match to an order's own subtotal, not to a deeper key.
  EXPECT_TRUE(all.contains(QStringLiteral("\n    \"subtotal\": 1500.0,\n"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("\"price\": 150.5,")));
  EXPECT_TRUE(all.contains(QStringLiteral("\"discount\": 0.0,")));
  EXPECT_TRUE(all.contains(QStringLiteral("\"customFields\": {\n      \"size\": \"M\",\n      \"gift\": true\n    }")));
  EXPECT_TRUE(all.contains(QStringLiteral("\"name\": \"فاطمة الزهراء\"")));
  EXPECT_FALSE(all.endsWith(u'\n'));
}

TEST(OrderExportFile, NameFromTheLocalTimeOfTheClock) {
  // Built as local time and turned into an instant, so the expected 20260309_070503 holds in
  // whatever time zone the test runs.
  const QDateTime local(QDate(2026, 3, 9), QTime(7, 5, 3), Qt::LocalTime);
  timing::TestClock clock{timing::WallTime(std::chrono::milliseconds(local.toMSecsSinceEpoch()))};
  EXPECT_EQ(exportFileName(quelva::DateTime::now(), ExportFormat::csv), QStringLiteral("orders_20260309_070503.csv"));
  EXPECT_EQ(exportFileName(quelva::DateTime::now(), ExportFormat::json), QStringLiteral("orders_20260309_070503.json"));
  EXPECT_EQ(exportMimeType(ExportFormat::csv), QStringLiteral("text/csv"));
  EXPECT_EQ(exportMimeType(ExportFormat::json), QStringLiteral("application/json"));
}

}  // namespace
