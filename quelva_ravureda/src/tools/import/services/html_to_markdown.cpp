#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace ravureda {
namespace {

// Bounds of what the reader keeps open; deeper elements still give their text.
constexpr int kHtmlImportMaxLists = 8;
constexpr std::size_t kHtmlImportMaxSpans = 64;

bool htmlImportIsSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool htmlImportIsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

QString htmlImportEntity(QStringView name) {
  static const QHash<QString, QString> named{
      {QStringLiteral("amp"), QStringLiteral("&")},     {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},      {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")},    {QStringLiteral("nbsp"), QStringLiteral("\u00A0")},
      {QStringLiteral("copy"), QStringLiteral("\u00A9")}, {QStringLiteral("reg"), QStringLiteral("\u00AE")},
      {QStringLiteral("hellip"), QStringLiteral("\u2026")}, {QStringLiteral("mdash"), QStringLiteral("\u2014")},
      {QStringLiteral("ndash"), QStringLiteral("\u2013")}, {QStringLiteral("laquo"), QStringLiteral("\u00AB")},
      {QStringLiteral("raquo"), QStringLiteral("\u00BB")}, {QStringLiteral("lsquo"), QStringLiteral("\u2018")},
      {QStringLiteral("rsquo"), QStringLiteral("\u2019")}, {QStringLiteral("ldquo"), QStringLiteral("\u201C")},
      {QStringLiteral("rdquo"), QStringLiteral("\u201D")}, {QStringLiteral("bull"), QStringLiteral("\u2022")},
      {QStringLiteral("middot"), QStringLiteral("\u00B7")}, {QStringLiteral("euro"), QStringLiteral("\u20AC")},
      {QStringLiteral("times"), QStringLiteral("\u00D7")}, {QStringLiteral("deg"), QStringLiteral("\u00B0")},
  };
  if (name.startsWith(u'#')) {
    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    bool ok = false;
    const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    if (!ok) return {};
    // Nothing, surrogates and what lies beyond Unicode read as the replacement character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QStringLiteral("\uFFFD");
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
  }
  return named.value(name.toString());
}

// Character references decoded; an unknown or unterminated one stays as written.
QString htmlImportDecode(QStringView text) {
  if (!text.contains(u'&')) return text.toString();
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype amp = text.indexOf(u'&', i);
    if (amp < 0) {
      out += text.mid(i);
      break;
    }
    out += text.mid(i, amp - i);
    const qsizetype semi = text.indexOf(u';', amp + 1);
    if (semi > amp + 1 && semi - amp <= 32) {
      const QString decoded = htmlImportEntity(text.mid(amp + 1, semi - amp - 1));
      if (!decoded.isEmpty()) {
        out += decoded;
        i = semi + 1;
        continue;
      }
    }
    out += u'&';
    i = amp + 1;
  }
  return out;
}

// The address of a link or picture, percent-encoded; none unless it is an
// http or https address with a host.
std::optional<QString> htmlImportWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return std::nullopt;
  return QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
}

struct HtmlImportTag {
  QString name;  // lower case
  QString href;
  QString src;
  QString alt;
  bool selfClosing = false;
};

// What the reader does with an element, by its name: looked up once per
// tag in one table rather than compared against lists of names.
enum HtmlImportKind : unsigned {
  kHtmlImportDropped = 1u << 0,  // its whole content never reaches the body
  kHtmlImportRawText = 1u << 1,  // its content is raw text up to its end tag, skipped unread
  kHtmlImportVoid = 1u << 2,     // it has no content and no end tag
  kHtmlImportBlock = 1u << 3,    // it starts and ends a block
};

unsigned htmlImportKind(const QString& name) {
  static const QHash<QString, unsigned> kinds = [] {
    QHash<QString, unsigned> table;
    const auto add = [&table](std::initializer_list<const char*> names, unsigned kind) {
      for (const char* n : names) table[QString::fromLatin1(n)] |= kind;
    };
    add({"script", "style", "iframe", "object", "embed", "form", "noscript", "template", "head", "title", "svg",
         "select", "textarea", "math", "noembed", "noframes", "xmp"},
        kHtmlImportDropped);
    add({"script", "style", "iframe", "noscript", "textarea", "title", "xmp", "noembed", "noframes"},
        kHtmlImportRawText);
    add({"br", "img", "hr", "input", "meta", "link", "area", "base", "col", "embed", "param", "source", "track",
         "wbr"},
        kHtmlImportVoid);
    add({"p", "div", "section", "article", "header", "footer", "main", "aside", "nav", "figure", "figcaption",
         "address", "details", "summary", "table", "thead", "tbody", "tfoot", "tr", "caption", "dl", "dt", "dd",
         "center", "fieldset", "body", "html"},
        kHtmlImportBlock);
    return table;
  }();
  return kinds.value(name, 0);
}

