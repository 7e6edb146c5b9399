#pragma once
// Local copies of the remote audio attachments a strip plays: a plain GET of
// the address (bounded), written to a file of its own, removed when the
// player lets it go. The strip asks; the copies own the requests and the
// files.

#include "quelva/core/cancel_token.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// Where a copy of a remote audio goes: `folder` + "/play_" + the time in ms
// + "_" + the value's hash + "." + the extension ("m4a", "mp3", "wav" by
// the ending it contains, tested in that order, else "audio"); none for a
// value that is not an http(s) address.
[[nodiscard]] std::optional<QString> audioAttachmentLocalPath(const QString& value, qint64 nowMs,
                                                              const QString& folder);

class AttachmentAudioCopies final : public QObject {
  Q_OBJECT

 public:
  // `folder` empty: the system's temporary folder. A copy larger than
  // `maxBytes` is not made (the audio plays from its address).
  AttachmentAudioCopies(QString folder, qint64 maxBytes, QObject* parent = nullptr);
  ~AttachmentAudioCopies() override;

  // The copy's path; none for a value that is not an http(s) address, a
  // status other than 200, a failed download or write.
  QCoro::Task<std::optional<QString>> copy(QString value);
  void remove(const QString& path);

 private:
  static QCoro::Task<std::optional<QString>> download(QPointer<AttachmentAudioCopies> self, QString value);

  QString folder_;
  qint64 maxBytes_;
  quelva::CancelToken downloads_;
  quelva::HttpClient* http_ = nullptr;
};

}  // namespace ravureda
