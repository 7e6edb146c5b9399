/*
 * Maps transfer types to their snake case wire texts through one table shared by reading and
 * writing, and defines the transfer record.
 */
#include "quelva/transfers/transfer.h"

#include "quelva/core/record_codec.h"

namespace quelva {

namespace {

const enum_detail::Table& transferTypeWireTable() {
  static const enum_detail::Table table = [] {
    enum_detail::Table t;
    t.name = enumName<TransferType>();
    // Must keep the order of the enum, as the index is the value: userTransfer is 1, so it travels
    // as "user_transfer".
    t.texts = {QStringLiteral("deposit"), QStringLiteral("user_transfer"), QStringLiteral("ai_generation"),
               QStringLiteral("refund"), QStringLiteral("adjustment")};
    t.joined = t.texts.join(QStringLiteral(", "));
    return t;
  }();
  return table;
}

}  // namespace

TransferType transferTypeFromJson(const Json::Raw& value) {
  return static_cast<TransferType>(enum_detail::indexFromJson(transferTypeWireTable(), value));
}

Json transferTypeToJson(const TransferType& type) {
  return Json(transferTypeWireTable().texts.at(static_cast<qsizetype>(type)));
}

QUELVA_DEFINE_RECORD(Transfer)

}  // namespace quelva
