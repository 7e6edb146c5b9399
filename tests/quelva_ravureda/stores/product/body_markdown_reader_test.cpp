// The body reader on its own and in the round trip with the writer: stored
// Markdown into nodes, nodes back into the Markdown the storefront shows.

#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

namespace ravureda {
namespace {

// One line per node, spans after the text, so a difference shows where it is.
QString bodyReaderDescribe(const QList<BodyNode>& nodes, bool skipEmptyParagraphs = false) {
  // Indexed below by the numeric value of BodyAttribution, so the letters must stay in the enum's
  // order: bold, italics, underline, strikethrough, code, link. An attribution numbered past 5
  // would read beyond the end of the array.
  static const char* const attributionNames[] = {"b", "i", "u", "s", "c", "a"};
  // Spans print as half-open ranges in the order spans() returns them, with no sorting here. The
  // expected strings depend on that order: in the row with emphasis, code and links, the link at
  // [12,24) comes before the one at [10,11).
  auto text = [](const AttributedText& t) {
    QString out = QLatin1Char('"') + t.text() + QLatin1Char('"');
    for (const BodySpan& span : t.spans()) {
      // The address goes in with the last arg() of the chain, so a percent sign in it cannot be
      // taken for a place marker.
      out += QStringLiteral(" %1[%2,%3)%4")
                 .arg(QLatin1String(attributionNames[static_cast<int>(span.attribution)]))
                 .arg(span.start)
                 .arg(span.end)
                 .arg(span.url);
    }
    return out;
  };
  QStringList lines;
  // The kinds are tried one after the other, and whatever is not a paragraph, list item or image
  // prints as "hr". A new node kind needs a branch of its own, or it will compare equal to a rule.
  for (const BodyNode& node : nodes) {
    if (const auto* p = std::get_if<BodyParagraph>(&node.content)) {
      // Only plain paragraphs are dropped; an empty heading, quote or code block still prints, so
      // losing one still shows as a difference.
      if (skipEmptyParagraphs && p->text.isEmpty() && p->blockType == BodyBlockType::Paragraph) continue;
      const int level = bodyHeaderLevel(p->blockType);
      const QString kind = level > 0 ? QStringLiteral("h%1").arg(level)
                           : p->blockType == BodyBlockType::Blockquote ? QStringLiteral("quote")
                           : p->blockType == BodyBlockType::Code       ? QStringLiteral("code")
                                                                       : QStringLiteral("p");
      lines.append(kind + u' ' + text(p->text));
    } else if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      lines.append(QStringLiteral("%1%2 ").arg(item->type == BodyListType::Ordered ? "ol" : "ul").arg(item->indent) +
                   text(item->text));
    } else if (const auto* image = std::get_if<BodyImage>(&node.content)) {
      QString size;
      // Both the size and each of its sides are optional. A missing side prints as "_", so
      // "=wx200" gives " _x200", while an image without a size gets nothing appended.
      if (image->expectedSize) {
        size = QStringLiteral(" %1x%2")
                   .arg(image->expectedSize->width ? QString::number(*image->expectedSize->width) : QString("_"),
                        image->expectedSize->height ? QString::number(*image->expectedSize->height) : QString("_"));
      }
      // Both values go into one arg() call, which fills the markers in a single pass, so a "%2"
      // inside the address would stay as it is.
      lines.append(QStringLiteral("img %1 alt=%2").arg(image->url, image->alt) + size);
    } else {
      lines.append(QStringLiteral("hr"));
    }
  }
  return lines.join(u'\n');
}

// Leaves skipEmptyParagraphs off, so the rows that use it must list each empty paragraph the
// reader makes.
QString bodyReaderRead(const QString& markdown) { return bodyReaderDescribe(readMarkdownBodyNodes(markdown)); }

// One case: the text given to the reader and the exact bodyReaderDescribe() output wanted for it.
// In both strings "\n" is a line feed, and in the expected text U+2028 marks a hard break.
struct BodyReaderRow {
  const char* name;
  QString markdown;
  QString nodes;
};

// Each row pins one rule, and several come in pairs that differ in a single detail. "- a" followed
// by four line feeds gives the item and two empty paragraphs, yet the same line feeds after a
// plain paragraph give nothing more. Change such rows together, since one alone does not show
// where the rule ends.
TEST(BodyMarkdownReader, ReadsBlocksByTheRules) {
  const QList<BodyReaderRow> rows{
      {"empty text", "", "p \"\""},
      {"paragraph, image, paragraph", "Intro\n\n![Front view](https://cdn.x/a.png)\n\nMore",
       "p \"Intro\"\nimg https://cdn.x/a.png alt=Front view\np \"More\""},
      {"sized image", "![a](https://x/a.png =300x200)", "img https://x/a.png alt=a 300x200"},
      {"size that is not a number", "![a](https://x/a.png =wx200)", "img https://x/a.png alt=a _x200"},
      {"image then text: the picture after its paragraph", "![a](https://x/a.png) text", "p \" text\"\nimg https://x/a.png alt=a"},
      {"two images side by side, both kept", "![a](https://x/1.png)![b](https://x/2.png)",
       "img https://x/1.png alt=a\nimg https://x/2.png alt=b"},
      {"nested bullets", "- a\n  - b\n- c", "ul0 \"a\"\nul1 \"b\"\nul0 \"c\""},
      {"list and four blank lines", "- a\n\n\n\n", "ul0 \"a\"\np \"\"\np \"\""},
      {"list and one blank line", "- a\n", "ul0 \"a\""},
      {"paragraph and four blank lines", "a\n\n\n\n", "p \"a\""},
      {"loose item", "- a\n\n  b", "ul0 \"a\"\nul0 \"b\""},
      {"quote parts on lines of their own", "> one\n>\n> two", "quote \"one\u2028two\""},
      {"quote of a heading and a paragraph", "> # Foo\n> bar", "quote \"Foo\u2028bar\""},
      {"lazy quote line that looks like an item", "> foo\n    - bar", "quote \"foo\n- bar\""},
      {"lazy quote line after a quoted list", "> a\n- b", "quote \"a\"\nul0 \"b\""},
      {"picture inside a quote", "> see ![x](https://x/y.png)", "quote \"see \"\nimg https://x/y.png alt=x"},
      {"hard breaks, both spellings, and a soft one", "a  \nb\\\nc\nd", "p \"a\u2028b\u2028c\nd\""},
      {"byte order mark at the start of a run", "a **\uFEFFb**", "p \"a \uFEFFb\" b[2,4)"},
      {"setext headings", "Big\n===\n\nSmall\n---", "h1 \"Big\"\nh2 \"Small\""},
      {"atx headings", "# a\n###### f", "h1 \"a\"\nh6 \"f\""},
      {"task box kept", "- [ ] buy", "ul0 \"[ ] buy\""},
      {"pipe table raw", "| a | b |\n|---|---|", "p \"| a | b |\n|---|---|\""},
      {"HTML block, its characters as text", "<div>\n  x\n</div>\n\npara", "p \"<div>\u2028x\u2028</div>\"\np \"para\""},
      {"HTML block inside an item and a quote", "- <p>a\n\n> <div>\n> b", "ul0 \"<p>a\"\nquote \"<div>\u2028b\""},
      {"ordered list", "1. a\n2) b", "ol0 \"a\"\nol0 \"b\""},
      {"ordered child at the content column", "  1. a\n     1. b", "ol0 \"a\"\nol1 \"b\""},
      {"rule", "a\n\n***\n\n___", "p \"a\"\nhr\nhr"},
      {"heading inside an item is an item", "- # t", "ul0 \"t\""},
      {"fenced code stays as written", "```js\nif (a < b && c) {}\n```", "code \"if (a < b && c) {}\""},
      {"indented code", "    x = 1", "code \"x = 1\""},
      {"characters, not references", "a < b & c > \"d\" &amp; &lt;", "p \"a < b & c > \"d\" & <\""},
      {"raw inline tag kept", "a <b>x</b>", "p \"a <b>x</b>\""},
      {"emphasis, code, links", "**b** __B__ *i* _I_ `c` [l](https://l.dz) <https://a.dz>",
       "p \"b B i I c l https://a.dz\" b[0,1) b[2,3) i[4,5) i[6,7) c[8,9) a[12,24)https://a.dz "
       "a[10,11)https://l.dz"},
      {"underline and strikethrough read back", "\u00ACu\u00AC and ~s~", "p \"u and s\" u[0,1) s[6,7)"},
      {"escaped markers stay text", "\\~a\\~ \\\u00ACb\\\u00AC ~~c~~ a ~ b", "p \"~a~ \u00ACb\u00AC ~~c~~ a ~ b\""},
      {"running image kept after its paragraph, its description as alt", "see ![x *y*](https://x/y.png) here",
       "p \"see  here\"\nimg https://x/y.png alt=x y"},
      {"line breaks kept", "one\ntwo", "p \"one\ntwo\""},
  };
  // Compared as std::string because gtest prints that as readable text. EXPECT_EQ lets the loop go
  // on, so one run reports every failing row by its name.
  for (const BodyReaderRow& row : rows) {
    EXPECT_EQ(bodyReaderRead(row.markdown).toStdString(), row.nodes.toStdString()) << row.name;
  }
}

// The image must be the whole string: text before it, text after it or a missing closing
// parenthesis gives nullopt rather than a partial match. The fields of the result are address, alt
// text, width and height, the last two as strings that are empty when not given.
TEST(BodyMarkdownReader, ScansBlockImages) {
  using Image = MarkdownImage;
  // Shows three rules at once: "\]" in the description becomes a plain bracket, angle brackets let
  // the address hold a space, and "=12x" sets the width to "12" and leaves the height empty.
  EXPECT_EQ(MarkdownBlockImageParser::maybeParseBlockImage("![a \\] b](<https://x/a b.png> =12x)"),
            (Image{"https://x/a b.png", "a ] b", "12", ""}));
  // Balanced parentheses belong to the address, and a quoted title is read over without being
  // kept.
  EXPECT_EQ(MarkdownBlockImageParser::maybeParseBlockImage("![](https://x/(1).png \"title\")"),
            (Image{"https://x/(1).png", "", "", ""}));
  EXPECT_EQ(MarkdownBlockImageParser::maybeParseBlockImage("![a](b) c"), std::nullopt);
  EXPECT_EQ(MarkdownBlockImageParser::maybeParseBlockImage("![a](b"), std::nullopt);
  EXPECT_EQ(MarkdownBlockImageParser::maybeParseBlockImage("text ![a](b)"), std::nullopt);
  // Unequal values may share a hash in general. Here only the address differs, so equal hashes
  // would mean that the address is left out of the hash.
  EXPECT_NE(qHash(Image{"a", "", "", ""}), qHash(Image{"b", "", "", ""}));
}

// No exact nodes are expected. The reader has to return at all, with at least one node, and the
// writer's output for those nodes has to be readable in turn. Code that recurses once per nesting
// level could run out of stack on the first two inputs.
TEST(BodyMarkdownReader, SurvivesHostileInput) {
  // In order: quotes 20000 levels deep, 5000 list markers on one line, long runs of emphasis
  // markers, brackets that are never closed, bytes that are not valid UTF-8, noncharacters beside
  // the underline and strikethrough markers, and a long ordinary text. QString::fromUtf8 replaces
  // the invalid bytes, so the reader gets replacement characters instead of them.
  const QList<QString> inputs{
      QString(20000, u'>') + QStringLiteral(" deep"),
      QStringLiteral("- ").repeated(5000) + QStringLiteral("x"),
      QString(50000, u'*') + QStringLiteral("a") + QString(50000, u'_'),
      QStringLiteral("[").repeated(20000) + QStringLiteral("![").repeated(20000),
      QString::fromUtf8("\xff\xfe bad \xc3( utf8 \xed\xa0\x80"),
      QStringLiteral("a\u00AC~\uFDD0\uFDD1").repeated(20000),
      QStringLiteral("Line with *marks* and [links](https://x.dz)\n").repeated(20000),
  };
  for (const QString& input : inputs) {
    const QList<BodyNode> nodes = readMarkdownBodyNodes(input);
    // Even an empty text reads as one empty paragraph, so an empty list is wrong for any input.
    EXPECT_FALSE(nodes.isEmpty());
    const QString written = serializeBodyDocumentToMarkdown(nodes);
    EXPECT_FALSE(readMarkdownBodyNodes(written).isEmpty());
  }
}

// The two texts differ wherever the writer has one form for several notations: "__b__" is stored
// and "**b**" is written.
struct BodyRoundTripRow {
  const char* name;
  QString stored;
  QString written;
};

// The written form must be stable as well as right. "3. a", "4. b" and "1) c" all come out as "1."
// items, and reading those must give "1." items again. A change to the reader or the writer that
// alters the text a little more on each save fails here.
TEST(BodyMarkdownRoundTrip, WritesTheStoredFormsBack) {
  const QList<BodyRoundTripRow> rows{
      {"headings", "## Sub\n\nTitle\n=====", "## Sub\n\n# Title"},
      {"paragraph of several lines", "one\ntwo", "one\ntwo"},
      {"notations, underscores become asterisks", "__b__ _i_ `c` [l](https://l.dz)",
       "**b** *i* `c` [l](https://l.dz)"},
      {"underline and strikethrough", "\u00ACu\u00AC ~s~", "\u00ACu\u00AC ~s~"},
      {"images, size dropped", "![a](https://x/a.png =300x200)\n\n![b](https://x/b.png)",
       "\n![a](https://x/a.png)\n\n\n![b](https://x/b.png)\n"},
      {"running image kept after its paragraph", "x ![a](https://x/a.png)", "x&#32;\n\n\n![a](https://x/a.png)\n"},
      {"quote, its parts on lines of their own", "> a\n>\n> b", "> a\\\n> b"},
      {"hard break", "a  \nb", "a\\\nb"},
      {"fenced code, info string gone", "```cpp\nint a = 1 < 2;\n```", "```\nint a = 1 < 2;\n```"},
      {"indented code", "    x", "```\nx\n```"},
      {"bullets with any marker, nested", "- a\n  + b\n* c", "  * a\n    * b\n  * c"},
      {"numbered lists", "3. a\n4. b\n\n1) c", "  1. a\n  1. b\n  1. c"},
      {"task item", "- [ ] box", "  * [ ] box"},
      {"rules", "a\n\n***\n\n___", "a\n\n---\n---"},
      {"pipe table", "| a | b |\n|---|---|", "| a | b |\n|---|---|"},
      {"HTML block, as text", "<div>x</div>", "&lt;div&gt;x&lt;/div&gt;"},
      {"blank lines", "a\n\n\n\nb", "a\n\nb"},
      {"HTML characters", "a < b & \"c\"", "a &lt; b &amp; &quot;c&quot;"},
  };
  for (const BodyRoundTripRow& row : rows) {
    const QString once = serializeBodyDocumentToMarkdown(readMarkdownBodyNodes(row.stored));
    EXPECT_EQ(once.toStdString(), row.written.toStdString()) << row.name;
    // The second pass starts from the output of the first and must reproduce it exactly, even
    // where that output differs from the stored text.
    EXPECT_EQ(serializeBodyDocumentToMarkdown(readMarkdownBodyNodes(once)).toStdString(), once.toStdString()) << row.name;
  }
}

// The document serves twice: as the writer's input, and as what the reader must return from the
// written text.
struct BodyDocumentRow {
  const char* name;
  QList<BodyNode> document;
  QString written;
};

// Documents that nest as Markdown cannot write directly: each is written in
// the form given, and reading that gives the document back.
TEST(BodyMarkdownRoundTrip, OverlappingStylesListsAndLinkTextsReadBack) {
  using A = BodyAttribution;
  // The last, empty field of BodyParagraph is left at its default, since these rows set only the
  // text, its spans and the block type.
  auto paragraph = [](const QString& text, QList<BodySpan> spans, BodyBlockType type = BodyBlockType::Paragraph) {
    return BodyNode::make(BodyParagraph{AttributedText(text, std::move(spans)), type, {}});
  };
  auto item = [](const QString& text, QList<BodySpan> spans, int indent) {
    return BodyNode::make(BodyListItem{BodyListType::Unordered, AttributedText(text, std::move(spans)), indent});
  };
  // The offsets in the rows count on this text of 19 characters: "kabyle" is [5,11), the full stop
  // is at 11, the space at 12, and "brodée" is [13,19).
  const QString robe = QStringLiteral("Robe kabyle. brodée");
  // Spans that cross have to be cut, as Markdown only nests. With bold [5,19) and italics [0,12),
  // bold closes at 12 before the italics do and opens again for the rest. The space at 12 becomes
  // "&#32;" because "**" before a bare space opens nothing. The italics use "_", since with
  // asterisks the two closings and the reopening would run together as five.
  const QList<BodyDocumentRow> rows{
      {"bold inside italics", {paragraph(robe, {{A::Bold, 0, 11}, {A::Italics, 0, 19}})},
       "***Robe kabyle**. brodée*"},
      {"underline inside italics", {paragraph(robe, {{A::Italics, 0, 19}, {A::Underline, 5, 11}})},
       "*Robe \u00ACkabyle\u00AC. brodée*"},
      {"bold and italics that cross", {paragraph(robe, {{A::Bold, 5, 19}, {A::Italics, 0, 12}})},
       "_Robe **kabyle.**_**&#32;brodée**"},
      {"a list whose first item is a list", {item("x", {}, 1)}, "  - * x"},
      {"a link over a line break in an item", {item("a\nb", {{A::Link, 1, 2, "https://q.dz"}}, 0)},
       "  * a[\n    ](https://q.dz)b"},
      {"a link over a line break in a quote",
       {paragraph("a\nb", {{A::Link, 1, 2, "https://q.dz"}}, BodyBlockType::Blockquote)}, "> a[\n> ](https://q.dz)b"},
      {"a closing bracket in a link's text", {paragraph("voir a ] b", {{A::Link, 5, 10, "https://q.dz"}})},
       "voir [a \\] b](https://q.dz)"},
  };
  for (const BodyDocumentRow& row : rows) {
    const QString written = serializeBodyDocumentToMarkdown(row.document);
    EXPECT_EQ(written.toStdString(), row.written.toStdString()) << row.name;
    // Compared through the description because every node that is read gets a new id. Empty
    // paragraphs are kept, so an extra one counts as a difference.
    EXPECT_EQ(bodyReaderDescribe(readMarkdownBodyNodes(written)).toStdString(),
              bodyReaderDescribe(row.document).toStdString())
        << row.name;
  }
  // The same nesting reached from stored text: "- - x" must be written just like the item at
  // indent 1 in the rows above.
  EXPECT_EQ(serializeBodyDocumentToMarkdown(readMarkdownBodyNodes(QStringLiteral("- - x"))), QStringLiteral("  - * x"));
}

// Documents of every node kind and attribution, as the editor makes them:
// attributions over whole words, texts without blank lines or edge spaces.
class BodyDocumentGenerator {
 public:
  // The seed fixes the whole sequence of documents. Adding, removing or reordering a pick() call
  // changes every document drawn after it.
  explicit BodyDocumentGenerator(quint32 seed) : random_(seed) {}

