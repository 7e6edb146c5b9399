#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/tools/import/services/html_nesting_bound.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QUrl>

#include <cmark.h>
#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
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

enum class HtmlImportAddressUse : std::uint8_t { Link, Image };

// The address of a link or picture as the parser of addresses writes it
// (percent-encoded, host normalised); none unless it is an http or https
// address with a host, or, for a link, a mailto address.
std::optional<QString> htmlImportAddress(const QString& address, HtmlImportAddressUse use) {
  const QUrl url(address.trimmed(), QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  const bool web = (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
  const bool mail = use == HtmlImportAddressUse::Link && scheme == "mailto"_L1 && !url.path().isEmpty();
  if (!web && !mail) return std::nullopt;
  return QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
}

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

QString htmlImportAttribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute == nullptr ? QString() : QString::fromUtf8(attribute->value);
}

HtmlImportElement htmlImportElement(const GumboElement& element) {
  HtmlImportElement out;
  out.tag = element.tag;
  // Elements of SVG and MathML carry their own scripts and links.
  out.role = element.tag_namespace == GUMBO_NAMESPACE_HTML ? htmlImportRole(element.tag) : HtmlImportRole::Dropped;
  if (out.role == HtmlImportRole::Heading) out.heading = static_cast<int>(element.tag - GUMBO_TAG_H1) + 1;
  if (out.role == HtmlImportRole::Link) {
    if (auto href = htmlImportAddress(htmlImportAttribute(element, "href"), HtmlImportAddressUse::Link)) out.href = *href;
  } else if (out.role == HtmlImportRole::Image) {
    // Pictures loaded late name their address in data-src or a srcset; their
    // src is then often a placeholder.
    for (const QString& candidate :
         {htmlImportAttribute(element, "src"), htmlImportAttribute(element, "data-src"),
          htmlImportFirstSrcset(htmlImportAttribute(element, "srcset")),
          htmlImportFirstSrcset(htmlImportAttribute(element, "data-srcset"))}) {
      if (auto src = htmlImportAddress(candidate, HtmlImportAddressUse::Image)) {
        out.src = *src;
        break;
      }
    }
    out.alt = htmlImportAttribute(element, "alt").simplified();
  }
  return out;
}

struct GumboParse {
  explicit GumboParse(const QString& html) : utf8(boundHtmlNesting(html.toUtf8())) {
    output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  ~GumboParse() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
  GumboParse(const GumboParse&) = delete;
  GumboParse& operator=(const GumboParse&) = delete;

  [[nodiscard]] const GumboNode* body() const {
    const GumboVector& children = output->root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) return child;
    }
    return nullptr;
  }

  QByteArray utf8;  // the parse's strings point into it
  GumboOutput* output = nullptr;
};

// Walks the clean tree of the description's body: `sink` is given the
// text (decoded), each element that is not dropped as it starts and as it
// ends, in document order. The walk keeps its own stack.
template <typename Sink>
void htmlImportWalk(const QString& html, Sink& sink) {
  const GumboParse parse(html);
  const GumboNode* body = parse.body();
  if (body == nullptr) return;
  struct Frame {
    const GumboNode* node;
    unsigned next;
    HtmlImportElement element;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{body, 0, {}});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const GumboVector& children = frame.node->v.element.children;
    if (frame.next >= children.length) {
      if (stack.size() > 1) sink.end(frame.element);
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
    switch (child->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        sink.text(QString::fromUtf8(child->v.text.text));
        break;
      case GUMBO_NODE_ELEMENT: {
        HtmlImportElement element = htmlImportElement(child->v.element);
        if (element.role == HtmlImportRole::Dropped) break;
        sink.start(element);
        stack.push_back(Frame{child, 0, std::move(element)});
        break;
      }
      default:  // comments, and the content of templates
        break;
    }
  }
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

// ---- the clean tree as HTML ----

// Text and attribute values for HTML that sits inside a CommonMark body: the
// markup characters and every character that Markdown reads as syntax are
// written as character references, which both read as the character itself.
void htmlImportReference(QString& out, QChar c) {
  out += "&#"_L1;
  out += QString::number(c.unicode());
  out += u';';
}

void htmlImportEscape(QString& out, QStringView text) {
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&': out += "&amp;"_L1; break;
      case u'<': out += "&lt;"_L1; break;
      case u'>': out += "&gt;"_L1; break;
      case u'"': out += "&quot;"_L1; break;
      case u'\'': case u'[': case u']': case u'(': case u')': case u'*': case u'_': case u'`': case u'~':
      case u'!': case u'\\': case u'|': case 0x00AC:
        htmlImportReference(out, c);
        break;
      default: out += c; break;
    }
  }
}

