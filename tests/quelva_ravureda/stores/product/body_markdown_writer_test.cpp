// The body writer, node by node and inside text: the Markdown the storefront
// shows, escaped so that reading it back gives the same characters.

#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include <gtest/gtest.h>

#include <cmark.h>

#include <cstdlib>

namespace ravureda {
namespace {

// Text without spans, for rows in which only the block type matters.
BodyNode bodyWriterParagraph(const QString& text, BodyBlockType type = BodyBlockType::Paragraph) {
  return BodyNode::make(BodyParagraph{AttributedText(text), type, {}});
}
BodyNode bodyWriterItem(const QString& text, int indent, BodyListType type = BodyListType::Unordered) {
  return BodyNode::make(BodyListItem{type, AttributedText(text), indent});
}
// Takes an initializer list so that a row can write its spans in place, as braces of attribution,
// start and end.
AttributedText bodyWriterSpans(const QString& text, std::initializer_list<BodySpan> spans) {
  return AttributedText(text, QList<BodySpan>(spans));
}

// Holds a list of nodes rather than one, as the blank lines between nodes depend on both
// neighbours.
struct BodyWriterRow {
  const char* name;
  QList<BodyNode> nodes;
  QString markdown;
};

// The expected strings hold the exact line feeds, since these decide how the text is read. "a"
// needs the blank line before "---", or the pair would be a heading; the rule itself needs none
// after it.
TEST(BodyMarkdownWriter, WritesEachNodeKind) {
  // Ordered children line up with the parent's text: "  1. " is five characters wide, so level 1
  // starts after five spaces and level 2 after eight. Bullets start after 2, 4, 6 spaces. A fence
  // must be longer than any run of backticks in the code, so code holding three gets four.
  const QList<BodyWriterRow> rows{
      {"paragraphs get a blank line between", {bodyWriterParagraph("a"), bodyWriterParagraph("b")}, "a\n\nb"},
      {"headers", {bodyWriterParagraph("T", BodyBlockType::Header1), bodyWriterParagraph("S", BodyBlockType::Header6)},
       "# T\n\n###### S"},
      {"quote of two lines", {bodyWriterParagraph("a\nb", BodyBlockType::Blockquote)}, "> a\n> b"},
      {"code block keeps its text, the fence right after it",
       {bodyWriterParagraph("x < 1 && *y*", BodyBlockType::Code), bodyWriterParagraph("p")},
       "```\nx < 1 && *y*\n```\n\np"},
      {"code holding a fence gets a longer one", {bodyWriterParagraph("```", BodyBlockType::Code)}, "````\n```\n````"},
      {"unordered items, two spaces per level plus two",
       {bodyWriterItem("a", 0), bodyWriterItem("b", 1), bodyWriterItem("c", 0)}, "  * a\n    * b\n  * c"},
      {"ordered children start at the parent's content column",
       {bodyWriterItem("a", 0, BodyListType::Ordered), bodyWriterItem("b", 1, BodyListType::Ordered),
        bodyWriterItem("c", 2, BodyListType::Ordered)},
       "  1. a\n     1. b\n        1. c"},
      {"a change of list type or a paragraph after a list leaves a blank line",
       {bodyWriterItem("a", 0), bodyWriterItem("b", 0, BodyListType::Ordered), bodyWriterParagraph("p")},
       "  * a\n\n  1. b\n\np"},
      {"image on lines of its own, size dropped",
       {bodyWriterParagraph("a"),
        BodyNode::make(BodyImage{"https://x/i.png", "alt", BodyImageSize{300, 200}}), bodyWriterParagraph("b")},
       "a\n\n\n![alt](https://x/i.png)\n\nb"},
      {"image address with a space", {BodyNode::make(BodyImage{"https://x/a b.png", "", {}})},
       "\n![](<https://x/a b.png>)\n"},
      {"a task box at an item's start stays a box", {bodyWriterItem("[ ] a [b]", 0)}, "  * [ ] a \\[b\\]"},
      {"rule", {bodyWriterParagraph("a"), BodyNode::make(BodyHorizontalRule{}), bodyWriterParagraph("b")},
       "a\n\n---\nb"},
  };
  for (const BodyWriterRow& row : rows) {
    EXPECT_EQ(serializeBodyDocumentToMarkdown(row.nodes).toStdString(), row.markdown.toStdString()) << row.name;
  }
}

// Goes to bodyInlineMarkdown() directly, so there is no prefix, indent or blank line of a block in
// the expected text.
struct BodyInlineRow {
  const char* name;
  AttributedText text;
  QString markdown;
};

// Covers both directions: attributions that must become markers, and the same characters as plain
// text, which must not. Code is the exception, where nothing is escaped and only the run of
// backticks around it grows.
TEST(BodyMarkdownWriter, WritesAttributionsAndEscapesLiterals) {
  using A = BodyAttribution;
  // White space at the end of a bold range moves out of the markers, as "**" after a space closes
  // nothing: "a b " becomes "**a b**&#32;". The underline sign gets a reference because a
  // backslash in standard Markdown escapes only ASCII punctuation. Block markers such as "#", "-"
  // and "1." are escaped here at the start of a line.
  const QList<BodyInlineRow> rows{
      {"bold italics underline strike", bodyWriterSpans("a b c d", {{A::Bold, 0, 1}, {A::Italics, 2, 3},
                                                                     {A::Underline, 4, 5}, {A::Strikethrough, 6, 7}}),
       "**a** *b* \u00ACc\u00AC ~d~"},
      {"code and link", bodyWriterSpans("see x", {{A::Code, 4, 5}, {A::Link, 0, 3, "https://q.dz"}}),
       "[see](https://q.dz) `x`"},
      {"emphasis leaves white space outside", bodyWriterSpans("a b ", {{A::Bold, 0, 4}}), "**a b**&#32;"},
      {"nested bold and italics", bodyWriterSpans("ab", {{A::Bold, 0, 2}, {A::Italics, 1, 2}}), "**a*b***"},
      {"markup characters as text", AttributedText("*a* _b_ `c` ~d~ \u00ACe\u00AC \\"),
       "\\*a\\* \\_b\\_ \\`c\\` \\~d\\~ &#xAC;e&#xAC; \\\\"},
      {"HTML characters as references", AttributedText("<b> & \"q\""), "&lt;b&gt; &amp; &quot;q&quot;"},
      {"brackets are escaped", AttributedText("[a](b) [ ] x"), "\\[a\\](b) \\[ \\] x"},
      {"block markers at a line start", AttributedText("# a\n- b\n1. c\n+ d\n==\n  e"),
       "\\# a\n\\- b\n1\\. c\n\\+ d\n\\==\n&#32;&#32;e"},
      {"code with backticks", bodyWriterSpans("a`b", {{A::Code, 0, 3}}), "``a`b``"},
      {"code keeps HTML characters", bodyWriterSpans("<&>", {{A::Code, 0, 3}}), "`<&>`"},
  };
  for (const BodyInlineRow& row : rows) {
    EXPECT_EQ(bodyInlineMarkdown(row.text).toStdString(), row.markdown.toStdString()) << row.name;
  }
}

// Equal formatting must give equal spans however it was added, or comparing two texts would mean
// nothing. In " a b \nc", italics over [0,5) shrink to [1,4) by losing the spaces at both ends,
// and code over [3,7) splits around the line feed at 5 into [3,5) and [6,7).
TEST(BodyDocumentModel, KeepsSpansCanonicalAndTellsEveryChange) {
  AttributedText text(QStringLiteral("abcdef"));
  // Reaches past the six characters of the text and is cut to [3,6).
  text.addSpan(BodyAttribution::Bold, 3, 9);
  // Touches the range before it at 3, so the two merge into one bold span [0,6).
  text.addSpan(BodyAttribution::Bold, 0, 3);
  // An empty range leaves no span behind.
  text.addSpan(BodyAttribution::Italics, 2, 2);
  EXPECT_EQ(text, AttributedText(QStringLiteral("abcdef"), {{BodyAttribution::Bold, 0, 6, {}}}));
  // Bold and italics end on text; code stops at line breaks.
  EXPECT_EQ(AttributedText(QStringLiteral(" a b \nc"), {{BodyAttribution::Italics, 0, 5, {}}, {BodyAttribution::Code, 3, 7, {}}}),
            AttributedText(QStringLiteral(" a b \nc"), {{BodyAttribution::Italics, 1, 4, {}},
                                                        {BodyAttribution::Code, 3, 5, {}},
                                                        {BodyAttribution::Code, 6, 7, {}}}));

  BodyDocument document;
  int changes = 0;
  QObject::connect(&document, &BodyDocument::changed, [&] { ++changes; });
  const BodyNode first = BodyNode::make(BodyHorizontalRule{});
  const BodyNode second = BodyNode::make(BodyHorizontalRule{});
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first.id.version(), QUuid::Random);
  document.appendNode(first);
  document.appendNode(second);
  document.moveNode(second.id, 0);
  // Changes the kind of node but keeps its id, which the last check relies on.
  document.replaceContent(first.id, BodyParagraph{});
  document.removeNode(second.id);
  // The node is already gone, so this returns false and must not signal a change.
  EXPECT_FALSE(document.removeNode(second.id));
  // Two appends, a move, a replacement and one removal make five.
  EXPECT_EQ(changes, 5);
  ASSERT_EQ(document.size(), 1);
  EXPECT_EQ(document.nodes().front().id, first.id);
}

// The two kinds of line break, where each can stand: what is written, how
// many line breaks the storefront shows, and the same text read back.
TEST(BodyMarkdownWriter, WritesEachKindOfLineBreakAsTheStorefrontShowsIt) {
  // shownBreaks counts the hard breaks in the rendered HTML. It can be lower than the number in
  // the text, where Markdown has no place for one and a character reference carries it.
  struct Row {
    const char* name;
    BodyNode node;
    QString markdown;
    int shownBreaks;
  };
  // arg() replaces every "%1" in a row's text, so "a%1%1b" holds two hard breaks.
  const QChar hard(kBodyHardBreak);
  // A backslash at the end of a block is no line break, so a final hard break is written as
  // "&#8232;". After a hard break, a bare line feed would leave a blank line and end the
  // paragraph, hence "&#10;". Headings of level 1 and 2 can span lines when underlined; from level
  // 3 on there is only the one-line form, so both breaks become references.
  const QList<Row> rows{
      {"soft break", bodyWriterParagraph("a\nb"), "a\nb", 0},
      {"hard break", bodyWriterParagraph(QStringLiteral("a%1b").arg(hard)), "a\\\nb", 1},
      {"two hard breaks", bodyWriterParagraph(QStringLiteral("a%1%1b").arg(hard)), "a\\\n\\\nb", 2},
      {"hard break first", bodyWriterParagraph(QStringLiteral("%1b").arg(hard)), "\\\nb", 1},
      {"hard break at the end", bodyWriterParagraph(QStringLiteral("a%1").arg(hard)), "a&#8232;", 0},
      {"hard then soft", bodyWriterParagraph(QStringLiteral("a%1\nb").arg(hard)), "a\\\n&#10;b", 1},
      {"space after a hard break", bodyWriterParagraph(QStringLiteral("a%1 b").arg(hard)), "a\\\n&#32;b", 1},
      {"in a quote", bodyWriterParagraph(QStringLiteral("a%1b").arg(hard), BodyBlockType::Blockquote), "> a\\\n> b", 1},
      {"in a list item", bodyWriterItem(QStringLiteral("a%1b").arg(hard), 0), "  * a\\\n    b", 1},
      {"in a heading of level 1, underlined", bodyWriterParagraph(QStringLiteral("a%1b").arg(hard), BodyBlockType::Header1),
       "a\\\nb\n===", 1},
      {"in a heading of level 2, underlined", bodyWriterParagraph(QStringLiteral("a%1b\nc").arg(hard), BodyBlockType::Header2),
       "a\\\nb\nc\n---", 1},
      {"in a heading of level 3, where Markdown has none", bodyWriterParagraph(QStringLiteral("a%1b\nc").arg(hard), BodyBlockType::Header3),
       "### a&#8232;b&#10;c", 0},
      {"a heading of one line", bodyWriterParagraph(QStringLiteral("a b"), BodyBlockType::Header2), "## a b", 0},
      {"in code, a line", bodyWriterParagraph(QStringLiteral("a%1b\nc").arg(hard), BodyBlockType::Code), "```\na\nb\nc\n```", 0},
      {"a byte order mark", bodyWriterParagraph(QStringLiteral("\uFEFFa")), "&#65279;a", 0},
  };
  for (const Row& row : rows) {
    // Adds the row's name to every failure below, including those whose message does not mention
    // it.
    SCOPED_TRACE(row.name);
    const QString written = serializeBodyDocumentToMarkdown({row.node});
    EXPECT_EQ(written, row.markdown);
    // Must outlive the next call, which reads its buffer through a plain pointer and takes the
    // length in bytes, not characters.
    const QByteArray utf8 = written.toUtf8();
    char* html = cmark_markdown_to_html(utf8.constData(), size_t(utf8.size()), CMARK_OPT_DEFAULT);
    EXPECT_EQ(QString::fromUtf8(html).count(QStringLiteral("<br />")), row.shownBreaks) << html;
    // cmark allocates the HTML with malloc and leaves it to the caller. It is freed before the
    // ASSERT below, which may leave the function.
    std::free(html);
    const QList<BodyNode> read = readMarkdownBodyNodes(written);
    ASSERT_EQ(read.size(), 1);
    // Inside a fence there are only lines, so a hard break in code comes back as a line feed. The
    // expected text is a copy because replace() changes the string in place.
    if (const auto* paragraph = std::get_if<BodyParagraph>(&row.node.content); paragraph && paragraph->blockType == BodyBlockType::Code) {
      EXPECT_EQ(std::get<BodyParagraph>(read.front().content).text.text(), QString(paragraph->text.text()).replace(hard, u'\n'));
    } else {
      // Compares content only, as reading gives the node a new id.
      EXPECT_EQ(read.front().content, row.node.content);
    }
  }
}

}  // namespace
}  // namespace ravureda
