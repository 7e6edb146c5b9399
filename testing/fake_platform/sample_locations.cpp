/*
 * Fills a route pattern's parameters from a fixed table of sample ids, so a pattern with a new
 * parameter needs an entry here before it can be located.
 */
#include "testing/fake_platform/sample_locations.h"

#include <QRegularExpression>

#include <map>
#include <stdexcept>

namespace fake_platform {

QString sampleLocation(const QString& pattern) {
  static const std::map<QString, QString> samples = {
      {QStringLiteral("storeId"), QStringLiteral("sto_atlas01")},
      {QStringLiteral("productId"), QStringLiteral("prd_001")},
      {QStringLiteral("orderId"), QStringLiteral("ord_0120")},
      {QStringLiteral("pageId"), QStringLiteral("lpg_001")},
      {QStringLiteral("shippingMethodId"), QStringLiteral("shm_atlas_1")},
      {QStringLiteral("shippingPriceId"), QStringLiteral("shp_atlas")},
  };
  static const QRegularExpression parameter(QStringLiteral(":(\\w+)"));
  QString location = pattern;
  // The matches are read from the untouched pattern while the ids go into the copy, so an inserted
  // id is not searched for parameters.
  for (auto match = parameter.globalMatch(pattern); match.hasNext();) {
    const auto found = match.next();
    const auto sample = samples.find(found.captured(1));
    if (sample == samples.end())
      throw std::logic_error(("the sample data has no record for :" + found.captured(1) + " of " + pattern).toStdString());
    // This replaces every occurrence of the matched text: a parameter that stands twice in a
    // pattern is filled at its first match.
    location.replace(found.captured(), sample->second);
  }
  if (pattern == u"/join")
    location += QStringLiteral("?storeId=sto_atlas01&inviteId=inv_atlas_nadia&token=inv_sample_nadia_5b1f0c2e");
  return location;
}

}  // namespace fake_platform
