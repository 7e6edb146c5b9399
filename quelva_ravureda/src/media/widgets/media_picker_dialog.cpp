/*
 * Builds the dialog in which files are browsed, uploaded and chosen, and gives the chosen list, or
 * nothing on cancel, to the onClose callback. The state belongs to the MediaPickerController:
 * buttons, ticks and drops call it, and its stateChanged signal leads to render, which redraws the
 * footer and builds the upload rows anew. The dialog itself holds little more than its widgets,
 * the drag highlight and the closed flag. File pickers, image editor and URL launcher come in as
 * MediaPickerServices and can be exchanged. Work that waits may outlast the dialog or the
 * controller, so it holds them by QPointer and tests that before use. The free functions derive
 * dialog filters, accepted drop types and icons from file extensions.
 */
#include "quelva_ravureda/src/media/widgets/media_picker_dialog.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva/core/quelva.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/media/widgets/media_upload_row.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoro/QCoroCore>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ravureda {

using quelva::FileObject;

namespace {

// The four lists are in lower case and compared exactly, so an extension has to be lowered before
// the lookup. Between them they decide the icon of an uploaded file and, for pictures and videos,
// the filter of the file dialog.
const QStringList& mediaImageExtensions() {
  static const QStringList set{"jpg", "jpeg", "png", "gif", "webp", "heic", "heif"};
  return set;
}
const QStringList& mediaVideoExtensions() {
  static const QStringList set{"mp4", "mov", "avi", "mkv", "webm"};
  return set;
}
const QStringList& mediaAudioExtensions() {
  static const QStringList set{"mp3", "wav", "ogg", "m4a", "aac"};
  return set;
}
const QStringList& mediaDocumentExtensions() {
  static const QStringList set{"pdf", "doc", "docx", "txt", "rtf"};
  return set;
}

}  // namespace

// Goes by the extension in the name, not by the file's own type. No extension is in two lists, so
// the order of the tests does not matter.
LineIcon mediaPickerTypeIcon(const FileObject& file) {
  const QString extension = mediaFileExtension(file.name);
  if (mediaImageExtensions().contains(extension)) return LineIcon::image;
  if (mediaVideoExtensions().contains(extension)) return LineIcon::video;
  if (mediaAudioExtensions().contains(extension)) return LineIcon::audio;
  if (mediaDocumentExtensions().contains(extension)) return LineIcon::document;
  return LineIcon::file;
}

namespace {

// Looked up at each call instead of being kept, so that a redraw after a change of language gets
// the new texts.
const auto& mediaPickerTexts() { return LocaleSettings::instance().currentTranslations().app().media().browser(); }
const auto& mediaPickerGeneral() { return LocaleSettings::instance().currentTranslations().app().general(); }

// Written as #AARRGGBB, which Qt style sheets understand; the plain colour name would drop the
// alpha of the faded colours used below.
QString mediaPickerCss(const QColor& color) { return color.name(QColor::HexArgb); }

// The desktop's file dialog for one file or several, each read whole.
QList<quelva::QuelvaUploadFile> readMediaPickerFiles(QWidget* context, const QString& filter, bool multiple) {
  QStringList paths;
  if (multiple) {
    paths = QFileDialog::getOpenFileNames(context, QString(), QString(), filter);
  } else {
    const QString one = QFileDialog::getOpenFileName(context, QString(), QString(), filter);
    // A cancelled dialog gives an empty path, which must not be taken for a file; an empty list
    // thus means that nothing was picked.
    if (!one.isEmpty()) paths.append(one);
  }
  QList<quelva::QuelvaUploadFile> picked;
  for (const QString& path : paths) {
    quelva::QuelvaUploadFile file;
    file.name = QFileInfo(path).fileName();
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) file.bytes = source.readAll();
    file.size = QFileInfo(path).size();
    picked.append(file);
  }
  return picked;
}

// Nothing is awaited: the file dialog runs its own event loop, and the task is already finished
// when the caller gets it. It is a coroutine only to fit the type of the service.
QCoro::Task<QList<quelva::QuelvaUploadFile>> pickMediaPickerFiles(QWidget* context, MediaPickerFileKind kind,
                                                                  QStringList extensions, bool multiple) {
  QList<quelva::QuelvaUploadFile> picked = readMediaPickerFiles(context, mediaPickerNameFilter(kind, extensions), multiple);
  co_return picked;
}