  QList<BodyNode> document() {
    QList<BodyNode> nodes;
    // From one to eight nodes, so a document is never empty.
    const int count = 1 + pick(8);
    // Indent of the item just before, or -1 when the previous node is not a list item. Every other
    // kind of node sets it back to -1, so the list after it starts at level 0.
    int lastIndent = -1;
    for (int n = 0; n < count; ++n) {
      const int kind = pick(10);
      // Out of ten draws, 0 to 3 make a paragraph, 4 to 7 a list item, 8 an image and 9 a rule.
      if (kind < 4) {
        // Draws 0 to 8, one for each block type: paragraph, six headings, quote and code. The
        // bound has to follow the enum if it changes.
        const auto type = static_cast<BodyBlockType>(pick(9));
        const bool multiline = type == BodyBlockType::Paragraph || type == BodyBlockType::Blockquote;
        // Code gets one fixed text, full of characters that are markup elsewhere, and no spans. It
        // has to come back unchanged.
        const QString plain = type == BodyBlockType::Code ? QStringLiteral("if (a < b) {\n  *x* `y`\n}") : QString();
        nodes.append(BodyNode::make(BodyParagraph{type == BodyBlockType::Code ? AttributedText(plain)
                                                                              : text(multiline), type, {}}));
        lastIndent = -1;
      } else if (kind < 8) {
        // An item goes at most one level deeper than the one before it. After indent 1, pick(3)
        // gives 0, 1 or 2; the first item of a list gets 0.
        const int indent = lastIndent < 0 ? 0 : pick(lastIndent + 2);
        lastIndent = indent;
        // Values in a braced list are evaluated from left to right, so the draws for the type and
        // for the text keep a fixed order. Function arguments in parentheses would not promise
        // that.
        nodes.append(BodyNode::make(
            BodyListItem{pick(2) == 0 ? BodyListType::Unordered : BodyListType::Ordered, text(false), indent}));
      } else if (kind == 8) {
        // The size stays empty because the writer drops it, and a sized image could not read back
        // equal. Half of the images have brackets in the alt text, which the writer must escape.
        nodes.append(BodyNode::make(BodyImage{QStringLiteral("https://cdn.q.dz/p/%1.png").arg(pick(1000)),
                                              pick(2) == 0 ? QString() : QStringLiteral("photo [%1]").arg(pick(9)),
                                              {}}));
        lastIndent = -1;
      } else {
        nodes.append(BodyNode::make(BodyHorizontalRule{}));
        lastIndent = -1;
      }
    }
    return nodes;
  }

