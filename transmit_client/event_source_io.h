#pragma once
#include "transmit_client/message_event.h"
#include "transmit_client/sse_decoder.h"
#include "transmit_client/stream_connection.h"
#include "timing/turn_slices.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>

namespace transmit {

// The failure of one connection attempt: refused, unreachable, or answered
// with a status other than 200 ("SSE connection failed: 401") or with a body
// that is not an event stream.
struct SseConnectionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A Content-Type header that announces server-sent events
// ("text/event-stream", in any case, with or without parameters).
[[nodiscard]] bool isEventStreamType(const QString& contentType);

// One attempt at an event stream: a long-lived GET whose body is read as
// server-sent events. It never reconnects; its owner builds a new reader for
// every attempt and decides what a failure means.
//
// The signals are the reader's broadcast streams: a listener sees only what
// is emitted after it connected. After close() nothing is emitted but
// streamClosed(), once.
//
// Bursts go in slices: one chunk of the body may carry hundreds of messages
// (the echoes of a bulk change), each of which its listeners read, apply and
// draw. They are emitted in order, as many in one event as fit within
// kDeliverySlice (at least one), and the rest a slice a turn through the
// thread's one queue of such work (timing/turn_slices.h), behind what was
// queued before them, so that no burst holds the window longer than a frame
// and the screens' own slices take their turns between; a chunk, a decoding
// error or the end of the body that comes while messages wait is told after
// them.
class EventSourceIO final : public QObject {
  Q_OBJECT

 public:
  // Starts the request through `connector` at once.
  EventSourceIO(QUrl url, StreamConnector connector, QObject* parent = nullptr);
  ~EventSourceIO() override;

  // Completes when the server answered 200 with an event stream, throws SseConnectionError when the
  // attempt failed. Settles once; later calls give the same outcome.
  QCoro::Task<void> ready();

  // Final: cancels the request, emits nothing more on message/opened/
  // errorOccurred. A pending ready() then fails.
  void close();

  [[nodiscard]] bool isClosed() const { return closed_; }
  [[nodiscard]] const QUrl& url() const { return url_; }

  // The time one event spends emitting the messages of a burst: half a
  // frame, the other half left to draw them.
  static constexpr std::chrono::milliseconds kDeliverySlice = timing::kTurnSlice;

 signals:
  void message(const transmit::MessageEvent& event);
  void opened();
  // A failed attempt, a decoding error or the end of the body; carries no
  // reason: the owner treats them all as a lost connection.
  void errorOccurred();
  void streamClosed();
  void readySettled();

 private:
  enum class ReadyState { Pending, Done, Failed };

  void connectToServer();
  void cleanup();
  void onResponseStarted(int statusCode, const QString& contentType);
  void onData(const QByteArray& bytes);
  void onFinished(const QString& error);
  void failAttempt(const QString& reason);
  // Queues `events` behind the waiting ones and emits a slice of them;
  // with `thenError` errorOccurred follows the last.
  void deliver(std::vector<MessageEvent>& events, bool thenError = false);
  void deliverSlice();
  void reportError();

  // Deleted from the event loop: the connection may go while it is still
  // inside one of its own signals.
  struct LaterDeleter {
    void operator()(StreamConnection* connection) const;
  };

  const QUrl url_;
  StreamConnector connector_;
  std::unique_ptr<StreamConnection, LaterDeleter> connection_;
  SseDecoder decoder_;
  ReadyState readyState_ = ReadyState::Pending;
  QString readyError_;
  bool open_ = false;
  bool closed_ = false;
  bool ended_ = false;
  // Messages decoded and not emitted yet (see the header's opening).
  std::deque<MessageEvent> waiting_;
  bool errorAfterWaiting_ = false;
  // Inside deliverSlice(), or its next slice queued for a later turn.
  bool delivering_ = false;
  bool sliceQueued_ = false;
};

}  // namespace transmit
