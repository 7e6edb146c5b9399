#pragma once
// Reads a stored product body (Markdown) into a body document: CommonMark
// blocks, each read into paragraphs, list items, images and rules, with the
// emphasis, code, links, underline and strikethrough that the body writer
// writes. Every text gives a document of at least one node; the reader never
// throws.

#include "quelva_ravureda/src/stores/views/product/body_document.h"

#include <QString>

#include <memory>
#include <optional>

namespace ravureda {

[[nodiscard]] std::unique_ptr<BodyDocument> xdeserializeMarkdownToDocument(const QString& markdown);
// The same nodes without a document object.
[[nodiscard]] QList<BodyNode> readMarkdownBodyNodes(const QString& markdown);

// One block image as it stands in the Markdown: width and height are the
// texts written after "=", empty when none.
struct MarkdownImage {
  QString src;
  QString alt;
  QString width;
  QString height;
  friend bool operator==(const MarkdownImage&, const MarkdownImage&) = default;
};
[[nodiscard]] size_t qHash(const MarkdownImage& image, size_t seed = 0) noexcept;

// The block image scanner: Markdown reads "![alt](url =WxH)" as plain text, so
// the sized form is read here. A paragraph is a block image when it holds
// image links and nothing else; each of them becomes an image node, so that
// no picture is lost.
class MarkdownBlockImageParser {
 public:
  // Every image of the paragraph, none when it is not made of images alone.
  [[nodiscard]] static QList<MarkdownImage> parseBlockImages(const QString& rawText);
  // The last of them.
  [[nodiscard]] static std::optional<MarkdownImage> maybeParseBlockImage(const QString& rawText);
};

}  // namespace ravureda
