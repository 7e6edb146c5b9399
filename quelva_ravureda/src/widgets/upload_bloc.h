#pragma once
// The holder behind an upload zone: it sends dropped files one after the
// other to the platform's file storage, with the progress of the file under
// way, and owns the token that cancels a sequence. The zone draws its state.
//
// A second sequence started while one runs goes on beside it with a token
// of its own; cancelling stops every running sequence (nothing more of them
// is uploaded).

#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace quelva {
class FileService;
}

namespace ravureda {

struct DroppedFile;

struct UploadState {
  // Sequences under way.
  int running = 0;
  // The file being sent and its bytes sent and in total (0: not known).
  QString fileName;
  qint64 sent = 0;
  qint64 total = 0;
  bool operator==(const UploadState&) const = default;
};

// How each file is stored.
struct UploadSettings {
  QString folder;
  std::optional<int> maxWidth;
  std::optional<int> maxHeight;
  bool compress = false;
  std::optional<int> quality;  // 80 when compressing without one
};

// What a cancelled sequence throws: the merchant asked for it, so nobody is
// told of a failure.
struct UploadCancelled : std::runtime_error {
  UploadCancelled() : std::runtime_error("upload cancelled") {}
};

struct UploadCancel {};
using UploadEvent = std::variant<UploadCancel>;

class UploadBloc final : public Bloc<UploadState, UploadEvent> {
  Q_OBJECT

 public:
  // `files` outlives the holder.
  explicit UploadBloc(quelva::FileService& files, QObject* parent = nullptr);
  ~UploadBloc() override;

  // Uploads `files` one after the other and gives their public URLs, in
  // order. Throws what the storage threw, or UploadCancelled.
  QCoro::Task<QStringList> upload(QList<DroppedFile> files, UploadSettings settings);
  [[nodiscard]] bool isUploading() const { return state().running > 0; }

 protected:
  QCoro::Task<void> handle(UploadEvent event, Run run) override;

 private:
  quelva::FileService& files_;
  // The tokens of the running sequences, by number.
  quint64 sequences_ = 0;
  QList<std::pair<quint64, quelva::CancelToken>> running_;
};

}  // namespace ravureda
