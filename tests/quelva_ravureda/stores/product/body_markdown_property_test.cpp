// Generated body documents of the shapes merchants make: styled runs that
// overlap anywhere (not only on words), links, Markdown's own characters in
// the text, nested lists and quotes, Arabic and Latin. Saving and reopening
// gives the same document, and saving that again gives the same text.

#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ravureda {
namespace {

// Everything a node holds but its id, so that a difference names its place.
std::string bodyPropertyDescribe(const QList<BodyNode>& nodes) {
  static const char* const attributionNames[] = {"b", "i", "u", "s", "c", "a"};
  auto text = [](const AttributedText& t) {
    QString out = QLatin1Char('"') + t.text() + QLatin1Char('"');
    for (const BodySpan& span : t.spans()) {
      out += QStringLiteral(" %1[%2,%3)%4")
                 .arg(QLatin1String(attributionNames[static_cast<int>(span.attribution)]))
                 .arg(span.start)
                 .arg(span.end)
                 .arg(span.url);
    }
    return out;
  };
  QStringList lines;
  for (const BodyNode& node : nodes) {
    if (const auto* p = std::get_if<BodyParagraph>(&node.content)) {
      lines.append(QStringLiteral("p%1 %2 %3").arg(static_cast<int>(p->blockType)).arg(text(p->text), p->textAlign));
    } else if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      lines.append(QStringLiteral("li%1.%2 ").arg(static_cast<int>(item->type)).arg(item->indent) + text(item->text));
    } else if (const auto* image = std::get_if<BodyImage>(&node.content)) {
      lines.append(QStringLiteral("img %1 alt=%2 sized=%3").arg(image->url, image->alt).arg(image->expectedSize.has_value()));
    } else {
      lines.append(QStringLiteral("hr"));
    }
  }
  return lines.join(u'\n').toStdString();
}

// Pieces of text: words in both scripts, and the characters Markdown and the
// body's own markers give a meaning to.
const QStringList& bodyPropertyPieces() {
  static const QStringList pieces{
      "Robe", "kabyle", "brodée", "prix", "100", "DA", "منتج", "جديد", "قفطان", "تطريز", "x", "é",
      "[", "]", "[x]", "](", ")", "(", "*", "**", "_", "__", "\\", "`", "``", "~", "~~", "\u00AC", "<b>", "&amp;",
      "&", "&#32;", "<", ">", "\"", "#", "1.", "2)", "-", "+", "=", "!", "![", ".", ",", "،", ":", "|", "'", "😀",
      "\u00A0", "\u200F", "\t", "\uFEFF"};
  return pieces;
}

QString bodyPropertyText(bool lines) {
  const auto count = *rc::gen::inRange(0, 9);
  QString out;
  for (int w = 0; w < count; ++w) {
    // Both kinds of line break: a soft one ("\n") and a hard one (U+2028).
    const int join = *rc::gen::inRange(0, 11);
    if (w > 0 || join == 0)
      out += join < 3 ? QString() : join < 9 || !lines ? QStringLiteral(" ") : join == 9 ? QStringLiteral("\n") : QStringLiteral("\u2028");
    out += bodyPropertyPieces()[*rc::gen::inRange(0, static_cast<int>(bodyPropertyPieces().size()))];
  }
  if (*rc::gen::inRange(0, 8) == 0) out += lines && *rc::gen::inRange(0, 2) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
  return out;
}

// One to four runs of any style over any selection; links never overlap one
// another.
AttributedText bodyPropertyAttributed(bool lines) {
  const QString text = bodyPropertyText(lines);
  QList<BodySpan> spans;
  if (text.isEmpty()) return AttributedText(text);
  const auto count = *rc::gen::inRange(0, 5);
  std::vector<bool> linked(static_cast<size_t>(text.size()), false);
  for (int s = 0; s < count; ++s) {
    int start = *rc::gen::inRange(0, static_cast<int>(text.size()));
    int end = *rc::gen::inRange(start + 1, static_cast<int>(text.size()) + 1);
    // A selection never splits a character written with two code units.
    if (text[start].isLowSurrogate()) --start;
    if (end < text.size() && text[end].isLowSurrogate()) ++end;
    const auto attribution = static_cast<BodyAttribution>(*rc::gen::inRange(0, 6));
    if (attribution == BodyAttribution::Link) {
      if (std::any_of(linked.begin() + start, linked.begin() + end, [](bool l) { return l; })) continue;
      std::fill(linked.begin() + start, linked.begin() + end, true);
    }
    const QString url = attribution != BodyAttribution::Link ? QString()
                        : *rc::gen::inRange(0, 4) == 0  ? QStringLiteral("https://q.dz/a b(1)&amp;<x>")
                                                        : QStringLiteral("https://q.dz/p/%1").arg(s);
    spans.append(BodySpan{attribution, start, end, url});
  }
  return AttributedText(text, spans);
}

