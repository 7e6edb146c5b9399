#pragma once
// One running program per user session: a later start hands its link (or
// just the wish to be shown) to the running program over a local socket and
// exits. The socket lives in the user's private runtime folder, so another
// user can neither receive nor send links.
//
// Wire form: the starting program writes one line, the link's text (empty
// when it has none) and "\n"; the running one answers "ok\n" once taken.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace ravureda {

class AppLinkChannel final : public QObject {
  Q_OBJECT

 public:
  // A hand-over longer than this is not a link: the connection is dropped.
  static constexpr qint64 kMaxLineBytes = 8 * 1024;

  enum class Start {
    handedOver,  // a running program took the link: this run has nothing more to do
    listening,   // this run takes the hand-overs of later starts
    alone,       // neither: later starts cannot reach this run (errorString() tells why)
  };

  explicit AppLinkChannel(QObject* parent = nullptr);
  ~AppLinkChannel() override;

  // What every run does first, before its window: hands `link` over to the
  // program listening on `name`, else listens there itself. Blocks, running
  // the event loop, for as long as the hand-over takes.
  Start start(const QString& name, const std::optional<QUrl>& link);

  // The socket path of this user's program.
  [[nodiscard]] static QString defaultName();

  // Hands `link` to the program listening on `name`; true once it answered.
  // False at once when none listens (no socket file, or one left by a
  // program that was killed), and false when the program does not answer
  // within `timeout`, which counts on the process clock.
  static QCoro::Task<bool> handOver(QString name, std::optional<QUrl> link,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(2));

  // Starts taking hand-overs on `name`, replacing a socket file that no
  // program listens on any more (left by a crash). False when it cannot,
  // also when another program still listens there.
  bool listen(const QString& name);
  [[nodiscard]] QString errorString() const;

 signals:
  void linkReceived(const QUrl& link);
  // Every hand-over, with a link or without: the window should come forward.
  void activationRequested();

 private:
  void accept();
  void readFrom(QLocalSocket* socket);

  QLocalServer* server_;
  QString refusedName_;  // set while listen gave way to a live program
};

}  // namespace ravureda