 private:
  // Gives 0 up to bound - 1; the bound itself is never drawn.
  int pick(int bound) { return static_cast<int>(random_.bounded(static_cast<quint32>(bound))); }

  // Joins one to six words with single separators, so no blank line and no space at either end can
  // arise. Then each word gets one attribution at most, which keeps the spans from overlapping.
  AttributedText text(bool multiline) {
    // Most of the words are chosen to be mistaken for markup: emphasis and code markers, HTML,
    // brackets, a lone backslash, and "#1", "1." and "-", which matter at the start of a line.
    static const QStringList words{"prix", "100", "DA", "<b>", "a&b", "\"x\"", "*", "_u_", "`t`", "~", "\u00AC",
                                   "[l]", "#1", "منتج", "جديد", "livraison", "1.", "-", "\\"};
    const int wordCount = 1 + pick(6);
    QString out;
    // Half-open offsets of each word, taken before it is appended. "prix 100" gives [0,4) and
    // [5,8).
    std::vector<std::pair<int, int>> ranges;
    for (int w = 0; w < wordCount; ++w) {
      // In multiline text one separator in four is a line feed. Otherwise the && stops early and
      // no number is drawn.
      if (w > 0) out += multiline && pick(4) == 0 ? u'\n' : u' ';
      const QString word = words[pick(static_cast<int>(words.size()))];
      ranges.emplace_back(static_cast<int>(out.size()), static_cast<int>(out.size() + word.size()));
      out += word;
    }
    QList<BodySpan> spans;
    for (const auto& [start, end] : ranges) {
      // Emphasis on a word of markup characters alone cannot be told from
      // the word: the notations need a letter or digit inside.
      const QString word = out.mid(start, end - start);
      const bool hasLetter = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
      // Rolls 0 to 5 are the attribution's enum value; 6 to 8 leave the word plain, a third of the
      // time.
      const int roll = pick(9);
      if (roll >= 6) continue;
      const auto attribution = static_cast<BodyAttribution>(roll);
      // "*" can thus become code or a link but never bold, while "1." may take any attribution
      // because of its digit.
      if (attribution != BodyAttribution::Code && attribution != BodyAttribution::Link && !hasLetter) continue;
      if (attribution == BodyAttribution::Code && word.contains(u'`')) continue;
      spans.append(BodySpan{attribution, start, end,
                            attribution == BodyAttribution::Link ? QStringLiteral("https://q.dz/%1").arg(pick(50))
                                                                 : QString()});
    }
    return AttributedText(out, spans);
  }

