#pragma once
#include "transmit_client/message_event.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <stdexcept>
#include <vector>

namespace transmit {

struct SseDecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns the bytes of an event-stream body into messages. Bytes may be cut
// anywhere: a multi-byte character, or a CR and its LF, split across two
// reads are put back together. Decoding is strict UTF-8: a malformed sequence
// throws SseDecodeError instead of becoming a replacement character.
//
// Only the "data" field shapes a message; "event", "id", "retry" and unknown
// fields are read and dropped, since the service's messages carry their kind
// inside the JSON data.
class SseDecoder {
 public:
  // Appends to `out` every message that the bytes complete.
  void feed(QByteArrayView bytes, std::vector<MessageEvent>& out);
  // The body ended: a last line without terminator is still parsed. Data
  // assembled but not yet dispatched by an empty line is dropped.
  void finish(std::vector<MessageEvent>& out);

 private:
  void splitLines(const QString& text, std::vector<MessageEvent>& out);
  void parseLine(const QString& line, std::vector<MessageEvent>& out);
  void processField(const QString& name, const QString& value);

  QStringDecoder utf8_{QStringDecoder::Utf8};
  QString partialLine_;
  // A CR ended the previous line; an LF right after it (maybe in the next
  // read) belongs to the same terminator.
  bool afterCr_ = false;
  QString data_;
};

}  // namespace transmit
