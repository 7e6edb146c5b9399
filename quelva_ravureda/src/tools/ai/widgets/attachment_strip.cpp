/*
 * Shows attachments as a scrolling row of chips behind an add button and plays the audio ones
 * through one player at a time. Adding, recording, relabelling and removing build a changed copy
 * of the list and hand it out through report(); the strip shows it once setAttachments() brings it
 * back. rebuildChips() matches chips_ to the attachments by position, and chip signals find their
 * attachment by that index. audioRequest_ numbers the audio switches, so an outdated one ends
 * without changing the playback state. Coroutines hold the strip by QPointer and test it before
 * using it after a wait.
 */
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/widgets/ai_sudio_edit_label_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace ravureda {

namespace {

constexpr int kStripPlainLabelMax = 140;
constexpr int kStripAudioLabelMax = 100;

bool stripIsRemote(const QString& value) {
  const QString lower = value.toLower();
  return lower.startsWith(u"http://") || lower.startsWith(u"https://");
}

}  // namespace

// A label of blanks alone counts as none, while a real one is returned untrimmed. Otherwise the
// name of the kind in the current language stands in, with a general word for kinds not listed
// here, so the result has to be fetched again after a language change.
QString attachmentChipLabel(const quelva::Attachment& attachment) {
  const std::optional<QString>& label = attachment.label();
  if (label && !label->trimmed().isEmpty()) return *label;
  const QLatin1String type(attachment.typeId());
  const auto& t = LocaleSettings::instance().currentTranslations().app().stores().views().aiTools().attachmentTypes();
  if (type == QLatin1String("audio")) return t.audio();
  if (type == QLatin1String("image")) return t.image();
  if (type == QLatin1String("product")) return t.product();
  if (type == QLatin1String("store")) return t.store();
  if (type == QLatin1String("url")) return t.link();
  return t.attachment();
}

// Looks for the ending anywhere in the value, so an address with a query such as "clip.mp3?x=1" is
// still recognised. The first match in this order wins: "a.wav.mp3" gives audio/wav.
std::optional<QString> audioAttachmentMimeType(const QString& value) {
  const QString lower = value.toLower();
  if (lower.contains(u".wav")) return QStringLiteral("audio/wav");
  if (lower.contains(u".m4a")) return QStringLiteral("audio/mp4");
  if (lower.contains(u".mp3")) return QStringLiteral("audio/mpeg");
  return std::nullopt;
}

// ---------------------------------------------------------------------------

AttachmentChip::AttachmentChip(int itemSize, bool audio, QWidget* parent)
    : QWidget(parent), itemSize_(itemSize), audio_(audio) {
  setObjectName(audio ? QStringLiteral("audioAttachmentChip") : QStringLiteral("attachmentChip"));
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(itemSize);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A new label changes the chip's width as well as its picture, so the layout is told and a repaint
// asked for; the same label again costs neither.
void AttachmentChip::setLabel(const QString& label) {
  if (label == label_) return;
  label_ = label;
  setAccessibleName(label);
  setToolTip(dataToolTip(label));
  updateGeometry();
  update();
}

void AttachmentChip::setLeading(Leading leading, QImage picture) {
  leading_ = leading;
  picture_ = std::move(picture);
  update();
}

// A position reported past the length must not fill beyond the chip: 1020 of 1000 ms is held at
// 1.0. An unchanged value causes no repaint.
void AttachmentChip::setProgress(double progress) {
  const double clamped = std::clamp(progress, 0.0, 1.0);
  if (clamped == progress_) return;
  progress_ = clamped;
  update();
}

// At a scale of 1 an audio label that measures 60 gets 62 pixels, and one that measures 130 is
// held to 100.
int AttachmentChip::labelWidth() const {
  const int widest = UiScale::instance().px(audio_ ? kStripAudioLabelMax : kStripPlainLabelMax);
  return std::min(widest, fontMetrics().horizontalAdvance(label_) + 2);
}

// Has to add up the same parts as labelRect() and removeRect(), or the cross would fall outside
// the chip. With an item size of 36 and a label of 62: 36 + 6 + 62 + 6 + 24 + 6 = 140.
QSize AttachmentChip::sizeHint() const {
  const int gap = itemSize_ / 6;
  return {itemSize_ + gap + labelWidth() + gap + removeRect().width() + gap, itemSize_};
}

// Laid out left to right, then mirrored in right-to-left text.
QRect AttachmentChip::leadingRect() const {
  return QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, itemSize_, itemSize_));
}