  QRandomGenerator random_;
};

TEST(BodyMarkdownRoundTrip, ReadingWhatWasWrittenGivesTheDocumentBack) {
  // A fixed seed, so a failing document comes up again on the next run.
  BodyDocumentGenerator generator(20261216);
  int failures = 0;
  // Stops after five failures, as each one prints the whole document and its Markdown.
  for (int i = 0; i < 1000 && failures < 5; ++i) {
    const QList<BodyNode> document = generator.document();
    const QString markdown = serializeBodyDocumentToMarkdown(document);
    // Blank lines after a list can read as empty paragraphs. The generator makes none itself, so
    // skipping them hides nothing of the document, but this test does not see empty paragraphs
    // that reading adds.
    const QString expected = bodyReaderDescribe(document, true);
    const QString actual = bodyReaderDescribe(readMarkdownBodyNodes(markdown), true);
    // Counted by hand because EXPECT_EQ does not tell the loop whether it failed.
    if (expected != actual) ++failures;
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << "written:\n" << markdown.toStdString();
  }
}

TEST(BodyMarkdownReader, GivesANewDocument) {
  const std::unique_ptr<BodyDocument> document = xdeserializeMarkdownToDocument(QStringLiteral("a\n\nb"));
  // ASSERT ends the test here if there are fewer nodes, before nodes()[1] is read.
  ASSERT_EQ(document->size(), 2);
  EXPECT_NE(document->nodes()[0].id, document->nodes()[1].id);
  EXPECT_EQ(document->nodes()[0].id.version(), QUuid::Random);
}

}  // namespace
}  // namespace ravureda
