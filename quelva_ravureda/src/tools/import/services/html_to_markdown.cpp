#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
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

// The character a reference names (without "&" and ";"), 0 when none.
char32_t htmlImportEntity(QStringView name) {
  struct Named {
    QLatin1StringView name;
    char16_t value;
  };
  using namespace Qt::Literals::StringLiterals;
  static constexpr Named named[] = {
      {"amp"_L1, u'&'},         {"lt"_L1, u'<'},          {"gt"_L1, u'>'},          {"quot"_L1, u'"'},
      {"apos"_L1, u'\''},       {"nbsp"_L1, u'\u00A0'},   {"copy"_L1, u'\u00A9'},   {"reg"_L1, u'\u00AE'},
      {"hellip"_L1, u'\u2026'}, {"mdash"_L1, u'\u2014'},  {"ndash"_L1, u'\u2013'},  {"laquo"_L1, u'\u00AB'},
      {"raquo"_L1, u'\u00BB'},  {"lsquo"_L1, u'\u2018'},  {"rsquo"_L1, u'\u2019'},  {"ldquo"_L1, u'\u201C'},
      {"rdquo"_L1, u'\u201D'},  {"bull"_L1, u'\u2022'},   {"middot"_L1, u'\u00B7'}, {"euro"_L1, u'\u20AC'},
      {"times"_L1, u'\u00D7'},  {"deg"_L1, u'\u00B0'},
  };
  if (name.startsWith(u'#')) {
    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    bool ok = false;
    const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    if (!ok) return 0;
    // Nothing, surrogates and what lies beyond Unicode read as the replacement character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return U'\uFFFD';
    return code;
  }
  for (const Named& n : named)
    if (n.name.size() == name.size() && name == n.name) return n.value;
  return 0;
}

// The character reference that starts with "&" at `amp` in `text`: its
// character and where the text goes on after it; no character when the
// reference is unknown or unterminated (it then stays as written).
struct HtmlImportReference {
  char32_t character = 0;
  qsizetype next = 0;
};

HtmlImportReference htmlImportReference(QStringView text, qsizetype amp) {
  const qsizetype semi = text.indexOf(u';', amp + 1);
  if (semi > amp + 1 && semi - amp <= 32) {
    if (const char32_t c = htmlImportEntity(text.mid(amp + 1, semi - amp - 1))) return {c, semi + 1};
  }
  return {0, amp + 1};
}

void htmlImportAppend(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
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
    const HtmlImportReference reference = htmlImportReference(text, amp);
    if (reference.character) htmlImportAppend(out, reference.character);
    else out += u'&';
    i = reference.next;
  }
  return out;
}

// Whether `address` is an http or https address that the parser of
// addresses would give back unchanged: a lower-case scheme, a host of plain
// lower-case labels (no port, no user, no number, no international name) and
// then only characters that need no encoding. Most links and pictures of a
// shop are such, and skip the parse.
bool htmlImportPlainWebAddress(QStringView address) {
  using namespace Qt::Literals::StringLiterals;
  qsizetype at = 0;
  if (address.startsWith("https://"_L1)) at = 8;
  else if (address.startsWith("http://"_L1)) at = 7;
  else return false;
  const qsizetype n = address.size();
  const qsizetype hostStart = at;
  qsizetype labelStart = at;
  bool labelDigitsOnly = true;
  const auto labelFits = [&](qsizetype end) {
    const QStringView label = address.mid(labelStart, end - labelStart);
    return !label.isEmpty() && label.size() <= 63 && label.front() != u'-' && label.back() != u'-' &&
           !label.contains("--"_L1);
  };
  for (; at < n; ++at) {
    const char16_t c = address[at].unicode();
    if (c == u'/' || c == u'?') break;
    if (c == u'.') {
      if (!labelFits(at)) return false;
      labelStart = at + 1;
      labelDigitsOnly = true;
      continue;
    }
    const bool digit = c >= u'0' && c <= u'9';
    if (!digit && !(c >= u'a' && c <= u'z') && c != u'-') return false;
    labelDigitsOnly = labelDigitsOnly && digit;
  }
  if (!labelFits(at) || labelDigitsOnly || at - hostStart > 253) return false;
  for (; at < n; ++at) {
    const char16_t c = address[at].unicode();
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (plain) continue;
    switch (c) {
      case u'-': case u'.': case u'_': case u'~': case u'/': case u'?': case u'=': case u'&': case u'+':
      case u',': case u':': case u';': case u'@': case u'!': case u'$': case u'*':
        continue;
      default:
        return false;
    }
  }
  return true;
}

