#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/tools/import/services/html_nesting_bound.h"
#include "quelva_ravureda/src/tools/import/services/html_reader_process.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ravureda {
namespace {

using namespace Qt::Literals::StringLiterals;

// The length of a stored body, in UTF-16 code units.
constexpr qsizetype kHtmlImportBodyLength = 10000;
// Bounds of what the body reader keeps open; deeper elements still give their text.
constexpr int kHtmlImportMaxLists = 8;

// ---- addresses ----

// The first address of a "srcset" list ("a.jpg 1x, b.jpg 2x").
QString htmlImportFirstSrcset(const QString& srcset) {
  QStringView list = QStringView(srcset).trimmed();
  qsizetype end = 0;
  while (end < list.size() && !list[end].isSpace()) ++end;
  QStringView first = list.left(end);
  while (first.endsWith(u',')) first.chop(1);
  return first.toString();
}

// ---- the clean tree ----

// What an element of the description is to the body.
enum class HtmlImportRole : std::uint8_t {
  Dropped,    // it and its content never reach the body
  Unwrapped,  // only its content reaches the body
  Block, Inline, Heading, Blockquote, Pre, UnorderedList, OrderedList, ListItem, Rule, LineBreak, Image, Cell,
  Bold, Italics, Underline, Strikethrough, Code, Link,
};

HtmlImportRole htmlImportRole(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_MAIN: case GUMBO_TAG_ASIDE: case GUMBO_TAG_NAV: case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_DETAILS: case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE: case GUMBO_TAG_THEAD: case GUMBO_TAG_TBODY: case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR:
    case GUMBO_TAG_CAPTION: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_CENTER:
    case GUMBO_TAG_HGROUP:
      return HtmlImportRole::Block;
    case GUMBO_TAG_SPAN: case GUMBO_TAG_SMALL: case GUMBO_TAG_BIG: case GUMBO_TAG_SUB: case GUMBO_TAG_SUP:
    case GUMBO_TAG_MARK: case GUMBO_TAG_Q: case GUMBO_TAG_CITE: case GUMBO_TAG_ABBR: case GUMBO_TAG_DFN:
    case GUMBO_TAG_TIME: case GUMBO_TAG_VAR: case GUMBO_TAG_BDI: case GUMBO_TAG_BDO: case GUMBO_TAG_WBR:
      return HtmlImportRole::Inline;
    case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
      return HtmlImportRole::Heading;
    case GUMBO_TAG_BLOCKQUOTE: return HtmlImportRole::Blockquote;
    case GUMBO_TAG_PRE: case GUMBO_TAG_LISTING: return HtmlImportRole::Pre;
    case GUMBO_TAG_UL: case GUMBO_TAG_MENU: case GUMBO_TAG_DIR: return HtmlImportRole::UnorderedList;
    case GUMBO_TAG_OL: return HtmlImportRole::OrderedList;
    case GUMBO_TAG_LI: return HtmlImportRole::ListItem;
    case GUMBO_TAG_HR: return HtmlImportRole::Rule;
    case GUMBO_TAG_BR: return HtmlImportRole::LineBreak;
    case GUMBO_TAG_IMG: return HtmlImportRole::Image;
    case GUMBO_TAG_TD: case GUMBO_TAG_TH: return HtmlImportRole::Cell;
    case GUMBO_TAG_B: case GUMBO_TAG_STRONG: return HtmlImportRole::Bold;
    case GUMBO_TAG_I: case GUMBO_TAG_EM: return HtmlImportRole::Italics;
    case GUMBO_TAG_U: case GUMBO_TAG_INS: return HtmlImportRole::Underline;
    case GUMBO_TAG_S: case GUMBO_TAG_STRIKE: case GUMBO_TAG_DEL: return HtmlImportRole::Strikethrough;
    case GUMBO_TAG_CODE: case GUMBO_TAG_KBD: case GUMBO_TAG_SAMP: case GUMBO_TAG_TT: return HtmlImportRole::Code;
    case GUMBO_TAG_A: return HtmlImportRole::Link;
    // What runs, loads, plays, submits or lies outside the body, with its content.
    case GUMBO_TAG_HEAD: case GUMBO_TAG_TITLE: case GUMBO_TAG_BASE: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
    case GUMBO_TAG_STYLE: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_IFRAME: case GUMBO_TAG_FRAME: case GUMBO_TAG_FRAMESET: case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_EMBED: case GUMBO_TAG_OBJECT: case GUMBO_TAG_PARAM: case GUMBO_TAG_APPLET: case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_VIDEO: case GUMBO_TAG_AUDIO: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_MAP: case GUMBO_TAG_AREA: case GUMBO_TAG_IMAGE: case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_FORM: case GUMBO_TAG_INPUT: case GUMBO_TAG_BUTTON: case GUMBO_TAG_SELECT: case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_OPTGROUP: case GUMBO_TAG_OPTION: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_OUTPUT: case GUMBO_TAG_ISINDEX: case GUMBO_TAG_MENUITEM: case GUMBO_TAG_XMP:
    case GUMBO_TAG_SVG: case GUMBO_TAG_MATH: case GUMBO_TAG_MARQUEE: case GUMBO_TAG_BLINK:
      return HtmlImportRole::Dropped;
    default:
      return HtmlImportRole::Unwrapped;
  }
}

