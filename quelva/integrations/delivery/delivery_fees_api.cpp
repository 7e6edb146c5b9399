/*
 * Produces one fee row per destination wilaya, from two sources. The Procolis class asks the
 * platform over HTTP, while the Yalidine class loads a table text, picks the row list of the
 * store's origin wilaya and fills in the newer wilayas. Both build their rows with
 * deliveryFeeRowsFromJson, and in the Yalidine list position n - 1 stands for wilaya n.
 */
#include "quelva/integrations/delivery/delivery_fees_api.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/validation_conversion.h"
#include "quelva/integrations/delivery/delivery_service.h"

#include <stdexcept>

namespace quelva {

// Keeps a pointer to `client`, which must outlive this object.
ProcolisDeliveryIntegrationApi::ProcolisDeliveryIntegrationApi(ProcolisDeliveryIntegration integration,
                                                               QString storeId, HttpClient& client)
    : integration_(std::move(integration)), storeId_(std::move(storeId)), client_(&client) {}

QCoro::Task<QList<DeliveryFeeRow>> ProcolisDeliveryIntegrationApi::getDeliveryFees() {
  Json query = Json::object();
  query.set(QStringLiteral("key"), integration_.key);
  query.set(QStringLiteral("token"), integration_.token);
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("procolis/fees"));
  const HttpResponse reply = co_await convertingValidation(client_->get(path, std::move(query)));
  QList<DeliveryFeeRow> rows = deliveryFeeRowsFromJson(reply.data());
  co_return rows;
}

YalidineDeliveryIntegrationApi::YalidineDeliveryIntegrationApi(YalidineDeliveryIntegration integration,
                                                               TableLoader yalidineTable, TableLoader guepexTable)
    : integration_(std::move(integration)),
      yalidineTable_(std::move(yalidineTable)),
      guepexTable_(std::move(guepexTable)) {}

QCoro::Task<QList<DeliveryFeeRow>> YalidineDeliveryIntegrationApi::getDeliveryFees() {
  const TableLoader& loader = integration_.agent == YalidineAgent::yalidine ? yalidineTable_ : guepexTable_;
  const QString text = co_await loader();
  const Json table = Json::parse(text);

  // Members are read again after the await, so this object must live until the task ends.
  const Json state = integration_.metadata.value(QStringLiteral("state"));
  bool whole = false;
  // The text "16" gives 16, while "16a" clears `whole` and falls back to 9. A number outside the
  // table is not replaced by 9 but throws below.
  const int origin = state.isString() ? state.toString().toInt(&whole) : 9;
  const int originWilaya = whole ? origin : 9;
  if (!table.isArray() || originWilaya < 1 || originWilaya > table.size())
    throw std::out_of_range("Yalidine fee table has no origin wilaya " + std::to_string(originWilaya));

  QList<DeliveryFeeRow> rows = deliveryFeeRowsFromJson(table.at(originWilaya - 1));
  // Empty places for the newer wilayas: a table of 48 rows grows to 58.
  for (int i = 0; i < 10; ++i) rows << std::nullopt;

  // Wilayas created in the last reform, from the one each was split from.
  static const std::pair<int, int> kSplits[] = {{1, 52}, {1, 54}, {8, 53}, {11, 57}, {11, 58}, {33, 56},
                                                {47, 50}, {39, 55}, {39, 49}, {28, 51}};
  // Only empty places are filled, so a row the table already has is kept. For {1, 52}, index 51
  // takes a copy of index 0.
  for (const auto& [older, newer] : kSplits)
    if (newer <= rows.size() && !rows[newer - 1]) rows[newer - 1] = rows.value(older - 1);
  co_return rows;
}

}  // namespace quelva
