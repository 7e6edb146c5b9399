/*
 * Checks a Markdown body twice, first as a cmark tree and then as the nodes the body editor's
 * reader makes of it, because the two can see links and pictures in different places. Text that
 * passes both is returned untouched. Otherwise the tree is mended in place and rendered, and that
 * result must pass both checks again. If it does not, the editor nodes are mended and serialised
 * instead. The decision on a single address is always made by bodyAllowedAddress, so both views
 * apply the same test.
 */
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"

#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include <QStringList>
#include <QUrl>

#include <cmark.h>

#include <cstdlib>
#include <vector>

namespace ravureda {
namespace {

using namespace Qt::Literals::StringLiterals;

// Owns one cmark tree for the length of a scope. Copying is deleted because two owners would free
// the same root.
struct BodyRuleCmark {
  explicit BodyRuleCmark(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The byte length is passed, not the character count: "é" is one QChar but two bytes in UTF-8.
    root = cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT);
  }
  ~BodyRuleCmark() { cmark_node_free(root); }
  BodyRuleCmark(const BodyRuleCmark&) = delete;
  BodyRuleCmark& operator=(const BodyRuleCmark&) = delete;

  [[nodiscard]] QString render() const {
    // Width 0 turns line wrapping off, so rendering adds no line breaks of its own. The caller
    // owns the returned buffer, which is why it is freed once QString has copied it.
    char* written = cmark_render_commonmark(root, CMARK_OPT_DEFAULT, 0);
    QString out = QString::fromUtf8(written);
    std::free(written);
    return out;
  }

  cmark_node* root;
};

// Makes every link and image of the CommonMark tree keep the address rule
// (one that does not leaves its text, an image its alt text) and every piece
// of raw HTML plain text; whether anything had to change.
bool bodyRuleMendTree(cmark_node* root) {
  // Nodes are only collected during the walk and changed afterwards, since moving or freeing a
  // node under a running iterator would leave it pointing at a dead one.
  std::vector<cmark_node*> unsafe;
  cmark_iter* iter = cmark_iter_new(root);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    // A container is reported on both enter and exit; taking only the enter event keeps a link
    // from being listed, and later freed, twice.
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_LINK:
      case CMARK_NODE_IMAGE: {
        const bool link = cmark_node_get_type(node) == CMARK_NODE_LINK;
        const char* url = cmark_node_get_url(node);
        if (!bodyAllowedAddress(QString::fromUtf8(url == nullptr ? "" : url),
                                link ? BodyAddressUse::Link : BodyAddressUse::Image))
          unsafe.push_back(node);
        break;
      }
      case CMARK_NODE_HTML_INLINE:
      case CMARK_NODE_HTML_BLOCK:
        unsafe.push_back(node);
        break;
      default: break;
    }
  }
  cmark_iter_free(iter);
  // Innermost last: a node is mended before the nodes around it.
  for (auto it = unsafe.rbegin(); it != unsafe.rend(); ++it) {
    cmark_node* node = *it;
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) {
      while (cmark_node* child = cmark_node_first_child(node)) cmark_node_insert_before(node, child);
    } else if (type == CMARK_NODE_HTML_INLINE) {
      // The tag's characters move into a text node, which the renderer escapes, so they no longer
      // read as markup.
      cmark_node* text = cmark_node_new(CMARK_NODE_TEXT);
      cmark_node_set_literal(text, cmark_node_get_literal(node));
      cmark_node_insert_before(node, text);
    } else {
      // The block becomes one paragraph. For example "<div>", "Hi" and "</div>" on three lines
      // give three text nodes with two line break nodes between them; a block of blank lines
      // leaves nothing.
      const QString kept = bodyRawHtmlText(QString::fromUtf8(cmark_node_get_literal(node)));
      if (!kept.isEmpty()) {
        cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
        const QStringList lines = kept.split(QChar(kBodyHardBreak));
        for (qsizetype l = 0; l < lines.size(); ++l) {
          if (l > 0) cmark_node_append_child(paragraph, cmark_node_new(CMARK_NODE_LINEBREAK));
          cmark_node* text = cmark_node_new(CMARK_NODE_TEXT);
          cmark_node_set_literal(text, lines[l].toUtf8().constData());
          cmark_node_append_child(paragraph, text);
        }
        cmark_node_insert_before(node, paragraph);
      }
    }
    // Freed last, when its replacement already stands before it. Freeing also takes along any
    // children still attached, so a link's children have to be moved out first.
    cmark_node_free(node);
  }
  return !unsafe.empty();
}