// Writes the clean tree as HTML within `budget` UTF-16 code units: what
// would not fit, with everything after it, is left out, and the elements
// still open are closed, so the HTML stays whole (no tag or reference cut in
// two) however long the description.
class HtmlImportHtmlWriter {
 public:
  explicit HtmlImportHtmlWriter(qsizetype budget = std::numeric_limits<qsizetype>::max()) : budget_(budget) {}

  void text(const QString& text) {
    QString piece;
    for (const QChar c : text) {
      if (full_) return;
      if (c == u'\r') continue;
      piece.resize(0);
      // The body stays on one line: a blank line would end the HTML and
      // start Markdown.
      if (pre_ > 0 && c == u'\n') {
        piece = "&#10;"_L1;
      } else if (htmlImportIsSpace(c)) {
        if (pre_ > 0) piece = c;
        else if (!out_.isEmpty() && !out_.endsWith(u' ')) piece = u' ';
      } else if (out_.isEmpty() && !c.isLetter()) {
        // What the body starts with could open a Markdown block.
        htmlImportReference(piece, c);
      } else {
        htmlImportEscape(piece, QStringView(&c, 1));
      }
      append(piece, 0);
    }
  }

  void start(const HtmlImportElement& element) {
    if (element.role == HtmlImportRole::Pre) ++pre_;
    QString closer;
    if (element.role != HtmlImportRole::Unwrapped && !full_) {
      const QLatin1StringView name(gumbo_normalized_tagname(element.tag));
      QString tag = QString(u'<') + name;
      if (!element.href.isEmpty()) attribute(tag, "href"_L1, element.href);
      if (!element.src.isEmpty()) attribute(tag, "src"_L1, element.src);
      if (!element.alt.isEmpty()) attribute(tag, "alt"_L1, element.alt);
      tag += u'>';
      const bool empty = element.role == HtmlImportRole::Rule || element.role == HtmlImportRole::LineBreak ||
                         element.role == HtmlImportRole::Image || element.tag == GUMBO_TAG_WBR;
      if (!empty) closer = QString("</"_L1) + name + u'>';
      if (!append(tag, closer.size())) closer.clear();
    }
    closing_ += closer.size();
    closers_.push_back(std::move(closer));
  }

  void end(const HtmlImportElement& element) {
    if (element.role == HtmlImportRole::Pre) --pre_;
    if (closers_.empty()) return;
    const QString closer = std::move(closers_.back());
    closers_.pop_back();
    closing_ -= closer.size();
    out_ += closer;
  }

  [[nodiscard]] QString take() {
    while (!closers_.empty()) {
      out_ += closers_.back();
      closers_.pop_back();
    }
    closing_ = 0;
    return std::move(out_);
  }

 private:
  static void attribute(QString& tag, QLatin1StringView name, const QString& value) {
    tag += u' ';
    tag += name;
    tag += "=\""_L1;
    htmlImportEscape(tag, value);
    tag += u'"';
  }

  // Appends `piece` when it fits with the end tags still to come (and
  // `closer` more); once something does not fit, nothing more is written.
  bool append(const QString& piece, qsizetype closer) {
    if (full_) return false;
    if (out_.size() + piece.size() + closing_ + closer > budget_) {
      full_ = true;
      return false;
    }
    out_ += piece;
    return true;
  }

  qsizetype budget_;
  QString out_;
  std::vector<QString> closers_;  // the end tag of each open element, empty when none was written
  qsizetype closing_ = 0;         // the length of those end tags
  bool full_ = false;
  int pre_ = 0;
};