QRect AttachmentChip::labelRect() const {
  const int gap = itemSize_ / 6;
  return QStyle::visualRect(layoutDirection(), rect(), QRect(itemSize_ + gap, 0, labelWidth(), itemSize_));
}

// For the same 140-pixel chip the box is 24 wide and starts at 110; in right-to-left text it is
// mirrored to start at 6.
QRect AttachmentChip::removeRect() const {
  const int side = itemSize_ * 2 / 3;
  const int gap = itemSize_ / 6;
  const int x = itemSize_ + gap + labelWidth() + gap;
  return QStyle::visualRect(layoutDirection(), rect(), QRect(x, (itemSize_ - side) / 2, side, side));
}

void AttachmentChip::paintEvent(QPaintEvent*) {
  const Theme& theme = currentTheme();
  const ColorScheme& s = theme.colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A pen one pixel wide straddles its path, so half a pixel of inset keeps the whole outline
  // inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = box.height() / 2;
  QPainterPath pill;
  pill.addRoundedRect(box, radius, radius);
  painter.fillPath(pill, s.surface);
  if (audio_) {
    // The clip keeps the track and the progress inside the rounded ends. It has to be undone
    // before the outline is drawn, or the outer half of that line would be cut away.
    painter.save();
    painter.setClipPath(pill);
    QColor track = s.primary;
    track.setAlphaF(0.06);
    painter.fillRect(box, track);
    if (progress_ > 0) {
      QColor fill = s.primary;
      fill.setAlphaF(0.18);
      QRectF filled(box.x(), box.y(), box.width() * progress_, box.height());
      // In right-to-left text the progress grows from the right edge, in step with the mirrored
      // layout.
      if (isRightToLeft()) filled.moveRight(box.right());
      painter.fillRect(filled, fill);
    }
    painter.restore();
  }
  painter.setPen(QPen(s.outlineVariant, 1));
  painter.drawPath(pill);

  const QRect lead = leadingRect();
  const int iconSide = itemSize_ * 5 / 9;
  // QRect::center() names a whole pixel, and the added half takes the middle of it. An item size
  // of 36 gives an icon side of 20.
  const QRectF iconBox(lead.center().x() - iconSide / 2.0 + 0.5, lead.center().y() - iconSide / 2.0 + 0.5, iconSide,
                       iconSide);
  const auto icon = [&](LineIcon which, const QColor& color) { paintLineIcon(painter, iconBox, which, color); };
  switch (leading_) {
    // rebuildChips() chooses this case only with an image that is not null.
    case Leading::picture: {
      QPainterPath clip;
      clip.addRoundedRect(QRectF(lead), radius, radius);
      painter.save();
      painter.setClipPath(clip);
      // Scales in device pixels so that the picture covers the square, then takes its middle. For
      // a 36-pixel square at a ratio of 2, a picture of 400 by 200 becomes 144 by 72 and the
      // source starts at x = 36, 72 wide.
      const QImage scaled = picture_.scaled(lead.size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                            Qt::SmoothTransformation);
      const QRectF source((scaled.width() - lead.width() * devicePixelRatioF()) / 2,
                          (scaled.height() - lead.height() * devicePixelRatioF()) / 2,
                          lead.width() * devicePixelRatioF(), lead.height() * devicePixelRatioF());
      painter.drawImage(QRectF(lead), scaled, source);
      painter.restore();
      break;
    }
    case Leading::brokenPicture: icon(LineIcon::brokenImage, s.onSurfaceVariant); break;
    case Leading::product: icon(LineIcon::shoppingBag, s.onSurfaceVariant); break;
    case Leading::store: icon(LineIcon::store, s.onSurfaceVariant); break;
    case Leading::audio: icon(LineIcon::audio, s.onSurfaceVariant); break;
    case Leading::link: icon(LineIcon::link, s.onSurfaceVariant); break;
    case Leading::play: icon(LineIcon::play, s.primary); break;
    case Leading::pause: icon(LineIcon::pause, s.primary); break;
  }

  painter.setPen(s.onSurface);
  painter.setFont(font());
  drawDataText(painter, labelRect(), int(Qt::AlignVCenter | startSide(*this)), label_);

  const QRect close = removeRect();
  // The cross fills two thirds of its box, so a box of 24 shows a cross of 16, smaller than the
  // area that reacts to the pointer.
  const int closeSide = close.width() * 2 / 3;
  paintLineIcon(painter,
                QRectF(close.center().x() - closeSide / 2.0 + 0.5, close.center().y() - closeSide / 2.0 + 0.5,
                       closeSide, closeSide),
                LineIcon::close, s.onSurfaceVariant);
}

