#pragma once
#include "quelva/core/json.h"

namespace quelva {

// Query parameters that ask the API to embed related data in list records.
class QuelvaWithIncludes {
 public:
  // {"with": ["lor"]}: each record comes with its lite orders report.
  [[nodiscard]] static Json withKeys() {
    Json list = Json::array();
    list.append(QStringLiteral("lor"));
    Json params = Json::object();
    params.set(QStringLiteral("with"), std::move(list));
    return params;
  }
};

}  // namespace quelva
