/*
 * Builds the preview card, plays the recording from a file, and turns the buttons into an answer
 * for the waiting caller. The player reports its state, position and duration by signals; each
 * handler stores the value and calls render(), which redraws from those fields and ready_. Loading
 * and saving run as coroutines that hold the dialog only through a QPointer and check it after a
 * wait before touching members. showRecordAudioPreviewDialog waits for the closed signal and then
 * reads the answer, so attach() and discard() set it before they dismiss.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_preview_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_dialog.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_upload_io.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>

namespace ravureda {

namespace {

// Looked up on each call instead of stored, so that a text fetched after a language change comes
// from the new translations.
const auto& previewTexts() {
  return LocaleSettings::instance().currentTranslations().app().stores().views().aiTools().recordAudioPreview();
}

QString previewClock(qint64 ms) { return recordAudioClockText(std::chrono::milliseconds(ms)); }

}  // namespace

RecordAudioPreviewDialog::RecordAudioPreviewDialog(QWidget* context, quelva::QuelvaUploadFile file,
                                                   RecordAudioPreviewParams params)
    : ModalOverlay(context, false), file_(std::move(file)), params_(std::move(params)) {
  setObjectName(QStringLiteral("recordAudioPreviewDialog"));
  // An empty std::function throws when called, and params_.players() is called further down, so
  // the default is put in first.
  if (!params_.players) params_.players = [] { return makeSystemAudioPlayer(); };
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // Of the 448, 400 is left for the content: the column below takes a margin of 24 on each side.
  card()->setMaximumWidth(scale.px(400 + 48));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(16));

  column->addWidget(new LineIconWidget(LineIcon::equalizer, theme.colorScheme.primary, 32), 0, Qt::AlignHCenter);
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("previewTitle"));
  // The recording it offers is the merchant's until attached or let go.
  nameDraft(title_);
  markEdited(this);
  title_->setAlignment(Qt::AlignHCenter);
  title_->setFont(scale.font(theme.textTheme.headlineSmall));
  column->addWidget(title_);
  description_ = new QLabel;
  description_->setObjectName(QStringLiteral("previewDescription"));
  description_->setWordWrap(true);
  description_->setFont(scale.font(theme.textTheme.bodyMedium));
  description_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  column->addWidget(description_);
  column->addSpacing(scale.px(4));

  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("previewPanel"));
  panel->setAttribute(Qt::WA_StyledBackground);
  QColor panelColour = theme.colorScheme.surfaceContainerHighest;
  panelColour.setAlphaF(0.65);
  // The selector names the panel by its object name, so the background and the rounded corners
  // don't pass on to the labels and buttons inside it.
  panel->setStyleSheet(QStringLiteral("QWidget#previewPanel { background: %1; border-radius: %2px; }")
                           .arg(cssColor(panelColour))
                           .arg(scale.px(16)));
  auto* panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(scale.margins(14));
  panelColumn->setSpacing(scale.px(10));
  auto* row = new QHBoxLayout;
  row->setSpacing(scale.px(12));
  playButton_ = new QToolButton;
  playButton_->setObjectName(QStringLiteral("previewPlay"));
  playButton_->setFixedSize(scale.px(48), scale.px(48));
  playButton_->setIconSize(QSize(scale.px(32), scale.px(32)));
  const QColor container = theme.colorScheme.primaryContainer.isValid() ? theme.colorScheme.primaryContainer
                                                                        : theme.colorScheme.primary;
  // The radius of 24 is half of the button's 48, which makes the button a circle; a change to one
  // needs a change to the other.
  playButton_->setStyleSheet(QStringLiteral("QToolButton#previewPlay { background: %1; border: none;"
                                            " border-radius: %2px; } QToolButton#previewPlay:disabled { background: %3; }")
                                 .arg(cssColor(container))
                                 .arg(scale.px(24))
                                 .arg(cssColor(theme.colorScheme.surfaceContainerHigh)));
  connect(playButton_, &QToolButton::clicked, this, &RecordAudioPreviewDialog::togglePlay);
  row->addWidget(playButton_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(4));
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("previewStatus"));
  status_->setWordWrap(true);
  status_->setFont(scale.font(theme.textTheme.titleSmall));
  texts->addWidget(status_);
  time_ = new QLabel;
  time_->setObjectName(QStringLiteral("previewTime"));
  QFont timeFont = scale.font(theme.textTheme.bodySmall);
  time_->setFont(timeFont);
  time_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  texts->addWidget(time_);
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("previewProgress"));
  progress_->setTextVisible(false);
  // The bar counts in thousandths of the recording, not in milliseconds, so the range stays fixed
  // while the duration is still unknown; render() does the conversion.
  progress_->setRange(0, 1000);
  progress_->setFixedHeight(scale.px(4));
  progress_->setStyleSheet(QStringLiteral("QProgressBar#previewProgress { background: %1; border: none; border-radius: %3px; }"
                                          " QProgressBar#previewProgress::chunk { background: %2; border-radius: %3px; }")
                               .arg(cssColor(theme.colorScheme.surfaceContainerHigh))
                               .arg(cssColor(theme.colorScheme.primary))
                               .arg(scale.px(2)));
  texts->addWidget(progress_);
  row->addLayout(texts, 1);
  saveCopy_ = new QToolButton;
  saveCopy_->setObjectName(QStringLiteral("previewSaveCopy"));
  setThemeRole(saveCopy_, ThemeRole::iconButton);
  saveCopy_->setIcon(lineIcon(LineIcon::download, theme.colorScheme.onSurface, scale.px(18)));
  connect(saveCopy_, &QToolButton::clicked, this, &RecordAudioPreviewDialog::download);
  row->addWidget(saveCopy_);
  panelColumn->addLayout(row);
  hint_ = new QWidget;
  auto* hintRow = new QHBoxLayout(hint_);
  hintRow->setContentsMargins(0, 0, 0, 0);
  hintRow->setSpacing(scale.px(8));
  hintRow->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.colorScheme.primary, 18), 0, Qt::AlignTop);
  hintText_ = new QLabel;
  hintText_->setObjectName(QStringLiteral("previewHint"));
  hintText_->setWordWrap(true);
  hintText_->setFont(scale.font(theme.textTheme.bodySmall));
  hintRow->addWidget(hintText_, 1);
  panelColumn->addWidget(hint_);
  column->addWidget(panel);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(scale.px(8));
  notNow_ = new QPushButton;
  notNow_->setObjectName(QStringLiteral("previewNotNow"));
  setThemeRole(notNow_, ThemeRole::textButton);
  connect(notNow_, &QPushButton::clicked, this, &RecordAudioPreviewDialog::discard);
  attach_ = new QPushButton;
  attach_->setObjectName(QStringLiteral("previewAttach"));
  setThemeRole(attach_, ThemeRole::filledButton);
  attach_->setIcon(lineIcon(LineIcon::attachFile, theme.colorScheme.onPrimary, scale.px(18)));
  connect(attach_, &QPushButton::clicked, this, &RecordAudioPreviewDialog::attach);
  actions->addWidget(notNow_);
  actions->addStretch(1);
  actions->addWidget(attach_);
  column->addLayout(actions);

  // Bound only after every label and button exists, since the callback uses them all. It ends with
  // render() because the status text and the play button's accessible name depend on the playback
  // state and are set only there. render() doesn't touch player_, so it may run before the player
  // is made below.
  bindTexts(this, [this] {
    const auto& t = previewTexts();
    title_->setText(t.recording());
    description_->setText(t.listenWantDoubleCheck());
    hintText_->setText(t.stillAttachAudioSave());
    saveCopy_->setToolTip(t.saveCopy());
    notNow_->setText(t.notNow());
    attach_->setText(t.attach());
    render();
  });

  // The three signals are connected before setSource starts, so a state or duration reported while
  // the file loads is not lost.
  player_ = params_.players();
  AudioPlayer* player = player_.get();
  connect(player, &AudioPlayer::stateChanged, this, [this](AudioPlayerState state) {
    playerState_ = state;
    render();
  });
  connect(player, &AudioPlayer::positionChanged, this, [this](qint64 ms) {
    positionMs_ = ms;
    render();
  });
  connect(player, &AudioPlayer::durationChanged, this, [this](qint64 ms) {
    durationMs_ = ms;
    render();
  });
  // Shows the not-ready state before loading begins. When the temporary copy can't be written,
  // setSource returns without another render(), and this is the view that stays: play button
  // disabled, hint visible.
  render();
  (void)setSource(this);
}

RecordAudioPreviewDialog::~RecordAudioPreviewDialog() {
  // The order matters. The player is cut off first, so nothing it emits while going away calls
  // back into a dialog that is being destroyed. It is destroyed next, and only then is the file it
  // was playing deleted.
  if (player_) player_->disconnect(this);
  player_.reset();
  if (previewPath_) deleteTempPreviewFile(*previewPath_);
}

// Brings the whole playback row in line with ready_, playerState_, positionMs_ and durationMs_. It
// changes none of them, so it can be called after any change and as often as needed.
void RecordAudioPreviewDialog::render() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& t = previewTexts();
  const bool playing = playerState_ == AudioPlayerState::playing;
  const QString status = !ready_ ? t.previewCantPlayDevice() : (playing ? t.playing() : t.tapPlayListen());
  status_->setText(status);
  playButton_->setEnabled(ready_);
  // The button shows only an icon, so the status text doubles as its name for screen readers.
  playButton_->setAccessibleName(status);
  playButton_->setIcon(lineIcon(playing ? LineIcon::pause : LineIcon::play, theme.colorScheme.onPrimaryContainer,
                                scale.px(32)));
  time_->setText(previewClock(positionMs_) + QStringLiteral(" / ") +
                 (durationMs_ ? previewClock(*durationMs_) : QStringLiteral("--:--")));
  // A duration of 0 hides the bar like an unknown one, which also keeps the division below from
  // dividing by zero.
  const bool showProgress = ready_ && durationMs_ && *durationMs_ >= 1;
  progress_->setVisible(showProgress);
  if (showProgress) {
    // The clamp holds the bar at its end if the player reports a position past the duration. For
    // example, 1,500 ms of 6,000 ms is a share of 0.25 and a value of 250.
    const double share = std::clamp(static_cast<double>(positionMs_) / static_cast<double>(*durationMs_), 0.0, 1.0);
    progress_->setValue(static_cast<int>(share * 1000));
  }
  hint_->setVisible(!ready_);
}

// Static, with the dialog passed as a QPointer, because the dialog can be destroyed while the
// player is loading. It starts inside the constructor, so `self` is valid up to the first
// co_await.
QCoro::Task<void> RecordAudioPreviewDialog::setSource(QPointer<RecordAudioPreviewDialog> self) {
  const std::optional<QString> path = writeBytesToTempAudioFile(self->file_.bytes, self->file_.name);
  if (!path) co_return;  // stays not ready
  // Stored before the first wait, so that the destructor deletes the file even when the dialog
  // goes while the player is still loading it.
  self->previewPath_ = path;
  AudioPlayer* player = self->player_.get();
  const QString mime = QStringLiteral("audio/wav");
  bool set = false;
  // C++ doesn't allow co_await inside a catch handler, so the handler only notes that the URL
  // should be tried and the second attempt follows after it.
  bool tryFileUrl = false;
  try {
    co_await player->setSourceFile(*path, mime);
    set = true;
  } catch (const AudioPlayerError& error) {
    // One platform's player takes only a file URL; kept behind its code.
    tryFileUrl = error.code == QLatin1String("DarwinAudioError");
  } catch (...) {  // NOLINT(bugprone-empty-catch): not ready is what the view shows
  }
  // The dialog owns the player, so `player` may be used again only while the dialog still exists.
  if (tryFileUrl && self) {
    try {
      const QUrl url(QStringLiteral("file://") + *path);
      co_await player->setSourceUrl(url, mime);
      set = true;
    } catch (...) {  // NOLINT(bugprone-empty-catch): not ready is what the view shows
    }
  }
  // Success and failure both arrive here, and so does a load that outlived its dialog, which has
  // nothing left to update.
  if (!self) co_return;
  self->ready_ = set;
  self->render();
}

void RecordAudioPreviewDialog::togglePlay() {
  if (!ready_) return;
  if (playerState_ == AudioPlayerState::playing) {
    player_->pause();
    return;
  }
  // Within the last 100 ms, pressing play starts over instead of playing a scrap of sound: with a
  // duration of 5,000 ms, a position of 4,900 rewinds and 4,899 goes on from there. While the
  // duration is unknown, only the completed state rewinds.
  const bool nearEnd = durationMs_ && *durationMs_ > 0 && positionMs_ >= *durationMs_ - 100;
  if (playerState_ == AudioPlayerState::completed || nearEnd) player_->seek(0);
  player_->resume();
}

void RecordAudioPreviewDialog::attach() {
  // Set before dismiss(), because the caller waiting for the close reads the answer afterwards; an
  // answer still unset would look like a dialog closed another way.
  answer_ = true;
  dismiss();
}

void RecordAudioPreviewDialog::discard() {
  answer_ = false;
  dismiss();
}

void RecordAudioPreviewDialog::download() {
  // Nobody awaits the task started below, so saveCopy has to catch its own exceptions and report
  // them in the dialog.
  if (file_.bytes.isEmpty()) return;
  (void)saveCopy(this);
}

QCoro::Task<void> RecordAudioPreviewDialog::saveCopy(QPointer<RecordAudioPreviewDialog> self) {
  const QString name = self->file_.name;
  // Only the last extension is cut, since saveAudioCopy adds ".wav" itself: "note.wav" gives
  // "note", "a.b.wav" gives "a.b", and a name without a dot stays whole.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot < 0 ? name : name.left(dot);
  FileShareService& share = fileShareOrNative(self->params_.share);
  try {
    const QByteArray bytes = self->file_.bytes;
    const std::optional<QString> place = co_await saveAudioCopy(share, bytes, base);
    // The save can outlast the dialog, and a closed dialog may not be deleted yet, so both are
    // checked before a message is shown over it. No place means that the merchant gave up, which
    // needs no message.
    if (!self || self->isClosed() || !place) co_return;
    // Fetched after the wait, as the language may have changed in the meantime.
    const auto& t = previewTexts();
    SnackbarContextX::showSnackBar(self, place->isEmpty() ? t.recordingSaved() : t.saved(isolatedText(*place)));
  } catch (...) {
    const QString text = errorText(std::current_exception());
    if (self && !self->isClosed()) SnackbarContextX::showErrorSnackBar(self, previewTexts().couldntSave(text));
  }
}

RecordAudioPreviewDialog* openRecordAudioPreviewDialog(QWidget* context, quelva::QuelvaUploadFile file,
                                                       RecordAudioPreviewParams params) {
  if (file.bytes.isEmpty()) return nullptr;
  return new RecordAudioPreviewDialog(context, std::move(file), std::move(params));
}

QCoro::Task<std::optional<bool>> showRecordAudioPreviewDialog(QWidget* context, quelva::QuelvaUploadFile file,
                                                              RecordAudioPreviewParams params) {
  // Held by a QPointer because the dialog deletes itself once closed, possibly before this
  // coroutine goes on.
  QPointer<RecordAudioPreviewDialog> dialog = openRecordAudioPreviewDialog(context, std::move(file), std::move(params));
  if (!dialog) co_return std::optional<bool>(false);
  // Nothing suspends between opening the dialog and this wait, so the signal can't be missed.
  co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // Copied out while the dialog still exists. If it is already gone, the result is none, the same
  // as for a close without a choice.
  std::optional<bool> answer = dialog ? dialog->answer() : std::nullopt;
  co_return answer;
}

}  // namespace ravureda

#include "moc_record_audio_preview_dialog.cpp"