void AttachmentChip::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the chip does nothing, so a press can be called off by dragging away.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  const QPoint at = event->position().toPoint();
  // Tested first, since its area is widened by 4 pixels on each side and reaches into the
  // neighbouring parts. The leading square plays only on audio chips; on others it opens the label
  // like the rest of the chip.
  if (removeRect().adjusted(-4, -4, 4, 4).contains(at)) {
    emit removeRequested();
  } else if (audio_ && leadingRect().contains(at)) {
    emit playRequested();
  } else {
    emit editRequested();
  }
}

// ---------------------------------------------------------------------------

// Counts a switch as ended on every way out of it, while the strip lives.
struct AttachmentStripSwitchEnd {
  QPointer<AttachmentStrip> strip;
  int AttachmentStrip::*counter;
  // Runs when the coroutine's locals are destroyed, whether by co_return, an exception or the
  // normal end. The QPointer is null once the strip has gone, so the counter of a deleted strip is
  // not written.
  ~AttachmentStripSwitchEnd() {
    if (strip) --((*strip).*counter);
  }
};

AttachmentStrip::AttachmentStrip(AttachmentStripOptions options, AttachmentStripServices services, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), services_(std::move(services)) {
  setObjectName(QStringLiteral("attachmentStrip"));
  // Later code calls the factory without testing it, so the default has to be in place before the
  // first player is made.
  if (!services_.players) services_.players = [] { return makeSystemAudioPlayer(); };
  // As a child of the strip it is deleted after the strip's destructor body has run, so
  // disposeAudioPlayer() can still use it there.
  copies_ = new AttachmentAudioCopies(services_.audioCopyFolder, services_.maxAudioDownloadBytes, this);
  const Theme& theme = currentTheme();
  const int item = options_.itemSize;

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("attachmentStripScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* body = new QWidget;
  body->setAutoFillBackground(false);

  row_ = new QHBoxLayout(body);
  row_->setContentsMargins(options_.padding);
  row_->setSpacing(UiScale::instance().px(6));
  scroll_->setWidget(body);
  outer->addWidget(scroll_);

  addButton_ = new QToolButton;
  addButton_->setObjectName(QStringLiteral("attachmentAddButton"));
  addButton_->setFixedSize(item, item);
  addButton_->setIcon(lineIcon(LineIcon::plus, theme.colorScheme.onSurface, item * 5 / 9));
  addButton_->setIconSize(QSize(item * 5 / 9, item * 5 / 9));
  // A fixed English text, as the composers' other attachment texts.
  addButton_->setToolTip(QStringLiteral("Add attachment"));
  addButton_->setCursor(Qt::PointingHandCursor);
  addButton_->setStyleSheet(QStringLiteral("QToolButton#attachmentAddButton { background: %1; border: 1px solid %2;"
                                           " border-radius: %3px; }"
                                           "QToolButton#attachmentAddButton:hover { background: %4; }")
                                .arg(cssColor(theme.colorScheme.surface))
                                .arg(cssColor(theme.colorScheme.outlineVariant))
                                .arg(item / 2)
                                .arg(cssColor(theme.colorScheme.surfaceContainerHigh)));
  menu_ = new MenuController(this);
  auto* entries = new QFrame;
  entries->setObjectName(QStringLiteral("attachmentAddMenu"));
  auto* entryColumn = new QVBoxLayout(entries);
  entryColumn->setContentsMargins(4, 6, 4, 6);
  entryColumn->setSpacing(0);
  for (const AttachmentTypePtr& type : menuTypes()) {
    auto* entry = new QPushButton(lineIcon(type->icon(), theme.colorScheme.onSurface, 18), type->label(), entries);
    entry->setObjectName(QStringLiteral("attachmentMenuEntry"));
    setThemeRole(entry, ThemeRole::textButton);
    entry->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 16px; color: %1;")
                             .arg(cssColor(theme.colorScheme.onSurface)));
    // The type is captured by value because the loop variable is gone by the time of the click.
    // The menu closes first, as add() starts the pick within this same call.
    connect(entry, &QPushButton::clicked, this, [this, type] {
      menu_->close();
      add(type);
    });
    entryColumn->addWidget(entry);
  }
  entries->setStyleSheet(QStringLiteral("QFrame#attachmentAddMenu { background: %1; border-radius: 12px; }")
                             .arg(cssColor(theme.colorScheme.surfaceContainer)));
  row_->addWidget(new Menu(addButton_, entries, menu_, MenuAlignment::bottomLeft));
  connect(addButton_, &QToolButton::clicked, menu_, &MenuController::toggle);

  // The record slot takes the second place in the row; rebuildChips() counts on this when it works
  // out where chips go.
  if (options_.showRecordButton && services_.recordButton) {
    recordSlot_ = services_.recordButton(*this, item);
    row_->addWidget(recordSlot_);
  }
  // The stretch stays last, since chips are inserted by index before it, and it holds a short row
  // together at the start.
  row_->addStretch(1);
  setFixedHeight(item + options_.padding.top() + options_.padding.bottom());

  // A factory may give no player: the listeners are then skipped and taps on play do nothing.
  player_ = services_.players();
  attachAudioListeners();
  rebuildChips();
  // The chips without a name of the merchant's show their kind's name.
  onLanguageChange(this, [this] { rebuildChips(); });
}

