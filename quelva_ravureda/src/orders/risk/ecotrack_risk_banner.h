#pragma once
// The strip over an order's card that tells how the customer's earlier
// Ecotrack parcels ended: the order's metadata keeps the delivered share of
// them ("riskOfReturnScoreInEcotrack", 0 to 1, 1 = all delivered) and their
// number ("totalPreviousOrdersInEcotrack") when it was sent to Ecotrack.

#include "quelva/core/json.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

namespace quelva {
struct Order;
}

namespace ravureda {

class Translations;

enum class EcotrackRiskLevel { veryHigh, high, medium, low };

struct EcotrackRiskBanner {
  EcotrackRiskLevel level = EcotrackRiskLevel::low;
  // Of `total` earlier parcels, how many came back.
  qint64 returned = 0;
  qint64 total = 0;
  bool operator==(const EcotrackRiskBanner&) const = default;
};

// The banner of the two values (numbers or texts): the score's text read as
// a real (0 when it is none), the total's as an integer; none when the total
// is 0 or no integer. The score is a delivered share, so a low score is a
// high risk: at most 0.1 very high, 0.3 high, 0.7 medium, else low.
[[nodiscard]] std::optional<EcotrackRiskBanner> ecotrackRiskBanner(const quelva::Json& score, const quelva::Json& total);
// The order's banner; none unless its metadata holds both values.
[[nodiscard]] std::optional<EcotrackRiskBanner> ecotrackRiskBannerOf(const quelva::Order& order);

[[nodiscard]] QString ecotrackRiskBannerText(const EcotrackRiskBanner& banner, const Translations& texts);
// Red for a very high and a high risk, orange for medium, green for low.
[[nodiscard]] QColor ecotrackRiskBannerColor(EcotrackRiskLevel level);
// The strip in `box`: the level colour at 10 % behind, the icon and the
// text in that colour, centred on one line.
void paintEcotrackRiskBanner(QPainter& painter, const QRect& box, const EcotrackRiskBanner& banner,
                             const Translations& texts);

}  // namespace ravureda
