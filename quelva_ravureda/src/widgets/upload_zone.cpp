/*
 * Accepts image and video drops over a child widget and passes them to an upload holder. While a
 * drag hovers, only its formats are checked; the bytes are read at the drop, through the same
 * choice of format. The drop then starts a coroutine that calls onFilesDropped, upload() and
 * onUploaded in that order and checks after each wait that the zone still exists. Progress comes
 * back by another path, from the holder's stateChanged signal to renderProgress(). The hint and
 * the progress layer lie outside the zone's layout, so layOutLayers() places them by hand.
 */
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "timing/clock.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

namespace ravureda {
namespace {

// One thing a drag carries: a local file, or the drag's own data.
struct DragItem {
  QString path;          // empty for the drag's own data
  QString fileMimeType;  // the file's type, read from its content and name
};

// Gives one item for each local file, or a single item with an empty path when the drag has no
// URLs at all. Folders and paths that do not exist are left out.
QList<DragItem> dragItemsOf(const QMimeData& data) {
  QList<DragItem> items;
  const QMimeDatabase types;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile()) continue;
    items.append({path, types.mimeTypeForFile(info).name()});
  }
  // URLs of which none is a local file give no item, even if the drag also carries image data: a
  // picture dragged with only a web address is refused.
  if (items.isEmpty() && !data.urls().isEmpty()) return items;
  if (data.urls().isEmpty()) items.append({QString(), QString()});
  return items;
}

// The first supported, allowed format that `item` provides.
std::optional<QString> formatOf(const DragItem& item, const QMimeData& data, const QStringList& allowed) {
  for (const UploadFormat& format : uploadFormats()) {
    const bool provides = item.path.isEmpty() ? data.hasFormat(format.mimeType)
                                              : item.fileMimeType.compare(format.mimeType, Qt::CaseInsensitive) == 0;
    if (provides && uploadFormatAllowed(format.mimeType, allowed)) return format.mimeType;
  }
  return std::nullopt;
}

}  // namespace

const QList<UploadFormat>& uploadFormats() {
  // Built on the first call and shared by all callers, so that begin() and end() taken from two
  // separate calls belong to the same list.
  static const QList<UploadFormat> formats{
      {QStringLiteral("image/png"), QStringLiteral("png")},   {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
      {QStringLiteral("image/gif"), QStringLiteral("gif")},   {QStringLiteral("image/webp"), QStringLiteral("webp")},
      {QStringLiteral("video/webm"), QStringLiteral("webm")},
  };
  return formats;
}

QString extensionForMimeType(const QString& mimeType) {
  for (const UploadFormat& format : uploadFormats())
    if (format.mimeType.compare(mimeType, Qt::CaseInsensitive) == 0) return format.extension;
  return QStringLiteral("bin");
}

bool uploadFormatAllowed(const QString& mimeType, const QStringList& allowed) {
  // The table is checked first, so `allowed` can only narrow it: image/bmp stays refused even when
  // listed there.
  const bool supported = std::any_of(uploadFormats().begin(), uploadFormats().end(), [&](const UploadFormat& format) {
    return format.mimeType.compare(mimeType, Qt::CaseInsensitive) == 0;
  });
  if (!supported) return false;
  return allowed.isEmpty() || allowed.contains(mimeType, Qt::CaseInsensitive);
}

QString uploadFileName(const DroppedFile& file, qint64 nowMs) {
  // "/home/me/cat.png" gives "cat.png"; an empty path gives an empty segment and falls through to
  // the made-up name.
  const QString last = file.path.section(u'/', -1);
  if (!last.isEmpty()) return last;
  // A missing type becomes one outside the table, so its extension is "bin". With nowMs 5000, PNG
  // data is named "dropped_5000.png" and untyped data "dropped_5000.bin".
  const QString type = file.mimeType.isEmpty() ? QStringLiteral("application/octet-stream") : file.mimeType;
  return QStringLiteral("dropped_%1.%2").arg(nowMs).arg(extensionForMimeType(type));
}

QList<DroppedFile> collectDroppedFiles(const QMimeData& data, const QStringList& allowed, bool allowMultiple) {
  QList<DroppedFile> files;
  for (const DragItem& item : dragItemsOf(data)) {
    // Counts files collected, not items looked at: without allowMultiple, a drop of notes.txt,
    // a.png and b.png still gives a.png.
    if (!files.isEmpty() && !allowMultiple) break;
    const std::optional<QString> format = formatOf(item, data, allowed);
    if (!format) continue;
    DroppedFile file{item.path, *format, {}};
    if (item.path.isEmpty()) {
      file.bytes = data.data(*format);
    } else {
      QFile source(item.path);
      // An unreadable file is skipped like one without a usable format.
      if (!source.open(QIODevice::ReadOnly)) continue;
      file.bytes = source.readAll();
    }
    // A file or format without bytes is skipped and does not use up the single place.
    if (file.bytes.isEmpty()) continue;
    files.append(std::move(file));
  }
  return files;
}

bool dragOffersUpload(const QMimeData& data, const QStringList& allowed) {
  const QList<DragItem> items = dragItemsOf(data);
  return std::any_of(items.begin(), items.end(),
                     [&](const DragItem& item) { return formatOf(item, data, allowed).has_value(); });
}

UploadZone::UploadZone(QWidget* child, std::function<QWidget*(bool dragging)> overlayBuilder, Options options,
                       QWidget* parent)
    : QWidget(parent), overlayBuilder_(std::move(overlayBuilder)), options_(std::move(options)), child_(child) {
  setObjectName(QStringLiteral("uploadZone"));
  setAcceptDrops(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_ != nullptr) layout->addWidget(child_);

  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  progress_ = new QWidget(this);
  progress_->setObjectName(QStringLiteral("uploadProgress"));
  progress_->setAttribute(Qt::WA_StyledBackground);
  // The selector names the object, so the background and the rounded corners stay off the label,
  // bar and button inside. The name set above must match it.
  progress_->setStyleSheet(QStringLiteral("QWidget#uploadProgress { background: %1; border-radius: %2px; }")
                               .arg(cssColor(withOpacity(theme.colorScheme.surface, 92)))
                               .arg(scale.px(12)));
  auto* row = new QHBoxLayout(progress_);
  row->setContentsMargins(scale.margins(12, 8, 12, 8));
  progressText_ = new QLabel;
  // File names are shown as they are, so one that contains markup is not rendered as rich text.
  progressText_->setTextFormat(Qt::PlainText);
  progressBar_ = new QProgressBar;
  progressBar_->setTextVisible(false);
  progressBar_->setFixedHeight(scale.px(6));
  cancelButton_ = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().cancel());
  cancelButton_->setObjectName(QStringLiteral("uploadCancelButton"));
  setThemeRole(cancelButton_, ThemeRole::textButton);
  connect(cancelButton_, &QPushButton::clicked, this, &UploadZone::cancelUpload);
  auto* texts = new QVBoxLayout;
  texts->addWidget(progressText_);
  texts->addWidget(progressBar_);
  row->addLayout(texts, 1);
  row->addWidget(cancelButton_);
  progress_->hide();
  // renderProgress() uses the holder without a null check, which holds because this connection is
  // its only caller.
  if (options_.uploads) connect(options_.uploads, &UploadBloc::stateChanged, this, &UploadZone::renderProgress);
}

