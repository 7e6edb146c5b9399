#pragma once
// The holder of one picture slot: uploads a picture picked from disk or the
// bytes of an edited one to the platform's storage, reports the fraction
// sent, and keeps the stored address until the slot is cleared.
//
// Every operation is an event, handled in the order given, so every upload
// that ends is reported, one after another. A deletion, a cancel or an
// address set by hand stops the upload under way as it arrives: its request
// is cancelled and its late result reaches no one. Every uploaded state
// carries the next revision (1 for a holder's first), so the same address
// set twice is reported twice. A file picker closed without a choice gives
// back the state from before.

#include "quelva/core/cancel_token.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class StorageService;
}

namespace ravureda {

namespace uploader_event {
struct Upload {};
struct UploadBytes {
  QByteArray bytes;
  std::optional<QString> folder;
};
struct SetUploaded {
  QStringList urls;
};
struct Delete {};
struct Cancel {};
}  // namespace uploader_event
using UploaderEvent = std::variant<uploader_event::Upload, uploader_event::UploadBytes, uploader_event::SetUploaded,
                                   uploader_event::Delete, uploader_event::Cancel>;

class UploaderCubit final : public Bloc<UploaderState, UploaderEvent> {
  Q_OBJECT

 public:
  // The image file the merchant chose, or none when the picker was closed.
  using ImageFilePicker = std::function<QCoro::Task<std::optional<QString>>()>;

  // Without a storage service it takes the client's; without a picker, the
  // system's file dialog for one picture.
  explicit UploaderCubit(quelva::StorageService* storage = nullptr, ImageFilePicker picker = {},
                         QObject* parent = nullptr);
  ~UploaderCubit() override;

  // Starts uploaded with `urls` (revision 1) rather than empty, before anyone
  // listens: the picture a form already has is no new upload.
  void startWith(QStringList urls);

  // Picks one picture from disk and uploads it into the folder "stores".
  void upload() { add(uploader_event::Upload{}); }
  // Uploads encoded picture bytes (PNG, JPEG, GIF, WebP), without a folder
  // unless one is given.
  void uploadImageByte(QByteArray bytes, std::optional<QString> folder = std::nullopt) {
    add(uploader_event::UploadBytes{std::move(bytes), std::move(folder)});
  }
  void setUploaded(QStringList urls) { add(uploader_event::SetUploaded{std::move(urls)}); }
  void deleteImage() { add(uploader_event::Delete{}); }
  void cancel() { add(uploader_event::Cancel{}); }

  [[nodiscard]] int revision() const { return revision_; }

 protected:
  QCoro::Task<void> handle(UploaderEvent event, Run run) override;
  bool admit(const UploaderEvent& event) override;

 private:
  int nextRevision() { return ++revision_; }
  static std::function<void(qint64, qint64)> progressReporter(const Run& run);
  QCoro::Task<void> uploadPicked(Run run, quelva::CancelToken token);
  QCoro::Task<void> uploadBytes(QByteArray bytes, std::optional<QString> folder, Run run, quelva::CancelToken token);
  // The slot after an upload ended: the stored picture, else the failure (logged after `logLine`) or the
  // generic message when nothing was sent.
  void finishUpload(const Run& run, const std::optional<QString>& url, const std::exception_ptr& failure,
                    const QString& logLine);

  quelva::StorageService* storage_;
  ImageFilePicker picker_;
  int revision_ = 0;
  // Carried by the uploads; renewed each time an operation stops them.
  quelva::CancelToken uploads_;
};

// The picture type named by the first bytes: "image/png", "image/jpeg",
// "image/gif", "image/webp"; none for anything else.
[[nodiscard]] std::optional<QString> imageMimeTypeFromBytes(const QByteArray& bytes);

}  // namespace ravureda
