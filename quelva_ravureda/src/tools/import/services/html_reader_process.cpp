/*
 * Sends one document at a time to a child process over its standard input and takes the answer
 * from its standard output, both as a four-byte length, lowest byte first, followed by that many
 * bytes. The child is started on first use and kept between documents. Any failed exchange stops
 * it, because leftover bytes in the pipe would be taken for the next answer.
 */
#include "quelva_ravureda/src/tools/import/services/html_reader_process.h"

#include "modules/module_folder.h"
#include "quelva_ravureda/src/core/app_log.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <csignal>
#include <cstdint>
#include <memory>

namespace ravureda {
namespace {

class HtmlReaderProcess {
 public:
  HtmlReaderProcess() = default;
  HtmlReaderProcess(const HtmlReaderProcess&) = delete;
  HtmlReaderProcess& operator=(const HtmlReaderProcess&) = delete;
  ~HtmlReaderProcess() { stop(); }

  std::optional<QByteArray> read(const QByteArray& utf8) {
    if (!start()) return std::nullopt;
    QByteArray request(4, '\0');
    htmlReaderPutLength(request, static_cast<std::uint32_t>(utf8.size()));
    request += utf8;
    // One deadline covers writing and reading together; starting the process has its own wait
    // before it.
    const QDeadlineTimer deadline(kHtmlReaderTimeout);
    process_->write(request);
    while (process_->bytesToWrite() > 0) {
      if (!process_->waitForBytesWritten(htmlReaderLeft(deadline))) return failed();
    }
    QByteArray reply;
    qsizetype expected = -1;
    // Until four bytes are in, the length is unknown and `expected` stays -1. A prefix of 2C 01 00
    // 00 gives 300, so the loop ends once 304 bytes have arrived.
    while (expected < 0 || reply.size() < expected + 4) {
      // Output may already have arrived during the writes; waiting for more without looking first
      // could run into the deadline with the whole reply at hand.
      if (process_->bytesAvailable() == 0 && !process_->waitForReadyRead(htmlReaderLeft(deadline))) return failed();
      reply += process_->readAll();
      if (expected < 0 && reply.size() >= 4) expected = htmlReaderLength(reply);
    }
    if (reply.size() != expected + 4) return failed();
    return reply.mid(4);
  }

 private:
  static void htmlReaderPutLength(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  static qsizetype htmlReaderLength(const QByteArray& in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return static_cast<qsizetype>(value);
  }
  // Never negative, since Qt's wait functions take -1 as no time limit.
  static int htmlReaderLeft(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
  }

  bool start() {
    if (process_ && process_->state() == QProcess::Running) return true;
    // Clears away a process that has ended, so that a new one can take its place.
    stop();
    // A reader that ends while a document is written to it must not end
    // this program with it.
    static const bool ignored = [] {
      // Only the default action is replaced; a handler set elsewhere in the program stays.
      struct sigaction current {};
      if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
      return true;
    }();
    (void)ignored;
    process_ = std::make_unique<QProcess>();
    // What the parser writes as it ends (its assertion) goes with it; the
    // failure is logged here.
    process_->setStandardErrorFile(QProcess::nullDevice());
    process_->start(QStringLiteral(QUELVA_MODULE_FOLDER "/quelva_html_reader"), {}, QIODevice::ReadWrite);
    if (!process_->waitForStarted(static_cast<int>(kHtmlReaderTimeout.count()))) {
      qCWarning(lcApp).noquote() << "The HTML reader does not start:" << process_->errorString();
      process_.reset();
      return false;
    }
    return true;
  }

  std::optional<QByteArray> failed() {
    // The state has to be read before stop(), which destroys the process object.
    qCWarning(lcApp).noquote() << "The HTML reader could not read a document:"
                               << (process_->state() == QProcess::NotRunning ? "it ended" : "no answer in time");
    stop();
    return std::nullopt;
  }

  void stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
      // End of input lets the child finish by itself; it is killed only if it still runs a second
      // later.
      process_->closeWriteChannel();
      if (!process_->waitForFinished(1000)) {
        process_->kill();
        process_->waitForFinished(1000);
      }
    }
    process_.reset();
  }

  std::unique_ptr<QProcess> process_;
};

}  // namespace

std::optional<QByteArray> readHtmlInReader(const QByteArray& utf8) {
  thread_local HtmlReaderProcess reader;
  return reader.read(utf8);
}

}  // namespace ravureda
