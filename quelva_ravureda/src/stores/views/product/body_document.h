#pragma once
// The product body as the body editor works on it: an ordered list of nodes
// (paragraphs, list items, images, rules), each with its own id, whose texts
// carry spans of attributions. It holds plain values only, so the Markdown
// reader and writer and the editor's widgets all map onto the same model.

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

namespace ravureda {

// Line breaks inside a node's text. Markdown has two kinds, and a text keeps
// them apart in two characters, whatever way it came (read, typed, pasted,
// imported); this is the one place that says how each is read and written:
// - kBodySoftBreak ("\n"): a line end of the Markdown inside a paragraph (a
//   soft break), which the storefront shows as a space. Read from a soft
//   break, written as a line end; where a line end would end the paragraph
//   (before an empty line, at the text's ends) as the reference "&#10;".
// - kBodyHardBreak (U+2028, the line separator): a line break the storefront
//   shows. Typed with Shift+Enter, pasted, imported from "<br>", read from a
//   hard break (two spaces or a backslash before a line end), written as a
//   backslash and a line end; where Markdown holds no hard break (a heading
//   of level 3 to 6, whose Markdown is one line, and the text's end) as the
//   reference "&#8232;", which reads back as itself.
// - A heading of level 1 or 2 whose text holds a line break is written
//   underlined ("===" or "---" under its lines), the form of a heading that
//   holds lines, each break then written as in a paragraph.
// - A reader that takes a body line by line (the body preview) shows each
//   line as bodyMarkdownLineShown reads it.
// - In code blocks a line is a line: both are written as a line end and read
//   back as kBodySoftBreak. Code spans hold neither (see AttributedText).
// The editor shows both inside the node's block (see the body editor).
inline constexpr char16_t kBodySoftBreak = u'\n';
inline constexpr char16_t kBodyHardBreak = 0x2028;
[[nodiscard]] inline bool isBodyLineBreak(QChar c) { return c == kBodySoftBreak || c == kBodyHardBreak; }
// The line break a Markdown break is read as.
[[nodiscard]] inline QChar bodyLineBreakRead(bool hardBreak) { return QChar(hardBreak ? kBodyHardBreak : kBodySoftBreak); }
// Where a line break of a text is written: between two lines of a paragraph,
// where a line end would not stand (see above), or in a code block.
enum class BodyLineBreakPlace : std::uint8_t { BetweenLines, Reference, Code };
// How the line break `lineBreak` is written at `place`.
[[nodiscard]] inline QString bodyLineBreakMarkdown(QChar lineBreak, BodyLineBreakPlace place) {
  const bool hard = lineBreak == kBodyHardBreak;
  switch (place) {
    case BodyLineBreakPlace::BetweenLines: return hard ? QStringLiteral("\\\n") : QStringLiteral("\n");
    case BodyLineBreakPlace::Reference: return hard ? QStringLiteral("&#8232;") : QStringLiteral("&#10;");
    case BodyLineBreakPlace::Code: break;
  }
  return QStringLiteral("\n");
}

// A line of a body's Markdown as the storefront shows it for a reader that
// takes the body line by line: a hard break's spelling at its end (a
// backslash, or two spaces or more) goes, and the references of the two
// breaks show as what they are (a line break, a space).
[[nodiscard]] QString bodyMarkdownLineShown(const QString& line);

enum class BodyAttribution : std::uint8_t { Bold, Italics, Underline, Strikethrough, Code, Link };

// One attribution over the characters [start, end) of a text; `url` only for links.
struct BodySpan {
  BodyAttribution attribution = BodyAttribution::Bold;
  int start = 0;
  int end = 0;
  QString url;
  friend bool operator==(const BodySpan&, const BodySpan&) = default;
};

// Text with spans of attributions. The spans are kept in one canonical form
// (inside the text, none empty, overlapping or touching spans of the same
// attribution and URL merged, bold and italics without white space at their
// ends, code without line breaks of either kind, sorted), so two texts that look the same compare equal however their
// spans were added.
class AttributedText {
 public:
  AttributedText() = default;
  explicit AttributedText(QString text, QList<BodySpan> spans = {});