// One element of the clean tree: its role, its name and the only attributes
// that are read, the addresses already checked (empty when none or refused).
struct HtmlImportElement {
  HtmlImportRole role = HtmlImportRole::Unwrapped;
  GumboTag tag = GUMBO_TAG_UNKNOWN;
  int heading = 0;  // 1 to 6 for h1 to h6
  QString href;
  QString src;
  QString alt;
};

// One element start as the HTML reader writes it: its name, namespace and
// the attributes the import reads.
struct HtmlImportStart {
  GumboTag tag = GUMBO_TAG_UNKNOWN;
  GumboNamespaceEnum tagNamespace = GUMBO_NAMESPACE_HTML;
  QList<std::pair<QByteArray, QString>> attributes;

  [[nodiscard]] QString attribute(const char* name) const {
    for (const auto& [key, value] : attributes)
      if (key == name) return value;
    return {};
  }
};

HtmlImportElement htmlImportElement(const HtmlImportStart& element) {
  HtmlImportElement out;
  out.tag = element.tag;
  // Elements of SVG and MathML carry their own scripts and links.
  out.role = element.tagNamespace == GUMBO_NAMESPACE_HTML ? htmlImportRole(element.tag) : HtmlImportRole::Dropped;
  if (out.role == HtmlImportRole::Heading) out.heading = static_cast<int>(element.tag - GUMBO_TAG_H1) + 1;
  if (out.role == HtmlImportRole::Link) {
    if (auto href = bodyAllowedAddress(element.attribute("href"), BodyAddressUse::Link)) out.href = *href;
  } else if (out.role == HtmlImportRole::Image) {
    // Pictures loaded late name their address in data-src or a srcset; their
    // src is then often a placeholder.
    for (const QString& candidate :
         {element.attribute("src"), element.attribute("data-src"), htmlImportFirstSrcset(element.attribute("srcset")),
          htmlImportFirstSrcset(element.attribute("data-srcset"))}) {
      if (auto src = bodyAllowedAddress(candidate, BodyAddressUse::Image)) {
        out.src = *src;
        break;
      }
    }
    out.alt = element.attribute("alt").simplified();
  }
  return out;
}

// Reads the records of the HTML reader in order; any record cut short or
// unknown makes the whole reply unreadable.
class HtmlImportRecords {
 public:
  explicit HtmlImportRecords(const QByteArray& records) : data_(records) {}

  [[nodiscard]] bool atEnd() const { return at_ >= data_.size(); }
  [[nodiscard]] bool failed() const { return failed_; }

  char kind() { return take(1) ? data_[at_ - 1] : '\0'; }

