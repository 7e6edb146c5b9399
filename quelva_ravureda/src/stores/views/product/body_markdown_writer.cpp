#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace ravureda {
namespace {

// Outermost first: a link holds emphasis, and code holds nothing, since
// Markdown reads no markup inside a code span.
constexpr std::array<BodyAttribution, 6> kBodyWriterOrder{BodyAttribution::Link,      BodyAttribution::Bold,
                                                          BodyAttribution::Italics,   BodyAttribution::Underline,
                                                          BodyAttribution::Strikethrough, BodyAttribution::Code};

QString bodyWriterMarker(BodyAttribution attribution) {
  switch (attribution) {
    case BodyAttribution::Bold: return QStringLiteral("**");
    case BodyAttribution::Italics: return QStringLiteral("*");
    case BodyAttribution::Underline: return QStringLiteral("\u00AC");
    case BodyAttribution::Strikethrough: return QStringLiteral("~");
    default: return {};
  }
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
  if (plain) return url;
  QString out = QStringLiteral("<");
  for (const QChar c : url) {
    if (c == u'<' || c == u'>' || c == u'\\') out += u'\\';
    out += c == u'\n' ? u' ' : c;
  }
  return out + u'>';
}

// Whether "[" at `index` could open a link or image: a later "]" followed by
// "(", "[" or ":" (a reference definition at a line start).
bool bodyWriterBracketOpensLink(const QString& text, qsizetype index) {
  for (qsizetype i = text.indexOf(u']', index + 1); i >= 0; i = text.indexOf(u']', i + 1)) {
    if (i + 1 < text.size() && (text[i + 1] == u'(' || text[i + 1] == u'[' || text[i + 1] == u':')) return true;
  }
  return false;
}

// The plain (not code) characters of `text` in [from, to) escaped so that they
// read back as the same characters. `lineStart` tells whether `from` begins a line.
QString bodyWriterEscape(const QString& text, qsizetype from, qsizetype to) {
  QString out;
  for (qsizetype i = from; i < to; ++i) {
    const QChar c = text[i];
    const bool atLineStart = i == 0 || text[i - 1] == u'\n';
    const bool atLineEnd = i + 1 == text.size() || text[i + 1] == u'\n';
    if (c == u' ' || c == u'\t') {
      // Markdown drops the white space at a line's ends; a reference keeps it.
      qsizetype j = i;
      while (j > 0 && (text[j - 1] == u' ' || text[j - 1] == u'\t')) --j;
      qsizetype k = i;
      while (k + 1 < text.size() && (text[k + 1] == u' ' || text[k + 1] == u'\t')) ++k;
      const bool edge = j == 0 || text[j - 1] == u'\n' || k + 1 == text.size() || text[k + 1] == u'\n';
      if (edge) {
        out += c == u' ' ? QStringLiteral("&#32;") : QStringLiteral("&#9;");
        continue;
      }
      out += c;
      continue;
    }
    switch (c.unicode()) {
      case u'&': out += QStringLiteral("&amp;"); continue;
      case u'<': out += QStringLiteral("&lt;"); continue;
      case u'>': out += QStringLiteral("&gt;"); continue;
      case u'"': out += QStringLiteral("&quot;"); continue;
      case u'\\': case u'*': case u'_': case u'`': case u'~': case 0x00AC:
        out += u'\\';
        out += c;
        continue;
      case u'[':
        if (bodyWriterBracketOpensLink(text, i)) out += u'\\';
        out += c;
        continue;
      case u'#':
        // A heading drops a closing run of number signs.
        if (atLineStart || atLineEnd) out += u'\\';
        out += c;
        continue;
      case u'-': case u'+': case u'=':
        if (atLineStart) out += u'\\';
        out += c;
        continue;
      case u'.': case u')': {
        // "1." or "1)" at a line's start would open a numbered list.
        qsizetype j = i;
        while (j > 0 && text[j - 1].isDigit()) --j;
        if (j < i && (j == 0 || text[j - 1] == u'\n')) out += u'\\';
        out += c;
        continue;
      }
      default:
        break;
    }
    out += c;
  }
  return out;
}

}  // namespace

