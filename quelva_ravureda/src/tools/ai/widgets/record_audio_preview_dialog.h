#pragma once
// Asks whether to attach a finished recording: the merchant can listen to
// it, save a copy, then choose Attach or Not now. Nothing is uploaded here;
// the caller uploads after Attach. A tap outside does not close it. The
// preview plays a temporary copy that is deleted when the dialog goes.

#include "quelva/core/quelva_upload_file.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ravureda {

class FileShareService;

struct RecordAudioPreviewParams {
  // None: the system player.
  AudioPlayerFactory players;
  // None: the desktop's save dialog.
  FileShareService* share = nullptr;
};

class RecordAudioPreviewDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  RecordAudioPreviewDialog(QWidget* context, quelva::QuelvaUploadFile file, RecordAudioPreviewParams params);
  ~RecordAudioPreviewDialog() override;

  [[nodiscard]] bool ready() const { return ready_; }
  // True after Attach, false after Not now; none while open or when closed
  // another way.
  [[nodiscard]] const std::optional<bool>& answer() const { return answer_; }
  [[nodiscard]] const std::optional<QString>& previewPath() const { return previewPath_; }
  [[nodiscard]] AudioPlayer* player() const { return player_.get(); }

  void togglePlay();
  void attach();
  void discard();
  void download();

  [[nodiscard]] QToolButton* playButton() const { return playButton_; }
  [[nodiscard]] QLabel* statusLabel() const { return status_; }
  [[nodiscard]] QLabel* timeLabel() const { return time_; }
  [[nodiscard]] QProgressBar* progressBar() const { return progress_; }
  [[nodiscard]] QWidget* hint() const { return hint_; }
  [[nodiscard]] QToolButton* saveCopyButton() const { return saveCopy_; }
  [[nodiscard]] QPushButton* notNowButton() const { return notNow_; }
  [[nodiscard]] QPushButton* attachButton() const { return attach_; }

 private:
  static QCoro::Task<void> setSource(QPointer<RecordAudioPreviewDialog> self);
  static QCoro::Task<void> saveCopy(QPointer<RecordAudioPreviewDialog> self);
  void render();

  quelva::QuelvaUploadFile file_;
  RecordAudioPreviewParams params_;
  std::unique_ptr<AudioPlayer> player_;
  AudioPlayerState playerState_ = AudioPlayerState::stopped;
  qint64 positionMs_ = 0;
  std::optional<qint64> durationMs_;
  bool ready_ = false;
  std::optional<QString> previewPath_;
  std::optional<bool> answer_;

  QToolButton* playButton_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* time_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QWidget* hint_ = nullptr;
  QToolButton* saveCopy_ = nullptr;
  QPushButton* notNow_ = nullptr;
  QPushButton* attach_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* hintText_ = nullptr;
};

// The dialog over the overlay layer of `context`, or none (nothing shown)
// when the file has no bytes. It deletes itself when closed.
RecordAudioPreviewDialog* openRecordAudioPreviewDialog(QWidget* context, quelva::QuelvaUploadFile file,
                                                       RecordAudioPreviewParams params = {});
// The dialog's answer once it closed: false at once for a file without
// bytes.
QCoro::Task<std::optional<bool>> showRecordAudioPreviewDialog(QWidget* context, quelva::QuelvaUploadFile file,
                                                              RecordAudioPreviewParams params = {});

}  // namespace ravureda