// The gallery on this desktop: the image file dialog.
QCoro::Task<QList<quelva::QuelvaUploadFile>> pickMediaPickerGallery(QWidget* context, bool multiple) {
  QList<quelva::QuelvaUploadFile> picked =
      readMediaPickerFiles(context, mediaPickerNameFilter(MediaPickerFileKind::image, {}), multiple);
  co_return picked;
}

// Stands in for a picker whose dialog is gone; to the controller it looks like a cancelled choice.
QCoro::Task<QList<quelva::QuelvaUploadFile>> noMediaPickerFiles() {
  QList<quelva::QuelvaUploadFile> none;
  co_return none;
}

// One line of a drag's log, as the platform's developers read it.
void mediaDropLog(const QString& line) { qCDebug(lcApp).noquote() << line; }

}  // namespace

// No list at all means any file. One picture extension is enough for `image`, but `video` needs
// every entry to be one: {"PDF", "png"} gives image, {"mp4", "mov"} video, and {"mp4", "pdf"}
// custom.
MediaPickerFileKind mediaPickerFileKind(const std::optional<QStringList>& allowedFileTypes) {
  if (!allowedFileTypes) return MediaPickerFileKind::any;
  QStringList lower;
  for (const QString& type : *allowedFileTypes) lower.append(type.toLower());
  if (std::any_of(lower.cbegin(), lower.cend(), [](const QString& t) { return mediaImageExtensions().contains(t); }))
    return MediaPickerFileKind::image;
  // all_of is true for an empty list, which without this test would count as video instead of
  // custom.
  if (!lower.isEmpty() &&
      std::all_of(lower.cbegin(), lower.cend(), [](const QString& t) { return mediaVideoExtensions().contains(t); }))
    return MediaPickerFileKind::video;
  return MediaPickerFileKind::custom;
}

// `allowedFileTypes` matters for `custom` alone: {"PDF", "txt"} becomes "*.pdf *.txt". The empty
// text for `any` leaves the file dialog without a filter.
QString mediaPickerNameFilter(MediaPickerFileKind kind, const QStringList& allowedFileTypes) {
  const auto patterns = [](const QStringList& extensions) {
    QStringList out;
    for (const QString& extension : extensions) out.append(QStringLiteral("*.") + extension.toLower());
    return out.join(u' ');
  };
  switch (kind) {
    case MediaPickerFileKind::any: return {};
    case MediaPickerFileKind::image: return patterns(mediaImageExtensions());
    case MediaPickerFileKind::video: return patterns(mediaVideoExtensions());
    case MediaPickerFileKind::custom: return patterns(allowedFileTypes);
  }
  return {};
}

// Differs from mediaSizeText in showing bytes without a decimal and in stopping at GB: 500 gives
// "500 B", 1536 gives "1.5 KB", and 2 TB gives "2048.0 GB".
QString mediaPickerSizeText(std::optional<qint64> bytes) {
  if (!bytes) return LocaleSettings::instance().currentTranslations().app().media().browser().unknownSize();
  static const char* const units[] = {"B", "KB", "MB", "GB"};
  double value = double(*bytes);
  int unit = 0;
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  return QString::number(value, 'f', unit == 0 ? 0 : 1) + u' ' + QString::fromLatin1(units[unit]);
}

// Walks the known upload formats and not the allowed list, so an allowed extension without such a
// format adds nothing, and the result can be empty.
QStringList mediaPickerDropTypes(const std::optional<QStringList>& allowedFileTypes) {
  QStringList types;
  for (const UploadFormat& format : uploadFormats())
    if (mediaExtensionAllowed(format.extension, allowedFileTypes)) types.append(format.mimeType);
  return types;
}

bool mediaPickerAcceptsDrag(const QMimeData& data, const std::optional<QStringList>& allowedFileTypes) {
  const QStringList types = mediaPickerDropTypes(allowedFileTypes);
  // An empty list would let the drop zone's helpers take every format.
  if (!types.isEmpty() && dragOffersUpload(data, types)) return true;
  // Text is let in as well, because dropped answers a web address with a notice.
  return data.hasText();
}

// The data has no parent: whoever calls this owns it until it is handed to a QDrag. The address
// goes in both as text and as a URL, so targets that read just one of them can use it.
QMimeData* mediaPickerDragData(const FileObject& file) {
  auto* data = new QMimeData;
  data->setText(file.url());
  data->setUrls({QUrl(file.url())});
  // The suggested file name, as file managers read it from a drag.
  data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"FileNameW\""), file.name.toUtf8());
  data->setData(QStringLiteral("application/x-quelva-file-path"), file.path.toUtf8());
  return data;
}

