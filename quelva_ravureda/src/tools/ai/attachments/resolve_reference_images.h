#pragma once
// The reference images of a prompt: from its attachments, an ordered map
// from each picture's address to its label. Pictures and the products' and
// stores' images are looked up through the caller's lookups; one that fails
// or finds nothing is skipped, the others still resolve.

#include "quelva/attachments/attachment.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/template/models/ordered_map.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ravureda {

using ReferenceImageUrls = OrderedMap<QString>;
using ReferenceProductLookup = std::function<QCoro::Task<std::optional<quelva::Product>>(QString id)>;
using ReferenceStoreLookup = std::function<QCoro::Task<std::optional<quelva::Store>>(QString id)>;

// In the attachments' order; an address met again takes the later label and
// keeps its first place, except a product's first media entry, which never
// replaces one. Pending pictures ("pending://..."), links and audio are left
// out. Never throws for one attachment.
QCoro::Task<ReferenceImageUrls> resolveAttachmentsToReferenceImageUrls(QList<quelva::Attachment> attachments,
                                                                       ReferenceProductLookup findProduct,
                                                                       ReferenceStoreLookup findStore);

// The label stored for an image: the trimmed label, then " — " and the
// trimmed prompt when there is one; the prompt alone without a label.
[[nodiscard]] QString referenceLabelWithPrompt(const std::optional<QString>& label,
                                               const std::optional<QString>& prompt);

}  // namespace ravureda