  std::uint32_t number(int bytes) {
    if (!take(bytes)) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[at_ - bytes + i])) << (8 * i);
    return value;
  }

  QByteArray bytes() {
    const std::uint32_t size = number(4);
    if (failed_ || !take(size)) return {};
    return data_.mid(at_ - static_cast<qsizetype>(size), static_cast<qsizetype>(size));
  }

  HtmlImportStart start() {
    HtmlImportStart element;
    element.tag = static_cast<GumboTag>(number(2));
    element.tagNamespace = static_cast<GumboNamespaceEnum>(number(1));
    if (element.tag > GUMBO_TAG_UNKNOWN) failed_ = true;
    const std::uint32_t count = number(1);
    for (std::uint32_t i = 0; i < count && !failed_; ++i) {
      QByteArray name = bytes();
      element.attributes.append({std::move(name), QString::fromUtf8(bytes())});
    }
    return element;
  }

  void fail() { failed_ = true; }

 private:
  bool take(qint64 size) {
    if (failed_ || size > data_.size() - at_) {
      failed_ = true;
      return false;
    }
    at_ += static_cast<qsizetype>(size);
    return true;
  }

  const QByteArray& data_;
  qsizetype at_ = 0;
  bool failed_ = false;
};

// Walks the clean tree of the description's body: `sink` is given the
// text (decoded), each element that is not dropped as it starts and as it
// ends, in document order. The HTML is parsed in the HTML reader; false
// (and nothing given to `sink`) when it could not be read there.
template <typename Sink>
bool htmlImportWalk(const QString& html, Sink& sink) {
  const std::optional<QByteArray> reply = readHtmlInReader(boundHtmlNesting(html.toUtf8()));
  if (!reply) return false;
  // The reply is checked whole before anything reaches the sink.
  for (const bool replay : {false, true}) {
    HtmlImportRecords records(*reply);
    std::vector<HtmlImportElement> open;
    qsizetype dropped = 0;  // the depth inside a dropped element
    while (!records.atEnd() && !records.failed()) {
      switch (records.kind()) {
        case 'T': {
          const QByteArray text = records.bytes();
          if (replay && dropped == 0) sink.text(QString::fromUtf8(text));
          break;
        }
        case 'E': {
          const HtmlImportStart start = records.start();
          if (dropped > 0) {
            ++dropped;
            break;
          }
          HtmlImportElement element = htmlImportElement(start);
          if (element.role == HtmlImportRole::Dropped) {
            dropped = 1;
            break;
          }
          if (replay) sink.start(element);
          open.push_back(std::move(element));
          break;
        }
        case 'X':
          if (dropped > 0) {
            --dropped;
          } else if (open.empty()) {
            records.fail();
          } else {
            if (replay) sink.end(open.back());
            open.pop_back();
          }
          break;
        default:
          records.fail();
          break;
      }
    }
    if (records.failed() || !open.empty() || dropped > 0) {
      qCWarning(lcApp).noquote() << "The HTML reader's reply is not whole";
      return false;
    }
  }
  return true;
}

// ---- the body nodes ----

bool htmlImportIsSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

class HtmlBodyBuilder {
 public:
  void text(const QString& text) {
    if (text.isEmpty()) return;
    if (pre_ > 0) {
      for (const QChar c : text)
        if (c != u'\r') text_ += c;
      return;
    }
    // Runs of white space become one space.
    for (const QChar c : text) {
      if (htmlImportIsSpace(c)) space();
      else text_ += c;
    }
  }