// The address of a link or picture, percent-encoded; none unless it is an
// http or https address with a host.
std::optional<QString> htmlImportWebAddress(const QString& address) {
  const QStringView trimmed = QStringView(address).trimmed();
  const auto parsed = [&]() -> std::optional<QString> {
    const QUrl url(trimmed.toString(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
      return std::nullopt;
    return QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
  };
  if (!htmlImportPlainWebAddress(trimmed)) return parsed();
  QString plain = trimmed.size() == address.size() ? address : trimmed.toString();
  Q_ASSERT(parsed() == plain);
  return plain;
}

// What the reader does with an element, by its name: looked up once per
// tag in one table rather than compared against lists of names.
enum HtmlImportKind : unsigned {
  kHtmlImportDropped = 1u << 0,  // its whole content never reaches the body
  kHtmlImportRawText = 1u << 1,  // its content is raw text up to its end tag, skipped unread
  kHtmlImportVoid = 1u << 2,     // it has no content and no end tag
  kHtmlImportBlock = 1u << 3,    // it starts and ends a block
};

// The elements the body reader gives a meaning of their own.
enum class HtmlImportElement : std::uint8_t {
  Other, Heading, Blockquote, Pre, UnorderedList, OrderedList, ListItem, Rule, LineBreak, Image, Cell,
  Bold, Italics, Code, Link,
};

struct HtmlImportTag {
  QString name;  // lower case
  unsigned kind = 0;
  HtmlImportElement element = HtmlImportElement::Other;
  int heading = 0;  // 1 to 6 for h1 to h6
  QString href;
  QString src;
  QString alt;
  bool selfClosing = false;
};

// A lower-case ASCII name of up to 16 letters as two numbers, for the
// table's lookup; none for any other name (no element of the table has one).
std::optional<std::pair<std::uint64_t, std::uint64_t>> htmlImportNameKey(QStringView name) {
  if (name.size() > 16) return std::nullopt;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c == 0 || c >= 0x80) return std::nullopt;
    (i < 8 ? high : low) |= static_cast<std::uint64_t>(c) << (8 * (i % 8));
  }
  return std::pair{high, low};
}

void htmlImportClassify(HtmlImportTag& tag) {
  struct Entry {
    std::pair<std::uint64_t, std::uint64_t> key;
    unsigned kind = 0;
    HtmlImportElement element = HtmlImportElement::Other;
    int heading = 0;
  };
  static const std::vector<Entry> table = [] {
    std::vector<Entry> entries;
    const auto entry = [&entries](const char* name) -> Entry& {
      const auto key = *htmlImportNameKey(QString::fromLatin1(name));
      for (Entry& e : entries)
        if (e.key == key) return e;
      return entries.emplace_back(Entry{key});
    };
    const auto add = [&entry](std::initializer_list<const char*> names, unsigned kind) {
      for (const char* n : names) entry(n).kind |= kind;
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
    const auto element = [&entry](std::initializer_list<const char*> names, HtmlImportElement e) {
      for (const char* n : names) entry(n).element = e;
    };
    element({"blockquote"}, HtmlImportElement::Blockquote);
    element({"pre"}, HtmlImportElement::Pre);
    element({"ul"}, HtmlImportElement::UnorderedList);
    element({"ol"}, HtmlImportElement::OrderedList);
    element({"li"}, HtmlImportElement::ListItem);
    element({"hr"}, HtmlImportElement::Rule);
    element({"br"}, HtmlImportElement::LineBreak);
    element({"img"}, HtmlImportElement::Image);
    element({"td", "th"}, HtmlImportElement::Cell);
    element({"b", "strong"}, HtmlImportElement::Bold);
    element({"i", "em"}, HtmlImportElement::Italics);
    element({"code", "kbd", "samp", "tt"}, HtmlImportElement::Code);
    element({"a"}, HtmlImportElement::Link);
    const char* headings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
    for (int level = 1; level <= 6; ++level) {
      Entry& e = entry(headings[level - 1]);
      e.element = HtmlImportElement::Heading;
      e.heading = level;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; });
    return entries;
  }();
  tag.kind = 0;
  tag.element = HtmlImportElement::Other;
  tag.heading = 0;
  const auto key = htmlImportNameKey(tag.name);
  if (!key) return;
  const auto it = std::lower_bound(table.begin(), table.end(), *key,
                                   [](const Entry& e, const std::pair<std::uint64_t, std::uint64_t>& k) { return e.key < k; });
  if (it == table.end() || it->key != *key) return;
  tag.kind = it->kind;
  tag.element = it->element;
  tag.heading = it->heading;
}