MediaPickerServices defaultMediaPickerServices() {
  MediaPickerServices services;
  services.pickFiles = pickMediaPickerFiles;
  services.pickGallery = pickMediaPickerGallery;
  services.editImage = [](QWidget* context, QByteArray bytes) { return editImage(context, std::move(bytes)); };
  services.launcher = &nativeUrlLauncher();
  return services;
}

// The controller is borrowed, never deleted here. The widgets are built first, then the signals
// are connected, and bindTexts fills in the labels last.
MediaPickerDialog::MediaPickerDialog(MediaPickerController& controller, MediaPickerPresentation presentation,
                                     MediaPickerServices services,
                                     std::function<void(std::optional<QList<FileObject>>)> onClose, QWidget* parent)
    : QWidget(parent), controller_(controller), services_(std::move(services)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("mediaPickerDialog"));
  // Pickers and launcher are used later without a test, so gaps are filled here. A missing image
  // editor is left as it is, and editUploaded tests for it.
  if (!services_.pickFiles) services_.pickFiles = pickMediaPickerFiles;
  if (!services_.pickGallery) services_.pickGallery = pickMediaPickerGallery;
  if (!services_.launcher) services_.launcher = &nativeUrlLauncher();
  const Theme& theme = currentTheme();
  if (presentation == MediaPickerPresentation::bottomSheet) {
    // A plain QWidget subclass does not draw a style sheet's background without this attribute.
    // The selector by object name keeps the colour from the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mediaPickerDialog{background:%1;}").arg(mediaPickerCss(theme.colorScheme.surface)));
  }
  setMaximumSize(UiScale::instance().px(800), UiScale::instance().px(600));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("mediaPickerTabs"));
  tabs_->setExpanding(true);
  tabs_->addTab(QString());
  tabs_->addTab(QString());
  column->addWidget(tabs_);
  pages_ = new QStackedWidget(this);
  // Stays an empty page until showTab(0) puts the browser into it.
  browsePage_ = new QWidget(pages_);
  auto* browseColumn = new QVBoxLayout(browsePage_);
  browseColumn->setContentsMargins(0, 0, 0, 0);
  pages_->addWidget(browsePage_);

  // The Upload File tab: a drop area around the buttons and the uploaded files.
  auto* scroll = new QScrollArea(pages_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  uploadTab_ = new QWidget(scroll);
  uploadTab_->setObjectName(QStringLiteral("mediaPickerUploadTab"));
  // The whole tab takes drops, not just the framed box in it. The events are handled in
  // eventFilter, so no widget class of its own is needed.
  uploadTab_->setAcceptDrops(true);
  uploadTab_->installEventFilter(this);
  auto* margin = new QVBoxLayout(uploadTab_);
  margin->setContentsMargins(24, 24, 24, 24);
  dropBox_ = new QFrame(uploadTab_);
  dropBox_->setObjectName(QStringLiteral("mediaPickerDropBox"));
  auto* inside = new QVBoxLayout(dropBox_);
  inside->setContentsMargins(16, 24, 16, 16);
  inside->setSpacing(10);
  dropIcon_ = new QLabel(dropBox_);
  dropIcon_->setAlignment(Qt::AlignCenter);
  dropTitle_ = new QLabel(dropBox_);
  dropTitle_->setAlignment(Qt::AlignCenter);
  dropTitle_->setStyleSheet(QStringLiteral("font-size:15px;font-weight:600;"));
  auto* types = new QLabel(dropBox_);
  types->setObjectName(QStringLiteral("mediaPickerTypes"));
  types->setAlignment(Qt::AlignCenter);
  types->setStyleSheet(QStringLiteral("color:%1;").arg(mediaPickerCss(theme.roles.mutedText)));
  // Without a restriction there is nothing to list; the text is set further down under the same
  // condition.
  types->setVisible(controller_.options().allowedFileTypes.has_value());
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  uploadButton_ = new QPushButton(dropBox_);
  uploadButton_->setObjectName(QStringLiteral("mediaPickerUpload"));
  uploadButton_->setIcon(lineIcon(LineIcon::upload, theme.colorScheme.onPrimary, 18));
  uploadButton_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:18px;padding:8px 18px;}"
                                              "QPushButton:disabled{background:%3;color:%4;}")
                                   .arg(mediaPickerCss(theme.colorScheme.primary), mediaPickerCss(theme.colorScheme.onPrimary),
                                        mediaPickerCss(theme.colorScheme.surfaceContainerHigh),
                                        mediaPickerCss(theme.roles.mutedText)));
  connect(uploadButton_, &QPushButton::clicked, this, &MediaPickerDialog::pickAndUpload);
  auto* camera = new QPushButton(dropBox_);
  camera->setObjectName(QStringLiteral("mediaPickerCamera"));
  camera->setIcon(lineIcon(LineIcon::image, theme.roles.mutedText, 18));
  // No camera capture on this desktop.
  camera->setEnabled(false);
  buttons->addStretch();
  buttons->addWidget(uploadButton_);
  buttons->addWidget(camera);
  buttons->addStretch();
  inside->addWidget(dropIcon_);
  inside->addWidget(dropTitle_);
  inside->addWidget(types);
  inside->addLayout(buttons);
  filesCard_ = new QFrame(dropBox_);
  filesCard_->setObjectName(QStringLiteral("mediaPickerFiles"));
  filesCard_->setStyleSheet(QStringLiteral("#mediaPickerFiles{background:%1;border:1px solid %2;border-radius:12px;}")
                                .arg(mediaPickerCss(theme.colorScheme.surfaceContainerLow),
                                     mediaPickerCss(theme.colorScheme.outlineVariant)));
  // renderUploadTab empties and refills this layout at every render, so nothing lasting should be
  // added to it.
  fileRows_ = new QVBoxLayout(filesCard_);
  inside->addSpacing(24);
  inside->addWidget(filesCard_);
  inside->addStretch();
  margin->addWidget(dropBox_);
  scroll->setWidget(uploadTab_);
  pages_->addWidget(scroll);
  column->addWidget(pages_, 1);

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  column->addWidget(divider);
  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(16, 10, 16, 10);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("mediaPickerCount"));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("mediaPickerCancel"));
  cancel->setFlat(true);
  // No value means cancelled, which the callback can tell from a list of files.
  connect(cancel, &QPushButton::clicked, this, [this] { close(std::nullopt); });
  save_ = new QPushButton(this);
  save_->setObjectName(QStringLiteral("mediaPickerSave"));
  save_->setDefault(true);
  save_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:18px;padding:8px 22px;}"
                                      "QPushButton:disabled{background:%3;color:%4;}")
                           .arg(mediaPickerCss(theme.colorScheme.primary), mediaPickerCss(theme.colorScheme.onPrimary),
                                mediaPickerCss(theme.colorScheme.surfaceContainerHigh), mediaPickerCss(theme.roles.mutedText)));
  // The selection is read at the click, so it is the current one and not that of the moment the
  // dialog was built.
  connect(save_, &QPushButton::clicked, this, [this] { close(controller_.state().selectedFiles); });
  footer->addWidget(count_);
  footer->addStretch();
  footer->addWidget(cancel);
  footer->addSpacing(8);
  footer->addWidget(save_);
  column->addLayout(footer);

  connect(tabs_, &QTabBar::currentChanged, this, &MediaPickerDialog::showTab);
  connect(&controller_, &MediaPickerController::stateChanged, this, &MediaPickerDialog::render);
  connect(&controller_, &MediaPickerController::notice, this, [this](const MediaPickerNotice& notice) {
    if (notice.failure) {
      SnackbarContextX::showErrorSnackBar(this, notice.text);
    } else {
      SnackbarContextX::showSuccessSnackBar(this, notice.text);
    }
  });
  // The local widget pointers are captured by value, since this may run after the constructor has
  // returned. It ends with render because the count, the drop title and the rows contain
  // translated texts too.
  bindTexts(this, [=, this] {
    const auto& texts = mediaPickerTexts();
    tabs_->setTabText(0, texts.browse());
    tabs_->setTabText(1, texts.upload().uploadFile());
    camera->setText(texts.camera());
    cancel->setText(mediaPickerGeneral().cancel());
    save_->setText(mediaPickerGeneral().save());
    if (const auto& allowed = controller_.options().allowedFileTypes)
      types->setText(texts.upload().typesLine(texts.fileTypes().image(), allowed->join(QStringLiteral(", "))));
    render();
  });
  // Opens on Upload File; Browse lists nothing until it is first shown.
  tabs_->setCurrentIndex(1);
  // The change of tab has normally called showTab through the signal already; a second call with
  // the same index only sets the same page again.
  showTab(1);
}

