#pragma once
// The Markdown body of a product from the HTML description of a source shop.
// The HTML is parsed as a browser parses it (the HTML5 tree builder, with the
// whole table of named references), and the tree is cleaned by one allow-list
// for every importer: elements that could run, load or submit something go
// with their content, unknown elements give only their content, and of the
// attributes only a link's address and an image's address and alt text are
// read, the addresses only when they are http or https (links also mailto).
//
// The clean tree becomes the body editor's nodes (paragraphs, headings,
// quotes, code, nested list items, pictures, rules, with bold, italics,
// underline, strikethrough, code and link spans), which the body's one
// Markdown writer then writes, so an imported body reads back in the editor
// exactly as it was converted.
#include <QList>
#include <QString>

namespace ravureda {

struct BodyNode;

[[nodiscard]] QList<BodyNode> htmlToBodyNodes(const QString& html);
[[nodiscard]] QString htmlToMarkdown(const QString& html);
// The clean tree written back as HTML on one line, its text and attribute
// values with every character that Markdown reads as syntax written as a
// character reference: kept inside a CommonMark body, nothing in it becomes
// a Markdown link, image or reference definition.
[[nodiscard]] QString sanitizeImportHtml(const QString& html);

// The body an importer stores, within the body's 10,000 UTF-16 code units:
// the description converted and cut, or, for shops whose bodies stay HTML,
// the clean tree written as far as it fits, no tag or reference cut in two
// and every element closed. It is then read as CommonMark once more, so that every link and
// image of the stored text, whichever syntax wrote it and wherever the cut
// fell, has an http or https address (links also mailto), and a Markdown
// body holds no raw HTML.
[[nodiscard]] QString importedBodyMarkdown(const QString& html);
[[nodiscard]] QString importedBodyHtml(const QString& html);

}  // namespace ravureda