// Without this the local copy of the last sound played would stay on disk.
AttachmentStrip::~AttachmentStrip() {
  disposeAudioPlayer();
}

// Of two types with the same id the later one in the list wins.
QHash<QString, AttachmentTypePtr> AttachmentStrip::typeMap() const {
  QHash<QString, AttachmentTypePtr> map;
  for (const AttachmentTypePtr& type : options_.types) map.insert(type->id(), type);
  return map;
}

// With a record button in the row, the type labelled "Record" would offer the same thing twice. It
// is left out of the menu only; typeMap() still holds it.
AttachmentTypes AttachmentStrip::menuTypes() const {
  AttachmentTypes shown;
  for (const AttachmentTypePtr& type : options_.types)
    if (!options_.showRecordButton || type->label() != QLatin1String("Record")) shown.append(type);
  return shown;
}

// Does not call onChanged, so a caller may set the list from inside that callback without starting
// a loop.
void AttachmentStrip::setAttachments(QList<quelva::Attachment> attachments) {
  options_.attachments = std::move(attachments);
  rebuildChips();
}

void AttachmentStrip::report(QList<quelva::Attachment> attachments) {
  if (options_.onChanged) options_.onChanged(std::move(attachments));
}

// The returned task is dropped, yet a QCoro coroutine runs on without it. The strip may therefore
// be destroyed before the pick ends, hence the QPointer.
void AttachmentStrip::add(const AttachmentTypePtr& type) { runAdd(QPointer<AttachmentStrip>(this), type); }