MediaPickerDialog::~MediaPickerDialog() {
  // Cut off first, so that no state change can call render on a dialog that is half destroyed.
  disconnect(&controller_, nullptr, this, nullptr);
  // Deleted here and not left to QWidget's destructor, which runs after the members of this class
  // are gone.
  if (browse_) delete browse_;
}

void MediaPickerDialog::showTab(int index) {
  // The browser is created on the first visit to its tab and kept from then on, so going back and
  // forth does not lose its place.
  if (index == 0 && !browse_) {
    MediaBrowserViewOptions options;
    options.allowMultiSelect = controller_.options().allowMultiSelect;
    options.launcher = services_.launcher;
    // The callback lives in the view's options and could be called when the controller is gone,
    // hence the guarded pointer.
    QPointer<MediaPickerController> holder(&controller_);
    options.onSelectionChanged = [holder](const QList<FileObject>& files) {
      if (holder) holder->handleFilesSelected(files);
    };
    browse_ = new MediaBrowserView(controller_.browser(), std::move(options), browsePage_);
    browsePage_->layout()->addWidget(browse_);
  }
  pages_->setCurrentIndex(index);
}

void MediaPickerDialog::close(std::optional<QList<FileObject>> result) {
  if (closed_) return;
  // Set before the callback, which may lead back into close or delete the dialog. A second click
  // therefore reports nothing, and no member is touched once the callback has run.
  closed_ = true;
  if (onClose_) onClose_(std::move(result));
}

