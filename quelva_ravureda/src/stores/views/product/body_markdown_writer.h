#pragma once
// Writes a body document as the Markdown the storefront shows and the body
// reader reads back: the reader's round trip gives the same document again,
// node ids aside, and but for what Markdown cannot hold: empty paragraphs
// (kept only after the last list item) and the sizes of images. Line breaks
// are written as body_document.h says (kBodySoftBreak, kBodyHardBreak).

#include "quelva_ravureda/src/stores/views/product/body_document.h"

#include <QString>

namespace ravureda {

[[nodiscard]] QString serializeBodyDocumentToMarkdown(const QList<BodyNode>& nodes);
[[nodiscard]] QString serializeBodyDocumentToMarkdown(const BodyDocument& document);

// The Markdown of one attributed text (no block markers).
[[nodiscard]] QString bodyInlineMarkdown(const AttributedText& text);

}  // namespace ravureda