QCoro::Task<void> AttachmentStrip::runAdd(QPointer<AttachmentStrip> self, AttachmentTypePtr type) {
  // Copied before the wait, so that the pick does not depend on members of a strip that may go
  // meanwhile.
  AttachmentPickServices services = self->services_.picks;
  auto picking = type->onPick(self, std::move(services));
  const AttachmentPick picked = co_await std::move(picking);
  // A cancelled pick and an empty one both end without a report, so onChanged does not hear of an
  // unchanged list.
  if (!self || !picked || picked->isEmpty()) co_return;
  // The list as it stands now: the caller may have changed it meanwhile.
  QList<quelva::Attachment> next = self->options_.attachments;
  next.append(*picked);
  self->report(std::move(next));
}

void AttachmentStrip::appendRecorded(const QList<quelva::Attachment>& recorded) {
  if (recorded.isEmpty()) return;
  QList<quelva::Attachment> next = options_.attachments;
  next.append(recorded);
  report(std::move(next));
}

void AttachmentStrip::editLabel(int index) {
  // The index comes from a search in chips_ and is -1 for a chip no longer there.
  if (index < 0 || index >= options_.attachments.size()) return;
  runEditLabel(QPointer<AttachmentStrip>(this), index, options_.attachments.at(index).label().value_or(QString()));
}

QCoro::Task<void> AttachmentStrip::runEditLabel(QPointer<AttachmentStrip> self, int index, QString initial) {
  // Keeps the whole attachment, not just its index, so that it can be found again after the
  // dialog. The coroutine starts running at once, so the strip is still alive on this line.
  const quelva::Attachment edited = self->options_.attachments.at(index);
  auto asking = showAiSudioEditLabelDialog(self, initial);
  const std::optional<QString> label = co_await std::move(asking);
  // None means the dialog closed without Save. An empty label is a value and goes on to the
  // relabelling.
  if (!self || !label) co_return;
  QList<quelva::Attachment> next = self->options_.attachments;
  // The position may have moved while the dialog was open; without the
  // attachment at it any more there is nothing to relabel.
  if (index >= next.size() || !(next.at(index) == edited)) {
    // If the first of three attachments has gone meanwhile, the one edited at 2 is found at 1.
    // Among equal attachments the first is taken.
    const qsizetype found = next.indexOf(edited);
    if (found < 0) co_return;
    index = static_cast<int>(found);
  }
  next[index] = next.at(index).copyWith(*label);
  self->report(std::move(next));
}

void AttachmentStrip::remove(int index) {
  if (index < 0 || index >= options_.attachments.size()) return;
  // Compared by value, and a pause keeps playingValue, so a paused sound is stopped here as well.
  // Raising the request number makes a switch still loading end without effect.
  if (player_ && audio_.playingValue == options_.attachments.at(index).value()) {
    // The sound stops before the caller hears of the new list.
    ++audioRequest_;
    player_->pause();
    player_->seek(0);
    resetAudio();
  }
  QList<quelva::Attachment> next = options_.attachments;
  next.removeAt(index);
  report(std::move(next));
}

// Clears only the strip's own record of the playback and redraws the chips; the player itself is
// left to the caller.
void AttachmentStrip::resetAudio() {
  audio_.playingValue.reset();
  audio_.positionMs = 0;
  audio_.durationMs.reset();
  renderAudio();
}

