// Reading speed of the record mechanism: a list reply of 100 order-shaped
// records (nested items with add-on maps, an address, date-times, enumerations,
// metadata) from JSON text to typed records.
#include "quelva/core/record.h"

#include <benchmark/benchmark.h>

namespace {

using quelva::DateTime;
using quelva::Json;
using quelva::JsonObject;
using quelva::Number;

QUELVA_ENUM(BenchStatus, draft, pending, accepted, completed, cancelled)
QUELVA_ENUM(BenchPayment, unpaid, paid, received)

struct BenchItem {
  QString productId;
  QString productName;
  std::optional<QString> variantPath;
  Number quantity = 0;
  Number price = 0;
  std::optional<QMap<QString, Number>> addons;
  QUELVA_RECORD(BenchItem, QF(productId), QF(productName), QF(variantPath), QF(quantity).orDefault(),
                QF(price).orDefault(), QF(addons))
};

struct BenchAddress {
  QString state;
  std::optional<QString> city;
  std::optional<QString> street;
  QUELVA_RECORD(BenchAddress, QF(state), QF(city), QF(street))
};

struct BenchOrder {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  JsonObject metadata;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<BenchAddress> address;
  QStringList tags;
  QList<BenchItem> items;
  Number total;
  Number discount = 0;
  BenchStatus status = BenchStatus::draft;
  BenchPayment paymentStatus = BenchPayment::unpaid;
  std::optional<DateTime> verifiedAt;
  QUELVA_RECORD(BenchOrder, QF(id), QF(createdAt), QF(updatedAt), QF(metadata).orDefault(), QF(customerName),
                QF(customerPhone), QF(address), QF(tags).orDefault(), QF(items), QF(total), QF(discount).orDefault(),
                QF(status), QF(paymentStatus).orDefault(), QF(verifiedAt))
};

QByteArray orderListText() {
  Json list = Json::array();
  for (int i = 0; i < 100; ++i) {
    Json order = Json::parse(QByteArray(R"({
      "id": "ord_)") + QByteArray::number(i) + R"(", "createdAt": "2024-03-01T10:15:30.123Z",
      "updatedAt": "2024-03-02T08:00:00.000456Z", "metadata": {"history": [{"code": "order.create"}]},
      "customerName": "Amina B.", "customerPhone": "0555000000",
      "address": {"state": "16", "city": "Bab Ezzouar", "street": null},
      "tags": ["vip", "repeat"],
      "items": [
        {"productId": "p1", "productName": "Tote bag", "variantPath": "red/L", "quantity": 2, "price": 1500,
         "addons": {"gift": 200, "wrap": 50.5}},
        {"productId": "p2", "productName": "Scarf", "quantity": 1, "price": 900.0}
      ],
      "total": 4150.5, "discount": 0, "status": "pending", "paymentStatus": "unpaid", "verifiedAt": null})");
    list.append(order);
  }
  return list.dump();
}

void BM_ReadOrderList(benchmark::State& state) {
  const QByteArray text = orderListText();
  std::int64_t records = 0;
  for (auto _ : state) {
    const auto orders = quelva::record::read<QList<BenchOrder>>(Json::parse(text), "BenchOrder list");
    benchmark::DoNotOptimize(orders);
    records += orders.size();
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadOrderList);

}  // namespace

BENCHMARK_MAIN();
