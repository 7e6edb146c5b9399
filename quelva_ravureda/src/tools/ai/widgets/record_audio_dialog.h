#pragma once
// The composers' "Record audio" dialog: one tap starts recording from the
// microphone, a second stops it; the recording is turned into a 16-bit WAV,
// a copy goes to the merchant's files at once, and it can be heard, saved
// again, removed, or saved as an audio attachment (uploaded to "/ai/audio").
//
// While recording, neither Escape nor a tap outside closes it and it has no
// close button. A close during an upload cancels the upload; nothing is
// attached.

#include "quelva/attachments/attachment.h"
#include "quelva/core/cancel_token.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;

namespace quelva {
class FileService;
}

namespace ravureda {

class AudioRecorder;
class FileShareService;
class ProgressSpinner;

struct RecordAudioDialogParams {
  quelva::FileService* files = nullptr;
  // None: the process-wide recorder.
  AudioRecorder* recorder = nullptr;
  // None: the system player.
  AudioPlayerFactory players;
  // None: the desktop's save dialog.
  FileShareService* share = nullptr;
  // Whether the microphone may be used; none: requestMicPermission.
  std::function<QCoro::Task<bool>()> permission;
};

enum class RecordAudioState { idle, recording, stopped };

// What went wrong, kept rather than its text so that the message shown
// follows a language switch: the dialog's box and its snack bars (the error's
// and the save's) word it each time they draw it.
enum class RecordAudioProblem {
  micPermission,
  failedStart,
  pathNotSet,
  producedNoFile,
  couldNotPrepare,
  failedStop,
  uploadFailed,
};

struct RecordAudioError {
  RecordAudioProblem problem;
  // The failure behind the problems that name one.
  std::exception_ptr cause;
};

// The error's text in the current language.
[[nodiscard]] QString recordAudioErrorText(const RecordAudioError& error);

class RecordAudioDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  RecordAudioDialog(QWidget* context, RecordAudioDialogParams params);
  ~RecordAudioDialog() override;

  [[nodiscard]] RecordAudioState state() const { return state_; }
  // The error shown, in the current language.
  [[nodiscard]] std::optional<QString> error() const;
  [[nodiscard]] bool uploading() const { return uploading_; }
  [[nodiscard]] const std::optional<QByteArray>& recordedBytes() const { return recordedBytes_; }
  [[nodiscard]] timing::Duration elapsed() const { return elapsed_; }
  [[nodiscard]] timing::Duration recordedDuration() const { return recordedDuration_; }
  // One audio attachment after Save; none otherwise.
  [[nodiscard]] const std::optional<QList<quelva::Attachment>>& attachments() const { return attachments_; }
  [[nodiscard]] AudioPlayer* previewPlayer() const { return player_.get(); }

  // The big button: start while idle, stop while recording.
  void toggleRecording();
  void togglePreviewPlay();
  void save();
  void saveToDevice();
  void remove();
  // The close button; nothing while recording.
  void cancel();

  [[nodiscard]] QToolButton* closeButton() const { return closeButton_; }
  [[nodiscard]] QAbstractButton* recordButton() const { return recordButton_; }
  [[nodiscard]] QLabel* errorLabel() const { return errorLabel_; }
  [[nodiscard]] QLabel* elapsedLabel() const { return elapsedLabel_; }
  [[nodiscard]] QLabel* hintLabel() const { return hintLabel_; }
  [[nodiscard]] QToolButton* playButton() const { return playButton_; }
  [[nodiscard]] QPushButton* removeButton() const { return removeButton_; }
  [[nodiscard]] QPushButton* downloadButton() const { return downloadButton_; }
  [[nodiscard]] QPushButton* saveButton() const { return saveButton_; }
  // Shown on Save while the upload runs.
  [[nodiscard]] ProgressSpinner* saveSpinner() const;

 signals:
  void attached(QList<quelva::Attachment> attachments);

 private:
  static QCoro::Task<void> startRecording(QPointer<RecordAudioDialog> self);
  static QCoro::Task<void> stopRecording(QPointer<RecordAudioDialog> self);
  static QCoro::Task<void> initPreviewPlayer(QPointer<RecordAudioDialog> self, QByteArray wav);
  static QCoro::Task<void> upload(QPointer<RecordAudioDialog> self, QByteArray bytes);
  static QCoro::Task<void> saveBytesToDevice(QPointer<RecordAudioDialog> self, QByteArray bytes);
  void failTo(RecordAudioError error, bool snack);
  void render();

  RecordAudioDialogParams params_;
  AudioRecorder* recorder_;
  RecordAudioState state_ = RecordAudioState::idle;
  std::optional<QByteArray> recordedBytes_;
  std::optional<QString> recordPath_;
  timing::Duration recordedDuration_{0};
  std::optional<timing::SteadyTime> startedAt_;
  bool uploading_ = false;
  // Cancelled when the dialog closes.
  quelva::CancelToken uploadToken_;
  std::optional<RecordAudioError> error_;
  timing::Timer elapsedTimer_;
  timing::Duration elapsed_{0};
  timing::Timer pulseTimer_;
  std::unique_ptr<AudioPlayer> player_;
  AudioPlayerState playerState_ = AudioPlayerState::stopped;
  std::optional<QList<quelva::Attachment>> attachments_;
  bool busy_ = false;

  QToolButton* closeButton_ = nullptr;
  QWidget* errorBox_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QWidget* recordingBadge_ = nullptr;
  QLabel* elapsedLabel_ = nullptr;
  QAbstractButton* recordButton_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  QWidget* idlePart_ = nullptr;
  QWidget* stoppedPart_ = nullptr;
  QToolButton* playButton_ = nullptr;
  QLabel* durationLabel_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* downloadButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// mm:ss: whole minutes with at least two digits, seconds within the minute.
[[nodiscard]] QString recordAudioClockText(timing::Duration duration);

// Opens the dialog over the overlay layer of `context`; it deletes itself
// when closed.
RecordAudioDialog* showRecordAudioDialog(QWidget* context, RecordAudioDialogParams params);

}  // namespace ravureda
