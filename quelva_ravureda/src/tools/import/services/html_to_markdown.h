#pragma once
// The Markdown body of a product from the HTML description of a source shop.
// The HTML is read by a small tokenizer of our own into the body editor's
// nodes (paragraphs, headings, quotes, code, nested list items, pictures,
// rules, with bold, italics, code and link spans), which the body's one
// Markdown writer then writes, so an imported body reads back in the editor
// exactly as it was converted.
//
// Safe by construction: only http and https addresses become links and
// pictures (others leave their text, or nothing); the content of script,
// style, iframe, object, embed, form, noscript, template, head, title, svg,
// select and textarea is dropped; attributes other than href, src and alt
// are never read; the writer escapes Markdown's special characters in text.
// The reading keeps no stack of elements beyond small fixed bounds, so any
// depth of nesting costs no recursion, and the time is linear in the input.
#include <QList>
#include <QString>

namespace ravureda {

struct BodyNode;

[[nodiscard]] QList<BodyNode> htmlToBodyNodes(const QString& html);
[[nodiscard]] QString htmlToMarkdown(const QString& html);
// The HTML itself, kept as markup but read by the same rules: the dropped
// elements go with their content, comments go, and of the attributes only
// href and src (http and https addresses) and alt stay, so no script, style,
// frame, event handler or "javascript:" link remains.
[[nodiscard]] QString sanitizeImportHtml(const QString& html);

}  // namespace ravureda