// Names are views with their lengths known when compiled, so a test is a
// size comparison for most of them.
bool htmlImportIn(const QString& name, std::initializer_list<QLatin1StringView> names) {
  return std::any_of(names.begin(), names.end(), [&](QLatin1StringView n) { return name == n; });
}

// The body nodes of the HTML, built as its tokens come.
// The dropped elements open at this point, innermost last: while one is
// open nothing of the HTML reaches a reader.
class HtmlImportDropTracker {
 public:
  [[nodiscard]] bool dropping() const { return !open_.empty(); }
  // Whether the start tag goes: it opens a dropped element or lies in one.
  bool dropsStart(const HtmlImportTag& tag) {
    const bool dropped = tag.kind & kHtmlImportDropped;
    if (open_.empty() && !dropped) return false;
    if (!tag.selfClosing && !(tag.kind & kHtmlImportVoid) && dropped) open_.push_back(tag.name);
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
  // The text between two tags, its references decoded as it is appended.
  void text(QStringView raw) {
    if (dropped_.dropping() || raw.isEmpty()) return;
    const qsizetype n = raw.size();
    qsizetype i = 0;
    if (pre_ > 0) {
      // Kept as written, but for carriage returns.
      while (i < n) {
        const qsizetype run = i;
        while (i < n && raw[i] != u'&' && raw[i] != u'\r') ++i;
        text_ += raw.mid(run, i - run);
        if (i >= n) break;
        if (raw[i] == u'\r') {
          ++i;
          continue;
        }
        const HtmlImportReference reference = htmlImportReference(raw, i);
        if (!reference.character) text_ += u'&';
        else if (reference.character != U'\r') htmlImportAppend(text_, reference.character);
        i = reference.next;
      }
      return;
    }
    // Runs of white space become one space; the rest is appended a run at a time.
    while (i < n) {
      const QChar c = raw[i];
      if (htmlImportIsSpace(c)) {
        space();
        ++i;
        continue;
      }
      if (c == u'&') {
        const HtmlImportReference reference = htmlImportReference(raw, i);
        if (!reference.character) text_ += u'&';
        else if (reference.character < 0x80 && htmlImportIsSpace(QChar(static_cast<char16_t>(reference.character))))
          space();
        else
          htmlImportAppend(text_, reference.character);
        i = reference.next;
        continue;
      }
      const qsizetype run = i;
      while (i < n && !htmlImportIsSpace(raw[i]) && raw[i] != u'&') ++i;
      text_ += raw.mid(run, i - run);
    }
  }

  void start(const HtmlImportTag& tag) {
    const bool opens = !tag.selfClosing && !(tag.kind & kHtmlImportVoid);
    if (dropped_.dropsStart(tag)) return;
    if (tag.kind & kHtmlImportBlock) {
      flush();
      return;
    }
    switch (tag.element) {
      case HtmlImportElement::Heading:
        flush();
        heading_ = tag.heading;
        return;
      case HtmlImportElement::Blockquote:
        flush();
        ++quote_;
        return;
      case HtmlImportElement::Pre:
        flush();
        ++pre_;
        return;
      case HtmlImportElement::UnorderedList:
      case HtmlImportElement::OrderedList:
        flush();
        if (lists_.size() < kHtmlImportMaxLists)
          lists_.push_back(tag.element == HtmlImportElement::OrderedList ? BodyListType::Ordered : BodyListType::Unordered);
        else
          ++deeperLists_;
        return;
      case HtmlImportElement::ListItem:
        flush();
        ++items_;
        return;
      case HtmlImportElement::Rule:
        flush();
        nodes_.append(BodyNode::make(BodyHorizontalRule{}));
        return;
      case HtmlImportElement::LineBreak:
        if (pre_ > 0) {
          text_ += u'\n';
        } else if (!text_.isEmpty()) {
          if (text_.endsWith(u' ')) text_.chop(1);
          text_ += u'\n';
        }
        return;
      case HtmlImportElement::Image: {
        const std::optional<QString> src = htmlImportWebAddress(tag.src);
        if (!src) return;
        flush();
        nodes_.append(BodyNode::make(BodyImage{*src, tag.alt.simplified(), std::nullopt}));
        return;
      }
      case HtmlImportElement::Cell:
        text(u" ");
        return;
      default:
        if (opens) openSpan(tag);
        return;
    }
  }

  void end(const HtmlImportTag& tag) {
    if (dropped_.dropsEnd(tag.name)) return;
    if (tag.kind & kHtmlImportBlock) {
      flush();
      return;
    }
    switch (tag.element) {
      case HtmlImportElement::Heading:
        flush();
        heading_ = 0;
        return;
      case HtmlImportElement::Blockquote:
        flush();
        quote_ = std::max(0, quote_ - 1);
        return;
      case HtmlImportElement::Pre:
        flush();
        pre_ = std::max(0, pre_ - 1);
        return;
      case HtmlImportElement::UnorderedList:
      case HtmlImportElement::OrderedList:
        flush();
        if (deeperLists_ > 0)
          --deeperLists_;
        else if (!lists_.empty())
          lists_.pop_back();
        return;
      case HtmlImportElement::ListItem:
        flush();
        items_ = std::max(0, items_ - 1);
        return;
      default:
        closeSpan(tag.name);
        return;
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

  void space() {
    if (!text_.isEmpty() && !text_.endsWith(u' ') && !text_.endsWith(u'\n')) text_ += u' ';
  }

  void openSpan(const HtmlImportTag& tag) {
    if (spans_.size() >= kHtmlImportMaxSpans) {
      ++deeperSpans_[tag.name];
      return;
    }
    OpenSpan span{tag.name, std::nullopt, static_cast<int>(text_.size()), {}};
    switch (tag.element) {
      case HtmlImportElement::Bold: span.attribution = BodyAttribution::Bold; break;
      case HtmlImportElement::Italics: span.attribution = BodyAttribution::Italics; break;
      case HtmlImportElement::Code:
        if (pre_ == 0) span.attribution = BodyAttribution::Code;
        break;
      case HtmlImportElement::Link:
        if (const std::optional<QString> href = htmlImportWebAddress(tag.href)) {
          // A link inside a link keeps only the outer one.
          const bool inLink = std::any_of(spans_.begin(), spans_.end(), [](const OpenSpan& s) {
            return s.attribution == BodyAttribution::Link;
          });
          if (!inLink) {
            span.attribution = BodyAttribution::Link;
            span.url = *href;
          }
        }
        break;
      default: break;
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

  // The text gathered so far becomes a node. The gathering string keeps its
  // room for the next block; the node gets a copy of just its text.
  void flush() {
    QStringView view(text_);
    QList<BodySpan> spans = std::move(done_);
    done_.clear();
    if (pre_ > 0) {
      if (view.startsWith(u'\n')) view = view.mid(1);
      while (view.endsWith(u'\n')) view.chop(1);
    } else {
      while (!view.isEmpty() && (view.endsWith(u' ') || view.endsWith(u'\n'))) view.chop(1);
    }
    const int length = static_cast<int>(view.size());
    for (OpenSpan& open : spans_) {
      if (open.attribution && open.start < length) spans.append(BodySpan{*open.attribution, open.start, length, open.url});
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
    BodyNodeContent node;
    if (pre_ > 0) {
      node = BodyParagraph{AttributedText(std::move(content)), BodyBlockType::Code, {}};
    } else if (heading_ > 0) {
      node = BodyParagraph{AttributedText(std::move(content), std::move(spans)), bodyHeaderType(heading_), {}};
    } else if (items_ > 0 || !lists_.empty()) {
      const BodyListType type = lists_.empty() ? BodyListType::Unordered : lists_.back();
      const int indent = std::max(0, static_cast<int>(lists_.size()) - 1);
      node = BodyListItem{type, AttributedText(std::move(content), std::move(spans)), indent};
    } else if (quote_ > 0) {
      node = BodyParagraph{AttributedText(std::move(content), std::move(spans)), BodyBlockType::Blockquote, {}};
    } else {
      node = BodyParagraph{AttributedText(std::move(content), std::move(spans)), BodyBlockType::Paragraph, {}};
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

// The lower-case form of an element's name, written over `out` (which
// keeps its room from one tag to the next).
void htmlImportLowerName(QString& out, QStringView name) {
  if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x80; })) {
    out = name.toString().toLower();
    return;
  }
  out.resize(name.size());
  QChar* to = out.data();
  for (const QChar c : name) *to++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

// Whether an attribute's name is `lower` (an ASCII lower-case name) in any case.
bool htmlImportAttributeIs(QStringView name, QLatin1StringView lower) {
  if (name.size() != lower.size()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if ((c >= u'A' && c <= u'Z' ? c + 32 : c) != static_cast<char16_t>(lower[i].unicode())) return false;
  }
  return true;
}

// Reads one tag from `<` at `at` into `tag`; returns where reading goes on.
qsizetype htmlImportReadTag(const QString& s, qsizetype at, HtmlImportTag& tag, bool& closing) {
  using namespace Qt::Literals::StringLiterals;
  tag.href.clear();
  tag.src.clear();
  tag.alt.clear();
  tag.selfClosing = false;
  const qsizetype n = s.size();
  closing = s[at + 1] == u'/';
  qsizetype k = at + (closing ? 2 : 1);
  const qsizetype nameStart = k;
  while (k < n && !htmlImportIsSpace(s[k]) && s[k] != u'/' && s[k] != u'>') ++k;
  htmlImportLowerName(tag.name, QStringView(s).mid(nameStart, k - nameStart));
  htmlImportClassify(tag);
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
    const QStringView attr = QStringView(s).mid(attrStart, k - attrStart);
    if (k == attrStart) {
      ++k;  // a stray "=" or quote
      continue;
    }
    while (k < n && htmlImportIsSpace(s[k])) ++k;
    QStringView value;
    if (k < n && s[k] == u'=') {
      ++k;
      while (k < n && htmlImportIsSpace(s[k])) ++k;
      if (k < n && (s[k] == u'"' || s[k] == u'\'')) {
        const QChar quote = s[k];
        const qsizetype endQuote = s.indexOf(quote, k + 1);
        const qsizetype stop = endQuote < 0 ? n : endQuote;
        value = QStringView(s).mid(k + 1, stop - k - 1);
        k = endQuote < 0 ? n : endQuote + 1;
      } else {
        const qsizetype valueStart = k;
        while (k < n && !htmlImportIsSpace(s[k]) && s[k] != u'>') ++k;
        value = QStringView(s).mid(valueStart, k - valueStart);
      }
    }
    if (htmlImportAttributeIs(attr, "href"_L1)) tag.href = htmlImportDecode(value);
    else if (htmlImportAttributeIs(attr, "src"_L1)) tag.src = htmlImportDecode(value);
    else if (htmlImportAttributeIs(attr, "alt"_L1)) tag.alt = htmlImportDecode(value);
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
  // One tag read over and over: its strings keep their room.
  HtmlImportTag tag;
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
    bool closing = false;
    i = htmlImportReadTag(html, i, tag, closing);
    if (closing) {
      sink.end(tag);
    } else if ((tag.kind & kHtmlImportRawText) && !tag.selfClosing) {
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

  void end(const HtmlImportTag& tag) {
    const QString& name = tag.name;
    if (dropped_.dropsEnd(name)) return;
    if (writable(name) && !(tag.kind & kHtmlImportVoid)) out_ += QStringLiteral("</") + name + u'>';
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
