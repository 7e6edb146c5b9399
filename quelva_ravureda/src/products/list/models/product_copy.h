#pragma once
// A product copied into a store: the create payload that makes the copy a
// draft of its own there, with a fresh slug and a note of where it came from.

#include <QString>

namespace quelva {
class DateTime;
struct Product;
struct ProductCreate;
}  // namespace quelva

namespace ravureda {

// The length of the part that a copy's slug gets after the source's slug and "-".
inline constexpr int kCopySlugSuffixLength = 8;

// The copy of `source` for the store `targetStoreId`, made from the product
// as read: every member the source holds, those this program does not model
// included (another client stored them), but for the product's own times,
// counters and checks; then status draft, the slug `source.slug + "-" +
// suffix`, the metadata with "copiedFrom" (the source's id) and "copiedAt"
// (`copiedAt` as local ISO 8601 without a zone); id, shipping price and
// category id unset so that the target store's own ones apply.
[[nodiscard]] quelva::ProductCreate productCopy(const quelva::Product& source, const QString& targetStoreId,
                                                const QString& suffix, const quelva::DateTime& copiedAt);

// The same with a fresh suffix and the time of the process clock.
[[nodiscard]] quelva::ProductCreate productCopy(const quelva::Product& source, const QString& targetStoreId);

// kCopySlugSuffixLength lower-case letters and digits, a letter first, from
// the system's secure generator: two copies made in the same second by two
// devices still get different slugs.
[[nodiscard]] QString copySlugSuffix();

}  // namespace ravureda