bool htmlImportDropped(const QString& name) { return htmlImportKind(name) & kHtmlImportDropped; }
bool htmlImportRawText(const QString& name) { return htmlImportKind(name) & kHtmlImportRawText; }
bool htmlImportVoid(const QString& name) { return htmlImportKind(name) & kHtmlImportVoid; }
bool htmlImportBlock(const QString& name) { return htmlImportKind(name) & kHtmlImportBlock; }

// Names are views with their lengths known when compiled, so a test is a
// size comparison for most of them.
bool htmlImportIn(const QString& name, std::initializer_list<QLatin1StringView> names) {
  return std::any_of(names.begin(), names.end(), [&](QLatin1StringView n) { return name == n; });
}

int htmlImportHeading(const QString& name) {
  if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') return name[1].unicode() - u'0';
  return 0;
}

// The body nodes of the HTML, built as its tokens come.
// The dropped elements open at this point, innermost last: while one is
// open nothing of the HTML reaches a reader.
class HtmlImportDropTracker {
 public:
  [[nodiscard]] bool dropping() const { return !open_.empty(); }
  // Whether the start tag goes: it opens a dropped element or lies in one.
  bool dropsStart(const HtmlImportTag& tag) {
    if (open_.empty() && !htmlImportDropped(tag.name)) return false;
    if (!tag.selfClosing && !htmlImportVoid(tag.name) && htmlImportDropped(tag.name)) open_.push_back(tag.name);
    return true;
  }
  // Whether the end tag goes: it lies in a dropped element or closes one.
  bool dropsEnd(const QString& name) {
    if (open_.empty()) return false;
    if (open_.back() == name) open_.pop_back();
    return true;
  }

 private:
  std::vector<QString> open_;
};

class HtmlBodyBuilder {
 public:
  void text(QStringView raw) {
    if (dropped_.dropping() || raw.isEmpty()) return;
    const QString decoded = htmlImportDecode(raw);
    if (pre_ > 0) {
      if (!decoded.contains(u'\r')) {
        text_ += decoded;
        return;
      }
      for (const QChar c : decoded) {
        if (c == u'\r') continue;
        text_ += c;
      }
      return;
    }
    // Runs of white space become one space; words are appended whole.
    const qsizetype n = decoded.size();
    qsizetype i = 0;
    while (i < n) {
      if (htmlImportIsSpace(decoded[i])) {
        while (i < n && htmlImportIsSpace(decoded[i])) ++i;
        if (!text_.isEmpty() && !text_.endsWith(u' ') && !text_.endsWith(u'\n')) text_ += u' ';
        continue;
      }
      const qsizetype word = i;
      while (i < n && !htmlImportIsSpace(decoded[i])) ++i;
      text_ += QStringView(decoded).mid(word, i - word);
    }
  }