QString bodyInlineMarkdown(const AttributedText& attributed) {
  const QString& text = attributed.text();
  const qsizetype length = text.size();
  // The attribution set of every character; emphasis never starts or ends on
  // white space, which Markdown would not read as a delimiter.
  std::vector<std::array<bool, 6>> active(static_cast<size_t>(length), std::array<bool, 6>{});
  std::vector<QString> links(static_cast<size_t>(length));
  for (const BodySpan& span : attributed.spans()) {
    int start = span.start;
    int end = span.end;
    const bool emphasis = span.attribution != BodyAttribution::Code && span.attribution != BodyAttribution::Link;
    if (emphasis) {
      while (start < end && text[start].isSpace()) ++start;
      while (end > start && text[end - 1].isSpace()) --end;
    }
    for (int i = start; i < end; ++i) {
      active[static_cast<size_t>(i)][static_cast<size_t>(span.attribution)] = true;
      if (span.attribution == BodyAttribution::Link) links[static_cast<size_t>(i)] = span.url;
    }
  }
  struct Open {
    BodyAttribution attribution;
    QString url;
  };
  std::vector<Open> stack;
  QString out;
  QString code;  // the text of the open code span
  qsizetype plainFrom = 0;
  auto flushPlain = [&](qsizetype to) {
    if (plainFrom < to) out += bodyWriterEscape(text, plainFrom, to);
    plainFrom = to;
  };
  auto close = [&](const Open& open) {
    switch (open.attribution) {
      case BodyAttribution::Code: out += bodyWriterCodeSpan(code); code.clear(); break;
      case BodyAttribution::Link: out += QStringLiteral("](") + bodyWriterDestination(open.url) + u')'; break;
      default: out += bodyWriterMarker(open.attribution); break;
    }
  };
  auto wanted = [&](qsizetype i, const Open& open) {
    if (i >= length) return false;
    const auto& set = active[static_cast<size_t>(i)];
    if (!set[static_cast<size_t>(open.attribution)]) return false;
    return open.attribution != BodyAttribution::Link || links[static_cast<size_t>(i)] == open.url;
  };
  // Emphasis that an inner boundary closed opens again only at the next
  // letter: a delimiter before white space is not read as one.
  auto opensAt = [&](qsizetype i, BodyAttribution attribution) {
    if (!active[static_cast<size_t>(i)][static_cast<size_t>(attribution)]) return false;
    const bool emphasis = attribution != BodyAttribution::Code && attribution != BodyAttribution::Link;
    return !emphasis || !text[i].isSpace();
  };
  bool inCode = false;
  for (qsizetype i = 0; i <= length; ++i) {
    size_t keep = 0;
    while (keep < stack.size() && wanted(i, stack[keep])) ++keep;
    const bool changes = keep < stack.size() || (i < length && [&] {
      for (const BodyAttribution attribution : kBodyWriterOrder) {
        if (!opensAt(i, attribution)) continue;
        const bool open = std::any_of(stack.begin(), stack.end(), [&](const Open& o) { return o.attribution == attribution; });
        if (!open) return true;
      }
      return false;
    }());
    if (changes) {
      if (!inCode) flushPlain(i);
      while (stack.size() > keep) {
        close(stack.back());
        if (stack.back().attribution == BodyAttribution::Code) inCode = false;
        stack.pop_back();
      }
      if (i < length) {
        for (const BodyAttribution attribution : kBodyWriterOrder) {
          if (!opensAt(i, attribution)) continue;
          const bool open = std::any_of(stack.begin(), stack.end(), [&](const Open& o) { return o.attribution == attribution; });
          if (open) continue;
          // An attribution that opens inside a code span closes the code first.
          if (inCode) {
            close(stack.back());
            stack.pop_back();
            inCode = false;
          }
          if (attribution == BodyAttribution::Link) out += u'[';
          else if (attribution != BodyAttribution::Code) out += bodyWriterMarker(attribution);
          else inCode = true;
          stack.push_back(Open{attribution, attribution == BodyAttribution::Link ? links[static_cast<size_t>(i)] : QString()});
        }
        // Code may have closed above while it was still wanted: open it again.
        if (!inCode && active[static_cast<size_t>(i)][static_cast<size_t>(BodyAttribution::Code)] &&
            std::none_of(stack.begin(), stack.end(), [](const Open& o) { return o.attribution == BodyAttribution::Code; })) {
          stack.push_back(Open{BodyAttribution::Code, {}});
          inCode = true;
        }
      }
      plainFrom = i;
    }
    if (i < length && inCode) {
      code += text[i] == u'\n' ? u' ' : text[i];
      plainFrom = i + 1;
    }
  }
  flushPlain(length);
  return out;
}