// ---- the stored body ----

enum class HtmlImportBodyForm : std::uint8_t { Markdown, Html };

struct HtmlImportCmark {
  explicit HtmlImportCmark(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    root = cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT);
  }
  ~HtmlImportCmark() { cmark_node_free(root); }
  HtmlImportCmark(const HtmlImportCmark&) = delete;
  HtmlImportCmark& operator=(const HtmlImportCmark&) = delete;

  [[nodiscard]] QString render() const {
    char* written = cmark_render_commonmark(root, CMARK_OPT_DEFAULT, 0);
    QString out = QString::fromUtf8(written);
    std::free(written);
    return out;
  }

  cmark_node* root;
};

// Makes every link and image of the parsed body keep to the address rule
// (one that does not gives its text in its place) and, in a Markdown body,
// every piece of raw HTML plain text; whether anything had to change.
bool htmlImportNeutralize(cmark_node* root, HtmlImportBodyForm form) {
  std::vector<cmark_node*> unsafe;
  cmark_iter* iter = cmark_iter_new(root);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_LINK:
      case CMARK_NODE_IMAGE: {
        const bool link = cmark_node_get_type(node) == CMARK_NODE_LINK;
        const char* url = cmark_node_get_url(node);
        if (!htmlImportAddress(QString::fromUtf8(url == nullptr ? "" : url),
                               link ? HtmlImportAddressUse::Link : HtmlImportAddressUse::Image))
          unsafe.push_back(node);
        break;
      }
      case CMARK_NODE_HTML_INLINE:
      case CMARK_NODE_HTML_BLOCK:
        if (form == HtmlImportBodyForm::Markdown) unsafe.push_back(node);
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
    } else {
      cmark_node* text = cmark_node_new(CMARK_NODE_TEXT);
      cmark_node_set_literal(text, cmark_node_get_literal(node));
      if (type == CMARK_NODE_HTML_BLOCK) {
        cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
        cmark_node_append_child(paragraph, text);
        text = paragraph;
      }
      cmark_node_insert_before(node, text);
    }
    cmark_node_free(node);
  }
  return !unsafe.empty();
}

QString htmlImportStoredBody(const QString& body, HtmlImportBodyForm form) {
  QString stored = cutUtf16(body, kHtmlImportBodyLength);
  // The written body keeps to the rule by itself; what breaks it (a cut that
  // leaves a code span open, say) is mended, written again and cut again.
  for (int round = 0; round < 3; ++round) {
    const HtmlImportCmark parsed(stored);
    if (!htmlImportNeutralize(parsed.root, form)) return stored;
    stored = cutUtf16(parsed.render(), kHtmlImportBodyLength);
  }
  // Whole blocks go from the end until the mended body fits and keeps to the rule.
  const HtmlImportCmark parsed(stored);
  htmlImportNeutralize(parsed.root, form);
  while (cmark_node* last = cmark_node_last_child(parsed.root)) {
    const QString written = parsed.render();
    if (written.size() <= kHtmlImportBodyLength && !htmlImportNeutralize(HtmlImportCmark(written).root, form))
      return written;
    cmark_node_free(last);
  }
  return {};
}

}  // namespace

QList<BodyNode> htmlToBodyNodes(const QString& html) {
  HtmlBodyBuilder builder;
  htmlImportWalk(html, builder);
  return builder.finish();
}

QString sanitizeImportHtml(const QString& html) {
  HtmlImportHtmlWriter writer;
  htmlImportWalk(html, writer);
  return writer.take();
}

QString htmlToMarkdown(const QString& html) { return serializeBodyDocumentToMarkdown(htmlToBodyNodes(html)); }

QString importedBodyMarkdown(const QString& html) {
  return htmlImportStoredBody(htmlToMarkdown(html), HtmlImportBodyForm::Markdown);
}

QString importedBodyHtml(const QString& html) {
  HtmlImportHtmlWriter writer(kHtmlImportBodyLength);
  htmlImportWalk(html, writer);
  return htmlImportStoredBody(writer.take(), HtmlImportBodyForm::Html);
}

}  // namespace ravureda