  void start(const HtmlImportElement& element) {
    switch (element.role) {
      case HtmlImportRole::Block:
        flush();
        return;
      case HtmlImportRole::Heading:
        flush();
        heading_ = element.heading;
        return;
      case HtmlImportRole::Blockquote:
        flush();
        if (quote_++ == 0) quoteNode_ = -1;
        return;
      case HtmlImportRole::Pre:
        flush();
        ++pre_;
        return;
      case HtmlImportRole::UnorderedList:
      case HtmlImportRole::OrderedList:
        flush();
        if (lists_.size() < kHtmlImportMaxLists)
          lists_.push_back(element.role == HtmlImportRole::OrderedList ? BodyListType::Ordered : BodyListType::Unordered);
        else
          ++deeperLists_;
        return;
      case HtmlImportRole::ListItem:
        flush();
        ++items_;
        return;
      case HtmlImportRole::Rule:
        flush();
        nodes_.append(BodyNode::make(BodyHorizontalRule{}));
        return;
      case HtmlImportRole::LineBreak:
        if (pre_ > 0) {
          text_ += u'\n';
        } else if (!text_.isEmpty()) {
          // A line break the storefront shows, as "<br>" was.
          if (text_.endsWith(u' ')) text_.chop(1);
          text_ += kBodyHardBreak;
        }
        return;
      case HtmlImportRole::Image:
        image(element);
        return;
      case HtmlImportRole::Cell:
        text(u" "_s);
        return;
      default:
        openSpan(element);
        return;
    }
  }

  void end(const HtmlImportElement& element) {
    switch (element.role) {
      case HtmlImportRole::Block:
        flush();
        return;
      case HtmlImportRole::Heading:
        flush();
        heading_ = 0;
        return;
      case HtmlImportRole::Blockquote:
        flush();
        quote_ = std::max(0, quote_ - 1);
        return;
      case HtmlImportRole::Pre:
        flush();
        pre_ = std::max(0, pre_ - 1);
        return;
      case HtmlImportRole::UnorderedList:
      case HtmlImportRole::OrderedList:
        flush();
        if (deeperLists_ > 0) --deeperLists_;
        else if (!lists_.empty()) lists_.pop_back();
        return;
      case HtmlImportRole::ListItem:
        flush();
        items_ = std::max(0, items_ - 1);
        return;
      case HtmlImportRole::Rule:
      case HtmlImportRole::LineBreak:
      case HtmlImportRole::Image:
      case HtmlImportRole::Cell:
        return;
      default:
        closeSpan();
        return;
    }
  }

  QList<BodyNode> finish() {
    flush();
    return std::move(nodes_);
  }

 private:
  struct OpenSpan {
    std::optional<BodyAttribution> attribution;
    int start = 0;
    QString url;
    bool linkedText = false;  // a link: some text of it reached the body
    QString imageText;        // a link: what stands for the pictures inside it
  };

  void space() {
    if (!text_.isEmpty() && !text_.endsWith(u' ') && !isBodyLineBreak(text_.back())) text_ += u' ';
  }

