#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <cmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <array>
#include <string>
#include <vector>

namespace ravureda {
namespace {

// Markdown has no underline or strikethrough, so their markers reach us as
// text and are paired once a text is read (BodyInlineBuilder::take). Before
// parsing, the spellings below become noncharacters, which no stored text may
// hold, spelt so that emphasis delimiters beside them see the same kind of
// character as before (punctuation or not). In text they turn back into their
// characters; in code and raw text into their written form.
// - An escaped marker ("\~", "\¬") and "&#xAC;" are the character, not a marker.
// - A marker does not open before white space nor close after it, except
//   white space written as a reference, which the body writer uses for that.
constexpr char16_t kBodyNotSign = 0x00AC;
constexpr char16_t kBodyEscapedNot = 0xFDD1;
struct BodyReaderSpelling {
  QStringView written;
  QStringView read;
  char16_t mark;
  char16_t character;
  bool space;
};
constexpr std::array<BodyReaderSpelling, 6> kBodyReaderSpellings{{
    {u"\\~", u"&#xFDD0;", 0xFDD0, u'~', false},
    // The backslash stays: the sign is not punctuation to emphasis, the
    // backslash before it is.
    {u"\\\u00AC", u"\\\uFDD1", kBodyEscapedNot, kBodyNotSign, false},
    {u"&#xAC;", u"&#xFDD5;", 0xFDD5, kBodyNotSign, false},
    {u"&#32;", u"&#xFDD2;", 0xFDD2, u' ', true},
    {u"&#9;", u"&#xFDD3;", 0xFDD3, u'\t', true},
    {u"&#10;", u"&#xFDD4;", 0xFDD4, u'\n', true},
}};

// The marks are the noncharacters U+FDD0 to U+FDD5.
bool bodyReaderIsMark(QChar c) { return c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDD5; }

const BodyReaderSpelling* bodyReaderSpellingOf(QChar mark) {
  if (!bodyReaderIsMark(mark)) return nullptr;
  const auto* spelling = std::find_if(kBodyReaderSpellings.begin(), kBodyReaderSpellings.end(),
                                      [mark](const BodyReaderSpelling& s) { return mark == s.mark; });
  return spelling == kBodyReaderSpellings.end() ? nullptr : spelling;
}

QString bodyReaderProtectEscapes(const QString& markdown) {
  QString out;
  out.reserve(markdown.size());
  for (qsizetype i = 0; i < markdown.size(); ++i) {
    const QChar c = markdown[i];
    if (bodyReaderSpellingOf(c) != nullptr) continue;
    if (c != u'\\' && c != u'&') {
      out += c;
      continue;
    }
    const QStringView rest = QStringView(markdown).mid(i);
    const auto* spelling = std::find_if(kBodyReaderSpellings.begin(), kBodyReaderSpellings.end(),
                                        [rest](const BodyReaderSpelling& s) { return rest.startsWith(s.written); });
    if (spelling != kBodyReaderSpellings.end()) {
      out += spelling->read;
      i += spelling->written.size() - 1;
    } else if (c == u'\\' && i + 1 < markdown.size()) {
      // An escaped backslash does not escape what follows it.
      out += rest.first(2);
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The written form back, for code and raw text.
QString bodyReaderRestoreWritten(QString text) {
  // Code and raw text keep the references as the parser left them.
  if (std::none_of(text.begin(), text.end(), bodyReaderIsMark) && !text.contains(u"&#xFDD")) return text;
  for (const BodyReaderSpelling& spelling : kBodyReaderSpellings)
    text.replace(spelling.read.toString(), spelling.written.toString());
  return text;
}

// The characters back, for text the parser has decoded (link addresses).
QString bodyReaderRestoreDecoded(QString text) {
  if (std::none_of(text.begin(), text.end(), bodyReaderIsMark)) return text;
  text.replace(QStringLiteral("\\\uFDD1"), QString(QChar(kBodyNotSign)));
  for (const BodyReaderSpelling& spelling : kBodyReaderSpellings) text.replace(QChar(spelling.mark), QChar(spelling.character));
  return text;
}

// The parser's UTF-8 as text, a U+FEFF at its start kept: in a run of text
// it is a character like any other.
QString bodyReaderUtf8(const char* utf8, qsizetype size = -1) {
  if (utf8 == nullptr) return {};
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(utf8, size < 0 ? qsizetype(std::strlen(utf8)) : size));
}

QString bodyReaderLiteral(cmark_node* node) { return bodyReaderUtf8(cmark_node_get_literal(node)); }

struct CmarkDocument {
  explicit CmarkDocument(const QByteArray& utf8)
      : root(cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_SOURCEPOS)) {}
  ~CmarkDocument() {
    if (root != nullptr) cmark_node_free(root);
  }
  CmarkDocument(const CmarkDocument&) = delete;
  CmarkDocument& operator=(const CmarkDocument&) = delete;
  cmark_node* root;
};

struct CmarkIter {
  explicit CmarkIter(cmark_node* root) : iter(cmark_iter_new(root)) {}
  ~CmarkIter() { cmark_iter_free(iter); }
  CmarkIter(const CmarkIter&) = delete;
  CmarkIter& operator=(const CmarkIter&) = delete;
  cmark_iter* iter;
};

// The white space Markdown itself drops or breaks lines at; a no-break
// space is text.
bool bodyReaderIsMarkdownSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Builds attributed text from inline nodes; underline and strikethrough are
// paired from their markers once the whole text is known.
class BodyInlineBuilder {
 public:
  void addInlines(cmark_node* block) {
    CmarkIter walk(block);
    std::vector<int> starts;
    int links = 0;
    cmark_event_type event;
    while ((event = cmark_iter_next(walk.iter)) != CMARK_EVENT_DONE) {
      cmark_node* node = cmark_iter_get_node(walk.iter);
      if (node == block) continue;
      const cmark_node_type type = cmark_node_get_type(node);
      const bool enter = event == CMARK_EVENT_ENTER;
      switch (type) {
        case CMARK_NODE_TEXT: addText(bodyReaderLiteral(node)); break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK: text_ += bodyLineBreakRead(type == CMARK_NODE_LINEBREAK); break;
        case CMARK_NODE_CODE: {
          const int start = static_cast<int>(text_.size());
          text_ += bodyReaderRestoreWritten(bodyReaderLiteral(node));
          // White space inside a code span is not beside a marker in the Markdown.
          for (int i = start; i < text_.size(); ++i)
            if (text_[i].isSpace()) solidSpaces_.push_back(i);
          spans_.append(BodySpan{BodyAttribution::Code, start, static_cast<int>(text_.size()), {}});
          break;
        }
        case CMARK_NODE_HTML_INLINE: text_ += bodyReaderRestoreWritten(bodyReaderLiteral(node)); break;
        case CMARK_NODE_IMAGE:
          // An image inside running text is kept as a block image after its
          // block, its description as its alt text: no picture is lost.
          if (enter) {
            const char* url = cmark_node_get_url(node);
            images_.push_back(BodyImage{url == nullptr ? QString() : bodyReaderRestoreDecoded(bodyReaderUtf8(url)),
                                        plainTextOf(node), {}});
            cmark_iter_reset(walk.iter, node, CMARK_EVENT_EXIT);
          }
          break;
        case CMARK_NODE_EMPH:
        case CMARK_NODE_STRONG:
        case CMARK_NODE_LINK:
          if (enter) {
            // A link inside a link (an autolink in a link's text) is text
            // of the outer one: a character has one address.
            const bool inner = type == CMARK_NODE_LINK && links > 0;
            if (type == CMARK_NODE_LINK) ++links;
            starts.push_back(inner ? -1 : static_cast<int>(text_.size()));
          } else if (!starts.empty()) {
            if (type == CMARK_NODE_LINK) --links;
            if (starts.back() < 0) {
              starts.pop_back();
              break;
            }
            const BodyAttribution attribution = type == CMARK_NODE_EMPH     ? BodyAttribution::Italics
                                                : type == CMARK_NODE_STRONG ? BodyAttribution::Bold
                                                                            : BodyAttribution::Link;
            const char* url = type == CMARK_NODE_LINK ? cmark_node_get_url(node) : nullptr;
            spans_.append(BodySpan{attribution, starts.back(), static_cast<int>(text_.size()),
                                   url == nullptr ? QString() : bodyReaderRestoreDecoded(bodyReaderUtf8(url))});
            starts.pop_back();
          }
          break;
        default: break;
      }
    }
  }

  // Text taken as it is (code of a code block inside a list).
  void addPlain(const QString& text) { text_ += text; }

  // The images met in the running text, in order.
  [[nodiscard]] std::vector<BodyImage> takeImages() { return std::exchange(images_, {}); }

  // The text of an inline node's children, as the storefront writes an
  // image's description: no notation, line breaks as spaces.
  static QString plainTextOf(cmark_node* inlineNode) {
    QString out;
    CmarkIter walk(inlineNode);
    cmark_event_type event;
    while ((event = cmark_iter_next(walk.iter)) != CMARK_EVENT_DONE) {
      cmark_node* node = cmark_iter_get_node(walk.iter);
      if (event != CMARK_EVENT_ENTER || node == inlineNode) continue;
      switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT: out += bodyReaderRestoreDecoded(bodyReaderLiteral(node)); break;
        case CMARK_NODE_CODE: out += bodyReaderRestoreWritten(bodyReaderLiteral(node)); break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK: out += u' '; break;
        default: break;
      }
    }
    return out;
  }

  void addText(const QString& literal) {
    for (const QChar c : literal) {
      if (const BodyReaderSpelling* spelling = bodyReaderSpellingOf(c)) {
        if (c == kBodyEscapedNot && text_.endsWith(u'\\')) text_.chop(1);
        if (spelling->space) solidSpaces_.push_back(static_cast<int>(text_.size()));
        text_ += QChar(spelling->character);
      } else {
        if (c == u'~' || c == kBodyNotSign) markers_.push_back(static_cast<int>(text_.size()));
        text_ += c;
      }
    }
  }

  [[nodiscard]] AttributedText take() {
    std::vector<int> removed;
    QList<BodySpan> paired;
    auto isMarker = [&](int p, QChar marker) {
      return p >= 0 && p < text_.size() && text_[p] == marker && std::binary_search(markers_.begin(), markers_.end(), p);
    };
    auto blocks = [&](int p) {
      return p < 0 || p >= text_.size() ||
             (bodyReaderIsMarkdownSpace(text_[p]) && !std::binary_search(solidSpaces_.begin(), solidSpaces_.end(), p));
    };
    for (const QChar marker : {QChar(u'~'), QChar(kBodyNotSign)}) {
      int open = -1;
      for (const int p : markers_) {
        if (text_[p] != marker) continue;
        // A doubled marker ("~~") is somebody else's notation: it stays text.
        if (isMarker(p - 1, marker) || isMarker(p + 1, marker)) continue;
        const bool canOpen = !blocks(p + 1);
        const bool canClose = !blocks(p - 1);
        if (open >= 0 && canClose && p > open + 1) {
          paired.append(BodySpan{marker == u'~' ? BodyAttribution::Strikethrough : BodyAttribution::Underline,
                                 open + 1, p, {}});
          removed.push_back(open);
          removed.push_back(p);
          open = -1;
        } else if (canOpen) {
          open = p;
        }
      }
    }
    std::sort(removed.begin(), removed.end());
    auto shifted = [&](int index) {
      return index - static_cast<int>(std::lower_bound(removed.begin(), removed.end(), index) - removed.begin());
    };
    QString text;
    text.reserve(text_.size());
    size_t next = 0;
    for (int i = 0; i < text_.size(); ++i) {
      if (next < removed.size() && removed[next] == i) {
        ++next;
        continue;
      }
      text += text_[i];
    }
    QList<BodySpan> spans;
    for (BodySpan span : std::as_const(spans_) + paired) {
      span.start = shifted(span.start);
      span.end = shifted(span.end);
      spans.append(span);
    }
    text_.clear();
    spans_.clear();
    markers_.clear();
    solidSpaces_.clear();
    return AttributedText(std::move(text), std::move(spans));
  }

 private:
  QString text_;
  QList<BodySpan> spans_;
  std::vector<int> markers_;
  // White space that does not stop a marker: written as a reference, or in code.
  std::vector<int> solidSpaces_;
  std::vector<BodyImage> images_;
};

bool bodyReaderIsBlank(const QString& line) {
  return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString bodyReaderTrimEnd(QString text) {
  qsizetype end = text.size();
  while (end > 0 && bodyReaderIsMarkdownSpace(text[end - 1])) --end;
  text.truncate(end);
  return text;
}

QString bodyReaderTrimStart(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
  return text.mid(start);
}

class BodyMarkdownVisitor {
 public:
  explicit BodyMarkdownVisitor(const QString& source) {
    const QByteArray utf8 = source.toUtf8();
    // Lines as the parser counts them, in bytes, since its columns are bytes.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= utf8.size(); ++i) {
      if (i == utf8.size() || utf8[i] == '\n' || utf8[i] == '\r') {
        lines_.push_back(utf8.mid(start, i - start));
        if (i < utf8.size() && utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
  }

  QList<BodyNode> visit(cmark_node* root) {
    CmarkIter walk(root);
    cmark_event_type event;
    while ((event = cmark_iter_next(walk.iter)) != CMARK_EVENT_DONE) {
      cmark_node* node = cmark_iter_get_node(walk.iter);
      const cmark_node_type type = cmark_node_get_type(node);
      if (event == CMARK_EVENT_EXIT) {
        if (type == CMARK_NODE_ITEM) --itemDepth_;
        if (type == CMARK_NODE_LIST && !lists_.empty()) lists_.pop_back();
        continue;
      }
      if (enter(node, type)) cmark_iter_reset(walk.iter, node, CMARK_EVENT_EXIT);
    }
    return std::move(nodes_);
  }

 private:
  // Handles the entry of `node`; true when its children are not to be visited.
  bool enter(cmark_node* node, cmark_node_type type) {
    if (node == consumed_) return true;
    const bool leafLike = type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING ||
                          type == CMARK_NODE_CODE_BLOCK || type == CMARK_NODE_THEMATIC_BREAK ||
                          type == CMARK_NODE_HTML_BLOCK ||
                          (type == CMARK_NODE_BLOCK_QUOTE && cmark_node_first_child(node) == cmark_node_last_child(node));
    if (itemDepth_ > 0 && leafLike) {
      addListItem(inlineOf(node));
      return true;
    }
    switch (type) {
      case CMARK_NODE_HEADING: {
        const int level = cmark_node_get_heading_level(node);
        append(BodyParagraph{inlineOf(node), bodyHeaderType(level), {}});
        return true;
      }
      case CMARK_NODE_PARAGRAPH: {
        const QString raw = rawText(node);
        if (raw.startsWith(QStringLiteral("![")))
          if (QList<MarkdownImage> images = MarkdownBlockImageParser::parseBlockImages(bodyReaderRestoreWritten(raw));
              !images.isEmpty()) {
            // Where the parser reads the same images (no size), their
            // descriptions are what the storefront shows: without notation.
            std::vector<cmark_node*> parsed;
            for (cmark_node* child = cmark_node_first_child(node); child != nullptr; child = cmark_node_next(child))
              if (cmark_node_get_type(child) == CMARK_NODE_IMAGE) parsed.push_back(child);
            if (parsed.size() == static_cast<size_t>(images.size()))
              for (qsizetype i = 0; i < images.size(); ++i) images[i].alt = BodyInlineBuilder::plainTextOf(parsed[static_cast<size_t>(i)]);
            for (const MarkdownImage& image : images) addImage(image);
            return true;
          }
        append(BodyParagraph{inlineOf(node), BodyBlockType::Paragraph, {}});
        return true;
      }
      case CMARK_NODE_BLOCK_QUOTE:
        append(BodyParagraph{inlineOf(node), BodyBlockType::Blockquote, {}});
        return true;
      case CMARK_NODE_CODE_BLOCK: {
        // Kept as written, without the line break before the closing fence,
        // so that saving again changes nothing.
        QString code = bodyReaderRestoreWritten(bodyReaderLiteral(node));
        if (code.endsWith(u'\n')) code.chop(1);
        append(BodyParagraph{AttributedText(code), BodyBlockType::Code, {}});
        return true;
      }
      case CMARK_NODE_LIST:
        lists_.push_back(cmark_node_get_list_type(node) == CMARK_ORDERED_LIST ? BodyListType::Ordered
                                                                              : BodyListType::Unordered);
        return false;
      case CMARK_NODE_ITEM: {
        ++itemDepth_;
        cmark_node* first = cmark_node_first_child(node);
        cmark_node* list = cmark_node_parent(node);
        const bool tight = list != nullptr && cmark_node_get_list_tight(list) != 0;
        // An item that starts with a nested list on its own first line is
        // only the way to that level; one whose nested list begins on a
        // later line is an empty item of its own.
        const bool emptyBeforeList = first != nullptr && cmark_node_get_type(first) == CMARK_NODE_LIST &&
                                     cmark_node_get_start_line(first) > cmark_node_get_start_line(node);
        if (first == nullptr || emptyBeforeList) {
          addListItem(AttributedText());
        } else if (tight && cmark_node_get_type(first) == CMARK_NODE_PARAGRAPH) {
          addListItem(inlineOf(first));
          consumed_ = first;
        }
        return false;
      }
      case CMARK_NODE_THEMATIC_BREAK:
        append(BodyHorizontalRule{});
        return true;
      case CMARK_NODE_HTML_BLOCK: {
        // Another client's raw HTML: a paragraph of its characters, as the
        // write rule keeps it.
        AttributedText text = inlineOf(node);
        if (!text.isEmpty()) append(BodyParagraph{std::move(text), BodyBlockType::Paragraph, {}});
        return true;
      }
      default:
        return false;
    }
  }

  void addListItem(AttributedText text) {
    // The parser never gives an item outside a list; should it, the item is
    // read as a bullet rather than losing the body.
    const BodyListType type = lists_.empty() ? BodyListType::Unordered : lists_.back();
    const int indent = std::max(0, static_cast<int>(lists_.size()) - 1);
    append(BodyListItem{type, std::move(text), indent});
  }

  // A node, then the images met in its running text.
  void append(BodyNodeContent content) {
    nodes_.append(BodyNode::make(std::move(content)));
    for (BodyImage& image : pendingImages_) nodes_.append(BodyNode::make(std::move(image)));
    pendingImages_.clear();
  }

  void addImage(const MarkdownImage& image) {
    bool widthOk = false;
    bool heightOk = false;
    const int width = image.width.toInt(&widthOk);
    const int height = image.height.toInt(&heightOk);
    std::optional<BodyImageSize> size;
    if (!image.width.isEmpty() || !image.height.isEmpty()) {
      size = BodyImageSize{widthOk ? std::optional<int>(width) : std::nullopt,
                           heightOk ? std::optional<int>(height) : std::nullopt};
    }
    append(BodyImage{image.src, image.alt, size});
  }

  // The inline text of a block: its own inline nodes, or for a quote the
  // text of each of its parts as parsed, the parts joined by a hard break
  // (the storefront shows them on lines of their own).
  AttributedText inlineOf(cmark_node* node) {
    BodyInlineBuilder builder;
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING) {
      builder.addInlines(node);
    } else if (type == CMARK_NODE_CODE_BLOCK) {
      QString code = bodyReaderRestoreWritten(bodyReaderLiteral(node));
      if (code.endsWith(u'\n')) code.chop(1);
      builder.addPlain(code);
    } else if (type == CMARK_NODE_HTML_BLOCK) {
      builder.addPlain(bodyRawHtmlText(bodyReaderRestoreWritten(bodyReaderLiteral(node))));
    } else if (type == CMARK_NODE_BLOCK_QUOTE) {
      CmarkIter walk(node);
      cmark_event_type event;
      bool firstPart = true;
      while ((event = cmark_iter_next(walk.iter)) != CMARK_EVENT_DONE) {
        cmark_node* part = cmark_iter_get_node(walk.iter);
        const cmark_node_type partType = cmark_node_get_type(part);
        if (event != CMARK_EVENT_ENTER) continue;
        const bool leaf = partType == CMARK_NODE_PARAGRAPH || partType == CMARK_NODE_HEADING ||
                          partType == CMARK_NODE_CODE_BLOCK || partType == CMARK_NODE_HTML_BLOCK;
        if (!leaf) continue;
        if (!firstPart) builder.addPlain(QString(QChar(kBodyHardBreak)));
        firstPart = false;
        if (partType == CMARK_NODE_PARAGRAPH || partType == CMARK_NODE_HEADING) {
          builder.addInlines(part);
        } else if (partType == CMARK_NODE_HTML_BLOCK) {
          builder.addPlain(bodyRawHtmlText(bodyReaderRestoreWritten(bodyReaderLiteral(part))));
        } else {
          // Lines of code stay lines.
          QString literal = bodyReaderTrimEnd(bodyReaderRestoreWritten(bodyReaderLiteral(part)));
          builder.addPlain(literal.replace(u'\n', QChar(kBodyHardBreak)));
        }
        cmark_iter_reset(walk.iter, part, CMARK_EVENT_EXIT);
      }
    }
    for (BodyImage& image : builder.takeImages()) pendingImages_.push_back(std::move(image));
    return builder.take();
  }

  // A leaf block's text cut from the source lines by its positions, its
  // containers' quote markers and indents removed, trailing white space trimmed.
  QString rawText(cmark_node* node) {
    const int startLine = cmark_node_get_start_line(node);
    const int endLine = cmark_node_get_end_line(node);
    const int startColumn = cmark_node_get_start_column(node);
    const int endColumn = cmark_node_get_end_column(node);
    if (startLine < 1 || endLine < startLine || static_cast<size_t>(endLine) > lines_.size()) return {};
    std::vector<cmark_node_type> containers;
    for (cmark_node* up = cmark_node_parent(node); up != nullptr; up = cmark_node_parent(up)) {
      const cmark_node_type type = cmark_node_get_type(up);
      if (type == CMARK_NODE_BLOCK_QUOTE || type == CMARK_NODE_ITEM) containers.push_back(type);
    }
    // Outermost first; a deep nesting is walked once.
    std::reverse(containers.begin(), containers.end());
    QStringList parts;
    for (int l = startLine; l <= endLine; ++l) {
      // The markers are stepped over, not cut off, so a deeply nested line
      // is read once.
      const QByteArray& line = lines_[static_cast<size_t>(l - 1)];
      qsizetype end = line.size();
      if (l == endLine && endColumn >= 0 && endColumn < end) end = endColumn;
      qsizetype begin = 0;
      if (l == startLine) {
        begin = std::max(0, startColumn - 1);
      } else {
        for (const cmark_node_type container : containers) {
          qsizetype i = begin;
          while (i < end && (line[i] == ' ' || line[i] == '\t')) ++i;
          if (container == CMARK_NODE_BLOCK_QUOTE) {
            if (i < end && line[i] == '>') {
              ++i;
              if (i < end && (line[i] == ' ' || line[i] == '\t')) ++i;
            } else {
              break;  // a lazy line: nothing more to remove
            }
          }
          begin = i;
        }
      }
      begin = std::min(begin, end);
      parts.append(bodyReaderTrimStart(bodyReaderUtf8(line.constData() + begin, end - begin)));
    }
    return bodyReaderTrimEnd(parts.join(u'\n'));
  }

  std::vector<QByteArray> lines_;
  QList<BodyNode> nodes_;
  std::vector<BodyListType> lists_;
  int itemDepth_ = 0;
  cmark_node* consumed_ = nullptr;
  std::vector<BodyImage> pendingImages_;
};

// ---- the block image scanner ----

// A link destination as Markdown reads it (references, then escapes), by the
// parser itself.
QString bodyReaderDecodeDestination(const QString& written) {
  const CmarkDocument link((QStringLiteral("[x](") + written + u')').toUtf8());
  cmark_node* paragraph = link.root == nullptr ? nullptr : cmark_node_first_child(link.root);
  cmark_node* node = paragraph == nullptr ? nullptr : cmark_node_first_child(paragraph);
  if (node == nullptr || cmark_node_get_type(node) != CMARK_NODE_LINK) return {};
  return bodyReaderUtf8(cmark_node_get_url(node));
}

class BodyImageScanner {
 public:
  explicit BodyImageScanner(const QString& text) : text_(text) {}

  // Every image of a paragraph that holds images and nothing else; none
  // when it holds anything else.
  QList<MarkdownImage> scan() {
    QList<MarkdownImage> images;
    while (pos_ < text_.size()) {
      std::optional<MarkdownImage> image = one();
      if (!image) return {};
      images.append(std::move(*image));
      skipSpaces();
    }
    return images;
  }

 private:
  bool at(QChar c) const { return pos_ < text_.size() && text_[pos_] == c; }
  // What a backslash escapes: any ASCII punctuation character.
  static bool escapable(QChar c) { return c.unicode() < 128 && std::ispunct(c.unicode()) != 0; }
  void skipSpaces() {
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t' || text_[pos_] == u'\n')) ++pos_;
  }

  std::optional<MarkdownImage> one() {
    if (!text_.mid(pos_, 2).startsWith(QStringLiteral("!["))) return std::nullopt;
    pos_ += 2;
    MarkdownImage image;
    int depth = 0;
    while (true) {
      if (pos_ >= text_.size()) return std::nullopt;
      const QChar c = text_[pos_++];
      if (c == u'\\' && pos_ < text_.size() && escapable(text_[pos_])) {
        image.alt += text_[pos_++];
      } else if (c == u'[') {
        ++depth;
        image.alt += c;
      } else if (c == u']') {
        if (depth == 0) break;
        --depth;
        image.alt += c;
      } else {
        image.alt += c;
      }
    }
    if (!at(u'(')) return std::nullopt;
    ++pos_;
    skipSpaces();
    const qsizetype destinationStart = pos_;
    if (at(u'<')) {
      ++pos_;
      while (!at(u'>')) {
        if (pos_ >= text_.size() || text_[pos_] == u'\n' || text_[pos_] == u'<') return std::nullopt;
        if (text_[pos_] == u'\\' && pos_ + 1 < text_.size() && escapable(text_[pos_ + 1])) ++pos_;
        image.src += text_[pos_++];
      }
      ++pos_;
    } else {
      int parens = 0;
      while (pos_ < text_.size() && !text_[pos_].isSpace()) {
        const QChar c = text_[pos_];
        if (c == u'(') ++parens;
        if (c == u')') {
          if (parens == 0) break;
          --parens;
        }
        if (c == u'\\' && pos_ + 1 < text_.size() && escapable(text_[pos_ + 1])) ++pos_;
        image.src += text_[pos_++];
      }
    }
    if (image.src.isEmpty()) return std::nullopt;
    image.src = bodyReaderDecodeDestination(text_.mid(destinationStart, pos_ - destinationStart));
    if (image.src.isEmpty()) return std::nullopt;
    const qsizetype beforeSpace = pos_;
    skipSpaces();
    if (pos_ > beforeSpace && at(u'=')) {
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] != u'x' && text_[pos_] != u')' && !text_[pos_].isSpace())
        image.width += text_[pos_++];
      if (!at(u'x')) return std::nullopt;
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] != u')' && !text_[pos_].isSpace()) image.height += text_[pos_++];
      skipSpaces();
    } else if (pos_ > beforeSpace && (at(u'"') || at(u'\'') || at(u'('))) {
      // A title: read and dropped.
      const QChar close = at(u'(') ? QChar(u')') : text_[pos_];
      ++pos_;
      while (!at(close)) {
        if (pos_ >= text_.size()) return std::nullopt;
        if (text_[pos_] == u'\\') ++pos_;
        ++pos_;
      }
      ++pos_;
      skipSpaces();
    }
    if (!at(u')')) return std::nullopt;
    ++pos_;
    return image;
  }