// Reads everything from the controller's current state, so it can be called at any time and as
// often as needed; besides state changes, the drag highlight and the text binding call it.
void MediaPickerDialog::render() {
  const MediaPickerState& state = controller_.state();
  const auto& texts = mediaPickerTexts();
  const qsizetype n = state.selectedFiles.size();
  count_->setVisible(n > 0);
  count_->setText(n == 1 ? texts.fileSelected(QString::number(n)) : texts.filesSelected(QString::number(n)));
  // With nothing selected Save is off, so a saved result holds at least one file.
  save_->setEnabled(n > 0);
  renderUploadTab(state);
}

// Draws the box from `dragOver_` and the rows from `state`. The rows are not updated but thrown
// away and built again, so no pointer to one may be kept across a render.
void MediaPickerDialog::renderUploadTab(const MediaPickerState& state) {
  const Theme& theme = currentTheme();
  const auto& texts = mediaPickerTexts();
  QColor fill = theme.colorScheme.primaryContainer;
  fill.setAlphaF(0.6f);
  QColor hairline = theme.colorScheme.outline;
  hairline.setAlphaF(0.5f);
  dropBox_->setStyleSheet(dragOver_ ? QStringLiteral("#mediaPickerDropBox{background:%1;border:3px solid %2;border-radius:16px;}")
                                          .arg(mediaPickerCss(fill), mediaPickerCss(theme.colorScheme.primary))
                                    : QStringLiteral("#mediaPickerDropBox{border:1px solid %1;border-radius:16px;}")
                                          .arg(mediaPickerCss(hairline)));
  QColor faded = theme.colorScheme.primary;
  // The icon is paler at rest and at full strength while a drag hovers.
  if (!dragOver_) faded.setAlphaF(0.7f);
  dropIcon_->setPixmap(lineIcon(dragOver_ ? LineIcon::download : LineIcon::upload, faded, 64).pixmap(64, 64));
  dropTitle_->setText(dragOver_ ? texts.upload().releaseToUpload() : texts.dragDropFilesHere());
  dropTitle_->setStyleSheet(QStringLiteral("font-size:15px;font-weight:600;color:%1;")
                                .arg(mediaPickerCss(dragOver_ ? theme.colorScheme.primary : theme.colorScheme.onSurface)));
  // More files may be picked while others go up: each has its own row.
  uploadButton_->setText(texts.upload().upload());

  while (QLayoutItem* item = fileRows_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Gone from the screen now, not at the next turn of the loop.
      widget->hide();
      // A click inside a row can lead to this render, for instance through the tick and the
      // controller's signal. Deleting at once would destroy the button that is still sending that
      // click.
      widget->deleteLater();
    }
    // takeAt gives the layout item to the caller, and deleting the item does not delete its
    // widget; both have to be dealt with.
    delete item;
  }
  filesCard_->setVisible(!state.uploadedFiles.isEmpty() || !state.uploadProgress.isEmpty());
  // The loop above removed the old header along with the rows, so it is made again each time.
  auto* header = new QLabel(texts.upload().uploadFile(), filesCard_);
  header->setStyleSheet(QStringLiteral("font-weight:600;"));
  fileRows_->addWidget(header);
  QPointer<MediaPickerController> holder(&controller_);
  // Running uploads come above the finished files. `name = name` gives the lambda its own copy,
  // which the cancel button needs long after this loop is over.
  for (const auto& [name, fraction] : state.uploadProgress)
    fileRows_->addWidget(mediaUploadRow(name, fraction, [holder, name = name] {
      if (holder) holder->cancelUpload(name);
    }, filesCard_));
  for (const FileObject& file : state.uploadedFiles) {
    auto* row = new QWidget(filesCard_);
    row->setObjectName(QStringLiteral("mediaPickerFile"));
    // The path is how eventFilter finds the clicked row's file again; the name set above is how it
    // recognises a row.
    row->setProperty("path", file.path);
    row->installEventFilter(this);
    auto* line = new QHBoxLayout(row);
    auto* lead = new QLabel(row);
    lead->setFixedSize(40, 40);
    lead->setAlignment(Qt::AlignCenter);
    lead->setPixmap(lineIcon(mediaPickerTypeIcon(file), theme.colorScheme.primary, 24).pixmap(24, 24));
    if (file.isImage()) {
      // The type icon stays until the picture arrives, and for good if the load gives a null
      // image. The row may be replaced in the meantime, and the guarded label then lets the late
      // picture drop.
      QPointer<QLabel> target(lead);
      QCoro::connect(NetworkImageCache::instance().load(QUrl(file.url())), lead, [target](QImage image) {
        if (target && !image.isNull())
          target->setPixmap(QPixmap::fromImage(image.scaled(40, 40, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                                   .copy(0, 0, 40, 40)));
      });
    }
    auto* middle = new QVBoxLayout;
    auto* title = new DataLabel(file.name, 1, row);
    // An entry without a MIME type is labelled as a folder.
    auto* subtitle = new QLabel(file.mimeType().value_or(texts.folder()) + QStringLiteral(" • ") + mediaPickerSizeText(file.size), row);
    placeDataTextAtStart(*subtitle);
    subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(mediaPickerCss(theme.roles.mutedText)));
    middle->addWidget(title);
    middle->addWidget(subtitle);
    line->addWidget(lead);
    line->addLayout(middle, 1);
    // Captures by reference, which holds because it is used only within this pass of the loop.
    // Each call adds its button to the line, so the order of the calls is the order on screen.
    const auto tool = [&](const QString& name, LineIcon icon, const QString& tip) {
      auto* button = new QToolButton(row);
      button->setObjectName(name);
      button->setAutoRaise(true);
      button->setIcon(lineIcon(icon, theme.colorScheme.onSurface, 18));
      button->setToolTip(tip);
      line->addWidget(button);
      return button;
    };
    QToolButton* preview = tool(QStringLiteral("mediaPickerPreview"), LineIcon::openInNew, mediaPickerGeneral().preview());
    // The file is captured by value: the list it comes from may have changed by the time of the
    // click.
    connect(preview, &QToolButton::clicked, this, [this, file] {
      const QUrl url(file.url());
      // Only web addresses are given to the launcher; for any other address the click does
      // nothing.
      if (isWebAddress(url)) services_.launcher->open(url);
    });
    if (file.isImage()) {
      QToolButton* edit = tool(QStringLiteral("mediaPickerEdit"), LineIcon::edit, mediaPickerGeneral().edit());
      connect(edit, &QToolButton::clicked, this, [this, file] { editUploaded(file); });
    }
    // While the deletion runs the button is off and its tip says so, which prevents a second
    // request for the same file.
    const bool deleting = state.deletingPaths.contains(file.path);
    QToolButton* remove = tool(QStringLiteral("mediaPickerDelete"), LineIcon::trash,
                               deleting ? mediaPickerGeneral().deleting() : mediaPickerGeneral().delete_());
    remove->setEnabled(!deleting);
    connect(remove, &QToolButton::clicked, this, [this, file] { confirmDeleteUploaded(file); });
    auto* tick = new QCheckBox(row);
    tick->setObjectName(QStringLiteral("mediaPickerTick"));
    tick->setChecked(state.selectedFiles.contains(file));
    QPointer<MediaPickerController> holder(&controller_);
    // `clicked` reports the user's action alone and not setChecked, so showing the state can never
    // toggle it. The controller decides, and the next render shows the result.
    connect(tick, &QCheckBox::clicked, this, [holder, file] {
      if (holder) holder->toggleFileSelection(file);
    });
    line->addWidget(tick);
    fileRows_->addWidget(row);
  }
}

