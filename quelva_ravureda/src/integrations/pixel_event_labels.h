#pragma once
// What the pixel and product screens call each conversion event, in the
// current language, in the order of the event's values.

#include <QStringList>

namespace quelva {
enum class MetaPixelEvent;
enum class TiktokPixelEvent;
}  // namespace quelva

namespace ravureda {

[[nodiscard]] QString pixelEventLabel(quelva::MetaPixelEvent event);
[[nodiscard]] QString pixelEventLabel(quelva::TiktokPixelEvent event);

// Every event's label, indexed by the event's value.
template <typename Event>
[[nodiscard]] QStringList pixelEventLabels();

}  // namespace ravureda