UploadZone::~UploadZone() = default;

// Asks the holder, so it is also true for a sequence that something else started on the same
// holder.
bool UploadZone::isUploading() const { return options_.uploads && options_.uploads->isUploading(); }

void UploadZone::setDragging(bool dragging) {
  // Repeated calls with the same value neither rebuild the hint nor emit the signal.
  if (dragging_ == dragging) return;
  dragging_ = dragging;
  if (hint_ != nullptr) {
    hint_->deleteLater();
    hint_ = nullptr;
  }
  if (dragging_ && overlayBuilder_) {
    // The hint over the whole zone, and again inside a dashed outline 12 in.
    hint_ = new QWidget(this);
    hint_->setObjectName(QStringLiteral("uploadDropHint"));
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QGridLayout(hint_);
    stack->setContentsMargins(0, 0, 0, 0);
    // The builder is called twice because a widget can have only one parent; both results share
    // the same grid cell and so lie on top of each other.
    stack->addWidget(overlayBuilder_(true), 0, 0);
    auto* framed = new QVBoxLayout;
    framed->setContentsMargins(UiScale::instance().margins(12));
    framed->addWidget(new DashedBorder(overlayBuilder_(true), 12, QColor(0xE0, 0xE0, 0xE0), 1.5));
    stack->addLayout(framed, 0, 0);
    layOutLayers();
    // A child added to a parent already on screen stays hidden until it is shown.
    hint_->show();
    hint_->raise();
  }
  emit draggingChanged(dragging_);
}

void UploadZone::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutLayers();
}

void UploadZone::layOutLayers() {
  if (hint_ != nullptr) hint_->setGeometry(rect());
  const UiScale& scale = UiScale::instance();
  const int margin = scale.px(12);
  const int height = progress_->sizeHint().height();
  // Along the bottom edge: in a zone of 400 by 300 with a margin of 12 and a layer 40 high, it
  // sits at (12, 248) and is 376 wide. The width stops at 0 for a zone narrower than both margins.
  progress_->setGeometry(margin, this->height() - height - margin, std::max(0, width() - 2 * margin), height);
}

void UploadZone::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
  // Qt sends no leave after a refused enter, so only a drag the zone takes
  // shows the hint; otherwise it would stay on screen.
  setDragging(event->isAccepted());
}