  void image(const HtmlImportElement& element) {
    if (element.src.isEmpty()) return;
    flush();
    const QString& alt = element.alt;
    nodes_.append(BodyNode::make(BodyImage{element.src, alt, std::nullopt}));
    // An image node holds no link: a link around pictures alone goes on
    // after them as a text link, with the alt text (or the address) as its text.
    for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
      if (it->attribution != BodyAttribution::Link) continue;
      if (it->imageText.isEmpty()) it->imageText = alt.isEmpty() ? it->url : alt;
      break;
    }
  }

  void openSpan(const HtmlImportElement& element) {
    OpenSpan span{std::nullopt, static_cast<int>(text_.size()), {}, false, {}};
    switch (element.role) {
      case HtmlImportRole::Bold: span.attribution = BodyAttribution::Bold; break;
      case HtmlImportRole::Italics: span.attribution = BodyAttribution::Italics; break;
      case HtmlImportRole::Underline: span.attribution = BodyAttribution::Underline; break;
      case HtmlImportRole::Strikethrough: span.attribution = BodyAttribution::Strikethrough; break;
      case HtmlImportRole::Code:
        if (pre_ == 0) span.attribution = BodyAttribution::Code;
        break;
      case HtmlImportRole::Link: {
        // A link inside a link keeps only the outer one.
        const bool inLink = std::any_of(spans_.begin(), spans_.end(), [](const OpenSpan& s) {
          return s.attribution == BodyAttribution::Link;
        });
        if (!element.href.isEmpty() && !inLink) {
          span.attribution = BodyAttribution::Link;
          span.url = element.href;
        }
        break;
      }
      default: break;
    }
    spans_.push_back(std::move(span));
  }

  void closeSpan() {
    if (spans_.empty()) return;
    OpenSpan span = std::move(spans_.back());
    spans_.pop_back();
    if (!span.attribution) return;
    if (span.attribution == BodyAttribution::Link && !span.linkedText && span.start >= text_.size() &&
        !span.imageText.isEmpty()) {
      space();
      span.start = static_cast<int>(text_.size());
      text_ += span.imageText;
    }
    addSpan(done_, span, static_cast<int>(text_.size()));
  }

  // Adds the span over [span.start, end) of the text; whether it holds more
  // than blanks.
  bool addSpan(QList<BodySpan>& to, const OpenSpan& span, int end) const {
    if (span.start >= end) return false;
    to.append(BodySpan{*span.attribution, span.start, end, span.url});
    return std::any_of(text_.begin() + span.start, text_.begin() + end, [](QChar c) { return !htmlImportIsSpace(c); });
  }

  // The spans of a node in one piece each: those of one attribution (and
  // address) that touch become one, as "<b><i>a</b> b</i>" is parsed into
  // two italics, and then the blanks at their ends are left out of them:
  // they look the same outside, and Markdown's emphasis can neither open
  // before one nor close after one.
  static void joinSpans(QList<BodySpan>& spans, const QString& text) {
    std::sort(spans.begin(), spans.end(), [](const BodySpan& a, const BodySpan& b) {
      return std::tie(a.attribution, a.url, a.start) < std::tie(b.attribution, b.url, b.start);
    });
    QList<BodySpan> joined;
    for (const BodySpan& span : spans) {
      if (!joined.isEmpty() && joined.last().attribution == span.attribution && joined.last().url == span.url &&
          span.start <= joined.last().end) {
        joined.last().end = std::max(joined.last().end, span.end);
        continue;
      }
      joined.append(span);
    }
    spans.clear();
    for (BodySpan span : joined) {
      while (span.start < span.end && htmlImportIsSpace(text[span.start])) ++span.start;
      while (span.end > span.start && htmlImportIsSpace(text[span.end - 1])) --span.end;
      if (span.start < span.end) spans.append(span);
    }
  }

  // The text gathered so far becomes a node; the paragraphs of one quote
  // become one quote node, its parts on lines of their own.
  void flush() {
    QStringView view(text_);
    QList<BodySpan> spans = std::move(done_);
    done_.clear();
    if (pre_ > 0) {
      if (view.startsWith(u'\n')) view = view.mid(1);
      while (view.endsWith(u'\n')) view.chop(1);
    } else {
      while (!view.isEmpty() && (view.endsWith(u' ') || isBodyLineBreak(view.back()))) view.chop(1);
    }
    const int length = static_cast<int>(view.size());
    for (OpenSpan& open : spans_) {
      if (open.attribution && addSpan(spans, open, length)) open.linkedText = true;
      // Spans that stay open go on in the next block.
      open.start = 0;
    }
    if (view.trimmed().isEmpty()) {
      text_.resize(0);
      return;
    }
    QString content = view.toString();
    text_.resize(0);
    for (BodySpan& span : spans) span.end = std::min(span.end, length);
    joinSpans(spans, content);
    BodyNodeContent node;
    if (pre_ > 0) {
      node = BodyParagraph{AttributedText(std::move(content)), BodyBlockType::Code, {}};
    } else if (heading_ > 0 && quote_ == 0) {
      node = BodyParagraph{AttributedText(std::move(content), std::move(spans)), bodyHeaderType(heading_), {}};
    } else if (items_ > 0 || !lists_.empty()) {
      const BodyListType type = lists_.empty() ? BodyListType::Unordered : lists_.back();
      const int indent = std::max(0, static_cast<int>(lists_.size()) - 1);
      node = BodyListItem{type, AttributedText(std::move(content), std::move(spans)), indent};
    } else if (quote_ > 0) {
      if (quoteNode_ >= 0 && quoteNode_ == nodes_.size() - 1) {
        auto& quote = std::get<BodyParagraph>(nodes_[quoteNode_].content);
        const int shift = static_cast<int>(quote.text.text().size()) + 1;
        QList<BodySpan> joined = quote.text.spans();
        for (BodySpan span : spans) {
          span.start += shift;
          span.end += shift;
          joined.append(span);
        }
        quote.text = AttributedText(quote.text.text() + QChar(kBodyHardBreak) + content, std::move(joined));
        return;
      }
      node = BodyParagraph{AttributedText(std::move(content), std::move(spans)), BodyBlockType::Blockquote, {}};
      nodes_.append(BodyNode::make(std::move(node)));
      quoteNode_ = nodes_.size() - 1;
      return;
    } else {
      node = BodyParagraph{AttributedText(std::move(content), std::move(spans)), BodyBlockType::Paragraph, {}};
    }
    nodes_.append(BodyNode::make(std::move(node)));
  }

  QList<BodyNode> nodes_;
  QString text_;
  QList<BodySpan> done_;
  std::vector<OpenSpan> spans_;
  std::vector<BodyListType> lists_;
  int deeperLists_ = 0;
  int items_ = 0;
  int quote_ = 0;
  qsizetype quoteNode_ = -1;  // the node of the open quote, when it has one
  int pre_ = 0;
  int heading_ = 0;
};