// Has to be called for each new player, as the connections belong to that one object.
// disposeAudioPlayer() is its counterpart.
void AttachmentStrip::attachAudioListeners() {
  if (!player_) return;
  AudioPlayer* player = player_.get();
  connect(player, &AudioPlayer::positionChanged, this, [this](qint64 ms) {
    audio_.positionMs = ms;
    renderAudio();
  });
  connect(player, &AudioPlayer::durationChanged, this, [this](qint64 ms) {
    audio_.durationMs = ms;
    renderAudio();
  });
  // On completion playingValue is cleared, so the next tap on that chip goes through a full switch
  // with a new player instead of resume().
  connect(player, &AudioPlayer::stateChanged, this, [this](AudioPlayerState state) {
    if (state != AudioPlayerState::completed) {
      renderAudio();
      return;
    }
    // The length stays known; the chip shows no progress until it starts again.
    audio_.playingValue.reset();
    audio_.positionMs = 0;
    renderAudio();
  });
  // The raised number silences a switch still waiting on this player; its catch block would
  // otherwise show a second message for the same failure.
  connect(player, &AudioPlayer::playbackFailed, this, [this](const QString& code, const QString& message) {
    ++audioRequest_;
    resetAudio();
    const std::exception_ptr failure = std::make_exception_ptr(AudioPlayerError(code, message));
    SnackbarContextX::showErrorSnackBar(this, QStringLiteral("Playback error: ") + errorText(failure));
  });
}

void AttachmentStrip::disposeAudioPlayer() {
  if (player_) {
    // Disconnected first, so that a late signal of the old player cannot write its position or
    // length into the state of the next one.
    player_->disconnect(this);
    // A source call of the old player may still be under way: it goes once
    // control is back in the event loop.
    player_.release()->deleteLater();
  }
  dropLocalCopy();
}

// Removes only a file the strip has taken over in switchAudio(); safe to call with none, and a
// second call does nothing.
void AttachmentStrip::dropLocalCopy() {
  if (localCopy_) copies_->remove(*localCopy_);
  localCopy_.reset();
}

void AttachmentStrip::toggleAudioPlayPause(const QString& value) {
  if (!player_) return;
  // playingValue is set only once a source has loaded, so this branch means the sound is already
  // in the player. A second tap on a chip that is still loading starts its switch anew instead.
  if (audio_.playingValue == value) {
    if (player_->state() == AudioPlayerState::playing) {
      player_->pause();
    } else {
      if (player_->state() == AudioPlayerState::completed) player_->seek(0);
      player_->resume();
    }
    renderAudio();
    return;
  }
  // Only the newest tap may change the state; an older switch still
  // downloading or loading ends without effect.
  const std::uint64_t request = ++audioRequest_;
  // The order matters: the old player and its file go, the new player is connected, and only then
  // does loading begin, so that its first signals are heard. If sound A took number 4 and a tap on
  // B takes 5, A's download finds 4 != 5 when it arrives and is dropped.
  disposeAudioPlayer();
  player_ = services_.players();
  attachAudioListeners();
  switchAudio(QPointer<AttachmentStrip>(this), value, request);
}

QCoro::Task<void> AttachmentStrip::switchAudio(QPointer<AttachmentStrip> self, QString value, std::uint64_t request) {
  // The player is held on its own because a newer tap deletes it while this strip lives on.
  QPointer<AudioPlayer> player(self->player_.get());
  ++self->pendingSwitches_;
  // Has to be a named object that lives as long as the coroutine's body; a temporary would count
  // the switch as ended at once.
  const AttachmentStripSwitchEnd switchEnd{self, &AttachmentStrip::pendingSwitches_};
  try {
    auto copying = self->copies_->copy(value);
    const std::optional<QString> local = co_await std::move(copying);
    if (!self || request != self->audioRequest_ || !player) {
      // The strip has not taken this copy over, and may itself be gone, so nobody else would
      // remove the file.
      if (local) QFile::remove(*local);
      co_return;
    }
    // From here the strip keeps track of the file, and the next dropLocalCopy() removes it even if
    // this switch ends early.
    self->localCopy_ = local;
    const QString mime = audioAttachmentMimeType(value).value_or(QString());
    bool fromUrl = !local.has_value();
    if (local) {
      try {
        auto setting = player->setSourceFile(*local, mime);
        co_await std::move(setting);
      } catch (const AudioPlayerError& error) {
        // Only this error code leads to a second try from the address; others go to the outer
        // handler. The flag is needed because C++ does not allow co_await inside a catch block.
        if (error.code != QLatin1String("DarwinAudioError")) throw;
        fromUrl = true;
      }
    }
    if (fromUrl && player) {
      const QUrl url(value);
      auto setting = player->setSourceUrl(url, mime);
      co_await std::move(setting);
    }
    // Tested again after the last wait; otherwise an outdated switch would start its sound and
    // mark its chip over the newer choice.
    if (!self || request != self->audioRequest_ || !player) co_return;
    player->resume();
    self->audio_.playingValue = value;
    self->audio_.positionMs = 0;
    self->audio_.durationMs.reset();
    // The player may know its length and place already; the streams only
    // tell changes.
    if (const std::optional<qint64> duration = player->durationMs(); duration && *duration > 0)
      self->audio_.durationMs = duration;
    self->audio_.positionMs = player->positionMs();
    self->renderAudio();
  } catch (...) {
    // A failure of an outdated switch stays silent, since the playback state now belongs to the
    // newer one.
    if (!self || request != self->audioRequest_) co_return;
    self->resetAudio();
    SnackbarContextX::showErrorSnackBar(self, QStringLiteral("Playback failed: ") + errorText(std::current_exception()));
  }
}