QString serializeBodyDocumentToMarkdown(const QList<BodyNode>& nodes) {
  QStringList chunks;
  // The content column of the last item at each indent: a nested item starts
  // there, or Markdown reads it as its parent's text.
  std::vector<int> columns;
  for (qsizetype n = 0; n < nodes.size(); ++n) {
    const bool last = n + 1 == nodes.size();
    const BodyNodeContent& content = nodes[n].content;
    QString chunk;
    if (const auto* paragraph = std::get_if<BodyParagraph>(&content)) {
      const QString inlineText = bodyInlineMarkdown(paragraph->text);
      const int level = bodyHeaderLevel(paragraph->blockType);
      if (level > 0) {
        QString line = inlineText;
        line.replace(u'\n', u' ');
        chunk = QString(level, u'#') + u' ' + line;
      } else if (paragraph->blockType == BodyBlockType::Blockquote) {
        QStringList lines = inlineText.split(u'\n');
        for (QString& line : lines) line.prepend(QStringLiteral("> "));
        chunk = lines.join(u'\n');
      } else if (paragraph->blockType == BodyBlockType::Code) {
        const QString& code = paragraph->text.text();
        const QString fence(std::max(3, bodyWriterLongestRun(code, u'`') + 1), u'`');
        chunk = fence + u'\n' + code + u'\n' + fence;
      } else {
        chunk = inlineText;
      }
      if (!last) chunk += u'\n';
    } else if (const auto* item = std::get_if<BodyListItem>(&content)) {
      const int indent = std::max(0, item->indent);
      columns.resize(static_cast<size_t>(indent) + 1, 0);
      int column = indent == 0 ? 2 : columns[static_cast<size_t>(indent) - 1];
      if (column == 0) column = 2 + 2 * indent;
      const QString marker = item->type == BodyListType::Ordered ? QStringLiteral("1.") : QStringLiteral("*");
      const int contentColumn = column + static_cast<int>(marker.size()) + 1;
      columns[static_cast<size_t>(indent)] = contentColumn;
      QStringList lines = bodyInlineMarkdown(item->text).split(u'\n');
      for (qsizetype l = 1; l < lines.size(); ++l) lines[l].prepend(QString(contentColumn, u' '));
      chunk = QString(column, u' ') + marker + u' ' + lines.join(u'\n');
      const BodyListItem* next = last ? nullptr : std::get_if<BodyListItem>(&nodes[n + 1].content);
      if (!last && (next == nullptr || next->type != item->type)) chunk += u'\n';
    } else if (const auto* image = std::get_if<BodyImage>(&content)) {
      QString alt;
      for (const QChar c : image->alt) {
        if (c == u'[' || c == u']' || c == u'\\') alt += u'\\';
        alt += c == u'\n' ? u' ' : c;
      }
      // Each image stays a paragraph of its own.
      chunk = QStringLiteral("\n![") + alt + QStringLiteral("](") + bodyWriterDestination(image->url) + QStringLiteral(")\n");
    } else {
      chunk = QStringLiteral("---");
    }
    if (!std::holds_alternative<BodyListItem>(content)) columns.clear();
    chunks.append(chunk);
  }
  return chunks.join(u'\n');
}

QString serializeBodyDocumentToMarkdown(const BodyDocument& document) {
  return serializeBodyDocumentToMarkdown(document.nodes());
}

}  // namespace ravureda