// ---- the stored body ----

// The text of a paragraph or list item cut to its first `units` code units
// (never between the halves of a surrogate pair), its spans with it.
AttributedText htmlImportCutText(const AttributedText& text, qsizetype units) {
  const QString cut = cutUtf16(text.text(), units);
  QList<BodySpan> spans;
  for (BodySpan span : text.spans()) {
    span.end = std::min(span.end, static_cast<int>(cut.size()));
    if (span.start < span.end) spans.append(span);
  }
  return AttributedText(cut, std::move(spans));
}

// The node with its text cut to `units`, none for a node without text.
std::optional<BodyNode> htmlImportCutNode(const BodyNode& node, qsizetype units) {
  BodyNode cut = node;
  if (auto* paragraph = std::get_if<BodyParagraph>(&cut.content)) {
    paragraph->text = htmlImportCutText(paragraph->text, units);
    return cut;
  }
  if (auto* item = std::get_if<BodyListItem>(&cut.content)) {
    item->text = htmlImportCutText(item->text, units);
    return cut;
  }
  return std::nullopt;
}

qsizetype htmlImportNodeTextSize(const BodyNode& node) {
  if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) return paragraph->text.text().size();
  if (const auto* item = std::get_if<BodyListItem>(&node.content)) return item->text.text().size();
  return 0;
}