  void start(const HtmlImportTag& tag) {
    const QString& name = tag.name;
    const bool opens = !tag.selfClosing && !htmlImportVoid(name);
    if (dropped_.dropsStart(tag)) return;
    if (htmlImportBlock(name)) {
      flush();
    } else if (const int level = htmlImportHeading(name)) {
      flush();
      heading_ = level;
    } else if (name == QLatin1String("blockquote")) {
      flush();
      ++quote_;
    } else if (name == QLatin1String("pre")) {
      flush();
      ++pre_;
    } else if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
      flush();
      if (lists_.size() < kHtmlImportMaxLists)
        lists_.push_back(name == QLatin1String("ol") ? BodyListType::Ordered : BodyListType::Unordered);
      else
        ++deeperLists_;
    } else if (name == QLatin1String("li")) {
      flush();
      ++items_;
    } else if (name == QLatin1String("hr")) {
      flush();
      nodes_.append(BodyNode::make(BodyHorizontalRule{}));
    } else if (name == QLatin1String("br")) {
      if (pre_ > 0) {
        text_ += u'\n';
      } else if (!text_.isEmpty()) {
        if (text_.endsWith(u' ')) text_.chop(1);
        text_ += u'\n';
      }
    } else if (name == QLatin1String("img")) {
      const std::optional<QString> src = htmlImportWebAddress(tag.src);
      if (!src) return;
      flush();
      nodes_.append(BodyNode::make(BodyImage{*src, tag.alt.simplified(), std::nullopt}));
    } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
      text(u" ");
    } else if (opens) {
      openSpan(tag);
    }
  }

  void end(const QString& name) {
    if (dropped_.dropsEnd(name)) return;
    if (htmlImportBlock(name)) {
      flush();
    } else if (htmlImportHeading(name)) {
      flush();
      heading_ = 0;
    } else if (name == QLatin1String("blockquote")) {
      flush();
      quote_ = std::max(0, quote_ - 1);
    } else if (name == QLatin1String("pre")) {
      flush();
      pre_ = std::max(0, pre_ - 1);
    } else if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
      flush();
      if (deeperLists_ > 0)
        --deeperLists_;
      else if (!lists_.empty())
        lists_.pop_back();
    } else if (name == QLatin1String("li")) {
      flush();
      items_ = std::max(0, items_ - 1);
    } else {
      closeSpan(name);
    }
  }

  QList<BodyNode> finish() {
    flush();
    return std::move(nodes_);
  }

 private:
  struct OpenSpan {
    QString tag;
    std::optional<BodyAttribution> attribution;
    int start = 0;
    QString url;
  };

  void openSpan(const HtmlImportTag& tag) {
    if (spans_.size() >= kHtmlImportMaxSpans) {
      ++deeperSpans_[tag.name];
      return;
    }
    OpenSpan span{tag.name, std::nullopt, static_cast<int>(text_.size()), {}};
    const QString& name = tag.name;
    if (name == QLatin1String("b") || name == QLatin1String("strong")) {
      span.attribution = BodyAttribution::Bold;
    } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
      span.attribution = BodyAttribution::Italics;
    } else if (pre_ == 0 && htmlImportIn(name, {QLatin1StringView("code"), QLatin1StringView("kbd"),
                                                QLatin1StringView("samp"), QLatin1StringView("tt")})) {
      span.attribution = BodyAttribution::Code;
    } else if (const std::optional<QString> href = name == QLatin1String("a") ? htmlImportWebAddress(tag.href)
                                                                               : std::nullopt) {
      // A link inside a link keeps only the outer one.
      const bool inLink = std::any_of(spans_.begin(), spans_.end(), [](const OpenSpan& s) {
        return s.attribution == BodyAttribution::Link;
      });
      if (!inLink) {
        span.attribution = BodyAttribution::Link;
        span.url = *href;
      }
    }
    spans_.push_back(std::move(span));
  }

  void closeSpan(const QString& name) {
    if (auto deeper = deeperSpans_.find(name); deeper != deeperSpans_.end() && *deeper > 0) {
      --*deeper;
      return;
    }
    for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
      if (it->tag != name) continue;
      if (it->attribution && it->start < text_.size())
        done_.append(BodySpan{*it->attribution, it->start, static_cast<int>(text_.size()), it->url});
      spans_.erase(std::next(it).base());
      return;
    }
  }

  void flush() {
    QString content = std::move(text_);
    text_.clear();
    QList<BodySpan> spans = std::move(done_);
    done_.clear();
    if (pre_ > 0) {
      if (content.startsWith(u'\n')) content.remove(0, 1);
      while (content.endsWith(u'\n')) content.chop(1);
    } else {
      while (!content.isEmpty() && (content.endsWith(u' ') || content.endsWith(u'\n'))) content.chop(1);
    }
    const int length = static_cast<int>(content.size());
    for (OpenSpan& open : spans_) {
      if (open.attribution && open.start < length) spans.append(BodySpan{*open.attribution, open.start, length, open.url});
      // Spans that stay open go on in the next block.
      open.start = 0;
    }
    if (content.trimmed().isEmpty()) return;
    for (BodySpan& span : spans) span.end = std::min(span.end, length);
    BodyNodeContent node;
    if (pre_ > 0) {
      node = BodyParagraph{AttributedText(content), BodyBlockType::Code, {}};
    } else if (heading_ > 0) {
      node = BodyParagraph{AttributedText(content, spans), bodyHeaderType(heading_), {}};
    } else if (items_ > 0 || !lists_.empty()) {
      const BodyListType type = lists_.empty() ? BodyListType::Unordered : lists_.back();
      const int indent = std::max(0, static_cast<int>(lists_.size()) - 1);
      node = BodyListItem{type, AttributedText(content, spans), indent};
    } else if (quote_ > 0) {
      node = BodyParagraph{AttributedText(content, spans), BodyBlockType::Blockquote, {}};
    } else {
      node = BodyParagraph{AttributedText(content, spans), BodyBlockType::Paragraph, {}};
    }
    nodes_.append(BodyNode::make(std::move(node)));
  }

  QList<BodyNode> nodes_;
  QString text_;
  QList<BodySpan> done_;
  std::vector<OpenSpan> spans_;
  QHash<QString, int> deeperSpans_;
  HtmlImportDropTracker dropped_;
  std::vector<BodyListType> lists_;
  int deeperLists_ = 0;
  int items_ = 0;
  int quote_ = 0;
  int pre_ = 0;
  int heading_ = 0;
};

