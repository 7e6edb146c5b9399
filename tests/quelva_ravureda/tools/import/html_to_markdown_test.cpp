// The HTML descriptions of source shops as product bodies: each case is read
// back with cmark (strict CommonMark) and compared as the HTML cmark renders,
// so the test checks what a reader of the Markdown sees, not one spelling.
#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <cmark.h>

#include <cstdlib>
#include <string>

namespace ravureda {
namespace {

std::string commonMarkHtml(const QString& markdown) {
  const QByteArray utf8 = markdown.toUtf8();
  char* html = cmark_markdown_to_html(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT);
  std::string out(html);
  std::free(html);
  return out;
}

struct ConversionCase {
  const char* name;
  const char* html;
  const char* rendered;  // what cmark makes of the converted Markdown
};

class HtmlToMarkdown : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(HtmlToMarkdown, ReadsBackAsTheSameContent) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(commonMarkHtml(htmlToMarkdown(QString::fromUtf8(c.html))), c.rendered)
      << htmlToMarkdown(QString::fromUtf8(c.html)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlToMarkdown,
    ::testing::Values(
        ConversionCase{"Paragraphs", "<p>One</p><p>Two\n  lines</p>", "<p>One</p>\n<p>Two lines</p>\n"},
        ConversionCase{"TextOutsideElements", "Plain <b>bold</b> text", "<p>Plain <strong>bold</strong> text</p>\n"},
        ConversionCase{"Headings", "<h1>Title</h1><h3>Sub <em>part</em></h3>",
                       "<h1>Title</h1>\n<h3>Sub <em>part</em></h3>\n"},
        ConversionCase{"LineBreak", "<p>a<br>b</p>", "<p>a\nb</p>\n"},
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
      "<form action=\"https://evil.example\"><input value=\"form text\">form words</form>"
      "<p><a href=\"javascript:alert(1)\">click</a> <a href=\" JAVASCRIPT:alert(2)\">again</a>"
      "<a href=\"data:text/html,x\">data</a></p>"
      "<img src=\"x\" onerror=\"alert(3)\"><img src=\"javascript:alert(4)\"><p onclick=\"alert(5)\">After</p>"
      "<SCRIPT>upper case</SCRIPT ><script>never closed");
  const QString markdown = htmlToMarkdown(html);
  // The body kept as HTML is read by the same rules.
  const QString sanitized = sanitizeImportHtml(html);
  for (const QString& body : {markdown, sanitized}) {
    for (const char* banned : {"script", "alert", "javascript", "JAVASCRIPT", "onerror", "onclick", "frame text",
                               "object text", "form text", "form words", "color:red", "data:", "evil", "upper case",
                               "never closed", "iframe", "style"})
      EXPECT_FALSE(body.contains(QLatin1String(banned))) << banned << " in " << body.toStdString();
  }
  EXPECT_EQ(commonMarkHtml(markdown), "<p>Before</p>\n<p>click againdata</p>\n<p>After</p>\n");
  EXPECT_EQ(sanitized, QStringLiteral("<p>Before</p><p><a>click</a> <a>again</a><a>data</a></p><img><img><p>After</p>"));
}

// The sanitised HTML keeps the markup, web links and pictures as written.
TEST(HtmlToMarkdownSafety, SanitizedHtmlKeepsTheMarkup) {
  EXPECT_EQ(sanitizeImportHtml(QStringLiteral(
                "<!-- note --><h2 class=\"t\">Robe</h2><p style=\"x\">Robe <strong>brod&eacute;e</strong> "
                "<a href=\"https://shop.example/x\" target=\"_blank\">lien</a><br/>"
                "<img src=\"https://cdn.example/a.jpg\" alt='Robe \"rouge\"'></p><ul><li>Un</li></ul>"
                "<base href=\"https://evil.example/\"><meta http-equiv=\"refresh\"><img\"onerror=x>")),
            QStringLiteral("<h2>Robe</h2><p>Robe <strong>brod&eacute;e</strong> <a href=\"https://shop.example/x\">lien</a>"
                           "<br /><img src=\"https://cdn.example/a.jpg\" alt=\"Robe &quot;rouge&quot;\"></p>"
                           "<ul><li>Un</li></ul>"));
}

// Plain web addresses skip the parser of addresses; every address, plain or
// not, comes out as that parser writes it, and only http and https ones stay.
TEST(HtmlToMarkdownSafety, AddressesComeOutAsTheParserWritesThem) {
  for (const char* address :
       {"https://shop.example/p/12", "http://cdn1.shop.example/a-b_c.d~e/f?x=1&y=2+3,4;5:6@7!8$9*", "https://shop.example",
        "https://shop.example?x=1", "https://Shop.Example/A", "HTTPS://shop.example/a", "https://shop.example:8080/a",
        "https://user@shop.example/a", "https://127.0.0.1/a", "https://127.1/a", "https://xn--mgbaam.example/a",
        "https://ab--cd.example/a", "https://a..b/c", "https://shop.example./a", "https://-a.example/",
        "https://shop.example/a b", "https://shop.example/%7Ea", "https://shop.example/a#top", "https://shop.example/a'(b)",
        "https://shop.example/été", "https://متجر.example/", " https://shop.example/a ",
        "https://shop.example/a/../b", "ftp://shop.example/a", "https:///a", "https://shop.example/[x]"}) {
    const QString written = QString::fromUtf8(address);
    const QUrl url(written.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool web = url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                     !url.host().isEmpty();
    const QString expected =
        web ? QStringLiteral("<a href=\"%1\">x</a>").arg(QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded)).toHtmlEscaped())
            : QStringLiteral("<a>x</a>");
    EXPECT_EQ(sanitizeImportHtml(QStringLiteral("<a href=\"%1\">x</a>").arg(written)), expected) << address;
  }
}

TEST(HtmlToMarkdownSafety, DeepNestingNeedsNoStack) {
  QString html;
  for (int i = 0; i < 10000; ++i) html += QStringLiteral("<div><b><ul><li><blockquote>");
  html += QStringLiteral("deep");
  for (int i = 0; i < 10000; ++i) html += QStringLiteral("</blockquote></li></ul></b></div>");
  html += QStringLiteral("<p>after</p>");
  const QString markdown = htmlToMarkdown(html);
  EXPECT_TRUE(markdown.contains(QLatin1String("deep")));
  EXPECT_TRUE(commonMarkHtml(markdown).find("<p>after</p>") != std::string::npos) << markdown.toStdString();
}

}  // namespace
}  // namespace ravureda