// The largest n in [low, high] for which `fits(n)` holds, `fits(low)` holding.
template <typename Fits>
qsizetype htmlImportLargest(qsizetype low, qsizetype high, Fits fits) {
  while (low < high) {
    const qsizetype middle = low + (high - low + 1) / 2;
    if (fits(middle)) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The nodes written within the body's length: the body is cut between nodes,
// the last one that fits only in part keeping the start of its text, so that
// every block the writer opens (a fence, a list, a quote) it also closes.
QString htmlImportStoredBody(const QList<BodyNode>& nodes) {
  const auto written = [&](qsizetype count, const std::optional<BodyNode>& last) {
    QList<BodyNode> part = nodes.mid(0, count);
    if (last) part.append(*last);
    return serializeBodyDocumentToMarkdown(part);
  };
  // Written alone, the nodes before the cut add up to no more than the
  // body: a long description is never written whole.
  qsizetype high = 0;
  for (qsizetype sum = 0; high < nodes.size() && sum <= kHtmlImportBodyLength; ++high)
    sum += serializeBodyDocumentToMarkdown(nodes.mid(high, 1)).size();
  if (high >= nodes.size()) {
    const QString whole = written(nodes.size(), std::nullopt);
    if (whole.size() <= kHtmlImportBodyLength) return whole;
  }
  const qsizetype count = htmlImportLargest(0, high, [&](qsizetype n) {
    return n == 0 || written(n, std::nullopt).size() <= kHtmlImportBodyLength;
  });
  if (count >= nodes.size()) return written(count, std::nullopt);
  const BodyNode& next = nodes[count];
  const qsizetype units = htmlImportLargest(0, htmlImportNodeTextSize(next), [&](qsizetype n) {
    return n == 0 || written(count, htmlImportCutNode(next, n)).size() <= kHtmlImportBodyLength;
  });
  return units > 0 ? written(count, htmlImportCutNode(next, units)) : written(count, std::nullopt);
}

// The text of a description the HTML reader could not read: what stands
// outside its tags, the references of markup characters decoded, each run of
// white space one space.
QString htmlImportPlainText(const QString& html) {
  static const std::pair<QLatin1StringView, QChar> kReferences[] = {
      {"&amp;"_L1, u'&'}, {"&lt;"_L1, u'<'}, {"&gt;"_L1, u'>'}, {"&quot;"_L1, u'"'}, {"&#39;"_L1, u'\''},
      {"&apos;"_L1, u'\''}, {"&nbsp;"_L1, QChar(0x00A0)}};
  QString text;
  for (qsizetype i = 0; i < html.size(); ++i) {
    const QChar c = html[i];
    if (c == u'<' && i + 1 < html.size() &&
        (html[i + 1].isLetter() || html[i + 1] == u'/' || html[i + 1] == u'!' || html[i + 1] == u'?')) {
      const qsizetype close = html.indexOf(u'>', i);
      if (close < 0) break;
      text += u' ';
      i = close;
      continue;
    }
    if (c == u'&') {
      const auto known = std::find_if(std::begin(kReferences), std::end(kReferences), [&](const auto& reference) {
        return QStringView(html).mid(i).startsWith(reference.first, Qt::CaseInsensitive);
      });
      if (known != std::end(kReferences)) {
        text += known->second;
        i += known->first.size() - 1;
        continue;
      }
    }
    text += c;
  }
  return text.simplified();
}

QList<BodyNode> htmlImportPlainNodes(const QString& html) {
  const QString text = htmlImportPlainText(html);
  if (text.isEmpty()) return {};
  return {BodyNode::make(BodyParagraph{AttributedText(text), BodyBlockType::Paragraph, {}})};
}

std::optional<QList<BodyNode>> htmlImportRead(const QString& html) {
  HtmlBodyBuilder builder;
  if (!htmlImportWalk(html, builder)) return std::nullopt;
  return builder.finish();
}

}  // namespace

QList<BodyNode> htmlToBodyNodes(const QString& html) {
  if (std::optional<QList<BodyNode>> nodes = htmlImportRead(html)) return std::move(*nodes);
  return htmlImportPlainNodes(html);
}

QString htmlToMarkdown(const QString& html) { return serializeBodyDocumentToMarkdown(htmlToBodyNodes(html)); }

QString importedBodyMarkdown(const QString& html, const QString& plainTextNote) {
  std::optional<QList<BodyNode>> nodes = htmlImportRead(html);
  if (!nodes) {
    nodes = htmlImportPlainNodes(html);
    if (!plainTextNote.isEmpty() && !nodes->isEmpty())
      nodes->prepend(BodyNode::make(BodyParagraph{AttributedText(plainTextNote), BodyBlockType::Paragraph, {}}));
  }
  const QString stored = htmlImportStoredBody(*nodes);
  QString body = bodyMarkdownForWrite(stored);
  // The converted nodes keep the rule already; should mending ever lengthen
  // the body, it is cut shorter and mended again.
  for (qsizetype units = kHtmlImportBodyLength; body.size() > kHtmlImportBodyLength; units -= 500)
    body = bodyMarkdownForWrite(cutUtf16(stored, std::max<qsizetype>(0, units)));
  return body;
}

}  // namespace ravureda