  [[nodiscard]] const QString& text() const noexcept { return text_; }
  [[nodiscard]] const QList<BodySpan>& spans() const noexcept { return spans_; }
  [[nodiscard]] bool isEmpty() const noexcept { return text_.isEmpty(); }

  void addSpan(BodyAttribution attribution, int start, int end, const QString& url = {});
  // Whether the character at `position` has the attribution (any URL for links).
  [[nodiscard]] bool has(BodyAttribution attribution, int position) const;
  // The link URL at `position`, empty when none.
  [[nodiscard]] QString linkAt(int position) const;

  friend bool operator==(const AttributedText&, const AttributedText&) = default;

 private:
  void normalize();

  QString text_;
  QList<BodySpan> spans_;
};

enum class BodyBlockType : std::uint8_t { Paragraph, Header1, Header2, Header3, Header4, Header5, Header6, Blockquote, Code };

// The header block type of level 1..6.
[[nodiscard]] BodyBlockType bodyHeaderType(int level);
// The level of a header block type, 0 for the others.
[[nodiscard]] int bodyHeaderLevel(BodyBlockType type);

enum class BodyListType : std::uint8_t { Unordered, Ordered };

struct BodyParagraph {
  AttributedText text;
  BodyBlockType blockType = BodyBlockType::Paragraph;
  // Empty when the paragraph keeps the reading direction's alignment.
  QString textAlign;
  friend bool operator==(const BodyParagraph&, const BodyParagraph&) = default;
};

struct BodyListItem {
  BodyListType type = BodyListType::Unordered;
  AttributedText text;
  int indent = 0;  // 0 at the top level
  friend bool operator==(const BodyListItem&, const BodyListItem&) = default;
};

struct BodyImageSize {
  std::optional<int> width;
  std::optional<int> height;
  friend bool operator==(const BodyImageSize&, const BodyImageSize&) = default;
};

struct BodyImage {
  QString url;
  QString alt;
  std::optional<BodyImageSize> expectedSize;
  friend bool operator==(const BodyImage&, const BodyImage&) = default;
};

struct BodyHorizontalRule {
  friend bool operator==(const BodyHorizontalRule&, const BodyHorizontalRule&) = default;
};

using BodyNodeContent = std::variant<BodyParagraph, BodyListItem, BodyImage, BodyHorizontalRule>;

struct BodyNode {
  QUuid id;
  BodyNodeContent content;

  // A node with a fresh random (version 4) id.
  [[nodiscard]] static BodyNode make(BodyNodeContent content);
  friend bool operator==(const BodyNode&, const BodyNode&) = default;
};

// The document: its nodes in order and one notice for every change.
class BodyDocument final : public QObject {
  Q_OBJECT

 public:
  explicit BodyDocument(QList<BodyNode> nodes = {}, QObject* parent = nullptr);

  [[nodiscard]] const QList<BodyNode>& nodes() const noexcept { return nodes_; }
  [[nodiscard]] qsizetype size() const noexcept { return nodes_.size(); }
  [[nodiscard]] qsizetype indexOf(const QUuid& id) const;
  // The node with `id`, nullptr when none.
  [[nodiscard]] const BodyNode* node(const QUuid& id) const;

  void insertNode(qsizetype index, BodyNode node);
  void appendNode(BodyNode node) { insertNode(nodes_.size(), std::move(node)); }
  // Replaces the content of the node with `id` and keeps its id; false when none.
  bool replaceContent(const QUuid& id, BodyNodeContent content);
  bool removeNode(const QUuid& id);
  bool moveNode(const QUuid& id, qsizetype toIndex);
  void setNodes(QList<BodyNode> nodes);

 signals:
  void changed();

 private:
  QList<BodyNode> nodes_;
};

}  // namespace ravureda