  const QString& text_;
  qsizetype pos_ = 0;
};

}  // namespace

size_t qHash(const MarkdownImage& image, size_t seed) noexcept {
  return qHashMulti(seed, image.src, image.alt, image.width, image.height);
}

QList<MarkdownImage> MarkdownBlockImageParser::parseBlockImages(const QString& rawText) {
  if (!rawText.startsWith(QStringLiteral("!["))) return {};
  return BodyImageScanner(rawText).scan();
}

std::optional<MarkdownImage> MarkdownBlockImageParser::maybeParseBlockImage(const QString& rawText) {
  const QList<MarkdownImage> images = parseBlockImages(rawText);
  if (images.isEmpty()) return std::nullopt;
  return images.last();
}

QList<BodyNode> readMarkdownBodyNodes(const QString& markdown) {
  const QString source = bodyReaderProtectEscapes(markdown);
  const CmarkDocument document(source.toUtf8());
  QList<BodyNode> nodes;
  if (document.root != nullptr) nodes = BodyMarkdownVisitor(source).visit(document.root);
  if (nodes.isEmpty()) {
    nodes.append(BodyNode::make(BodyParagraph{}));
    return nodes;
  }
  // Blank lines after a final list item keep the empty paragraphs written
  // there: one for every whole pair.
  static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = markdown.split(lineBreaks);
  int blank = 0;
  for (qsizetype i = lines.size() - 1; i >= 0 && bodyReaderIsBlank(lines[i]); --i) ++blank;
  if (blank > 0 && std::holds_alternative<BodyListItem>(nodes.last().content)) {
    for (int i = 0; i < blank / 2; ++i) nodes.append(BodyNode::make(BodyParagraph{}));
  }
  return nodes;
}

std::unique_ptr<BodyDocument> xdeserializeMarkdownToDocument(const QString& markdown) {
  return std::make_unique<BodyDocument>(readMarkdownBodyNodes(markdown));
}

}  // namespace ravureda
