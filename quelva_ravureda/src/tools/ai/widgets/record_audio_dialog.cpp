/*
 * Records a take from the microphone in a modal, plays it back, saves copies to the device and
 * uploads it as an audio attachment. state_ goes from idle to recording to stopped, or back to
 * idle on a failure; render redraws the parts from state_, error_, uploading_ and the player's
 * state, so methods change those first and then call it. The long steps are coroutines that hold
 * the dialog by QPointer, because it can be deleted while they wait. A finished take is kept in
 * memory as WAV bytes, and playback, copies and upload work from those.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_dialog.h"

#include "quelva/core/quelva_upload_file.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/audio/audio_recorder.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_upload_io.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace ravureda {

namespace {

// Looks up the current language on each call. Snack bars keep lambdas that call this again, so a
// reference kept from an earlier call would hold them to the old language.
const auto& recordTexts() {
  return LocaleSettings::instance().currentTranslations().app().stores().views().aiTools().recordAudio();
}

// One period covers one direction, so a full swell and return takes 2400 ticks of
// timing::Duration. With a frame of 50 that makes 48 steps.
constexpr timing::Duration kRecordPulsePeriod{1200};
constexpr timing::Duration kRecordPulseFrame{50};

// The big round button: a microphone while idle; while recording a stop
// mark on a circle that swells and glows with the pulse.
class RecordPulseButton final : public QAbstractButton {
 public:
  explicit RecordPulseButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("recordAudioButton"));
    setCursor(Qt::PointingHandCursor);
    // Room for the largest state: the circle of 120, its swell of 16 and 32 on each side for the
    // glow, 200 in all. Painting is clipped to the widget, so a wider glow in paintEvent needs a
    // larger side here. The fixed size also keeps the dialog's layout still while the circle
    // pulses.
    const int side = UiScale::instance().px(120 + 16 + 2 * 32);
    setFixedSize(side, side);
  }
  void setRecording(bool recording) {
    recording_ = recording;
    update();
  }
  void setPulse(double pulse) {
    pulse_ = pulse;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // While idle the pulse counts as zero, so a value left from the last take doesn't enlarge the
    // microphone's circle.
    const double p = recording_ ? pulse_ : 0.0;
    // The circle is 120 across at p = 0, 128 at 0.5 and 136 at 1, before scaling. The division by
    // two turns that into the radius.
    const double radius = scale.px(120 + 16 * p) / 2.0;
    if (recording_) {
      // The shadow: rings fading out over the blur, starting at the spread.
      const double spread = scale.px(2 + 4 * p);
      const double blur = scale.px(20 + 8 * p);
      QColor glow = theme.colorScheme.error;
      // Eight discs lie on one another and their overlap makes the glow densest near the circle.
      // The alpha falls from 0.1 at step 0 over 0.05 at step 4 to 0.0125 at step 7. At p = 1 the
      // last disc has a radius of 68 + 6 + 28 * 0.875 / 2 = 86.25 before scaling, which fits the
      // half side of 100.
      for (int step = 0; step < 8; ++step) {
        const double t = step / 8.0;
        glow.setAlphaF(0.4 * (1 - t) / 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        const double r = radius + spread + blur * t / 2;
        painter.drawEllipse(centre, r, r);
      }
    }
    // Painted after the glow, so that the circle lies over the middle of the discs and their rims
    // show around it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.errorContainer);
    painter.drawEllipse(centre, radius, radius);
    const double icon = scale.px(56);
    paintLineIcon(painter, QRectF(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon),
                  recording_ ? LineIcon::stop : LineIcon::microphone, theme.colorScheme.error);
  }

 private:
  bool recording_ = false;
  double pulse_ = 0;
};

// Save, which shows a turning spinner in its icon's place while the upload
// runs. The style keeps the slot free through a blank icon of the spinner's
// size; the spinner sits where the style would paint that icon.
class RecordSaveButton final : public QPushButton {
 public:
  // The spinner is a child of the button and goes with it. It stays hidden until setBusy shows it.
  RecordSaveButton() : spinner_(new ProgressSpinner(UiScale::instance().px(18), this)) { spinner_->hide(); }

  [[nodiscard]] ProgressSpinner* spinner() const { return spinner_; }

  // Call this after setEnabled and setText, as render does: the spinner's colour depends on
  // isEnabled, and its place on the width of the text.
  void setBusy(bool busy, const QIcon& idleIcon) {
    if (busy) {
      QPixmap blank(spinner_->size());
      blank.fill(Qt::transparent);
      setIcon(QIcon(blank));
    } else {
      setIcon(idleIcon);
    }
    // The text's colour: the button stays disabled while the upload runs, and
    // the style sheet greys its text then.
    const Theme& theme = currentTheme();
    spinner_->setColor(isEnabled() ? filledButtonForeground(theme) : withOpacity(theme.colorScheme.onSurface, 38));
    spinner_->setVisible(busy);
    placeSpinner();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // The slot is centred in the contents, so it moves whenever the layout gives the button
    // another size.
    QPushButton::resizeEvent(event);
    placeSpinner();
  }

 private:
  // The common style's label layout: icon, 4 pixels, text, centred together
  // in the contents, mirrored right to left.
  void placeSpinner() {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int side = spinner_->width();
    // The 4 is the gap before the text. In contents 200 wide, a spinner of 18 and a text of 78
    // make (200 - 18 - 82) / 2 = 50, so the slot starts 50 from the left edge of the contents.
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 4;
    const QRect slot(contents.x() + (contents.width() - side - textWidth) / 2,
                     contents.y() + (contents.height() - side) / 2, side, side);
    // The slot is worked out for left to right, and visualRect mirrors it within the contents for
    // the other direction.
    spinner_->setGeometry(QStyle::visualRect(layoutDirection(), contents, slot));
  }

  ProgressSpinner* const spinner_;
};

// The default argument makes a new button on each call. A subclass can be passed in to get the
// same dressing, as is done for save. The button has no parent until it is put into a layout.
QPushButton* recordActionButton(LineIcon icon, ThemeRole role, const QColor& iconColor, const char* name,
                                QPushButton* button = new QPushButton) {
  button->setObjectName(QString::fromLatin1(name));
  setThemeRole(button, role);
  button->setIcon(lineIcon(icon, iconColor, UiScale::instance().px(18)));
  return button;
}

// A failure told in a snack bar as well as in the dialog: worded while it
// shows, so that it follows a language switch as the dialog's box does.
void tellRecordAudioError(QWidget* over, const RecordAudioError& error) {
  // The error is captured by value, so the wording doesn't depend on the dialog or its error_,
  // which may be gone while the snack bar still shows.
  SnackbarContextX::showErrorSnackBar(over, [error] { return recordAudioErrorText(error); });
}

}  // namespace

QString recordAudioErrorText(const RecordAudioError& error) {
  const auto& t = recordTexts();
  // There is no default case, so a compiler can warn when a problem is added without a text. A
  // value outside the cases falls through to the text of its cause. The problems raised without an
  // exception carry a null cause and don't use it in their texts.
  switch (error.problem) {
    case RecordAudioProblem::micPermission: return t.micPermissionRequired();
    case RecordAudioProblem::failedStart: return t.failedStart(errorText(error.cause));
    case RecordAudioProblem::pathNotSet: return t.pathNotSet();
    case RecordAudioProblem::producedNoFile: return t.producedNoFile();
    case RecordAudioProblem::couldNotPrepare: return t.couldNotPrepare();
    case RecordAudioProblem::failedStop: return t.failedStop(errorText(error.cause));
    case RecordAudioProblem::uploadFailed: return t.uploadFailed(errorText(error.cause));
  }
  return errorText(error.cause);
}

QString recordAudioClockText(timing::Duration duration) {
  // Part seconds are cut and a negative duration counts as zero. Minutes aren't folded into hours:
  // 65.9 seconds read 01:05 and 3725 seconds read 62:05.
  const qint64 seconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The recorder is borrowed, whether passed in or the system's, and the destructor may still call
// it, so it has to outlive the dialog. `context` must not be null, since its window's width is
// read below.
RecordAudioDialog::RecordAudioDialog(QWidget* context, RecordAudioDialogParams params)
    : ModalOverlay(context), params_(std::move(params)),
      recorder_(params_.recorder != nullptr ? params_.recorder : &systemAudioRecorder()) {
  setObjectName(QStringLiteral("recordAudioDialog"));
  // Filling the gaps here lets the later code call players and permission without a check. `files`
  // gets no such default and upload dereferences it, so the caller has to set it.
  if (!params_.players) params_.players = [] { return makeSystemAudioPlayer(); };
  if (!params_.permission) params_.permission = [] { return requestMicPermission(); };
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // 400 wide where the window allows it, else the window less its margins:
  // sized to its content the card would cut the button texts.
  card()->setMaximumWidth(scale.px(400));
  // At scale 1 a window 360 wide gives 280 and one 800 wide gives 400. The inner limit keeps a
  // window narrower than the margins from giving a negative width.
  card()->setMinimumWidth(std::min(scale.px(400), std::max(0, context->window()->width() - scale.px(80))));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(16));

  auto* header = new QHBoxLayout;
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("recordAudioTitle"));
  nameDraft(title);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  title->setFont(scale.font(titleStyle));
  header->addWidget(title, 1);
  closeButton_ = new QToolButton;
  closeButton_->setObjectName(QStringLiteral("recordAudioClose"));
  setThemeRole(closeButton_, ThemeRole::iconButton);
  closeButton_->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
  connect(closeButton_, &QToolButton::clicked, this, &RecordAudioDialog::cancel);
  header->addWidget(closeButton_);
  column->addLayout(header);

  errorBox_ = new QWidget;
  errorBox_->setObjectName(QStringLiteral("recordAudioErrorBox"));
  errorBox_->setAttribute(Qt::WA_StyledBackground);
  errorBox_->setStyleSheet(QStringLiteral("QWidget#recordAudioErrorBox { background: %1; border-radius: %2px; }")
                               .arg(cssColor(theme.colorScheme.errorContainer))
                               .arg(scale.px(8)));
  auto* errorRow = new QVBoxLayout(errorBox_);
  errorRow->setContentsMargins(scale.margins(12));
  errorLabel_ = new QLabel;
  errorLabel_->setObjectName(QStringLiteral("recordAudioError"));
  // A cause can bring in text with angle brackets, which plain text shows as they are instead of
  // reading them as markup.
  errorLabel_->setTextFormat(Qt::PlainText);
  errorLabel_->setWordWrap(true);
  errorLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onErrorContainer)));
  errorRow->addWidget(errorLabel_);
  column->addWidget(errorBox_);

  idlePart_ = new QWidget;
  auto* idleColumn = new QVBoxLayout(idlePart_);
  idleColumn->setContentsMargins(0, 0, 0, 0);
  idleColumn->setSpacing(scale.px(12));
  recordingBadge_ = new QWidget;
  auto* badgeRow = new QHBoxLayout(recordingBadge_);
  badgeRow->setContentsMargins(0, 0, 0, 0);
  badgeRow->setSpacing(scale.px(12));
  auto* rec = new QLabel;
  rec->setObjectName(QStringLiteral("recordAudioRec"));
  TextStyle recStyle = theme.textTheme.labelMedium;
  recStyle.weight = 700;
  rec->setFont(scale.font(recStyle));
  rec->setStyleSheet(QStringLiteral("QLabel#recordAudioRec { color: white; background: %1; border-radius: %2px;"
                                    " padding: %3px %4px; }")
                         .arg(cssColor(theme.colorScheme.error))
                         .arg(scale.px(6))
                         .arg(scale.px(4))
                         .arg(scale.px(8)));
  badgeRow->addStretch(1);
  rec->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  badgeRow->addWidget(rec, 0, Qt::AlignVCenter);
  elapsedLabel_ = new QLabel;
  elapsedLabel_->setObjectName(QStringLiteral("recordAudioElapsed"));
  QFont clockFont = scale.font(theme.textTheme.headlineMedium);
  elapsedLabel_->setFont(clockFont);
  badgeRow->addWidget(elapsedLabel_);
  badgeRow->addStretch(1);
  idleColumn->addWidget(recordingBadge_);
  auto* pulse = new RecordPulseButton;
  // The member has a more general type, as the button's class is local to this code. render and
  // the pulse timer cast it back without a check, so nothing but a RecordPulseButton may be stored
  // here.
  recordButton_ = pulse;
  connect(pulse, &QAbstractButton::clicked, this, &RecordAudioDialog::toggleRecording);
  idleColumn->addWidget(pulse, 0, Qt::AlignHCenter);
  hintLabel_ = new QLabel;
  hintLabel_->setObjectName(QStringLiteral("recordAudioHint"));
  hintLabel_->setAlignment(Qt::AlignHCenter);
  hintLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  idleColumn->addWidget(hintLabel_);
  column->addWidget(idlePart_);

  stoppedPart_ = new QWidget;
  auto* stoppedColumn = new QVBoxLayout(stoppedPart_);
  stoppedColumn->setContentsMargins(0, 0, 0, 0);
  stoppedColumn->setSpacing(scale.px(12));
  auto* previewRow = new QHBoxLayout;
  previewRow->setSpacing(scale.px(12));
  playButton_ = new QToolButton;
  playButton_->setObjectName(QStringLiteral("recordAudioPlay"));
  playButton_->setFixedSize(scale.px(56), scale.px(56));
  playButton_->setIconSize(QSize(scale.px(40), scale.px(40)));
  playButton_->setStyleSheet(QStringLiteral("QToolButton#recordAudioPlay { background: %1; border: none;"
                                            " border-radius: %2px; }")
                                 .arg(cssColor(theme.colorScheme.primaryContainer))
                                 .arg(scale.px(28)));
  connect(playButton_, &QToolButton::clicked, this, &RecordAudioDialog::togglePreviewPlay);
  previewRow->addWidget(playButton_);
  auto* previewTexts = new QVBoxLayout;
  auto* previewLabel = new QLabel;
  previewLabel->setFont(scale.font(theme.textTheme.titleSmall));
  previewTexts->addWidget(previewLabel);
  durationLabel_ = new QLabel;
  durationLabel_->setObjectName(QStringLiteral("recordAudioDuration"));
  QFont durationFont = scale.font(theme.textTheme.bodyMedium);
  durationLabel_->setFont(durationFont);
  durationLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  previewTexts->addWidget(durationLabel_);
  previewRow->addLayout(previewTexts, 1);
  stoppedColumn->addLayout(previewRow);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(scale.px(8));
  removeButton_ = recordActionButton(LineIcon::trash, ThemeRole::outlinedButton,
                                     theme.colorScheme.primary, "recordAudioRemove");
  connect(removeButton_, &QPushButton::clicked, this, &RecordAudioDialog::remove);
  downloadButton_ = recordActionButton(LineIcon::download, ThemeRole::outlinedButton,
                                       theme.colorScheme.primary, "recordAudioDownload");
  connect(downloadButton_, &QPushButton::clicked, this, &RecordAudioDialog::saveToDevice);
  // render and saveSpinner cast this member to RecordSaveButton without a check, so the last
  // argument has to stay of that class.
  saveButton_ = recordActionButton(LineIcon::check, ThemeRole::filledButton,
                                   theme.colorScheme.onPrimary, "recordAudioSave", new RecordSaveButton);
  connect(saveButton_, &QPushButton::clicked, this, &RecordAudioDialog::save);
  // Save on a row of its own: the three side by side don't fit a phone-wide
  // window.
  actions->addWidget(removeButton_, 1);
  actions->addWidget(downloadButton_, 1);
  stoppedColumn->addLayout(actions);
  stoppedColumn->addWidget(saveButton_);
  column->addWidget(stoppedPart_);

  // Comes after the widgets are made, since the lambda and render touch nearly all of them. The
  // texts that depend on the state are set in render, so a language switch has to go through it
  // too.
  bindTexts(this, [this, title, rec, previewLabel] {
    const auto& t = recordTexts();
    title->setText(t.title());
    rec->setText(QStringLiteral("● ") + t.rec());
    previewLabel->setText(t.preview());
    removeButton_->setText(t.remove());
    downloadButton_->setText(t.download());
    render();
  });
  // The member is read when the dialog closes, so this cancels the token of the latest upload and
  // not the one that was there at construction.
  connect(this, &ModalOverlay::closed, this, [this] { uploadToken_.cancel(); });
}

RecordAudioDialog::~RecordAudioDialog() {
  uploadToken_.cancel();
  // The timers' callbacks hold a plain pointer to the dialog, so they have to be off before its
  // members go.
  elapsedTimer_.cancel();
  pulseTimer_.cancel();
  // A recording still running ends with the dialog.
  if (state_ == RecordAudioState::recording) {
    // An exception that leaves a destructor ends the program, so whatever the recorder throws is
    // held here. The file is removed afterwards in either case.
    try {
      recorder_->stopFile();
      recorder_->stopCapture();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the dialog is gone, nobody to tell
    }
    // The path is unset when the dialog goes before startRecording has chosen one, and then there
    // is no file to remove.
    if (recordPath_) QFile::remove(*recordPath_);
  }
}

void RecordAudioDialog::render() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const bool recording = state_ == RecordAudioState::recording;
  // While recording neither a tap outside nor the close button ends the dialog. cancel refuses in
  // that state too, so the way out is to stop first.
  setDismissOnTapOutside(!recording);
  closeButton_->setVisible(!recording);
  errorBox_->setVisible(error_.has_value());
  errorLabel_->setText(error_ ? recordAudioErrorText(*error_) : QString());
  idlePart_->setVisible(state_ != RecordAudioState::stopped);
  stoppedPart_->setVisible(state_ == RecordAudioState::stopped);
  recordingBadge_->setVisible(recording);
  elapsedLabel_->setText(recordAudioClockText(elapsed_));
  static_cast<RecordPulseButton*>(recordButton_)->setRecording(recording);
  hintLabel_->setText(recording ? recordTexts().tapToStop() : recordTexts().tapToStart());
  const bool playing = playerState_ == AudioPlayerState::playing;
  playButton_->setIcon(lineIcon(playing ? LineIcon::pause : LineIcon::play, theme.colorScheme.onPrimaryContainer,
                                scale.px(40)));
  // There is no player until initPreviewPlayer has made one for the take.
  playButton_->setEnabled(player_ != nullptr);
  durationLabel_->setText(recordAudioClockText(recordedDuration_));
  // The time is left-to-right text; it still stands at the leading edge,
  // under its label.
  durationLabel_->setAlignment(startSide(*this) | Qt::AlignVCenter);
  removeButton_->setEnabled(!uploading_);
  downloadButton_->setEnabled(!uploading_);
  saveButton_->setEnabled(!uploading_);
  saveButton_->setText(uploading_ ? recordTexts().uploading() : recordTexts().save());
  // The check promises a done save; while the upload runs a spinner takes its place.
  static_cast<RecordSaveButton*>(saveButton_)
      ->setBusy(uploading_, lineIcon(LineIcon::check, theme.colorScheme.onPrimary, scale.px(18)));
}

ProgressSpinner* RecordAudioDialog::saveSpinner() const { return static_cast<RecordSaveButton*>(saveButton_)->spinner(); }

std::optional<QString> RecordAudioDialog::error() const {
  if (!error_) return std::nullopt;
  return recordAudioErrorText(*error_);
}

// The common way back to idle after a failed start or stop. A failed start has already set the
// timers going, so they are cancelled here as well. `snack` is set for failures that came as
// exceptions; the others show only in the dialog's box.
void RecordAudioDialog::failTo(RecordAudioError error, bool snack) {
  state_ = RecordAudioState::idle;
  recordPath_.reset();
  error_ = std::move(error);
  elapsedTimer_.cancel();
  pulseTimer_.cancel();
  render();
  // Reads error_, because the parameter was moved from above.
  if (snack) tellRecordAudioError(this, *error_);
}

// Covers idle and recording. Once stopped a tap does nothing, and the button is hidden with its
// part by then.
void RecordAudioDialog::toggleRecording() {
  if (busy_) return;
  if (state_ == RecordAudioState::idle) {
    (void)startRecording(this);
  } else if (state_ == RecordAudioState::recording) {
    (void)stopRecording(this);
  }
}

// The pointer is taken by value so that it lives in the coroutine's frame, and it turns null when
// the dialog is deleted. A QCoro task runs at once up to its first wait, so `self` needs no check
// before that.
QCoro::Task<void> RecordAudioDialog::startRecording(QPointer<RecordAudioDialog> self) {
  // The state is still idle while the permission is asked for. Without this flag a second tap
  // would ask again and start a second recording.
  self->busy_ = true;
  const bool granted = co_await self->params_.permission();
  if (!self) co_return;
  self->busy_ = false;
  // A refusal leaves the state idle and no path set, so the next tap simply asks again.
  if (!granted) {
    self->error_ = RecordAudioError{RecordAudioProblem::micPermission, nullptr};
    self->render();
    tellRecordAudioError(self, *self->error_);
    co_return;
  }
  self->error_.reset();
  self->state_ = RecordAudioState::recording;
  // A steady clock, so that a change of the system's time during the take doesn't alter the length
  // shown.
  self->startedAt_ = timing::clock().steadyNow();
  self->elapsed_ = timing::Duration{0};
  self->recordedBytes_.reset();
  RecordAudioDialog* dialog = self.data();
  self->elapsedTimer_ = timing::clock().repeating(std::chrono::seconds(1), dialog, [dialog] {
    if (dialog->state_ != RecordAudioState::recording || !dialog->startedAt_) return;
    // Measured from the start on each tick and not counted up, so a late tick doesn't make the
    // clock lag behind. Only the label is set, which spares a full render every second.
    dialog->elapsed_ = std::chrono::duration_cast<timing::Duration>(timing::clock().steadyNow() - *dialog->startedAt_);
    dialog->elapsedLabel_->setText(recordAudioClockText(dialog->elapsed_));
  });
  self->pulseTimer_ = timing::clock().repeating(kRecordPulseFrame, dialog, [dialog] {
    if (!dialog->startedAt_) return;
    const auto since = std::chrono::duration_cast<timing::Duration>(timing::clock().steadyNow() - *dialog->startedAt_);
    // Forwards and back again over one period each.
    const double phase = std::fmod(static_cast<double>(since.count()) / kRecordPulsePeriod.count(), 2.0);
    // With a period of 1200, 600 ticks give phase 0.5 and pulse 0.5. At 1800 the phase is 1.5 and
    // the pulse 0.5 again on the way back, and at 2400 fmod wraps to 0.
    static_cast<RecordPulseButton*>(dialog->recordButton_)->setPulse(phase <= 1 ? phase : 2 - phase);
  });
  self->render();
  try {
    // Bound before the wait, because `self` may be null after it and the capture still has to be
    // stopped in that case.
    AudioRecorder& recorder = *self->recorder_;
    co_await ensureRecorderInitialized(recorder);
    if (!self) {
      recorder.stopCapture();
      co_return;
    }
    const QString path = getRecordPathForNative();
    // Stored before the file is started, so that the destructor can find and remove it if the
    // dialog goes during the take.
    self->recordPath_ = path;
    recorder.startFile(path);
  } catch (...) {
    // current_exception keeps the exception alive beyond this block, so that its text can be
    // worded again later in another language.
    const RecordAudioError error{RecordAudioProblem::failedStart, std::current_exception()};
    if (self) self->failTo(error, true);
  }
}

QCoro::Task<void> RecordAudioDialog::stopRecording(QPointer<RecordAudioDialog> self) {
  self->elapsedTimer_.cancel();
  self->pulseTimer_.cancel();
  // Taken before the file is read, so that the wait doesn't count towards the length of the take.
  const timing::Duration duration =
      self->startedAt_ ? std::chrono::duration_cast<timing::Duration>(timing::clock().steadyNow() - *self->startedAt_)
                       : timing::Duration{0};
  if (!self->recordPath_) {
    self->failTo({RecordAudioProblem::pathNotSet, nullptr}, false);
    co_return;
  }
  self->busy_ = true;
  // A copy of its own for this coroutine: recordPath_ is reset below, and the dialog may be gone
  // when the catch block needs the path to remove the file.
  const QString path = *self->recordPath_;
  try {
    self->recorder_->stopFile();
    self->recorder_->stopCapture();
    self->recordPath_.reset();
    // The recorder has finished the file when stopFile returns, so the
    // read needs no wait of its own.
    std::optional<QByteArray> bytes = co_await readRecordingFileBytesAfterStop(path, timing::Duration{0});
    if (!self) co_return;
    // Cleared before the checks below, so that each early exit leaves a record button that answers
    // again.
    self->busy_ = false;
    // No value and an empty array both mean that there is nothing to play or upload, and they end
    // in the same error.
    if (!bytes || bytes->isEmpty()) {
      self->failTo({RecordAudioProblem::producedNoFile, nullptr}, false);
      co_return;
    }
    // Converted once, so that the player, the copies and the upload all get the same bytes.
    std::optional<QByteArray> wav = ensurePcm16WavBytes(*bytes);
    if (!wav || wav->isEmpty()) {
      self->failTo({RecordAudioProblem::couldNotPrepare, nullptr}, false);
      co_return;
    }
    self->recordedBytes_ = *wav;
    self->recordedDuration_ = duration;
    self->state_ = RecordAudioState::stopped;
    // A recording made and not yet attached is the merchant's draft.
    markEdited(self);
    self->render();
    // The preview and the saved copy get these bytes by value, so neither depends on the member or
    // on the dialog staying open. QByteArray shares its data, so passing it on doesn't duplicate
    // the audio.
    const QByteArray copy = *wav;
    (void)initPreviewPlayer(self, copy);
    // A copy goes to the device after each successful stop without a tap on download. A failure
    // while it is written is caught inside that method, so it gets its own message and the take
    // stays, instead of counting as a failed stop.
    co_await saveBytesToDevice(self, copy);
  } catch (...) {
    const RecordAudioError error{RecordAudioProblem::failedStop, std::current_exception()};
    // A half-written recording is of no use to anyone.
    QFile::remove(path);
    if (self) {
      self->busy_ = false;
      self->failTo(error, true);
    }
  }
}

QCoro::Task<void> RecordAudioDialog::initPreviewPlayer(QPointer<RecordAudioDialog> self, QByteArray wav) {
  // Each take gets a player of its own, which replaces the one from before.
  self->player_ = self->params_.players();
  self->playerState_ = AudioPlayerState::stopped;
  AudioPlayer* player = self->player_.get();
  RecordAudioDialog* dialog = self.data();
  // togglePreviewPlay doesn't set playerState_ itself. The player reports the change and this
  // handler stores it, after which render swaps the icon. With the dialog as context the
  // connection ends when the dialog does.
  connect(player, &AudioPlayer::stateChanged, dialog, [dialog](AudioPlayerState state) {
    dialog->playerState_ = state;
    dialog->render();
  });
  // player_ is set now, so this render enables the play button even before the bytes are loaded.
  self->render();
  try {
    co_await player->setSourceBytes(wav, QStringLiteral("audio/wav"));
  } catch (...) {
    // The play button stays: a second tap may still play.
    if (self) {
      self->playerState_ = AudioPlayerState::stopped;
      self->render();
    }
  }
}

void RecordAudioDialog::togglePreviewPlay() {
  if (!player_) return;
  if (playerState_ == AudioPlayerState::playing) {
    player_->pause();
    return;
  }
  // A take that has played through stands at its end, so it goes back to the start before it
  // resumes. When paused it goes on from where it was.
  if (playerState_ == AudioPlayerState::completed) player_->seek(0);
  player_->resume();
}

void RecordAudioDialog::save() {
  // Keeps it to one upload at a time. A second one would replace uploadToken_, and closing the
  // dialog could then no longer cancel the first.
  if (uploading_) return;
  if (!recordedBytes_ || recordedBytes_->isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, [] { return recordTexts().nothingToSave(); });
    return;
  }
  (void)upload(this, *recordedBytes_);
}

QCoro::Task<void> RecordAudioDialog::upload(QPointer<RecordAudioDialog> self, QByteArray bytes) {
  quelva::QuelvaUploadFile file{QStringLiteral("recording_") + recordingMillisNow() + QStringLiteral(".wav"), bytes.size(),
                                bytes};
  self->uploading_ = true;
  self->error_.reset();
  // Each try gets a new token. It is kept in the dialog, where the closed handler and the
  // destructor find it.
  self->uploadToken_ = quelva::CancelToken();
  self->render();
  try {
    quelva::FileService& files = *self->params_.files;
    const QString folder = QStringLiteral("/ai/audio");
    quelva::FileService::UploadOptions options;
    options.cancelToken = self->uploadToken_;
    quelva::FileObject stored = co_await files.upload(std::move(file), folder, std::move(options));
    // A closed overlay may still exist for a while, so the pointer alone doesn't tell. After
    // closing, the stored file is not attached to anything.
    if (!self || self->isClosed()) co_return;
    quelva::AudioAttachment audio;
    audio.value = stored.url();
    audio.label = QString();
    QList<quelva::Attachment> list{quelva::Attachment(audio)};
    // Set before the signal and the dismissal, so that a listener to either can already read the
    // result from the dialog.
    self->attachments_ = list;
    emit self->attached(list);
    self->dismiss();
  } catch (...) {
    const RecordAudioError error{RecordAudioProblem::uploadFailed, std::current_exception()};
    // Closing cancels the upload, and the failure that can follow from it is not reported.
    if (!self || self->isClosed()) co_return;
    // The state stays stopped and the bytes are kept, so the merchant can tap save again without a
    // new take.
    self->uploading_ = false;
    self->error_ = error;
    self->render();
    tellRecordAudioError(self, error);
  }
}

void RecordAudioDialog::saveToDevice() {
  if (!recordedBytes_ || recordedBytes_->isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, [] { return recordTexts().nothingToSave(); });
    return;
  }
  (void)saveBytesToDevice(this, *recordedBytes_);
}

QCoro::Task<void> RecordAudioDialog::saveBytesToDevice(QPointer<RecordAudioDialog> self, QByteArray bytes) {
  if (bytes.isEmpty()) co_return;
  // Held by reference across the wait, so the service has to outlive a save in progress even when
  // the dialog doesn't.
  FileShareService& share = fileShareOrNative(self->params_.share);
  try {
    const QString name = QStringLiteral("recording_") + recordingMillisNow();
    const std::optional<QString> place = co_await saveAudioCopy(share, bytes, name);
    // Three outcomes: no value ends without a message, an empty string is a save with no place to
    // name, and any other text is the place shown.
    if (!self || self->isClosed() || !place) co_return;
    if (place->isEmpty()) {
      SnackbarContextX::showSnackBar(self, textContent([] { return recordTexts().saved(); }));
    } else {
      SnackbarContextX::showSnackBar(self, textContent([at = *place] { return recordTexts().savedTo(isolatedText(at)); }));
    }
  } catch (...) {
    // error_ is left alone, since the take itself is intact and can still be uploaded. The lambda
    // keeps the exception, so the message can be worded again while it shows.
    if (self && !self->isClosed())
      SnackbarContextX::showErrorSnackBar(
          self, [failure = std::current_exception()] { return recordTexts().failedSave(errorText(failure)); });
  }
}

// The take is held by the dialog, so closing is enough to discard it. A copy already saved to the
// device is not touched.
void RecordAudioDialog::remove() { dismiss(); }

void RecordAudioDialog::cancel() {
  // The close button is hidden during a take, so this holds for other callers. While an upload
  // runs the dialog does close, and the closed handler then cancels the upload.
  if (state_ == RecordAudioState::recording) return;
  dismiss();
}

RecordAudioDialog* showRecordAudioDialog(QWidget* context, RecordAudioDialogParams params) {
  return new RecordAudioDialog(context, std::move(params));
}

}  // namespace ravureda

#include "moc_record_audio_dialog.cpp"