// Only link spans carry an address to judge; other attributions pass.
bool bodyRuleTextKeeps(const AttributedText& text) {
  for (const BodySpan& span : text.spans())
    if (span.attribution == BodyAttribution::Link && !bodyAllowedAddress(span.url, BodyAddressUse::Link)) return false;
  return true;
}

// Drops the refused link spans and keeps the characters, so the positions of the remaining spans
// still fit the text.
AttributedText bodyRuleMendText(const AttributedText& text) {
  QList<BodySpan> spans;
  for (const BodySpan& span : text.spans())
    if (span.attribution != BodyAttribution::Link || bodyAllowedAddress(span.url, BodyAddressUse::Link))
      spans.append(span);
  return AttributedText(text.text(), std::move(spans));
}

// Whether every link and image the body editor reads keeps the address rule.
bool bodyRuleNodesKeep(const QList<BodyNode>& nodes) {
  // Pictures, paragraphs and list items are the kinds looked into; a node of another kind passes
  // as it is.
  for (const BodyNode& node : nodes) {
    if (const auto* image = std::get_if<BodyImage>(&node.content)) {
      if (!bodyAllowedAddress(image->url, BodyAddressUse::Image)) return false;
    } else if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) {
      if (!bodyRuleTextKeeps(paragraph->text)) return false;
    } else if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      if (!bodyRuleTextKeeps(item->text)) return false;
    }
  }
  return true;
}

// The same mending on the body editor's nodes, for what only its reader
// reads as a link or picture (the sized picture notation).
QList<BodyNode> bodyRuleMendNodes(const QList<BodyNode>& nodes) {
  QList<BodyNode> mended;
  // Each node is taken by value so that it can be changed while the caller's list stays as it was.
  for (BodyNode node : nodes) {
    if (auto* image = std::get_if<BodyImage>(&node.content)) {
      if (!bodyAllowedAddress(image->url, BodyAddressUse::Image)) {
        // A refused picture with blank alt text has nothing to show, so its node is left out
        // altogether.
        if (image->alt.trimmed().isEmpty()) continue;
        // The paragraph is built from the alt text before the assignment replaces the content that
        // `image` points into.
        node.content = BodyParagraph{AttributedText(image->alt), BodyBlockType::Paragraph, {}};
      }
    } else if (auto* paragraph = std::get_if<BodyParagraph>(&node.content)) {
      paragraph->text = bodyRuleMendText(paragraph->text);
    } else if (auto* item = std::get_if<BodyListItem>(&node.content)) {
      item->text = bodyRuleMendText(item->text);
    }
    mended.append(std::move(node));
  }
  return mended;
}

}  // namespace

std::optional<QString> bodyAllowedAddress(const QString& address, BodyAddressUse use) {
  const QUrl url(address.trimmed(), QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  const bool web = (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
  const bool mail = use == BodyAddressUse::Link && scheme == "mailto"_L1 && !url.path().isEmpty();
  if (!web && !mail) return std::nullopt;
  return QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
}

// Blank lines vanish and indentation is trimmed: "<p>", "  Hi", "" and "</p>" become three lines
// joined by two hard breaks.
QString bodyRawHtmlText(const QString& html) {
  QStringList lines;
  for (const QString& line : html.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines.join(QChar(kBodyHardBreak));
}

// The tree is mended only to learn whether anything had to change, then thrown away. The second
// reading runs only when the first found nothing.
bool bodyKeepsWriteRule(const QString& markdown) {
  const BodyRuleCmark parsed(markdown);
  return !bodyRuleMendTree(parsed.root) && bodyRuleNodesKeep(readMarkdownBodyNodes(markdown));
}

QString bodyMarkdownForWrite(const QString& markdown) {
  const BodyRuleCmark parsed(markdown);
  const bool treeMended = bodyRuleMendTree(parsed.root);
  // Rendering respells the whole body, so it is done only when the tree changed; otherwise the
  // original string goes on.
  const QString written = treeMended ? parsed.render() : markdown;
  const QList<BodyNode> nodes = readMarkdownBodyNodes(written);
  // Rendered text is parsed again before it is accepted, because the mended tree alone does not
  // prove how its written form will be read. An unmended body has already passed the tree check
  // and needs only the node check.
  if (bodyRuleNodesKeep(nodes) && (!treeMended || bodyKeepsWriteRule(written))) return written;
  // The body writer escapes every character of text and writes only the
  // links and pictures of the nodes, so its text keeps the rule.
  return serializeBodyDocumentToMarkdown(bodyRuleMendNodes(nodes));
}

// An absent body stays absent instead of turning into an empty one.
std::optional<QString> bodyMarkdownForWrite(const std::optional<QString>& markdown) {
  if (!markdown) return std::nullopt;
  return bodyMarkdownForWrite(*markdown);
}

}  // namespace ravureda
