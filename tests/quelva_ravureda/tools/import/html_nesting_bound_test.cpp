// The nesting bound, measured on the tree the HTML5 parser builds from what
// it gives: hostile shapes that nest without end in the parser stay within
// the bound, and ordinary descriptions come back as they were.
#include "quelva_ravureda/src/tools/import/services/html_nesting_bound.h"

#include <gtest/gtest.h>

#include <gumbo.h>

#include <string>
#include <utility>
#include <vector>

namespace ravureda {
namespace {

// The depth of the deepest element of the tree the parser builds.
int parsedDepth(const QByteArray& html) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(),
                                                 static_cast<size_t>(html.size()));
  int deepest = 0;
  std::vector<std::pair<const GumboNode*, int>> stack{{output->root, 1}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) stack.emplace_back(child, depth + 1);
    }
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return deepest;
}

struct NestingCase {
  const char* name;
  const char* repeated;  // one step of the nesting; "#" stands for the step's number
};

// The tree is at most twice the bound deep: a table's implied body and row,
// and the content of a form the bound has taken off, are not open elements
// of their own in the HTML.
constexpr int kNestingTestMaxDepth = 300;

class HtmlNestingBound : public ::testing::TestWithParam<NestingCase> {};

TEST_P(HtmlNestingBound, KeepsTheParsedTreeShallow) {
  QByteArray html;
  for (int i = 0; i < 3000; ++i) html += QByteArray(GetParam().repeated).replace("#", QByteArray::number(i));
  html += "deep";
  ASSERT_GT(parsedDepth(html.left(html.size() / 10)), kNestingTestMaxDepth);  // the shape nests in the parser
  EXPECT_LE(parsedDepth(boundHtmlNesting(html)), kNestingTestMaxDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HtmlNestingBound,
    ::testing::Values(NestingCase{"Blocks", "<div>"}, NestingCase{"Spans", "<span>"},
                      NestingCase{"Quotes", "<blockquote><ul><li>"},
                      // Formatting closed by the end of its block is opened again at the next text.
                      NestingCase{"LingeringFormatting", "<div><b class=#><i class=#><u class=#>x</div>"},
                      // End tags the tree builder does not take as closing the elements inside.
                      NestingCase{"SpanAroundBlock", "<span><div></span>"},
                      NestingCase{"CellOutsideTable", "<td><div></td>"},
                      NestingCase{"ItemAroundList", "<li><ul></li>"},
                      NestingCase{"FormEnd", "<form><div></form>"},
                      NestingCase{"FormattingAroundBlock", "<b><div></b>"},
                      NestingCase{"Tables", "<table><td>"},
                      // Text the bound could take for a comment or raw text, which the parser does not.
                      NestingCase{"ShortComment", "<!--><div>"}, NestingCase{"BangComment", "<!-- a --!><div>"},
                      NestingCase{"SvgTitle", "<svg><title><div>"}, NestingCase{"Noscript", "<noscript><div>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlNestingBoundOrdinary, ComesBackAsItWas) {
  for (const char* html :
       {"<p>Robe <b>brod\xc3\xa9" "e</b> <a href=\"https://shop.dz/a?b=<c>\">lien</a></p><ul><li>Un<li>Deux</ul>",
        "<div><b>a<p>b</b>c</p></div><table><tr><td>x<td>y</table><!-- <div><div> --><script>'<div>'</script>",
        "<svg><title><b>t</b></title></svg><textarea><div></textarea><p>fin"}) {
    QByteArray nested(html);
    for (int i = 0; i < 100; ++i) nested = "<div>" + nested + "</div>";
    EXPECT_EQ(boundHtmlNesting(nested), nested) << html;
  }
}

}  // namespace
}  // namespace ravureda
