/*
 * Bytes go through one stateful UTF-8 decoder, are cut into lines, and each line either adds to
 * the pending data or ends a message. The unfinished character, line and data stay in the members
 * between calls, so one decoder serves one body: its chunks go to feed() in order, then finish()
 * once.
 */
#include "transmit_client/sse_decoder.h"

namespace transmit {

void SseDecoder::feed(QByteArrayView bytes, std::vector<MessageEvent>& out) {
  const QString text = utf8_.decode(bytes);
  if (utf8_.hasError()) throw SseDecodeError("malformed UTF-8 in the event stream");
  splitLines(text, out);
}

void SseDecoder::finish(std::vector<MessageEvent>& out) {
  if (!partialLine_.isEmpty()) {
    const QString line = std::exchange(partialLine_, QString());
    parseLine(line, out);
  }
  afterCr_ = false;
  data_.clear();
}

void SseDecoder::splitLines(const QString& text, std::vector<MessageEvent>& out) {
  qsizetype start = 0;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (c != u'\n' && c != u'\r') {
      afterCr_ = false;
      continue;
    }
    // For "a\r\n" the CR ends line "a" and the LF, standing at `start`, is skipped; otherwise it
    // would count as an empty line and dispatch the data early.
    if (c == u'\n' && afterCr_ && i == start) {
      // Second half of a CRLF whose CR ended the previous line.
      afterCr_ = false;
      start = i + 1;
      continue;
    }
    QString line = partialLine_.isEmpty() ? text.mid(start, i - start)
                                          : std::exchange(partialLine_, QString()).append(QStringView(text).mid(start, i - start));
    afterCr_ = c == u'\r';
    start = i + 1;
    parseLine(line, out);
  }
  if (start < size) partialLine_ += QStringView(text).mid(start);
}

void SseDecoder::parseLine(const QString& line, std::vector<MessageEvent>& out) {
  if (line.isEmpty()) {
    // An empty line with no data pending yields nothing, so the blank line after a comment adds no
    // second event.
    if (data_.isEmpty()) return;
    const QString trimmed = std::exchange(data_, QString()).trimmed();
    out.push_back(MessageEvent{trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)});
    return;
  }
  if (line.startsWith(u':')) {
    out.push_back(MessageEvent{});
    return;
  }
  const qsizetype colon = line.indexOf(u':');
  if (colon < 0) {
    processField(line, QString());
    return;
  }
  QStringView value = QStringView(line).mid(colon + 1);
  if (value.startsWith(u' ')) value = value.mid(1);
  processField(line.left(colon).trimmed(), value.toString());
}

void SseDecoder::processField(const QString& name, const QString& value) {
  if (name != u"data") return;
  // Lines "data: a" and "data: b" give "a\nb".
  if (!data_.isEmpty()) data_ += u'\n';
  data_ += value;
}

}  // namespace transmit