// Reads one tag from `<` at `at`; returns where reading goes on.
qsizetype htmlImportReadTag(const QString& s, qsizetype at, HtmlImportTag& tag, bool& closing) {
  const qsizetype n = s.size();
  closing = s[at + 1] == u'/';
  qsizetype k = at + (closing ? 2 : 1);
  const qsizetype nameStart = k;
  while (k < n && !htmlImportIsSpace(s[k]) && s[k] != u'/' && s[k] != u'>') ++k;
  tag.name = s.mid(nameStart, k - nameStart).toLower();
  if (closing) {
    const qsizetype close = s.indexOf(u'>', k);
    return close < 0 ? n : close + 1;
  }
  while (k < n) {
    while (k < n && htmlImportIsSpace(s[k])) ++k;
    if (k >= n) break;
    if (s[k] == u'>') return k + 1;
    if (s[k] == u'/') {
      if (k + 1 < n && s[k + 1] == u'>') tag.selfClosing = true;
      ++k;
      continue;
    }
    const qsizetype attrStart = k;
    while (k < n && !htmlImportIsSpace(s[k]) && s[k] != u'=' && s[k] != u'>' && s[k] != u'/') ++k;
    const QString attr = s.mid(attrStart, k - attrStart).toLower();
    if (k == attrStart) {
      ++k;  // a stray "=" or quote
      continue;
    }
    while (k < n && htmlImportIsSpace(s[k])) ++k;
    QString value;
    if (k < n && s[k] == u'=') {
      ++k;
      while (k < n && htmlImportIsSpace(s[k])) ++k;
      if (k < n && (s[k] == u'"' || s[k] == u'\'')) {
        const QChar quote = s[k];
        const qsizetype endQuote = s.indexOf(quote, k + 1);
        const qsizetype stop = endQuote < 0 ? n : endQuote;
        value = s.mid(k + 1, stop - k - 1);
        k = endQuote < 0 ? n : endQuote + 1;
      } else {
        const qsizetype valueStart = k;
        while (k < n && !htmlImportIsSpace(s[k]) && s[k] != u'>') ++k;
        value = s.mid(valueStart, k - valueStart);
      }
    }
    if (attr == QLatin1String("href")) tag.href = htmlImportDecode(value);
    else if (attr == QLatin1String("src")) tag.src = htmlImportDecode(value);
    else if (attr == QLatin1String("alt")) tag.alt = htmlImportDecode(value);
  }
  return n;
}

// Where the raw text of `name` that starts at `from` ends: past its end tag.
qsizetype htmlImportSkipRawText(const QString& s, qsizetype from, const QString& name) {
  const QString closer = QStringLiteral("</") + name;
  for (qsizetype at = s.indexOf(closer, from, Qt::CaseInsensitive); at >= 0;
       at = s.indexOf(closer, at + 1, Qt::CaseInsensitive)) {
    const qsizetype after = at + closer.size();
    if (after < s.size() && !htmlImportIsSpace(s[after]) && s[after] != u'>' && s[after] != u'/') continue;
    const qsizetype close = s.indexOf(u'>', after);
    return close < 0 ? s.size() : close + 1;
  }
  return s.size();
}

