#include "quelva/orders/orders_dispatch_strategy.h"

#include <cmath>

namespace quelva {

QMap<QString, qint64> dispatchWeightsFromJson(const Json::Raw& value) {
  QMap<QString, qint64> out;
  if (value.is_null()) return out;
  if (!value.is_object())
    throw TypeError(QStringLiteral("expected an object, got %1").arg(QString::fromLatin1(value.type_name())));
  for (auto it = value.begin(); it != value.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (!it->is_number())
      throw TypeError(QStringLiteral("%1: expected a number, got %2").arg(key, QString::fromLatin1(it->type_name())));
    out.insert(key, it->is_number_integer() ? it->get<qint64>()
                                            : static_cast<qint64>(std::trunc(it->get<double>())));
  }
  return out;
}

}  // namespace quelva