QList<BodyNode> bodyPropertyDocument() {
  QList<BodyNode> nodes;
  const auto count = *rc::gen::inRange(1, 8);
  int lastIndent = -1;
  for (int n = 0; n < count; ++n) {
    const int kind = *rc::gen::inRange(0, 12);
    if (kind < 5) {
      const auto type = static_cast<BodyBlockType>(*rc::gen::inRange(0, 9));
      // In code a line is a line: its breaks are line ends.
      AttributedText text = type == BodyBlockType::Code ? AttributedText(bodyPropertyText(true).replace(QChar(kBodyHardBreak), u'\n'))
                                                        : bodyPropertyAttributed(true);
      // An empty plain paragraph is written as nothing, as the storefront expects.
      if (type == BodyBlockType::Paragraph && text.isEmpty()) text = AttributedText(QStringLiteral("x"));
      nodes.append(BodyNode::make(BodyParagraph{text, type, {}}));
      lastIndent = -1;
    } else if (kind < 10) {
      const int indent = *rc::gen::inRange(0, lastIndent + 3);
      lastIndent = indent;
      const auto type = *rc::gen::inRange(0, 2) == 0 ? BodyListType::Unordered : BodyListType::Ordered;
      nodes.append(BodyNode::make(BodyListItem{type, bodyPropertyAttributed(true), indent}));
    } else if (kind == 10) {
      static const QStringList urls{"https://cdn.q.dz/p/%1.png", "https://cdn.q.dz/p/%1.png?w=300&h=200",
                                    "https://cdn.q.dz/a b(%1).png", "https://cdn.q.dz/%1/&amp;<x>\\"};
      const QString url = urls[*rc::gen::inRange(0, static_cast<int>(urls.size()))].arg(n);
      nodes.append(BodyNode::make(BodyImage{url, bodyPropertyText(false).trimmed(), {}}));
      lastIndent = -1;
    } else {
      nodes.append(BodyNode::make(BodyHorizontalRule{}));
      lastIndent = -1;
    }
  }
  return nodes;
}

RC_GTEST_PROP(BodyMarkdownProperty, SavingAndReopeningKeepsTheDocument, ()) {
  // Twenty documents a case, so the default hundred cases try two thousand.
  for (int d = 0; d < 20; ++d) {
    const QList<BodyNode> document = bodyPropertyDocument();
    const QString written = serializeBodyDocumentToMarkdown(document);
    const QList<BodyNode> reopened = readMarkdownBodyNodes(written);
    const bool same = bodyPropertyDescribe(reopened) == bodyPropertyDescribe(document);
    if (!same) RC_LOG() << "written:\n" << written.toStdString() << "\n";
    RC_ASSERT(bodyPropertyDescribe(reopened) == bodyPropertyDescribe(document));
    RC_ASSERT(serializeBodyDocumentToMarkdown(reopened).toStdString() == written.toStdString());
  }
}

// The text of one paragraph as the storefront's CommonMark shows it: the
// parser's own HTML, its tags taken out and its four references decoded.
QString bodyPropertyShown(const QString& markdown) {
  const QByteArray utf8 = markdown.toUtf8();
  char* html = cmark_markdown_to_html(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT);
  QString shown = QString::fromUtf8(html);
  std::free(html);
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  shown.replace(QStringLiteral("<br />\n"), QStringLiteral("\u2028")).remove(tag);
  shown.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  shown.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  while (shown.endsWith(u'\n')) shown.chop(1);
  return shown;
}

// What the merchant typed is what the storefront shows: escaping is the
// parser's, not only the body reader's. Underline and strikethrough have no
// notation there and are left out.
RC_GTEST_PROP(BodyMarkdownProperty, TheStorefrontShowsTheTextAsTyped, ()) {
  for (int d = 0; d < 20; ++d) {
    const AttributedText generated = bodyPropertyAttributed(true);
    QList<BodySpan> spans;
    for (const BodySpan& span : generated.spans())
      if (span.attribution != BodyAttribution::Underline && span.attribution != BodyAttribution::Strikethrough)
        spans.append(span);
    QString text = generated.text();
    while (text.endsWith(u'\n')) text.chop(1);
    if (text.isEmpty()) continue;
    const QString written =
        serializeBodyDocumentToMarkdown({BodyNode::make(BodyParagraph{AttributedText(generated.text(), spans)})});
    const QString shown = bodyPropertyShown(written);
    if (shown != text) RC_LOG() << "written:\n" << written.toStdString() << "\n";
    RC_ASSERT(shown.toStdString() == text.toStdString());
  }
}

// Stored bodies come from other clients, the AI and the importers in any
// shape: Markdown block and inline syntax, raw HTML, references, broken
// pieces. The first save rewrites them in the writer's form; a second save
// of what that reads back changes nothing.
RC_GTEST_PROP(BodyMarkdownProperty, AStoredBodyIsStableAfterItsFirstSave, ()) {
  static const QStringList pieces{
      "Robe", "kabyle", "منتج", "*", "**", "_", "__", "`", "``", "~", "\u00AC", "[", "]", "(", ")", "](x)", "![",
      "<b>", "</b>", "&amp;", "&", "&#32;", "\\", "#", "# ", "- ", "* ", "+ ", "1. ", "2) ", "> ", ">", "    ", "  ",
      "\t", "---", "===", "```", "~~~", "\n", "\n", "\n\n", " ", " ", "<https://a.dz>", "[a](https://q.dz)",
      "![i](https://c.dz/i.png =3x4)", "|", "\u00A0"};
  for (int d = 0; d < 20; ++d) {
    QString stored;
    const auto count = *rc::gen::inRange(1, 26);
    for (int i = 0; i < count; ++i) stored += pieces[*rc::gen::inRange(0, static_cast<int>(pieces.size()))];
    const QString once = serializeBodyDocumentToMarkdown(readMarkdownBodyNodes(stored));
    const QString twice = serializeBodyDocumentToMarkdown(readMarkdownBodyNodes(once));
    if (once != twice) RC_LOG() << "stored:\n" << stored.toStdString() << "\n";
    RC_ASSERT(twice.toStdString() == once.toStdString());
  }
}

}  // namespace
}  // namespace ravureda
