// The HTML descriptions of source shops as product bodies: each case is read
// back with cmark (strict CommonMark) and compared as the HTML cmark renders,
// so the test checks what a reader of the Markdown sees, not one spelling.
#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <cmark.h>

#include <cstdlib>
#include <string>

namespace ravureda {
namespace {

// cmark allocates the result with malloc, so it is copied into a string and then released with
// free. The length passed is that of the UTF-8 bytes, not of the QString's characters.
std::string commonMarkHtml(const QString& markdown) {
  const QByteArray utf8 = markdown.toUtf8();
  char* html = cmark_markdown_to_html(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT);
  std::string out(html);
  std::free(html);
  return out;
}

// The name becomes the end of the test's name, so it has to be unique in its list and made of
// letters and digits.
struct ConversionCase {
  const char* name;
  const char* html;
  const char* rendered;  // what cmark makes of the converted Markdown
};

class HtmlToMarkdown : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(HtmlToMarkdown, ReadsBackAsTheSameContent) {
  const ConversionCase& c = GetParam();
  // The second conversion only fills the failure message with the Markdown itself, since the
  // comparison shows just the HTML cmark made of it.
  EXPECT_EQ(commonMarkHtml(htmlToMarkdown(QString::fromUtf8(c.html))), c.rendered)
      << htmlToMarkdown(QString::fromUtf8(c.html)).toStdString();
}

// The expected side is what cmark prints, with its own line breaks and escapes. In
// EmphasisEdgeBlanks the blanks inside <b> have to move out, because CommonMark does not read "**
// b **" as bold. The cases with special characters and line-start markers hold text that would
// turn into lists, headings, emphasis or links if the conversion did not escape it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlToMarkdown,
    ::testing::Values(
        ConversionCase{"Paragraphs", "<p>One</p><p>Two\n  lines</p>", "<p>One</p>\n<p>Two lines</p>\n"},
        ConversionCase{"TextOutsideElements", "Plain <b>bold</b> text", "<p>Plain <strong>bold</strong> text</p>\n"},
        ConversionCase{"Headings", "<h1>Title</h1><h3>Sub <em>part</em></h3>",
                       "<h1>Title</h1>\n<h3>Sub <em>part</em></h3>\n"},
        ConversionCase{"LineBreak", "<p>a<br>b</p>", "<p>a<br />\nb</p>\n"},
        ConversionCase{"Emphasis", "<p><strong>Bold</strong> and <i>it</i></p>",
                       "<p><strong>Bold</strong> and <em>it</em></p>\n"},
        ConversionCase{"EmphasisEdgeBlanks", "<p>a<b> b </b>c</p>", "<p>a <strong>b</strong> c</p>\n"},
        ConversionCase{"Link", "<p>See <a href=\"https://shop.example/a b\">the guide</a>.</p>",
                       "<p>See <a href=\"https://shop.example/a%20b\">the guide</a>.</p>\n"},
        ConversionCase{"Image", "<p><img src=\"https://shop.example/i.png\" alt=\"A [red] bag\"></p>",
                       "<p><img src=\"https://shop.example/i.png\" alt=\"A [red] bag\" /></p>\n"},
        ConversionCase{"List", "<ul><li>One</li><li>Two</li></ul>", "<ul>\n<li>One</li>\n<li>Two</li>\n</ul>\n"},
        ConversionCase{"OrderedList", "<ol><li>One</li><li>Two</li></ol>",
                       "<ol>\n<li>One</li>\n<li>Two</li>\n</ol>\n"},
        ConversionCase{"NestedList", "<ul><li>Silk<ul><li>Lining</li></ul></li><li>Gold</li></ul>",
                       "<ul>\n<li>Silk\n<ul>\n<li>Lining</li>\n</ul>\n</li>\n<li>Gold</li>\n</ul>\n"},
        ConversionCase{"Quote", "<blockquote>Said <b>so</b></blockquote>",
                       "<blockquote>\n<p>Said <strong>so</strong></p>\n</blockquote>\n"},
        ConversionCase{"InlineCode", "<p>Run <code>a*b `c`</code></p>", "<p>Run <code>a*b `c`</code></p>\n"},
        ConversionCase{"CodeBlock", "<pre>\nint x = 1;\n  y &lt; 2\n</pre>",
                       "<pre><code>int x = 1;\n  y &lt; 2\n</code></pre>\n"},
        ConversionCase{"Rule", "<p>a</p><hr><p>b</p>", "<p>a</p>\n<hr />\n<p>b</p>\n"},
        ConversionCase{"Entities", "<p>&amp; &lt;b&gt; &#169; &#x41; &unknown; &nbsp;x</p>",
                       "<p>&amp; &lt;b&gt; \u00a9 A &amp;unknown; \u00a0x</p>\n"},
        ConversionCase{"SpecialCharactersStayLiteral", "<p>1. *star* _under_ # hash &lt;tag&gt; [x](y) `tick`</p>",
                       "<p>1. *star* _under_ # hash &lt;tag&gt; [x](y) `tick`</p>\n"},
        ConversionCase{"LineStartMarkers", "<p>- dash</p><p>+ plus</p><p>=== </p><p>2) two</p>",
                       "<p>- dash</p>\n<p>+ plus</p>\n<p>===</p>\n<p>2) two</p>\n"},
        ConversionCase{"Empty", "", ""},
        ConversionCase{"CommentsAndDoctype", "<!DOCTYPE html><!-- hidden --><p>Shown</p>", "<p>Shown</p>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlToMarkdownSafety, HostileMarkupNeverReachesTheBody) {
  const QString html = QStringLiteral(
      "<p>Before</p><script>alert('script text')</script><style>p{color:red}</style>"
      "<iframe src=\"https://evil.example\">frame text</iframe><object data=\"x\">object text</object>"
      "<form action=\"https://evil.example\"><input value=\"form text\"><label>form words</label></form>"
      "<p><a href=\"javascript:alert(1)\">click</a> <a href=\" JAVASCRIPT:alert(2)\">again</a>"
      "<a href=\"data:text/html,x\">data</a></p>"
      "<img src=\"x\" onerror=\"alert(3)\"><img src=\"javascript:alert(4)\"><p onclick=\"alert(5)\">After</p>"
      "<SCRIPT>upper case</SCRIPT ><script>never closed");
  const QString markdown = htmlToMarkdown(html);
  // The search is case-sensitive, so both spellings of the scheme are listed. The list covers the
  // text inside the dropped elements as well as tags and attributes: a script's body must not come
  // out as words, even when the script is not closed.
  for (const char* banned : {"script", "alert", "javascript", "JAVASCRIPT", "onerror", "onclick", "frame text",
                             "object text", "form text", "form words", "color:red", "data:", "evil", "upper case",
                             "never closed", "iframe", "style"})
    EXPECT_FALSE(markdown.contains(QLatin1String(banned))) << banned << " in " << markdown.toStdString();
  // A refused address takes away the link but not its words. "again" and "data" touch because the
  // HTML has no blank between those two links.
  EXPECT_EQ(commonMarkHtml(markdown), "<p>Before</p>\n<p>click againdata</p>\n<p>After</p>\n");
}

// Every address comes out as the parser of addresses writes it (hosts
// written as hexadecimal numbers included), and only http and https ones
// stay, with mailto for links.
TEST(HtmlToMarkdownSafety, AddressesComeOutAsTheParserWritesThem) {
  for (const char* address :
       {"https://shop.example/p/12", "http://cdn1.shop.example/a-b_c.d~e/f?x=1&y=2+3,4;5:6@7!8$9*", "https://shop.example",
        "https://shop.example?x=1", "https://Shop.Example/A", "HTTPS://shop.example/a", "https://shop.example:8080/a",
        "https://user@shop.example/a", "https://127.0.0.1/a", "https://127.1/a", "https://xn--mgbaam.example/a",
        "https://ab--cd.example/a", "https://a..b/c", "https://shop.example./a", "https://-a.example/",
        "https://shop.example/a b", "https://shop.example/%7Ea", "https://shop.example/a#top", "https://shop.example/a'(b)",
        "https://shop.example/été", "https://متجر.example/", " https://shop.example/a ",
        "https://shop.example/a/../b", "ftp://shop.example/a", "https:///a", "https://shop.example/[x]",
        "http://0x7f000001/", "https://0xffffffff/x", "http://1.0xa/", "http://0x7f.1/", "mailto:vente@shop.example",
        "javascript:alert(1)", "/relative"}) {
    const QString written = QString::fromUtf8(address);
    const QUrl url(written.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool kept = url.isValid() && (((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                                         !url.host().isEmpty()) ||
                                        scheme == QLatin1String("mailto"));
    // The address is put between double quotes as it stands, so an address added to the list must
    // not hold a double quote.
    const QList<BodyNode> nodes = htmlToBodyNodes(QStringLiteral("<a href=\"%1\">x</a>").arg(written));
    ASSERT_EQ(nodes.size(), 1) << address;
    const AttributedText& text = std::get<BodyParagraph>(nodes[0].content).text;
    // An empty string stands for text without a link: the word "x" must still be there when its
    // address is refused.
    EXPECT_EQ(text.linkAt(0), kept ? QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded)) : QString()) << address;
  }
  // 0x7f000001 is read byte by byte as 7f, 00, 00, 01, which gives 127.0.0.1.
  EXPECT_EQ(std::get<BodyImage>(htmlToBodyNodes(QStringLiteral("<img src=\"http://0x7f000001/a.jpg\">"))[0].content).url,
            QStringLiteral("http://127.0.0.1/a.jpg"));
  // mailto is accepted for links only, and a picture without a usable address leaves no node at
  // all.
  EXPECT_TRUE(htmlToBodyNodes(QStringLiteral("<img src=\"mailto:a@b.example\">")).isEmpty());
}

TEST(HtmlToMarkdownSafety, DeepNestingNeedsNoStack) {
  QString html;
  // Five elements in each of 10,000 rounds make 50,000 open at once when "deep" is reached. A
  // conversion that called itself for each level could run out of stack here.
  for (int i = 0; i < 10000; ++i) html += QStringLiteral("<div><b><ul><li><blockquote>");
  html += QStringLiteral("deep");
  for (int i = 0; i < 10000; ++i) html += QStringLiteral("</blockquote></li></ul></b></div>");
  html += QStringLiteral("<p>after</p>");
  const QString markdown = htmlToMarkdown(html);
  EXPECT_TRUE(markdown.contains(QLatin1String("deep")));
  // The paragraph after the deep part must still be read as one of its own, so the nesting may not
  // swallow what follows it.
  EXPECT_TRUE(commonMarkHtml(markdown).find("<p>after</p>") != std::string::npos) << markdown.toStdString();
}

// The nodes of a body in a short form: one line per node, its kind, its
// text and its spans ("b", "i", "u", "s", "c", or the link's address).
std::string importNodesText(const QList<BodyNode>& nodes) {
  std::string out;
  const auto spans = [](const AttributedText& text) {
    std::string s;
    for (const BodySpan& span : text.spans()) {
      // The attribution's numeric value is the index, so the names must stand in the order of
      // BodyAttribution, and a kind added there needs a name here. Links do not use the table;
      // they print their address.
      static const char* names[] = {"b", "i", "u", "s", "c", ""};
      const std::string name = span.attribution == BodyAttribution::Link ? span.url.toStdString()
                                                                         : names[static_cast<int>(span.attribution)];
      s += " [" + name + " " + std::to_string(span.start) + "-" + std::to_string(span.end) + "]";
    }
    return s;
  };
  for (const BodyNode& node : nodes) {
    if (const auto* p = std::get_if<BodyParagraph>(&node.content)) {
      // The heading level is not printed, so a test built on this text cannot tell a first-level
      // heading from a third-level one.
      const char* kind = p->blockType == BodyBlockType::Blockquote ? "quote" : p->blockType == BodyBlockType::Code ? "code"
                         : bodyHeaderLevel(p->blockType) > 0 ? "heading" : "p";
      out += std::string(kind) + ": " + p->text.text().toStdString() + spans(p->text) + "\n";
    } else if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      out += "item " + std::to_string(item->indent) + ": " + item->text.text().toStdString() + spans(item->text) + "\n";
    } else if (const auto* image = std::get_if<BodyImage>(&node.content)) {
      // A picture without alt text leaves a blank at the end of its line, and the expected strings
      // have to hold it too.
      out += "image: " + image->url.toStdString() + " " + image->alt.toStdString() + "\n";
    } else {
      // This branch takes whatever is not a paragraph, list item or image, so a new kind of node
      // would also be printed as a rule until it gets a branch.
      out += "rule\n";
    }
  }
  return out;
}

struct ImportNodesCase {
  const char* name;
  const char* html;
  const char* nodes;  // importNodesText of the converted body
};

class HtmlToBodyNodes : public ::testing::TestWithParam<ImportNodesCase> {};

// What the body holds is kept, and the stored Markdown reads back as the same nodes.
TEST_P(HtmlToBodyNodes, KeepsWhatTheBodyHolds) {
  const ImportNodesCase& c = GetParam();
  const QList<BodyNode> nodes = htmlToBodyNodes(QString::fromUtf8(c.html));
  EXPECT_EQ(importNodesText(nodes), c.nodes);
  // The same HTML takes two ways to nodes: straight from the converter, and through the Markdown
  // that is stored. Both must print the same, so a body loses nothing when it is saved and read
  // again.
  EXPECT_EQ(importNodesText(readMarkdownBodyNodes(htmlToMarkdown(QString::fromUtf8(c.html)))), c.nodes)
      << htmlToMarkdown(QString::fromUtf8(c.html)).toStdString();
}

// Some results are less plain than their input. A link around a picture becomes a paragraph of its
// own after the image, with the alt text as its words or, without one, the address. In
// LazyPictures, data-src stands in for a data: source, the first address of a srcset is taken, and
// a relative one gives no image. Paragraphs and inner quotes of one blockquote are joined into a
// single node with U+2028 between them, while two quotes side by side stay two nodes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlToBodyNodes,
    ::testing::Values(
        ImportNodesCase{"NamedReferences",
                        "<p>Robe brod&eacute;e &agrave; la main, &ccedil;a &rlm;x &hellip; &notin; &amp &copy &Eacute;t&eacute;</p>",
                        "p: Robe brod\u00e9e \u00e0 la main, \u00e7a \u200fx \u2026 \u2209 & \u00a9 \u00c9t\u00e9\n"},
        ImportNodesCase{"UnderlineAndStrike", "<p><u>Soie</u> <s>1500</s> <del>1200</del> <strike>900</strike></p>",
                        "p: Soie 1500 1200 900 [u 0-4] [s 5-9] [s 10-14] [s 15-18]\n"},
        ImportNodesCase{"LinkAroundAPicture",
                        "<p><a href=\"https://shop.dz/robe\"><img src=\"https://cdn.dz/robe.jpg\" alt=\"Robe kabyle\"></a></p>",
                        "image: https://cdn.dz/robe.jpg Robe kabyle\np: Robe kabyle [https://shop.dz/robe 0-11]\n"},
        ImportNodesCase{"LinkAroundAPictureWithoutAlt",
                        "<a href=\"https://shop.dz/robe\"><img src=\"https://cdn.dz/robe.jpg\"></a>",
                        "image: https://cdn.dz/robe.jpg \np: https://shop.dz/robe [https://shop.dz/robe 0-20]\n"},
        ImportNodesCase{"LinkAroundAPictureAndText",
                        "<a href=\"https://shop.dz/robe\"><img src=\"https://cdn.dz/robe.jpg\" alt=\"R\"> Voir</a>",
                        "image: https://cdn.dz/robe.jpg R\np: Voir [https://shop.dz/robe 0-4]\n"},
        ImportNodesCase{"LazyPictures",
                        "<img src=\"data:image/gif;base64,R0lGODlh\" data-src=\"https://cdn.dz/a.jpg\" alt=\"a\">"
                        "<img srcset=\"https://cdn.dz/b.jpg 1x, https://cdn.dz/b2.jpg 2x\" alt=\"b\">"
                        "<img data-srcset=\"https://cdn.dz/c.jpg 480w\"><img src=\"/relative.jpg\">",
                        "image: https://cdn.dz/a.jpg a\nimage: https://cdn.dz/b.jpg b\nimage: https://cdn.dz/c.jpg \n"},
        ImportNodesCase{"QuoteOfParagraphs",
                        "<blockquote><p>Un</p><p>Deux <b>d</b></p><blockquote>Trois</blockquote></blockquote><p>Fin</p>",
                        "quote: Un\u2028Deux d\u2028Trois [b 8-9]\np: Fin\n"},
        ImportNodesCase{"TwoQuotes", "<blockquote>Un</blockquote><blockquote>Deux</blockquote>",
                        "quote: Un\nquote: Deux\n"},
        ImportNodesCase{"BlanksStayOutOfSpans", "<p>a<b> b </b>c <i>d </i><a href=\"https://shop.dz/\"> e</a></p>",
                        "p: a b c d e [b 2-3] [i 6-7] [https://shop.dz/ 8-9]\n"},
        // Misnested formatting goes on as a browser shows it.
        ImportNodesCase{"MisnestedFormatting", "<b>Robe<p>kabyle</b> brod&eacute;e</p><div><u>a</div>b",
                        "p: Robe [b 0-4]\np: kabyle brod\u00e9e [b 0-6]\np: a [u 0-1]\np: b [u 0-1]\n"},
        // Formatting that would linger past eight elements ends with its block.
        ImportNodesCase{"ManyLingeringFormatting",
                        "<div><code>a<b>b<i>c<u>d<s>e<b class=1>f<i class=1>g<u class=1>h<s class=1>i</div>"
                        "k<div>l</div><p>m</p>",
                        "p: abcdefghi [b 1-9] [i 2-9] [u 3-9] [s 4-9] [c 0-9]\np: k\np: l\np: m\n"},
        ImportNodesCase{"TouchingSpansJoin", "<p><i>Robe</i><i> kabyle</i> <b>a</b> <b>b</b></p>",
                        "p: Robe kabyle a b [b 12-13] [b 14-15] [i 0-11]\n"},
        ImportNodesCase{"ImpliedEnds", "<ul><li>Un<li>Deux</ul><p>a<p>b", "item 0: Un\nitem 0: Deux\np: a\np: b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Markdown written as text inside a link stays text: the only address of
// the stored body is the link's own.
TEST(HtmlToMarkdownSafety, MarkdownInsideTextNeverBecomesALink) {
  // The text tries the ways Markdown can make an address live: a link inside a link's words, a
  // picture, a link inside code, and a reference that is defined in one paragraph and used in the
  // next.
  const QString body = importedBodyMarkdown(QStringLiteral(
      "<a href=\"https://shop.dz/guide\">Voir [ici](javascript:alert(1)) pour le guide</a>"
      "<p>![x](javascript:alert(2)) <code>[c](javascript:alert(3))</code></p><p>[r]: javascript:alert(4)</p><p>[r]</p>"));
  const std::string html = commonMarkHtml(body);
  // The check looks for attributes in the rendered HTML, not for the word itself, because
  // "javascript" may stay in the body as plain text.
  EXPECT_EQ(html.find("href=\"javascript"), std::string::npos) << body.toStdString();
  EXPECT_EQ(html.find("src=\"javascript"), std::string::npos) << body.toStdString();
  // The words of the outer link must survive the escaping, so dropping the whole link would not
  // pass.
  EXPECT_NE(html.find("ici"), std::string::npos);
  EXPECT_NE(html.find("pour le guide"), std::string::npos);
}

// The cut at 10,000 falls between the body's blocks, or inside the text of
// the last one: every fence, list and quote it cuts stays closed, and the
// text before the cut is kept.
TEST(HtmlToMarkdownSafety, TheCutClosesWhatItCuts) {
  struct CutCase {
    const char* name;
    const char* open;
    const char* close;
    const char* kind;  // what cmark must read around the cut text
  };
  for (const CutCase& c : {CutCase{"fence", "<pre>", "</pre>", "<pre><code>"},
                           CutCase{"list", "<ul><li>", "</li></ul>", "<li>"},
                           CutCase{"quote", "<blockquote>", "</blockquote>", "<blockquote>"}}) {
    // "Robe" and 9,990 letters take 9,994 characters, so blank lines, block marks and " fin"
    // decide what still fits. With 9,999 letters the limit is passed inside or right after the
    // run, and with 10,500 the run alone is too long.
    for (const int padding : {9990, 9999, 10500}) {
      const QString html = QStringLiteral("<p>Robe</p>%1%2 fin%3<p>after</p>")
                               .arg(QLatin1String(c.open), QString(padding, u'a'), QLatin1String(c.close));
      const QString body = importedBodyMarkdown(html);
      EXPECT_LE(body.size(), 10000) << c.name << padding;
      // The lower bound shows that the last block is shortened, not dropped: without it only
      // "Robe" would be left.
      EXPECT_GT(body.size(), 9900) << c.name << padding;
      const std::string rendered = commonMarkHtml(body);
      // rfind with position 0 looks at the start only, so this asks that the output begins with
      // the untouched first paragraph.
      EXPECT_EQ(rendered.rfind("<p>Robe</p>\n", 0), 0U) << c.name << padding;
      EXPECT_NE(rendered.find(c.kind), std::string::npos) << c.name << padding;
      // The cut text reads back as one run of the letter inside its block.
      const size_t run = rendered.find(std::string(9000, 'a'));
      // The run of 9,000 is shorter than the smallest padding, which leaves room for what the cut
      // takes. A cut that broke the block into pieces or put marks between the letters would split
      // the run.
      ASSERT_NE(run, std::string::npos) << c.name << padding;
      EXPECT_EQ(importNodesText(readMarkdownBodyNodes(body)).rfind("p: Robe\n", 0), 0U) << c.name << padding;
      // Two nodes are the first paragraph and the cut block. The paragraph "after" lies past the
      // limit and is gone, and a fence left open or a stray mark would show up as different
      // content or a further node.
      EXPECT_EQ(readMarkdownBodyNodes(body).size(), 2) << c.name << padding << body.right(80).toStdString();
    }
  }
}

// A cut at 10,000 that leaves a code span open would let its text be read as
// Markdown; the stored body is read again after the cut.
TEST(HtmlToMarkdownSafety, TheCutLeavesNoLiveLink) {
  // Without the code marks, the text is the padding, a blank, a link of 24 characters and " bold".
  // With 9,970 letters that is exactly 10,000, so the closing mark no longer fits; with 9,980 and
  // 9,990 the limit falls inside the link itself.
  for (const int padding : {9970, 9980, 9990}) {
    const QString body = importedBodyMarkdown(QStringLiteral("<p><code>%1 [x](javascript:alert(1)) <b>bold</b></code></p>")
                                                  .arg(QString(padding, u'a')));
    EXPECT_LE(body.size(), 10000);
    // As plain text the address is followed by a closing parenthesis; a quote and ">" follow it
    // only where it ends an attribute, so this finds a live link and passes over the harmless
    // words.
    EXPECT_EQ(commonMarkHtml(body).find("javascript:alert(1)\">"), std::string::npos) << padding;
  }
}

}  // namespace
}  // namespace ravureda
