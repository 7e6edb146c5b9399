#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <array>
#include <vector>

namespace ravureda {
namespace {

constexpr size_t kBodyAttributionCount = 6;

size_t bodyWriterSlot(BodyAttribution attribution) { return static_cast<size_t>(attribution); }

bool bodyWriterIsEmphasis(BodyAttribution attribution) {
  return attribution == BodyAttribution::Bold || attribution == BodyAttribution::Italics;
}

// Underline and strikethrough have no CommonMark notation: the body reader
// pairs these markers itself.
bool bodyWriterIsMarker(BodyAttribution attribution) {
  return attribution == BodyAttribution::Underline || attribution == BodyAttribution::Strikethrough;
}

int bodyWriterLongestRun(const QString& text, QChar c) {
  int longest = 0;
  int run = 0;
  for (const QChar ch : text) {
    run = ch == c ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

QString bodyWriterCodeSpan(const QString& code) {
  const QString fence(bodyWriterLongestRun(code, u'`') + 1, u'`');
  // A code span drops one space on each side when both are there, and a
  // backtick at its edge would join the fence: pad so the text survives.
  const bool allSpaces = std::all_of(code.begin(), code.end(), [](QChar c) { return c == u' '; });
  const bool pad = code.startsWith(u'`') || code.endsWith(u'`') ||
                   (!allSpaces && code.startsWith(u' ') && code.endsWith(u' '));
  const QString space = pad ? QStringLiteral(" ") : QString();
  return fence + space + code + space + fence;
}

QString bodyWriterDestination(const QString& url) {
  const bool plain = !url.isEmpty() && std::none_of(url.begin(), url.end(), [](QChar c) {
    return c.isSpace() || c == u'(' || c == u')' || c == u'<' || c == u'>' || c == u'\\';
  });
  QString out = plain ? QString() : QStringLiteral("<");
  for (const QChar c : url) {
    // A destination decodes character references first, then backslash
    // escapes: an ampersand is written as a reference, a backslash escaped.
    if (c == u'&') {
      out += QStringLiteral("&amp;");
      continue;
    }
    if (!plain && (c == u'<' || c == u'>' || c == u'\\')) out += u'\\';
    out += c == u'\n' ? u' ' : c;
  }
  if (!plain) out += u'>';
  return out;
}

// A character as a numeric character reference. The reader knows these three
// spellings of white space: a marker beside one still opens or closes.
QString bodyWriterReference(char32_t codePoint) {
  switch (codePoint) {
    case U' ': return QStringLiteral("&#32;");
    case U'\t': return QStringLiteral("&#9;");
    case U'\n':
    case kBodyHardBreak: return bodyLineBreakMarkdown(QChar(static_cast<char16_t>(codePoint)), BodyLineBreakPlace::Reference);
    default: return QStringLiteral("&#%1;").arg(static_cast<quint32>(codePoint));
  }
}

// One piece of the written text: a character (a code point), a code span, or
// the opening or closing notation of an attribution.
struct BodyWriterToken {
  enum class Kind : std::uint8_t { Char, Code, Open, Close } kind = Kind::Char;
  BodyAttribution attribution = BodyAttribution::Bold;
  qsizetype from = 0;  // Char and Code: the characters [from, to)
  qsizetype to = 0;
  QString url;         // Close of a link
  int span = -1;       // pairs an Open with its Close
};

class BodyInlineWriter {
 public:
  struct Options {
    bool singleLine = false;  // headings: every line break as a reference (kBodyHardBreak)
    bool taskBox = false;     // list items: a leading "[ ]" box stays a box
  };

  BodyInlineWriter(const AttributedText& attributed, Options options)
      : text_(attributed.text()), options_(options) {
    plainStart_ = std::none_of(attributed.spans().begin(), attributed.spans().end(),
                               [](const BodySpan& span) { return span.start < 3; });
    tokenize(attributed);
  }

  // Written with only the references that white space needs, and when that
  // does not read back as the same text, with every character beside an
  // emphasis delimiter written as a reference: a delimiter between two
  // punctuation characters always both opens and closes, so the delimiters
  // pair as they nest.
  QString write(const AttributedText& attributed) {
    // Escaping alone is exact; whether an emphasis delimiter opens or closes
    // depends on its neighbours, so text with emphasis is read back to check.
    const bool emphasis = std::any_of(attributed.spans().begin(), attributed.spans().end(),
                                      [](const BodySpan& span) { return bodyWriterIsEmphasis(span.attribution); });
    if (!emphasis) return render(false, false);
    for (const bool underscores : {false, true}) {
      const QString plain = render(false, underscores);
      if (readsBackAs(plain, attributed)) return plain;
    }
    return render(true, true);
  }

 private:
  static bool readsBackAs(const QString& markdown, const AttributedText& attributed) {
    const QList<BodyNode> nodes = readMarkdownBodyNodes(markdown);
    if (nodes.size() != 1) return false;
    const auto* paragraph = std::get_if<BodyParagraph>(&nodes.front().content);
    return paragraph != nullptr && paragraph->blockType == BodyBlockType::Paragraph && paragraph->text == attributed;
  }

  void tokenize(const AttributedText& attributed) {
    const qsizetype length = text_.size();
    if (attributed.spans().isEmpty()) {
      // Plain text, the most of a body: one piece a character.
      tokens_.reserve(static_cast<size_t>(length));
      for (qsizetype i = 0; i < length;) {
        const qsizetype next = text_[i].isHighSurrogate() && i + 1 < length && text_[i + 1].isLowSurrogate() ? i + 2 : i + 1;
        tokens_.push_back({BodyWriterToken::Kind::Char, BodyAttribution::Bold, i, next, {}, -1});
        i = next;
      }
      return;
    }
    std::vector<std::array<bool, kBodyAttributionCount>> active(static_cast<size_t>(length),
                                                                std::array<bool, kBodyAttributionCount>{});
    std::vector<QString> links(static_cast<size_t>(length));
    for (const BodySpan& span : attributed.spans()) {
      for (int i = std::max(0, span.start); i < std::min<qsizetype>(span.end, length); ++i) {
        active[static_cast<size_t>(i)][bodyWriterSlot(span.attribution)] = true;
        if (span.attribution == BodyAttribution::Link) links[static_cast<size_t>(i)] = span.url;
      }
    }
    auto has = [&](qsizetype i, BodyAttribution a) { return i < length && active[static_cast<size_t>(i)][bodyWriterSlot(a)]; };
    auto sameRun = [&](qsizetype i, qsizetype j, BodyAttribution a) {
      return has(j, a) && (a != BodyAttribution::Link || links[static_cast<size_t>(i)] == links[static_cast<size_t>(j)]);
    };
    // Where the run of each attribution at each character ends: the one
    // that lasts longest is opened first, so it holds the shorter ones.
    std::vector<std::array<qsizetype, kBodyAttributionCount>> runEnd(static_cast<size_t>(length) + 1);
    for (qsizetype i = length - 1; i >= 0; --i) {
      for (size_t a = 0; a < kBodyAttributionCount; ++a) {
        const auto attribution = static_cast<BodyAttribution>(a);
        runEnd[static_cast<size_t>(i)][a] =
            !has(i, attribution) ? i : sameRun(i, i + 1, attribution) ? runEnd[static_cast<size_t>(i) + 1][a] : i + 1;
      }
    }
    struct Open {
      BodyAttribution attribution;
      QString url;
      int span;
    };
    std::vector<Open> stack;
    int spans = 0;
    auto wanted = [&](qsizetype i, const Open& open) {
      return has(i, open.attribution) &&
             (open.attribution != BodyAttribution::Link || links[static_cast<size_t>(i)] == open.url);
    };
    // The reader pairs the markers in the text itself, whatever nests around
    // them: they open and close where their runs do. Beside a delimiter they
    // stand inside it, where they read as part of the word.
    auto markers = [&](qsizetype i, bool opening) {
      for (const BodyAttribution attribution : {BodyAttribution::Underline, BodyAttribution::Strikethrough}) {
        const bool before = i > 0 && has(i - 1, attribution);
        const bool here = has(i, attribution);
        if (opening && here && !before) tokens_.push_back({BodyWriterToken::Kind::Open, attribution, 0, 0, {}, -1});
        if (!opening && before && !here) tokens_.push_back({BodyWriterToken::Kind::Close, attribution, 0, 0, {}, -1});
      }
    };
    qsizetype i = 0;
    while (true) {
      markers(i, false);
      size_t keep = 0;
      while (keep < stack.size() && wanted(i, stack[keep])) ++keep;
      std::vector<BodyAttribution> opening;
      if (i < length) {
        for (size_t a = 0; a < kBodyAttributionCount; ++a) {
          const auto attribution = static_cast<BodyAttribution>(a);
          if (attribution == BodyAttribution::Code || bodyWriterIsMarker(attribution) || !has(i, attribution)) continue;
          const bool kept = std::any_of(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(keep),
                                        [&](const Open& o) { return o.attribution == attribution; });
          if (!kept) opening.push_back(attribution);
        }
      }
      while (stack.size() > keep) {
        tokens_.push_back({BodyWriterToken::Kind::Close, stack.back().attribution, 0, 0, stack.back().url,
                           stack.back().span});
        stack.pop_back();
      }
      if (i >= length) break;
      std::stable_sort(opening.begin(), opening.end(), [&](BodyAttribution a, BodyAttribution b) {
        return runEnd[static_cast<size_t>(i)][bodyWriterSlot(a)] > runEnd[static_cast<size_t>(i)][bodyWriterSlot(b)];
      });
      for (const BodyAttribution attribution : opening) {
        const QString url = attribution == BodyAttribution::Link ? links[static_cast<size_t>(i)] : QString();
        tokens_.push_back({BodyWriterToken::Kind::Open, attribution, 0, 0, url, spans});
        stack.push_back(Open{attribution, url, spans++});
      }
      markers(i, true);
      // Code holds no notation: a code span runs until any other attribution changes.
      qsizetype next = i + 1;
      if (has(i, BodyAttribution::Code)) {
        while (next < length && has(next, BodyAttribution::Code) &&
               active[static_cast<size_t>(next)] == active[static_cast<size_t>(i)] &&
               links[static_cast<size_t>(next)] == links[static_cast<size_t>(i)])
          ++next;
        tokens_.push_back({BodyWriterToken::Kind::Code, BodyAttribution::Code, i, next, {}, -1});
      } else {
        if (text_[i].isHighSurrogate() && next < length && text_[next].isLowSurrogate()) ++next;
        tokens_.push_back({BodyWriterToken::Kind::Char, BodyAttribution::Bold, i, next, {}, -1});
      }
      i = next;
    }
    // Italics beside a bold delimiter can join its run of asterisks: such a
    // span may be written with underscores.
    std::vector<bool> underscore(static_cast<size_t>(spans), false);
    for (size_t t = 0; t < tokens_.size(); ++t) {
      const BodyWriterToken& token = tokens_[t];
      if (token.kind == BodyWriterToken::Kind::Char || token.kind == BodyWriterToken::Kind::Code) continue;
      if (token.attribution != BodyAttribution::Italics) continue;
      auto isBold = [&](size_t n) {
        return n < tokens_.size() && tokens_[n].attribution == BodyAttribution::Bold &&
               (tokens_[n].kind == BodyWriterToken::Kind::Open || tokens_[n].kind == BodyWriterToken::Kind::Close);
      };
      if ((t > 0 && isBold(t - 1)) || isBold(t + 1)) underscore[static_cast<size_t>(token.span)] = true;
    }
    italicsUnderscore_ = std::move(underscore);
  }

  [[nodiscard]] bool atLineStart(qsizetype i) const { return i == 0 || isBodyLineBreak(text_[i - 1]); }
  [[nodiscard]] bool atLineEnd(qsizetype to) const { return to >= text_.size() || isBodyLineBreak(text_[to]); }
  [[nodiscard]] bool isTaskBox(qsizetype i) const {
    if (!options_.taskBox || !plainStart_ || (i != 0 && i != 2) || text_.size() < 3) return false;
    const QChar mark = text_[1];
    return text_[0] == u'[' && (mark == u' ' || mark == u'x' || mark == u'X') && text_[2] == u']' &&
           (text_.size() == 3 || text_[3] == u' ');
  }

  // A character as plain text that reads back as itself where it stands.
  void appendEscaped(QString& out, qsizetype from, qsizetype to) const {
    const QChar c = text_[from];
    if (to - from == 2) {
      out += QStringView(text_).mid(from, 2);
      return;
    }
    auto escape = [&] {
      out += u'\\';
      out += c;
    };
    switch (c.unicode()) {
      case u' ':
      case u'\t':
        // Markdown drops the white space at a line's ends; a reference keeps
        // it. Each run is measured once, at its first character.
        if (from >= spaceRunEnd_) {
          qsizetype j = from;
          while (j > 0 && (text_[j - 1] == u' ' || text_[j - 1] == u'\t')) --j;
          qsizetype k = from;
          while (k < text_.size() && (text_[k] == u' ' || text_[k] == u'\t')) ++k;
          spaceRunEnd_ = k;
          spaceRunAtEdge_ = atLineStart(j) || atLineEnd(k);
        }
        if (spaceRunAtEdge_) out += bodyWriterReference(c.unicode());
        else out += c;
        return;
      case u'&': out += QStringLiteral("&amp;"); return;
      case u'<': out += QStringLiteral("&lt;"); return;
      case u'>': out += QStringLiteral("&gt;"); return;
      case u'"': out += QStringLiteral("&quot;"); return;
      case u'\r': out += bodyWriterReference(c.unicode()); return;
      // The parser drops a byte order mark at the start of a text: as a
      // reference it stays.
      case 0xFEFF: out += QStringLiteral("&#65279;"); return;
      case u'[': case u']':
        if (isTaskBox(from)) out += c;
        else escape();
        return;
      case u'\\': case u'*': case u'_': case u'`': case u'~': escape(); return;
      // Not ASCII, so a backslash before it would show: the reader takes
      // this reference as the sign itself, not a marker.
      case 0x00AC: out += QStringLiteral("&#xAC;"); return;
      case u'#':
        // A heading drops a closing run of number signs.
        if (atLineStart(from) || atLineEnd(to)) escape();
        else out += c;
        return;
      case u'-': case u'+': case u'=':
        if (atLineStart(from)) escape();
        else out += c;
        return;
      case u'.': case u')': {
        // "1." or "1)" at a line's start would open a numbered list.
        qsizetype j = from;
        while (j > 0 && text_[j - 1].isDigit()) --j;
        if (j < from && atLineStart(j)) escape();
        else out += c;
        return;
      }
      default: out += c; return;
    }
  }

  [[nodiscard]] QString notation(const BodyWriterToken& token, bool reference, bool underscores) const {
    const bool open = token.kind == BodyWriterToken::Kind::Open;
    switch (token.attribution) {
      case BodyAttribution::Bold: return QStringLiteral("**");
      case BodyAttribution::Italics:
        return underscores && italicsUnderscore_[static_cast<size_t>(token.span)] ? QStringLiteral("_")
                                                                                   : QStringLiteral("*");
      case BodyAttribution::Underline: return reference ? QStringLiteral("&#172;") : QStringLiteral("\u00AC");
      case BodyAttribution::Strikethrough: return reference ? QStringLiteral("&#126;") : QStringLiteral("~");
      case BodyAttribution::Link: return open ? QStringLiteral("[") : QStringLiteral("](") + bodyWriterDestination(token.url) + u')';
      case BodyAttribution::Code: return {};
    }
    return {};
  }

  [[nodiscard]] QString render(bool strong, bool underscores) const {
    const size_t count = tokens_.size();
    spaceRunEnd_ = 0;
    std::vector<bool> reference(count, false);
    auto isChar = [&](size_t n) { return n < count && tokens_[n].kind == BodyWriterToken::Kind::Char; };
    auto charAt = [&](size_t n) { return text_[tokens_[n].from]; };
    for (size_t t = 0; t < count; ++t) {
      const BodyWriterToken& token = tokens_[t];
      const bool open = token.kind == BodyWriterToken::Kind::Open;
      if (!open && token.kind != BodyWriterToken::Kind::Close) continue;
      if (!bodyWriterIsEmphasis(token.attribution) && !bodyWriterIsMarker(token.attribution)) continue;
      // Neither a delimiter nor a marker opens before white space or closes after it.
      const size_t inside = open ? t + 1 : t - 1;
      if (isChar(inside) && charAt(inside).isSpace()) reference[inside] = true;
      if (!strong || !bodyWriterIsEmphasis(token.attribution)) continue;
      for (const size_t n : {inside, open ? t - 1 : t + 1}) {
        if (n >= count) continue;
        const BodyWriterToken& neighbour = tokens_[n];
        if (neighbour.kind == BodyWriterToken::Kind::Char) {
          const QChar c = charAt(n);
          static const QString asciiPunctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
          if (c == QChar(0x00AC) || !asciiPunctuation.contains(c)) reference[n] = true;
        } else if (neighbour.kind != BodyWriterToken::Kind::Code && bodyWriterIsMarker(neighbour.attribution)) {
          reference[n] = true;
        }
      }
    }
    QString out;
    bool lineHasContent = false;
    for (size_t t = 0; t < count; ++t) {
      const BodyWriterToken& token = tokens_[t];
      QString piece;
      switch (token.kind) {
        case BodyWriterToken::Kind::Char: {
          const qsizetype from = token.from;
          if (isBodyLineBreak(text_[from])) {
            // A soft break stays a line end where both lines keep some text
            // (an empty line would end the paragraph); a hard one wherever
            // a line follows.
            const bool hard = text_[from] == kBodyHardBreak;
            const bool betweenLines = !reference[t] && !options_.singleLine &&
                                      (hard ? from + 1 < text_.size() : lineHasContent && !atLineEnd(from + 1));
            out += bodyLineBreakMarkdown(text_[from], betweenLines ? BodyLineBreakPlace::BetweenLines : BodyLineBreakPlace::Reference);
            lineHasContent = !betweenLines;
            continue;
          } else if (reference[t] && text_[from] == QChar(0x00AC)) {
            // The reader takes this spelling as the sign itself, not a marker.
            piece = QStringLiteral("&#xAC;");
          } else if (reference[t]) {
            piece = bodyWriterReference(text_.mid(from, token.to - from).toUcs4().value(0));
          } else if (text_[from] == u'!' && t + 1 < count && tokens_[t + 1].kind == BodyWriterToken::Kind::Open &&
                     tokens_[t + 1].attribution == BodyAttribution::Link) {
            // Before a link's bracket it would make the link an image.
            piece = QStringLiteral("\\!");
          } else {
            appendEscaped(out, from, token.to);
            lineHasContent = true;
            continue;
          }
          break;
        }
        case BodyWriterToken::Kind::Code: {
          QString code = text_.mid(token.from, token.to - token.from);
          code.replace(u'\n', u' ');
          piece = bodyWriterCodeSpan(code);
          break;
        }
        default: piece = notation(token, reference[t], underscores); break;
      }
      out += piece;
      lineHasContent = true;
    }
    return out;
  }

  const QString& text_;
  Options options_;
  std::vector<BodyWriterToken> tokens_;
  std::vector<bool> italicsUnderscore_;
  bool plainStart_ = false;  // no attribution on the first three characters
  // The run of spaces and tabs being written: where it ends, and whether it
  // touches a line's start or end.
  mutable qsizetype spaceRunEnd_ = 0;
  mutable bool spaceRunAtEdge_ = false;
};

QString bodyWriterInline(const AttributedText& text, BodyInlineWriter::Options options) {
  return BodyInlineWriter(text, options).write(text);
}

}  // namespace

QString bodyInlineMarkdown(const AttributedText& attributed) { return bodyWriterInline(attributed, {}); }

QString serializeBodyDocumentToMarkdown(const QList<BodyNode>& nodes) {
  QStringList chunks;
  // The content columns of the open list levels: a nested item starts at its
  // parent's, or Markdown reads it as the parent's text.
  std::vector<int> columns;
  // An empty paragraph has no Markdown and is left out, but after the last
  // list item, where pairs of blank lines keep them.
  auto isEmptyParagraph = [&](qsizetype n) {
    const auto* paragraph = std::get_if<BodyParagraph>(&nodes[n].content);
    return paragraph != nullptr && paragraph->blockType == BodyBlockType::Paragraph && paragraph->text.isEmpty();
  };
  qsizetype trailing = nodes.size();
  while (trailing > 0 && isEmptyParagraph(trailing - 1)) --trailing;
  const bool keepTrailing = trailing > 0 && std::holds_alternative<BodyListItem>(nodes[trailing - 1].content);
  const qsizetype end = keepTrailing ? nodes.size() : trailing;
  qsizetype previousWritten = -1;
  for (qsizetype n = 0; n < end; ++n) {
    if (n < trailing && isEmptyParagraph(n)) continue;
    // The next node written, if any.
    qsizetype following = n + 1;
    while (following < trailing && isEmptyParagraph(following)) ++following;
    const bool last = following >= end;
    const BodyNodeContent& content = nodes[n].content;
    QString chunk;
    if (const auto* paragraph = std::get_if<BodyParagraph>(&content)) {
      const int level = bodyHeaderLevel(paragraph->blockType);
      // A heading of level 1 or 2 holds lines underlined (see body_document.h).
      const QString lines = level == 1 || level == 2 ? bodyInlineMarkdown(paragraph->text) : QString();
      if (lines.contains(u'\n')) {
        chunk = lines + u'\n' + QString(3, level == 1 ? u'=' : u'-');
      } else if (level > 0) {
        chunk = QString(level, u'#') + u' ' + bodyWriterInline(paragraph->text, {.singleLine = true});
      } else if (paragraph->blockType == BodyBlockType::Blockquote) {
        QStringList lines = bodyInlineMarkdown(paragraph->text).split(u'\n');
        for (QString& line : lines) line.prepend(QStringLiteral("> "));
        chunk = lines.join(u'\n');
      } else if (paragraph->blockType == BodyBlockType::Code) {
        // In code a line is a line, whichever kind of break ends it.
        const QString code = QString(paragraph->text.text())
                                 .replace(QChar(kBodyHardBreak), bodyLineBreakMarkdown(kBodyHardBreak, BodyLineBreakPlace::Code));
        const QString fence(std::max(3, bodyWriterLongestRun(code, u'`') + 1), u'`');
        chunk = fence + u'\n' + code + u'\n' + fence;
      } else {
        chunk = bodyInlineMarkdown(paragraph->text);
      }
      if (!last) chunk += u'\n';
    } else if (const auto* item = std::get_if<BodyListItem>(&content)) {
      const auto indent = static_cast<size_t>(std::max(0, item->indent));
      columns.resize(std::min(columns.size(), indent));
      int column = columns.empty() ? 2 : columns.back();
      QString line(column, u' ');
      // A level with no item of its own (a list whose first item is a list)
      // is an item that starts with the nested list on the same line.
      while (columns.size() < indent) {
        line += QStringLiteral("- ");
        column += 2;
        columns.push_back(column);
      }
      const QString marker = item->type == BodyListType::Ordered ? QStringLiteral("1.") : QStringLiteral("*");
      const int contentColumn = column + static_cast<int>(marker.size()) + 1;
      columns.push_back(contentColumn);
      QStringList lines = bodyWriterInline(item->text, {.taskBox = true}).split(u'\n');
      for (qsizetype l = 1; l < lines.size(); ++l) lines[l].prepend(QString(contentColumn, u' '));
      chunk = line + marker + u' ' + lines.join(u'\n');
      // An empty item cannot interrupt the text of the item before it.
      const BodyListItem* previous = previousWritten < 0 ? nullptr : std::get_if<BodyListItem>(&nodes[previousWritten].content);
      if (item->text.isEmpty() && previous != nullptr && !previous->text.isEmpty())
        chunk.prepend(u'\n');
      const BodyListItem* next = last ? nullptr : std::get_if<BodyListItem>(&nodes[following].content);
      // A blank line ends a list before another kind of list, but not before
      // one nested in this item: an empty item would end there.
      if (!last && (next == nullptr || (next->type != item->type && next->indent <= item->indent))) chunk += u'\n';
    } else if (const auto* image = std::get_if<BodyImage>(&content)) {
      QString alt;
      for (const QChar c : image->alt) {
        // The storefront reads the description as Markdown: every ASCII
        // punctuation character is escaped, so it shows as typed.
        if (c.unicode() < 128 && std::ispunct(c.unicode()) != 0) alt += u'\\';
        alt += isBodyLineBreak(c) ? QChar(u' ') : c;
      }
      // Each image stays a paragraph of its own.
      chunk = QStringLiteral("\n![") + alt + QStringLiteral("](") + bodyWriterDestination(image->url) + QStringLiteral(")\n");
    } else {
      chunk = QStringLiteral("---");
    }
    if (!std::holds_alternative<BodyListItem>(content)) columns.clear();
    chunks.append(chunk);
    previousWritten = n;
  }
  return chunks.join(u'\n');
}

QString serializeBodyDocumentToMarkdown(const BodyDocument& document) {
  return serializeBodyDocumentToMarkdown(document.nodes());
}

}  // namespace ravureda
