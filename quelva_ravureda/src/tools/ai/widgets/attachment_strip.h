#pragma once
// The row of a prompt's attachments above an AI composer: an add button
// with the preset's menu, the record button slot, and one chip per
// attachment. It is controlled: the caller owns the list, passes it in and
// gets one new list per change (add, record, relabel, remove), computed from
// the list it holds when the pick or dialog completes; it then passes that
// list back with setAttachments. The strip never reorders or drops an
// attachment by itself.
//
// Audio chips play through one player for the whole strip. A remote audio is
// first copied into the temporary folder (at most 50 MB, else it plays from
// its address); the strip deletes its copy when it switches audio and when
// it goes. Of quick taps on different audio chips the last one wins.

#include "quelva/attachments/attachment.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_audio_copies.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_type.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace ravureda {

class AttachmentChip;
class MenuController;

struct AttachmentStripOptions {
  AttachmentTypes types;
  QList<quelva::Attachment> attachments;
  std::function<void(QList<quelva::Attachment>)> onChanged;
  // Height of the chips, side of the buttons and thumbnails.
  int itemSize = 36;
  QMargins padding{8, 8, 8, 8};
  // Shows the record slot after the add button and leaves the "Record"
  // entries out of the menu.
  bool showRecordButton = false;
};

struct AttachmentStripServices {
  AttachmentPickServices picks;
  // None: the system player.
  AudioPlayerFactory players;
  // Fills the record slot; given the strip (which takes what it delivers
  // through appendRecorded) and the item size.
  std::function<QWidget*(class AttachmentStrip& strip, int itemSize)> recordButton;
  // Copies of remote audio larger than this play from their address.
  qint64 maxAudioDownloadBytes = 50LL * 1024 * 1024;
  // Where the copies go; empty: the system's temporary folder.
  QString audioCopyFolder;
};

// Audio playback of the strip, for tests and the chips.
struct AttachmentStripAudio {
  std::optional<QString> playingValue;
  qint64 positionMs = 0;
  std::optional<qint64> durationMs;
};

class AttachmentStrip final : public QWidget {
  Q_OBJECT

 public:
  AttachmentStrip(AttachmentStripOptions options, AttachmentStripServices services, QWidget* parent = nullptr);
  ~AttachmentStrip() override;

  // The caller's new list; the chips are rebuilt from it.
  void setAttachments(QList<quelva::Attachment> attachments);
  [[nodiscard]] const QList<quelva::Attachment>& attachments() const { return options_.attachments; }
  // The kinds by id, a later kind replacing an earlier one of the same id.
  [[nodiscard]] QHash<QString, AttachmentTypePtr> typeMap() const;
  // The menu's kinds, in preset order.
  [[nodiscard]] AttachmentTypes menuTypes() const;

  // The operations the buttons and chips run.
  void add(const AttachmentTypePtr& type);
  void appendRecorded(const QList<quelva::Attachment>& recorded);
  void editLabel(int index);
  void remove(int index);
  void toggleAudioPlayPause(const QString& value);

  [[nodiscard]] const AttachmentStripAudio& audio() const { return audio_; }
  [[nodiscard]] AudioPlayer* player() const { return player_.get(); }
  // The copy of the remote audio now played; none when it plays from its
  // address or nothing plays.
  [[nodiscard]] const std::optional<QString>& localAudioCopy() const { return localCopy_; }
  // Switches still downloading or loading, superseded ones included.
  [[nodiscard]] int pendingAudioSwitches() const { return pendingSwitches_; }

  [[nodiscard]] QToolButton* addButton() const { return addButton_; }
  [[nodiscard]] MenuController* addMenu() const { return menu_; }
  [[nodiscard]] QWidget* recordSlot() const { return recordSlot_; }
  [[nodiscard]] QList<AttachmentChip*> chips() const { return chips_; }

 private:
  static QCoro::Task<void> runAdd(QPointer<AttachmentStrip> self, AttachmentTypePtr type);
  static QCoro::Task<void> runEditLabel(QPointer<AttachmentStrip> self, int index, QString initial);
  static QCoro::Task<void> switchAudio(QPointer<AttachmentStrip> self, QString value, std::uint64_t request);
  void report(QList<quelva::Attachment> attachments);
  void rebuildChips();
  void renderAudio();
  void resetAudio();
  void attachAudioListeners();
  void disposeAudioPlayer();
  void dropLocalCopy();
  void loadThumbnail(const QString& url);

  AttachmentStripOptions options_;
  AttachmentStripServices services_;
  std::unique_ptr<AudioPlayer> player_;
  AttachmentStripAudio audio_;
  // Numbers the audio switches: only the newest one may change the state.
  std::uint64_t audioRequest_ = 0;
  friend struct AttachmentStripSwitchEnd;
  int pendingSwitches_ = 0;
  std::optional<QString> localCopy_;
  AttachmentAudioCopies* copies_ = nullptr;
  // Thumbnails by address, kept across rebuilds; a null image: not loadable.
  QHash<QString, QImage> thumbnails_;
  QSet<QString> loading_;
  bool thumbnailsArrived_ = false;

  QScrollArea* scroll_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QToolButton* addButton_ = nullptr;
  MenuController* menu_ = nullptr;
  QWidget* recordSlot_ = nullptr;
  QList<AttachmentChip*> chips_;
};

// One chip, painted: leading picture or icon (play or pause for audio), the
// label, and a remove mark.
class AttachmentChip final : public QWidget {
  Q_OBJECT

 public:
  enum class Leading { picture, brokenPicture, product, store, audio, link, play, pause };

  AttachmentChip(int itemSize, bool audio, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  [[nodiscard]] const QString& label() const { return label_; }
  void setLeading(Leading leading, QImage picture = {});
  [[nodiscard]] Leading leading() const { return leading_; }
  // Audio chips: the filled share of the progress bar, 0 to 1.
  void setProgress(double progress);
  [[nodiscard]] double progress() const { return progress_; }
  [[nodiscard]] bool isAudio() const { return audio_; }

  // Where a tap does what, in the chip's own coordinates.
  [[nodiscard]] QRect leadingRect() const;
  [[nodiscard]] QRect labelRect() const;
  [[nodiscard]] QRect removeRect() const;

  [[nodiscard]] QSize sizeHint() const override;

 signals:
  void editRequested();
  void removeRequested();
  void playRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  [[nodiscard]] int labelWidth() const;

  int itemSize_;
  bool audio_;
  QString label_;
  Leading leading_ = Leading::link;
  QImage picture_;
  double progress_ = 0;
};

// The chip's text: the label when it has a non-blank character, else the
// type's name in the current language (the strip words it again on a
// language change).
[[nodiscard]] QString attachmentChipLabel(const quelva::Attachment& attachment);
// "audio/wav", "audio/mp4", "audio/mpeg" by the ending the address contains,
// tested in that order; none for another.
[[nodiscard]] std::optional<QString> audioAttachmentMimeType(const QString& value);

}  // namespace ravureda
