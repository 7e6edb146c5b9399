#include "quelva_ravureda/src/stores/views/product/body_document.h"

#include <QRandomGenerator>

#include <algorithm>
#include <tuple>

namespace ravureda {

QString bodyMarkdownLineShown(const QString& line) {
  QString shown = line;
  qsizetype backslashes = 0;
  while (backslashes < shown.size() && shown[shown.size() - 1 - backslashes] == u'\\') ++backslashes;
  if (backslashes % 2 == 1) {
    shown.chop(1);
  } else if (shown.endsWith(QStringLiteral("  "))) {
    while (shown.endsWith(u' ')) shown.chop(1);
  }
  shown.replace(bodyLineBreakMarkdown(QChar(kBodyHardBreak), BodyLineBreakPlace::Reference), QStringLiteral("\n"));
  shown.replace(bodyLineBreakMarkdown(QChar(kBodySoftBreak), BodyLineBreakPlace::Reference), QStringLiteral(" "));
  return shown;
}

AttributedText::AttributedText(QString text, QList<BodySpan> spans) : text_(std::move(text)), spans_(std::move(spans)) {
  normalize();
}

void AttributedText::addSpan(BodyAttribution attribution, int start, int end, const QString& url) {
  spans_.append(BodySpan{attribution, start, end, attribution == BodyAttribution::Link ? url : QString()});
  normalize();
}

bool AttributedText::has(BodyAttribution attribution, int position) const {
  return std::any_of(spans_.begin(), spans_.end(), [&](const BodySpan& span) {
    return span.attribution == attribution && span.start <= position && position < span.end;
  });
}

QString AttributedText::linkAt(int position) const {
  for (const BodySpan& span : spans_) {
    if (span.attribution == BodyAttribution::Link && span.start <= position && position < span.end) return span.url;
  }
  return {};
}

void AttributedText::normalize() {
  const int length = static_cast<int>(text_.size());
  QList<BodySpan> kept;
  for (BodySpan span : std::as_const(spans_)) {
    span.start = std::clamp(span.start, 0, length);
    span.end = std::clamp(span.end, 0, length);
    if (span.attribution != BodyAttribution::Link) span.url.clear();
    if (span.start < span.end) kept.append(span);
  }
  std::sort(kept.begin(), kept.end(), [](const BodySpan& a, const BodySpan& b) {
    return std::tie(a.attribution, a.url, a.start, a.end) < std::tie(b.attribution, b.url, b.start, b.end);
  });
  // Two links with different URLs may not overlap: the later one wins where they do.
  QList<BodySpan> merged;
  for (const BodySpan& span : std::as_const(kept)) {
    if (!merged.isEmpty() && merged.last().attribution == span.attribution && merged.last().url == span.url &&
        span.start <= merged.last().end) {
      merged.last().end = std::max(merged.last().end, span.end);
    } else {
      merged.append(span);
    }
  }
  // Bold and italics show nothing on white space at their ends, and Markdown
  // opens and closes them only beside text: they begin and end on text.
  for (BodySpan& span : merged) {
    if (span.attribution != BodyAttribution::Bold && span.attribution != BodyAttribution::Italics) continue;
    while (span.start < span.end && text_[span.start].isSpace()) ++span.start;
    while (span.end > span.start && text_[span.end - 1].isSpace()) --span.end;
  }
  // Code holds no line break (Markdown's code spans cannot): it is split
  // around each one.
  QList<BodySpan> split;
  for (const BodySpan& span : std::as_const(merged)) {
    if (span.attribution != BodyAttribution::Code) {
      split.append(span);
      continue;
    }
    int from = span.start;
    for (int i = span.start; i <= span.end; ++i) {
      if (i < span.end && !isBodyLineBreak(text_[i])) continue;
      if (from < i) split.append(BodySpan{span.attribution, from, i, {}});
      from = i + 1;
    }
  }
  // The pieces keep the order: merged spans of one kind do not overlap.
  split.removeIf([](const BodySpan& span) { return span.start >= span.end; });
  spans_ = std::move(split);
}

BodyBlockType bodyHeaderType(int level) {
  return static_cast<BodyBlockType>(static_cast<int>(BodyBlockType::Header1) + std::clamp(level, 1, 6) - 1);
}

int bodyHeaderLevel(BodyBlockType type) {
  const int offset = static_cast<int>(type) - static_cast<int>(BodyBlockType::Header1);
  return offset >= 0 && offset < 6 ? offset + 1 : 0;
}

namespace {
// A node's id only tells it from the other nodes of the run: a generator of
// this thread, seeded once by the system's, makes them without asking the
// system (or the processor) for fresh randomness at every node, which made
// reading a long body wait on it.
QUuid bodyNodeId() {
  thread_local QRandomGenerator64 ids(QRandomGenerator::system()->generate64());
  QUuid id;
  const quint64 high = ids.generate64();
  const quint64 low = ids.generate64();
  id.data1 = static_cast<uint>(high >> 32);
  id.data2 = static_cast<ushort>(high >> 16);
  // Version 4 (random), variant 1, as QUuid::createUuid makes them.
  id.data3 = static_cast<ushort>((high & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) id.data4[i] = static_cast<uchar>(low >> (8 * i));
  id.data4[0] = static_cast<uchar>((id.data4[0] & 0x3F) | 0x80);
  return id;
}
}  // namespace

BodyNode BodyNode::make(BodyNodeContent content) { return BodyNode{bodyNodeId(), std::move(content)}; }

BodyDocument::BodyDocument(QList<BodyNode> nodes, QObject* parent) : QObject(parent), nodes_(std::move(nodes)) {}

qsizetype BodyDocument::indexOf(const QUuid& id) const {
  for (qsizetype i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].id == id) return i;
  }
  return -1;
}

const BodyNode* BodyDocument::node(const QUuid& id) const {
  const qsizetype index = indexOf(id);
  return index < 0 ? nullptr : &nodes_[index];
}

void BodyDocument::insertNode(qsizetype index, BodyNode node) {
  nodes_.insert(std::clamp<qsizetype>(index, 0, nodes_.size()), std::move(node));
  emit changed();
}

bool BodyDocument::replaceContent(const QUuid& id, BodyNodeContent content) {
  const qsizetype index = indexOf(id);
  if (index < 0) return false;
  nodes_[index].content = std::move(content);
  emit changed();
  return true;
}

bool BodyDocument::removeNode(const QUuid& id) {
  const qsizetype index = indexOf(id);
  if (index < 0) return false;
  nodes_.removeAt(index);
  emit changed();
  return true;
}

bool BodyDocument::moveNode(const QUuid& id, qsizetype toIndex) {
  const qsizetype index = indexOf(id);
  if (index < 0) return false;
  const qsizetype target = std::clamp<qsizetype>(toIndex, 0, nodes_.size() - 1);
  if (target == index) return true;
  nodes_.move(index, target);
  emit changed();
  return true;
}

void BodyDocument::setNodes(QList<BodyNode> nodes) {
  nodes_ = std::move(nodes);
  emit changed();
}

}  // namespace ravureda

#include "moc_body_document.cpp"
