/*
 * Turns a prompt's attachments into an ordered map from image address to label, working through
 * them one at a time in list order. An image attachment carries its address itself; a product or
 * store attachment carries an id, and its lookup is awaited before the next attachment is looked
 * at. Both routes build their label with referenceLabelWithPrompt and write into the same map.
 */
#include "quelva_ravureda/src/tools/ai/attachments/resolve_reference_images.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

#include <exception>

namespace ravureda {

namespace {

const QString& referencePendingPrefix() {
  static const QString prefix = QStringLiteral("pending://");
  return prefix;
}

// Blankness is judged on a trimmed copy, but the address is stored as it came.
void referenceStoreIfPresent(ReferenceImageUrls& out, const std::optional<QString>& url, const QString& label) {
  if (url && !url->trimmed().isEmpty()) out.insert(*url, label);
}

}  // namespace

// " Mug " with " on a table " gives "Mug — on a table"; two blank parts give an empty label.
QString referenceLabelWithPrompt(const std::optional<QString>& label, const std::optional<QString>& prompt) {
  const QString trimmedLabel = label ? label->trimmed() : QString();
  const QString trimmedPrompt = prompt ? prompt->trimmed() : QString();
  if (trimmedPrompt.isEmpty()) return trimmedLabel;
  if (trimmedLabel.isEmpty()) return trimmedPrompt;
  return trimmedLabel + QStringLiteral(" \u2014 ") + trimmedPrompt;
}

// The parameters are taken by value so that the coroutine's frame holds them: a reference to a
// caller's temporary could dangle once the first lookup suspends.
QCoro::Task<ReferenceImageUrls> resolveAttachmentsToReferenceImageUrls(QList<quelva::Attachment> attachments,
                                                                       ReferenceProductLookup findProduct,
                                                                       ReferenceStoreLookup findStore) {
  ReferenceImageUrls out;
  for (const quelva::Attachment& attachment : attachments) {
    const QString value = attachment.value();
    if (attachment.is<quelva::ImageAttachment>()) {
      if (value.trimmed().isEmpty() || value.startsWith(referencePendingPrefix())) continue;
      out.insert(value, referenceLabelWithPrompt(attachment.label(), attachment.prompt()));
      continue;
    }
    const bool product = attachment.is<quelva::ProductAttachment>();
    const bool store = attachment.is<quelva::StoreAttachment>();
    if (!product && !store) continue;
    // A lookup that fails leaves this attachment out and the rest resolving.
    try {
      if (product) {
        // Calling an empty std::function throws, so a lookup that was not given is skipped here
        // without a warning in the log.
        if (!findProduct) continue;
        auto finding = findProduct(value);
        const std::optional<quelva::Product> found = co_await std::move(finding);
        if (!found) continue;
        // A label that is set wins over the product's name even when blank: label "", prompt "red"
        // and name "Mug" give "red".
        const std::optional<QString> shownName = attachment.label() ? attachment.label() : std::optional(found->name);
        const QString label = referenceLabelWithPrompt(shownName, attachment.prompt());
        referenceStoreIfPresent(out, found->photoUrl, label);
        // This runs after the photo is stored, so a first media entry with the photo's address
        // leaves the photo's label without " (media)".
        if (!found->media.isEmpty()) {
          const QString first = found->media.front();
          if (!first.trimmed().isEmpty() && !out.contains(first)) out.insert(first, label + QStringLiteral(" (media)"));
        }
      } else {
        if (!findStore) continue;
        auto finding = findStore(value);
        const std::optional<quelva::Store> found = co_await std::move(finding);
        if (!found) continue;
        const std::optional<QString> shownName = attachment.label() ? attachment.label() : std::optional(found->name);
        const QString label = referenceLabelWithPrompt(shownName, attachment.prompt());
        referenceStoreIfPresent(out, found->logoUrl ? found->logoUrl : found->iconUrl, label);
      }
    } catch (...) {
      QUELVA_CO_WARNING(lcApp) << "reference image lookup failed for" << attachment.typeId() << errorLogText(std::current_exception());
    }
  }
  ReferenceImageUrls result = out;
  co_return result;
}

}  // namespace ravureda
