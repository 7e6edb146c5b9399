#pragma once
// The Markdown body of a product from the HTML description of a source shop.
// The HTML is parsed as a browser parses it (the HTML5 tree builder, with the
// whole table of named references) in the HTML reader's program
// (html_reader_process.h), and the tree is cleaned by one allow-list
// for every importer: elements that could run, load or submit something go
// with their content, unknown elements give only their content, and of the
// attributes only a link's address and an image's address and alt text are
// read, the addresses only as the body's write rule allows them
// (body_write_rule.h).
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

// A description the HTML reader cannot read (html_reader_process.h) gives
// its plain text, in one paragraph.
[[nodiscard]] QList<BodyNode> htmlToBodyNodes(const QString& html);
[[nodiscard]] QString htmlToMarkdown(const QString& html);
// The body an importer stores: the description converted, within the body's
// 10,000 UTF-16 code units, cut between the body's blocks (the last one that
// fits only in part keeps the start of its text, and every fence, list and
// quote is closed), then passed through the body's write rule
// (body_write_rule.h). A description the HTML reader cannot read is stored
// as its plain text, after `plainTextNote` (the merchant's note that its
// formatting was lost) when one is given.
[[nodiscard]] QString importedBodyMarkdown(const QString& html, const QString& plainTextNote = {});

}  // namespace ravureda