void UploadZone::dragMoveEvent(QDragMoveEvent* event) {
  const QMimeData* data = event->mimeData();
  // A source that does not offer copying is refused, whatever its formats.
  if (!(event->possibleActions() & Qt::CopyAction) || data == nullptr ||
      !dragOffersUpload(*data, options_.allowedMimeTypes)) {
    event->ignore();
    return;
  }
  // Forces a copy even if the source proposed a move, after which it might remove its original.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void UploadZone::dragLeaveEvent(QDragLeaveEvent* event) {
  setDragging(false);
  QWidget::dragLeaveEvent(event);
}

void UploadZone::dropEvent(QDropEvent* event) {
  // Qt sends no leave event after a drop, so the hint is taken down here.
  setDragging(false);
  const QMimeData* data = event->mimeData();
  if (data == nullptr) return;
  QList<DroppedFile> files = collectDroppedFiles(*data, options_.allowedMimeTypes, options_.allowMultiple);
  // Possible even after an accepted drag, as hovering checks types only: the file may be empty or
  // unreadable.
  if (files.isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The bytes are already in `files`, so nothing in the coroutine needs the event or its mime
  // data, which are not valid beyond this handler.
  handleDrop(QPointer<UploadZone>(this), std::move(files));
}

// Static, with the zone passed as a QPointer, because the coroutine can outlive the zone; each
// wait is followed by a check before `self` is used again.
QCoro::Task<void> UploadZone::handleDrop(QPointer<UploadZone> self, QList<DroppedFile> files) {
  if (self->options_.onFilesDropped) {
    // Passes a copy, as the same list is moved into upload() below.
    QCoro::Task<void> handed = self->options_.onFilesDropped(files);
    co_await std::move(handed);
    if (!self) co_return;
  }
  if (!self->options_.autoUpload) co_return;
  try {
    QCoro::Task<QStringList> uploading = self->upload(std::move(files));
    const QStringList urls = co_await std::move(uploading);
    // If the zone went away during the upload, the URLs are dropped and onUploaded is not called.
    if (!self) co_return;
    if (self->options_.onUploaded) {
      QCoro::Task<void> told = self->options_.onUploaded(urls);
      co_await std::move(told);
      if (!self) co_return;
    }
    markEdited(self);
    emit self->uploaded(urls);
  } catch (...) {
    // upload() has told the merchant; nothing of this drop goes further.
  }
}

void UploadZone::cancelUpload() {
  // Goes to the holder, which stops all its running sequences; a waiting upload() then ends with
  // UploadCancelled.
  if (options_.uploads) options_.uploads->add(UploadCancel{});
}

void UploadZone::renderProgress() {
  const UploadState& state = options_.uploads->state();
  layOutLayers();
  const bool visible = state.running > 0;
  if (visible) {
    progressText_->setText(LocaleSettings::instance().currentTranslations().app().media().browser().upload().uploadingFile(
        state.fileName));
    if (state.total > 0) {
      // QProgressBar counts in int while the state counts bytes in qint64, so both values are
      // capped at INT_MAX. The signal below carries the full numbers.
      progressBar_->setRange(0, int(std::min<qint64>(state.total, INT_MAX)));
      progressBar_->setValue(int(std::min<qint64>(state.sent, INT_MAX)));
      emit uploadProgress(state.sent, state.total);
    } else {
      // A range of 0 to 0 makes the bar show a busy indicator, for a total that is not known.
      progressBar_->setRange(0, 0);
    }
  }
  progress_->setVisible(visible);
  if (visible) progress_->raise();
}

QCoro::Task<QStringList> UploadZone::upload(QList<DroppedFile> files) {
  // Without a holder the result is an empty list, not an exception.
  if (!options_.uploads) co_return QStringList();
  // The options are all read before the wait; after it, only this pointer may be used to reach the
  // zone.
  QPointer<UploadZone> self(this);
  UploadSettings settings;
  settings.folder = options_.folder;
  settings.maxWidth = options_.maxWidth;
  settings.maxHeight = options_.maxHeight;
  settings.compress = options_.compress;
  settings.quality = options_.quality;
  try {
    auto sending = options_.uploads->upload(std::move(files), std::move(settings));
    QStringList urls = co_await std::move(sending);
    co_return urls;
  } catch (const UploadCancelled&) {
    // A cancel passes through without a snack bar or uploadFailed, but still as an exception, so
    // handleDrop() does not go on to onUploaded.
    throw;
  } catch (...) {
    if (self) {
      qWarning("UploadZone: an upload failed");
      SnackbarContextX::showErrorSnackBar(
          self, LocaleSettings::instance().currentTranslations().app().media().browser().upload().uploadFailed());
      emit self->uploadFailed();
    }
    // Thrown on even when the zone is gone, so the caller does not take a failed upload for a
    // finished one.
    throw;
  }
}

}  // namespace ravureda

#include "moc_upload_zone.cpp"
