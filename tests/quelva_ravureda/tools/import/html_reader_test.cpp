// Descriptions on which the HTML5 parser's own assertions end the process
// that parses it, and a fuzz of malformed ones, through the importers'
// conversion: each ends at most the HTML reader, this program goes on, the
// next description is read by a new reader, and one that could not be read
// is imported as its plain text after the note to the merchant.
#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QByteArray>
#include <QString>

#include <random>
#include <string>

namespace ravureda {
namespace {

const QString kReaderNote = QStringLiteral("Note: imported as plain text.");

// Shapes that end Gumbo 0.10.1 (Debian's build, assertions on) at
// parser.c:3071: text after a CDATA section in foreign content inside a
// table, in a template or not.
const char* const kParserCrashShapes[] = {
    "<p>Robe</p><template><td><tr ><math><mtext><![CDATA[)]]>;",
    "<template><tr ><math><mtext><![CDATA[)]]>;",
    "<table><math><mtext><![CDATA[x]]>y",
    "<table><tr><math><mtext><![CDATA[x]]>y</table>",
    "<template><tr><svg><foreignObject><![CDATA[x]]>y",
    "<table><svg><desc><![CDATA[x]]> Soie",
    "<table><math><annotation-xml encoding=\"text/html\"><![CDATA[x]]>&amp;",
    "<p>Robe <b>kabyle</b> &amp; soie</p><table><math><mi><![CDATA[x]]>y<script>alert(1)</script>",
};

TEST(HtmlReader, TheParsersCrashShapesEndOnlyTheReader) {
  for (const char* shape : kParserCrashShapes) {
    const QString body = importedBodyMarkdown(QString::fromUtf8(shape), kReaderNote);
    const QList<BodyNode> nodes = readMarkdownBodyNodes(body);
    ASSERT_EQ(nodes.size(), 2) << shape << " gave " << body.toStdString();
    EXPECT_EQ(std::get<BodyParagraph>(nodes[0].content).text.text(), kReaderNote) << shape;
    // The text stays, as plain text: no markup of it reaches the body.
    const AttributedText& text = std::get<BodyParagraph>(nodes[1].content).text;
    EXPECT_FALSE(text.text().contains(u'<')) << shape << ": " << text.text().toStdString();
    EXPECT_TRUE(text.spans().isEmpty()) << shape;
    // A new reader reads the next description with its formatting.
    EXPECT_EQ(htmlToMarkdown(QStringLiteral("<p>Robe <b>kabyle</b></p>")), QStringLiteral("Robe **kabyle**")) << shape;
  }
  const QList<BodyNode> plain = readMarkdownBodyNodes(importedBodyMarkdown(QString::fromUtf8(kParserCrashShapes[0]), kReaderNote));
  EXPECT_EQ(std::get<BodyParagraph>(plain[1].content).text.text(), QStringLiteral("Robe ;"));
  const QList<BodyNode> words = readMarkdownBodyNodes(importedBodyMarkdown(QString::fromUtf8(kParserCrashShapes[7]), kReaderNote));
  EXPECT_EQ(std::get<BodyParagraph>(words[1].content).text.text(), QStringLiteral("Robe kabyle & soie y alert(1)"));
  // A description that is read takes no note; without a note, the plain text alone.
  EXPECT_EQ(importedBodyMarkdown(QStringLiteral("<p>Robe</p>"), kReaderNote), QStringLiteral("Robe"));
  EXPECT_EQ(importedBodyMarkdown(QString::fromUtf8(kParserCrashShapes[0])), QStringLiteral("Robe ;"));
}

// Pieces of malformed HTML: unclosed and misnested elements, foreign content,
// templates and tables, CDATA, references, and the crash shapes' parts.
const char* const kFuzzPieces[] = {
    "<template>", "</template>", "<td>", "<tr >", "<tr>", "<table>", "</table>", "<math>", "<mtext>", "<mi>",
    "<svg>", "<foreignObject>", "<desc>", "<![CDATA[", "]]>", "<![CDATA[)]]>", ";", "<p>", "</p>", "<b>", "</b>",
    "<i>", "<a href=\"javascript:alert(1)\">", "</a>", "<select>", "<option>", "<frameset>", "<caption>", "<col>",
    "<th>", "<tbody>", "<li>", "<ul>", "<ol>", "<pre>", "<code>", "<blockquote>", "<h1>", "<img src=x onerror=1>",
    "<br>", "</br>", "<script>", "</script>", "<style>", "<noscript>", "<textarea>", "<plaintext>", "<title>",
    "<!--", "-->", "<!DOCTYPE html>", "&amp", "&#x110000;", "&lt;", "\xC3\xA9", "\xD8\xB1\xD9\x88\xD8\xA8", "x",
    " ", "\n", "<", ">", "\"", "'", "=", "</", "<annotation-xml encoding=\"text/html\">", "<html>", "<body>",
    "<form>", "<button>", "<image>", "<isindex>", "<xmp>", "<marquee>"};

// The fuzz's count of descriptions; QUELVA_HTML_READER_FUZZ changes it.
int htmlReaderFuzzCount() {
  const QByteArray set = qgetenv("QUELVA_HTML_READER_FUZZ");
  bool ok = false;
  const int count = set.toInt(&ok);
  return ok && count >= 0 ? count : 100000;
}

RC_GTEST_PROP(HtmlReaderProperty, NoMalformedDescriptionEndsTheProgram, ()) {
  // One case of the property reads its share of the fuzz, from its own seed.
  static const int perCase = (htmlReaderFuzzCount() + 99) / 100;
  std::mt19937 random(*rc::gen::arbitrary<std::uint32_t>());
  std::uniform_int_distribution<size_t> piece(0, std::size(kFuzzPieces) - 1);
  std::uniform_int_distribution<int> length(1, 14);
  for (int n = 0; n < perCase; ++n) {
    std::string html;
    for (int i = length(random); i > 0; --i) html += kFuzzPieces[piece(random)];
    // Whatever the parser made of it, only web links and pictures reach the body.
    for (const BodyNode& node : htmlToBodyNodes(QString::fromStdString(html))) {
      if (const auto* image = std::get_if<BodyImage>(&node.content)) RC_ASSERT(image->url.startsWith(QLatin1String("http")));
      const auto* paragraph = std::get_if<BodyParagraph>(&node.content);
      const auto* item = std::get_if<BodyListItem>(&node.content);
      const AttributedText* text = paragraph ? &paragraph->text : item ? &item->text : nullptr;
      for (const BodySpan& span : text ? text->spans() : QList<BodySpan>())
        RC_ASSERT(span.attribution != BodyAttribution::Link || span.url.startsWith(QLatin1String("http")));
    }
  }
}

}  // namespace
}  // namespace ravureda