void AttachmentStrip::loadThumbnail(const QString& url) {
  // One address is requested once, even when several chips show it. One that gave no picture stays
  // in thumbnails_ as a null image, so this strip does not ask for it again.
  if (thumbnails_.contains(url) || loading_.contains(url)) return;
  loading_.insert(url);
  QPointer<AttachmentStrip> self(this);
  QCoro::connect(NetworkImageCache::instance().load(QUrl(url)), this, [self, url](const QImage& image) {
    if (!self) return;
    self->loading_.remove(url);
    self->thumbnails_.insert(url, image);
    // An answer may come within the rebuild that asked (a cached or refused
    // address): the chips are brought up to date once, afterwards.
    if (self->thumbnailsArrived_) return;
    self->thumbnailsArrived_ = true;
    // Queued because a rebuild from inside rebuildChips() would work on chips_ while the outer run
    // is still replacing it. Five pictures that arrive before the event loop turns lead to one
    // rebuild.
    QMetaObject::invokeMethod(
        self,
        [self] {
          if (!self) return;
          // Reset before the rebuild, so that an answer arriving during it can queue another one.
          self->thumbnailsArrived_ = false;
          self->rebuildChips();
        },
        Qt::QueuedConnection);
  });
}

// Works by position. When the list goes from audio, image to just the image, chip 0 is of the
// wrong kind and is replaced, and the old chip 1 goes as surplus.
void AttachmentStrip::rebuildChips() {
  const QHash<QString, AttachmentTypePtr> kinds = typeMap();
  const QList<quelva::Attachment>& list = options_.attachments;
  // Chips of the same kind are reused in place; only the surplus goes.
  QList<AttachmentChip*> kept;
  kept.reserve(list.size());
  const int firstChip = recordSlot_ ? 2 : 1;  // after the add menu and the record slot
  // New chips appear with their row in one show: shown one by one, each
  // would look for the widget under the pointer again, which took most of
  // the time of a long strip's first build.
  QWidget* body = scroll_->widget();
  // Only a growing list in a visible row takes this path; otherwise hiding and showing would bring
  // nothing.
  const bool regroup = list.size() > chips_.size() && body->isVisible();
  if (regroup) body->hide();
  for (qsizetype i = 0; i < list.size(); ++i) {
    const quelva::Attachment& attachment = list.at(i);
    const bool audio = QLatin1String(attachment.typeId()) == QLatin1String("audio");
    AttachmentChip* chip = i < chips_.size() ? chips_.at(i) : nullptr;
    if (chip && chip->isAudio() != audio) {
      // Taken out of the layout at once, or the insert position of its successor would be off by
      // one. It is hidden because deletion waits for the event loop, and deletion waits because
      // this rebuild may have been started by that chip's own signal.
      row_->removeWidget(chip);
      chip->hide();
      chip->deleteLater();
      chip = nullptr;
    }
    if (!chip) {
      chip = new AttachmentChip(options_.itemSize, audio);
      // With a record slot the first chip goes to place 2 of the row, the second to 3, ahead of
      // the closing stretch.
      row_->insertWidget(firstChip + static_cast<int>(i), chip);
      // The index is looked up at the click, since a chip that is reused may stand for another
      // attachment by then.
      connect(chip, &AttachmentChip::editRequested, this, [this, chip] { editLabel(static_cast<int>(chips_.indexOf(chip))); });
      connect(chip, &AttachmentChip::removeRequested, this, [this, chip] { remove(static_cast<int>(chips_.indexOf(chip))); });
      connect(chip, &AttachmentChip::playRequested, this, [this, chip] {
        const qsizetype at = chips_.indexOf(chip);
        if (at >= 0 && at < options_.attachments.size()) toggleAudioPlayPause(options_.attachments.at(at).value());
      });
    }
    chip->setLabel(attachmentChipLabel(attachment));
    // Audio chips get their leading icon from renderAudio() at the end.
    if (!audio) {
      const QString& value = attachment.value();
      // An image's value is tried as an address whatever it looks like; other kinds only when it
      // is a web address, so a link or product may show a picture too.
      if (QLatin1String(attachment.typeId()) == QLatin1String("image") || stripIsRemote(value)) {
        const auto found = thumbnails_.constFind(value);
        if (found == thumbnails_.constEnd()) {
          // An answer may enter thumbnails_ within this call, so the iterator must not be used
          // after it. The broken picture stands in until the queued rebuild.
          loadThumbnail(value);
          chip->setLeading(AttachmentChip::Leading::brokenPicture);
        } else if (found->isNull()) {
          chip->setLeading(AttachmentChip::Leading::brokenPicture);
        } else {
          chip->setLeading(AttachmentChip::Leading::picture, *found);
        }
      } else {
        // A kind that is not among the offered types gives an empty id and ends up with the link
        // icon.
        const AttachmentTypePtr kind = kinds.value(QString::fromLatin1(attachment.typeId()));
        const QString id = kind ? kind->id() : QString();
        chip->setLeading(id == u"product" ? AttachmentChip::Leading::product
                         : id == u"store" ? AttachmentChip::Leading::store
                         : id == u"audio" ? AttachmentChip::Leading::audio
                                          : AttachmentChip::Leading::link);
      }
    }
    kept.append(chip);
  }
  // With five old chips and three attachments, chips 3 and 4 are the surplus.
  for (qsizetype i = list.size(); i < chips_.size(); ++i) {
    row_->removeWidget(chips_.at(i));
    chips_.at(i)->hide();
    chips_.at(i)->deleteLater();
  }
  // Replaced only now, since both loops read the old list. renderAudio() has to follow, as it
  // pairs the new chips with the attachments by index.
  chips_ = kept;
  if (regroup) body->show();
  renderAudio();
}

void AttachmentStrip::renderAudio() {
  for (qsizetype i = 0; i < chips_.size() && i < options_.attachments.size(); ++i) {
    AttachmentChip* chip = chips_.at(i);
    if (!chip->isAudio()) continue;
    // Compared by value, so two chips with the same address change together.
    const bool active = audio_.playingValue == options_.attachments.at(i).value();
    chip->setLeading(active ? AttachmentChip::Leading::pause : AttachmentChip::Leading::play);
    double progress = 0;
    // A length that is unknown or 0 shows no progress, which also keeps the division from failing.
    // At 3000 of 12000 ms the chip is filled to 0.25.
    if (active && audio_.durationMs && *audio_.durationMs >= 1)
      progress = static_cast<double>(audio_.positionMs) / static_cast<double>(*audio_.durationMs);
    chip->setProgress(progress);
  }
}

}  // namespace ravureda

#include "moc_attachment_strip.cpp"
