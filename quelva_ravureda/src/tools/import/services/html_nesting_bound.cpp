#include "quelva_ravureda/src/tools/import/services/html_nesting_bound.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace ravureda {
namespace {

// The HTML5 tree builder looks through the open elements at most tags, so
// its time grows with the square of the nesting (20,000 nested blocks take
// six seconds), and it frees its tree by recursion. Browsers stop nesting at
// a fixed depth too; descriptions nest a few dozen deep at most.
constexpr int kNestingMaxDepth = 128;
// Formatting elements (b, i, a, font...) closed by the end of an element
// around them stay on the tree builder's list of active formatting elements,
// and all of them are opened again before the next text: past this many,
// they are given end tags of their own, so that the list, and the depth its
// reopened elements add, stays bounded too.
constexpr size_t kNestingMaxLingering = 8;

bool nestingIsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool nestingIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the tag whose name ends at `from` ends: past its ">", quoted
// attribute values skipped.
qsizetype nestingTagEnd(const QByteArray& html, qsizetype from) {
  char last = 0;
  for (qsizetype k = from; k < html.size(); ++k) {
    const char c = html[k];
    if (c == '>') return k + 1;
    if ((c == '"' || c == '\'') && last == '=') {
      const qsizetype close = html.indexOf(c, k + 1);
      if (close < 0) return html.size();
      k = close;
      last = c;
      continue;
    }
    if (!nestingIsSpace(c)) last = c;
  }
  return html.size();
}

// Where the raw text of element `name` that starts at `from` ends: at its end tag.
qsizetype nestingRawTextEnd(const QByteArray& html, qsizetype from, const QByteArray& name) {
  for (qsizetype at = html.indexOf("</", from); at >= 0; at = html.indexOf("</", at + 2)) {
    const qsizetype after = at + 2 + name.size();
    if (after > html.size() || html.mid(at + 2, name.size()).toLower() != name) continue;
    if (after == html.size() || nestingIsSpace(html[after]) || html[after] == '>' || html[after] == '/') return at;
  }
  return html.size();
}

// What an open element is to the bound.
enum class NestingKind : std::uint8_t {
  Other,
  Formatting,  // kept on the tree builder's list when an element around it ends
  Paragraph,   // p, which a block's start tag closes
  Special,     // an end tag of another element does not close it
  Scope,       // special, and an end tag does not reach past it
  Foreign,     // svg and math, inside which no element's content is raw text
};

// What the bound knows of a tag name.
struct NestingTagInfo {
  NestingKind kind = NestingKind::Other;
  bool empty = false;            // never holds content, so never stays open
  bool rawText = false;          // its content is text up to its end tag
  bool closesParagraph = false;  // its start tag ends an open p
  bool tablePart = false;        // ignored outside a table
};

const NestingTagInfo& nestingTagInfo(const QByteArray& name) {
  static const QHash<QByteArray, NestingTagInfo> table = [] {
    QHash<QByteArray, NestingTagInfo> t;
    const auto mark = [&t](std::initializer_list<const char*> names, const auto& set) {
      for (const char* n : names) set(t[QByteArray(n)]);
    };
    mark({"address", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote", "body", "br", "button",
          "center", "col", "colgroup", "dd", "details", "dir", "div", "dl", "dt", "embed", "fieldset", "figcaption",
          "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header",
          "hgroup", "hr", "iframe", "img", "input", "keygen", "li", "link", "listing", "main", "menu", "meta", "nav",
          "noembed", "noframes", "noscript", "ol", "param", "plaintext", "pre", "script", "section", "select",
          "source", "style", "summary", "tbody", "textarea", "tfoot", "thead", "title", "tr", "track", "ul", "wbr",
          "xmp"},
         [](NestingTagInfo& i) { i.kind = NestingKind::Special; });
    mark({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"},
         [](NestingTagInfo& i) { i.kind = NestingKind::Scope; });
    mark({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"},
         [](NestingTagInfo& i) { i.kind = NestingKind::Formatting; });
    mark({"svg", "math"}, [](NestingTagInfo& i) { i.kind = NestingKind::Foreign; });
    t["p"].kind = NestingKind::Paragraph;
    mark({"br", "img", "hr", "input", "meta", "link", "area", "base", "col", "embed", "param", "source", "track",
          "wbr", "html", "head", "body", "image", "keygen"},
         [](NestingTagInfo& i) { i.empty = true; });
    mark({"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"},
         [](NestingTagInfo& i) { i.rawText = true; });
    mark({"p", "div", "ul", "ol", "dl", "dd", "dt", "li", "blockquote", "pre", "listing", "hr", "h1", "h2", "h3",
          "h4", "h5", "h6", "section", "article", "aside", "header", "footer", "nav", "main", "figure", "figcaption",
          "address", "center", "details", "summary", "dir", "menu", "fieldset", "hgroup", "xmp"},
         [](NestingTagInfo& i) { i.closesParagraph = true; });
    mark({"caption", "col", "colgroup", "frame", "tbody", "td", "tfoot", "th", "thead", "tr"},
         [](NestingTagInfo& i) { i.tablePart = true; });
    return t;
  }();
  static const NestingTagInfo other;
  const auto found = table.constFind(name);
  return found == table.cend() ? other : *found;
}

bool nestingIsSpecial(NestingKind kind) {
  return kind != NestingKind::Other && kind != NestingKind::Formatting;
}

struct NestingOpen {
  QByteArray name;
  NestingKind kind;
};

}  // namespace

QByteArray boundHtmlNesting(const QByteArray& html) {
  std::vector<NestingOpen> open;
  int foreign = 0;  // the svg and math elements among them
  std::vector<QByteArray> lingering;
  QByteArray out;
  bool changed = false;
  qsizetype copied = 0;
  const qsizetype n = html.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype lt = html.indexOf('<', i);
    if (lt < 0 || lt + 1 >= n) break;
    const char next = html[lt + 1];
    if (html.mid(lt, 4) == "<!--") {
      // "<!-->" and "<!--->" are whole comments; "--!>" ends one too.
      if (html.mid(lt + 4, 1) == ">" || html.mid(lt + 4, 2) == "->") {
        i = html.indexOf('>', lt + 4) + 1;
        continue;
      }
      const qsizetype dashes = html.indexOf("-->", lt + 4);
      const qsizetype bang = html.indexOf("--!>", lt + 4);
      if (dashes < 0 && bang < 0) break;
      i = dashes >= 0 && (bang < 0 || dashes < bang) ? dashes + 3 : bang + 4;
      continue;
    }
    if (next == '!' || next == '?') {
      const qsizetype close = html.indexOf('>', lt);
      i = close < 0 ? n : close + 1;
      continue;
    }
    const bool closing = next == '/';
    const qsizetype nameAt = lt + (closing ? 2 : 1);
    if (nameAt >= n || !nestingIsLetter(html[nameAt])) {
      i = lt + 1;
      continue;
    }
    qsizetype k = nameAt;
    while (k < n && !nestingIsSpace(html[k]) && html[k] != '/' && html[k] != '>') ++k;
    const QByteArray name = html.mid(nameAt, k - nameAt).toLower();
    i = nestingTagEnd(html, k);
    // Closes the open element at `match` and those inside it, before the tag
    // at `lt`. The formatting elements inside it linger; when too many would,
    // every element inside it is given its end tag instead, innermost first,
    // so that each ends as the element the parser is in.
    const auto close = [&](size_t match) {
      size_t formatting = 0;
      for (size_t at = match + 1; at < open.size(); ++at) {
        if (open[at].kind == NestingKind::Formatting) ++formatting;
        if (open[at].kind == NestingKind::Foreign) --foreign;
      }
      if (open[match].kind == NestingKind::Foreign) --foreign;
      if (lingering.size() + formatting <= kNestingMaxLingering) {
        for (size_t at = match + 1; at < open.size(); ++at)
          if (open[at].kind == NestingKind::Formatting) lingering.push_back(open[at].name);
      } else {
        out += html.mid(copied, lt - copied);
        for (size_t at = open.size(); at-- > match + 1;) out += "</" + open[at].name + '>';
        copied = lt;
        changed = true;
      }
      open.resize(match);
    };
    if (closing) {
      // The element the end tag closes, as the tree builder finds it: an end
      // tag of a special element reaches up to the nearest scope, and one of
      // any other element no further than the nearest special element.
      const bool special = nestingIsSpecial(nestingTagInfo(name).kind);
      const bool item = name == "li";
      const bool paragraph = name == "p";
      std::optional<size_t> match;
      bool found = false;
      for (size_t at = open.size(); at-- > 0;) {
        const NestingOpen& element = open[at];
        if (element.name == name) {
          match = at;
          found = true;
          break;
        }
        const bool stops = special ? element.kind == NestingKind::Scope ||
                                         element.kind == NestingKind::Foreign ||
                                         (item && (element.name == "ul" || element.name == "ol")) ||
                                         (paragraph && element.name == "button")
                                   : nestingIsSpecial(element.kind);
        if (stops) {
          found = std::any_of(open.begin(), open.begin() + static_cast<qsizetype>(at),
                              [&](const NestingOpen& o) { return o.name == name; });
          break;
        }
      }
      if (match && name == "form") {
        // The form's end takes the form alone off the open elements.
        open.erase(open.begin() + static_cast<qsizetype>(*match));
      } else if (match) {
        close(*match);
      } else if (!found) {
        // The end tag of a lingering formatting element takes it off the list.
        const auto gone = std::find(lingering.rbegin(), lingering.rend(), name);
        if (gone != lingering.rend()) lingering.erase(std::next(gone).base());
      }
      continue;
    }
    const NestingTagInfo& info = nestingTagInfo(name);
    // Parts of a table outside any table are ignored.
    if (info.tablePart &&
        std::none_of(open.begin(), open.end(),
                     [](const NestingOpen& o) { return o.name == "table" || o.name == "template"; }))
      continue;
    // A list item ends where the next one starts, and a paragraph where a
    // block starts.
    if (foreign == 0 && (name == "li" || name == "dd" || name == "dt")) {
      for (size_t at = open.size(); at-- > 0;) {
        const NestingOpen& element = open[at];
        if (name == "li" ? element.name == "li" : element.name == "dd" || element.name == "dt") {
          close(at);
          break;
        }
        if (nestingIsSpecial(element.kind) && element.name != "address" && element.name != "div" &&
            element.name != "p")
          break;
      }
    }
    if (foreign == 0 && info.closesParagraph) {
      for (size_t at = open.size(); at-- > 0;) {
        if (open[at].kind == NestingKind::Paragraph) {
          close(at);
          break;
        }
        if (open[at].kind == NestingKind::Scope || open[at].name == "button") break;
      }
    }
    if (info.empty) continue;
    // Inside SVG and MathML these are elements like any other (the parser
    // reads noscript's content as markup everywhere).
    if (foreign == 0) {
      if (name == "plaintext") break;
      if (info.rawText) {
        i = nestingRawTextEnd(html, i, name);
        continue;
      }
    }
    if (open.size() >= static_cast<size_t>(kNestingMaxDepth)) {
      out += html.mid(copied, lt - copied);
      out += "</" + open.back().name + '>';
      copied = lt;
      changed = true;
      if (open.back().kind == NestingKind::Foreign) --foreign;
      open.pop_back();
    }
    NestingKind kind = info.kind;
    if (kind == NestingKind::Foreign) ++foreign;
    // SVG and MathML elements end by rules of their own: taken as special,
    // they are closed by no end tag but their own.
    else if (foreign > 0) kind = NestingKind::Special;
    open.push_back(NestingOpen{name, kind});
  }
  if (!changed) return html;
  out += html.mid(copied);
  return out;
}

}  // namespace ravureda
