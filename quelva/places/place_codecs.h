#pragma once
#include "quelva/core/json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace quelva::places {

// A place's names in other languages. Every value becomes text: null the
// empty text, a non-text its JSON text (3 gives "3").
[[nodiscard]] std::optional<QMap<QString, QString>> localesFromJson(const Json::Raw& value);

// An id that must arrive as a JSON integer (not a real, not a text).
[[nodiscard]] qint64 strictIntegerFromJson(const Json::Raw& value);

}  // namespace quelva::places