// One reading of the HTML for every reader: `sink` is given the text
// between tags (still encoded), each start tag and each end tag; comments and
// the content of raw-text elements never reach it.
template <typename Sink>
void htmlImportScan(const QString& html, Sink& sink) {
  const qsizetype n = html.size();
  qsizetype i = 0;
  while (i < n) {
    if (html[i] != u'<') {
      qsizetype next = html.indexOf(u'<', i);
      if (next < 0) next = n;
      sink.text(QStringView(html).mid(i, next - i));
      i = next;
      continue;
    }
    if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
      // Comments, doctype, CDATA and processing instructions carry no text.
      if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
        const qsizetype close = html.indexOf(QLatin1String("-->"), i + 4);
        i = close < 0 ? n : close + 3;
      } else {
        const qsizetype close = html.indexOf(u'>', i);
        i = close < 0 ? n : close + 1;
      }
      continue;
    }
    const qsizetype nameAt = i + 1 < n && html[i + 1] == u'/' ? i + 2 : i + 1;
    if (nameAt >= n || !htmlImportIsLetter(html[nameAt])) {
      sink.text(u"&lt;");
      ++i;
      continue;
    }
    HtmlImportTag tag;
    bool closing = false;
    i = htmlImportReadTag(html, i, tag, closing);
    if (closing) {
      sink.end(tag.name);
    } else if (htmlImportRawText(tag.name) && !tag.selfClosing) {
      i = htmlImportSkipRawText(html, i, tag.name);
    } else {
      sink.start(tag);
    }
  }
}

// Writes the HTML back with the same rules as the body reader: dropped
// elements with their content, only href, src (web addresses) and alt kept.
class HtmlImportSanitizer {
 public:
  void text(QStringView raw) {
    if (!dropped_.dropping()) out_ += raw;
  }

  void start(const HtmlImportTag& tag) {
    const QString& name = tag.name;
    if (dropped_.dropsStart(tag) || !writable(name)) return;
    out_ += QStringLiteral("<") + name;
    if (const auto href = htmlImportWebAddress(tag.href); href && !tag.href.isEmpty())
      out_ += QStringLiteral(" href=\"%1\"").arg(href->toHtmlEscaped());
    if (const auto src = htmlImportWebAddress(tag.src); src && !tag.src.isEmpty())
      out_ += QStringLiteral(" src=\"%1\"").arg(src->toHtmlEscaped());
    if (!tag.alt.isEmpty()) out_ += QStringLiteral(" alt=\"%1\"").arg(tag.alt.toHtmlEscaped());
    out_ += tag.selfClosing ? QStringLiteral(" />") : QStringLiteral(">");
  }

  void end(const QString& name) {
    if (dropped_.dropsEnd(name)) return;
    if (writable(name) && !htmlImportVoid(name)) out_ += QStringLiteral("</") + name + u'>';
  }

  [[nodiscard]] QString take() { return std::move(out_); }

 private:
  // A plain element name (letters, then letters or digits); the elements
  // that reach outside the body (base, link, meta) are left out.
  static bool writable(const QString& name) {
    using namespace Qt::Literals::StringLiterals;
    if (name.isEmpty() || !htmlImportIsLetter(name.front())) return false;
    for (QChar c : name)
      if (!htmlImportIsLetter(c) && !(c >= u'0' && c <= u'9')) return false;
    return !htmlImportIn(name, {"base"_L1, "link"_L1, "meta"_L1, "input"_L1, "button"_L1, "frame"_L1,
                                "frameset"_L1, "applet"_L1, "dialog"_L1});
  }

  QString out_;
  HtmlImportDropTracker dropped_;
};

}  // namespace

QList<BodyNode> htmlToBodyNodes(const QString& html) {
  HtmlBodyBuilder builder;
  htmlImportScan(html, builder);
  return builder.finish();
}

QString sanitizeImportHtml(const QString& html) {
  HtmlImportSanitizer sanitizer;
  htmlImportScan(html, sanitizer);
  return sanitizer.take();
}

QString htmlToMarkdown(const QString& html) { return serializeBodyDocumentToMarkdown(htmlToBodyNodes(html)); }

}  // namespace ravureda