// Two kinds of objects are watched: the upload tab for drags and each uploaded file's row for
// clicks. Returning true ends the event here, false lets the object handle it.
bool MediaPickerDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == uploadTab_) {
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        mediaDropLog(QStringLiteral("Drop enter"));
        // A source that does not offer copying is refused before its data is looked at, as an
        // upload leaves the original in place.
        if ((drag->possibleActions() & Qt::CopyAction) && dragEntered(*drag->mimeData())) {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        } else {
          drag->ignore();
        }
        // Also true after a refusal, so that the tab's own handler cannot change the answer.
        return true;
      }
      case QEvent::DragLeave:
        mediaDropLog(QStringLiteral("Drop leave"));
        dragLeft();
        return true;
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        mediaDropLog(QStringLiteral("Performing drop"));
        dropped(*drop->mimeData());
        drop->acceptProposedAction();
        return true;
      }
      default: break;
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"mediaPickerFile") {
    const QString path = watched->property("path").toString();
    // The path is looked up in the current list, and a file that has gone from it is ignored. The
    // loop ends straight after the toggle, as the state may have changed by then.
    for (const FileObject& file : controller_.state().uploadedFiles)
      if (file.path == path) {
        controller_.toggleFileSelection(file);
        break;
      }
    return true;
  }
  if (event->type() == QEvent::MouseMove && watched->objectName() == u"mediaPickerFile") {
    // Dragging out of the window needs the platform's drag loop, which
    // offscreen runs have not; the drag's data is built by mediaPickerDragData.
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

// The answer decides whether the drag is accepted, and with it whether a drop can follow at all.
bool MediaPickerDialog::dragEntered(const QMimeData& data) {
  const bool accepted = mediaPickerAcceptsDrag(data, controller_.options().allowedFileTypes);
  mediaDropLog(accepted ? QStringLiteral("Can handle allowed image format") : QStringLiteral("No supported format found"));
  // The rows are rebuilt only when the highlight really changes. The flag is set before render,
  // which reads it.
  if (accepted && !dragOver_) {
    dragOver_ = true;
    render();
  }
  return accepted;
}

void MediaPickerDialog::dragLeft() {
  // Called both on leaving and on dropping; without a highlight there is nothing to redraw.
  if (!dragOver_) return;
  dragOver_ = false;
  render();
}

void MediaPickerDialog::dropped(const QMimeData& data) {
  // Qt sends no leave event after a drop, so the highlight has to be taken off here.
  dragLeft();
  // Checked again at the drop: a drag's first item is all the hover looked at.
  const QStringList types = mediaPickerDropTypes(controller_.options().allowedFileTypes);
  // No accepted type means no files, kept from the helper for the reason given in
  // mediaPickerAcceptsDrag.
  const QList<DroppedFile> files = types.isEmpty() ? QList<DroppedFile>() : collectDroppedFiles(data, types, true);
  for (const DroppedFile& file : files) {
    mediaDropLog(QStringLiteral("Got bytes, length: %1").arg(file.bytes.size()));
    // Each file starts its own upload without waiting for the one before. Dropped bytes come
    // without a file name here, so the extension is derived from the MIME type.
    QCoro::connect(controller_.uploadDropped(file.bytes, extensionForMimeType(file.mimeType)), this, [] {});
  }
  // Text counts only if no file was found, since a dragged file often carries its address as text
  // as well.
  if (!files.isEmpty() || !data.hasText()) return;
  const QString text = data.text().trimmed();
  // Matches "https" too. An address is not uploaded, it just brings up a notice; other text is
  // passed over silently.
  if (text.startsWith(QStringLiteral("http"))) {
    mediaDropLog(QStringLiteral("Got text URL: %1").arg(text));
    SnackbarContextX::showSnackBar(this, mediaPickerTexts().upload().urlUploadUnavailable(), std::nullopt,
                                   currentTheme().colorScheme.tertiary);
  }
}

// Gives the controller two pickers as functions to call, so no file dialog opens until it decides
// to. The options are copied into them because they may run later.
void MediaPickerDialog::pickAndUpload() {
  const MediaPickerOptions& options = controller_.options();
  const MediaPickerFileKind kind = mediaPickerFileKind(options.allowedFileTypes);
  const QStringList extensions = options.allowedFileTypes.value_or(QStringList());
  const bool multiple = options.allowMultiSelect;
  QPointer<MediaPickerDialog> self(this);
  MediaPickerController::FilePick files = [self, kind, extensions, multiple] {
    // If the dialog has gone by the time the controller asks, the answer is an empty list instead
    // of a file dialog without an owner.
    return self ? self->services_.pickFiles(self, kind, extensions, multiple) : noMediaPickerFiles();
  };
  MediaPickerController::FilePick gallery = [self, multiple] {
    return self ? self->services_.pickGallery(self, multiple) : noMediaPickerFiles();
  };
  QCoro::connect(controller_.pickAndUpload(std::move(files), std::move(gallery)), this, [] {});
}

void MediaPickerDialog::confirmDeleteUploaded(const FileObject& file) {
  // The lambda captures nothing on purpose: it is a temporary, and captures would be gone after
  // the first wait. Parameters are copied into the coroutine and live as long as it does.
  [](QPointer<MediaPickerDialog> self, FileObject target) -> QCoro::Task<void> {
    SnackbarContextX::ConfirmTexts texts;
    texts.title = mediaPickerGeneral().delete_();
    texts.text = mediaPickerTexts().sureWantDeleteFile() + u'\n' + isolatedText(target.name) +
                 (target.size ? u'\n' + mediaPickerSizeText(target.size) : QString());
    texts.cancel = mediaPickerGeneral().cancel();
    texts.confirm = mediaPickerGeneral().delete_();
    const bool yes = co_await SnackbarContextX::confirm(self, texts);
    // The dialog can be closed while the question is open, so a yes alone is not enough to go on.
    if (!yes || !self) co_return;
    QPointer<MediaPickerController> holder(&self->controller_);
    co_await holder->deleteUploaded(target);
  }(this, file);
}

// Runs in steps: load the picture, let the user edit it, ask how to save, then pass the result to
// the controller. After both waits the dialog is tested again. As in confirmDeleteUploaded,
// everything the coroutine needs comes in as parameters.
void MediaPickerDialog::editUploaded(const FileObject& file) {
  [](QPointer<MediaPickerDialog> self, FileObject source) -> QCoro::Task<void> {
    const QImage picture = co_await NetworkImageCache::instance().load(QUrl(source.url()));
    if (!self) co_return;
    if (picture.isNull() || !self->services_.editImage) {
      // The cache is asked only when there is no picture, to tell one that could not be read from
      // other failures; a missing editor gets the general message.
      const bool unreadable = picture.isNull() && NetworkImageCache::instance().unreadable(QUrl(source.url()));
      SnackbarContextX::showErrorSnackBar(
          self, mediaPickerTexts().upload().editorFailed(unreadable ? pictureUnreadableText() : mediaPickerGeneral().error()));
      co_return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Whatever the source's format was, the editor receives PNG, which loses nothing of the
    // pixels.
    picture.save(&buffer, "PNG");
    auto editing = self->services_.editImage(self, bytes);
    const std::optional<QByteArray> edited = co_await std::move(editing);
    // No value from the editor means there is nothing to save, so the question is not asked.
    if (!self || !edited) co_return;
    // Save Changes: discard, a copy, or in place of the source.
    const auto& texts = mediaPickerTexts().upload();
    QString question = texts.howSaveEdited() + u'\n' + isolatedText(source.name);
    // An empty result leaves out the line with the new size.
    if (!edited->isEmpty()) question += u'\n' + texts.newSize(mediaPickerSizeText(edited->size()));
    auto* title = new QLabel(texts.saveChanges());
    auto* content = new QLabel(question);
    content->setWordWrap(true);
    auto* discard = new QPushButton(texts.discardChanges());
    discard->setObjectName(QStringLiteral("mediaPickerDiscard"));
    auto* copy = new QPushButton(texts.saveAsCopy());
    copy->setObjectName(QStringLiteral("mediaPickerSaveCopy"));
    auto* replace = new QPushButton(texts.replaceOriginal());
    replace->setObjectName(QStringLiteral("mediaPickerReplace"));
    IconDialog* dialog = SnackbarContextX::showIconDialog(self, title, content, {discard, copy, replace});
    QPointer<MediaPickerController> holder(&self->controller_);
    // The coroutine ends as soon as the question is shown, before any button is clicked, so the
    // handlers need their own copy of the bytes.
    const QByteArray result = *edited;
    QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
    QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, holder, source, result] {
      dialog->dismiss();
      // The controller is the context here, not the picker, so the saving can finish after the
      // picker is closed. `false` keeps the source and saves a copy.
      if (holder) QCoro::connect(holder->saveEdited(source, result, false), holder.data(), [] {});
    });
    QObject::connect(replace, &QPushButton::clicked, dialog, [dialog, holder, source, result] {
      dialog->dismiss();
      // The same path as for the copy, with `true` to put the result in place of the source.
      if (holder) QCoro::connect(holder->saveEdited(source, result, true), holder.data(), [] {});
    });
  }(this, file);
}

}  // namespace ravureda

#include "moc_media_picker_dialog.cpp"
