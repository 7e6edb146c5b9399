/*
 * Opens the image editor with its action bar, AI prompt bar and sticker library, and carries what
 * it produces back to the caller. The opening functions build a page, attach an ImageEditorOpener
 * to it and wait until the page has closed; the finished PNG arrives earlier, through the
 * onImageEdited callback. Within the opener, a prompt leads from generateBackgroundImage to the
 * edit holder, and the answer comes back through render. editAndStoreImage adds an upload after
 * the editor closes. The last functions write a picture to disk and put a failed save into words.
 */
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/image_editor/image_renderer.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace ravureda {

std::function<QWidget*(std::function<void(EditorLayer)>, QScrollArea*)> stickerLibraryTab(
    StickerLibrarySources sources) {
  // The factory keeps its own `sources` and does not move them on, so it can build the tab more
  // than once.
  return [sources = std::move(sources)](std::function<void(EditorLayer)> addLayer, QScrollArea* sheet) -> QWidget* {
    return new DemoBuildStickers(std::move(addLayer), sheet, sources);
  };
}

namespace {
// Pages opened by editImage from the lower folders (the media picker) show the library too.
[[maybe_unused]] const bool kLibraryByDefault = (setDefaultStickerTab(stickerLibraryTab()), true);
}  // namespace

QCoro::Task<std::optional<QByteArray>> editImageWithStickers(QWidget* context, QByteArray bytes) {
  auto editing = editImage(context, std::move(bytes), stickerLibraryTab());
  std::optional<QByteArray> edited = co_await std::move(editing);
  co_return edited;
}

// The opener is the page's child, and the edit holder and both flags are the opener's, so they go
// when the page does. Members are initialised in the order of their declaration: options_ has to
// stay ahead of edits_, which reads aiEdit from it.
ImageEditorOpener::ImageEditorOpener(ImageEditorPage* page, ImageEditorOpenOptions options)
    : QObject(page),
      page_(page),
      options_(std::move(options)),
      edits_(new AiImageEditCubit(options_.aiEdit, this)),
      busy_(new ObservableFlag(false, this)),
      atTop_(new ObservableFlag(false, this)) {
  connect(edits_, &BlocBase::stateChanged, this, &ImageEditorOpener::render);
  page->canvas()->setPaintTool(PaintTool::freeStyle);
  page->canvas()->setBrush(QColor(Qt::red), 5);
  page->setOwnBarsShown(false);
  auto pick = options_.onPickImage;
  page->addMainOverlay(new CustomFrostedGlassActionBar(page, nullptr,
                                                       [page = QPointer<ImageEditorPage>(page), pick] {
                                                         // The bar's callback holds the page weakly and has
                                                         // its own copy of the pick action, so it depends
                                                         // neither on the opener nor on the page still being
                                                         // there.
                                                         if (page && pick) pick(page);
                                                       }),
                       ImageEditorPage::OverlayScope::everyPage);
  // The flags are handed over here and must exist by now. The bar itself gets its place when it is
  // added to the page below.
  promptBar_ = new AiImageToolbarWidget(busy_, atTop_, [this] { generateBackgroundImage(); },
                                        [page = QPointer<ImageEditorPage>(page)]() -> ImageEditorCanvas* {
                                          return page ? page->canvas() : nullptr;
                                        });
  promptBar_->setObjectName(QStringLiteral("imageEditorPromptBar"));
  // Replaces the default library tab for this page, so that the caller's own sources show too.
  page->setStickerTab(stickerLibraryTab(options_.stickers));
  page->addMainOverlay(promptBar_, ImageEditorPage::OverlayScope::mainPage, kPromptBarFade);
}

ImageEditorOpener::~ImageEditorOpener() = default;

void ImageEditorOpener::generateBackgroundImage() {
  const QString prompt = promptBar_->promptField()->text().trimmed();
  // The busy flag keeps a second request from starting while one runs; page_ turns null once the
  // page is destroyed.
  if (prompt.isEmpty() || busy_->value() || !page_) return;
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  QByteArray png;
  try {
    // The picture is exported with its present layers. If that fails, the reason is shown and
    // nothing is sent, so the flag stays off and the prompt can be sent again.
    png = exportImagePng(page_->model()->document(), LocaleSettings::instance().currentTranslations());
  } catch (const LocalizedFailure& error) {
    SnackbarContextX::showErrorSnackBar(page_, error.text());
    return;
  }
  edits_->edit(std::move(png), prompt, options_.storeId, options_.aspectRatio);
  // Busy from the moment the edit is asked for, before the holder takes it.
  busy_->set(edits_->isBusy() || edits_->state().busy);
}

// Runs on every state change of the edit holder, but acts on each finished edit once. With
// seenEdits_ at 0, a busy state still counting 0 finished edits only updates the flag; the first
// one counting 1 is handled, and further states with 1 are passed over.
void ImageEditorOpener::render() {
  const AiImageEditState& state = edits_->state();
  busy_->set(state.busy);
  if (state.finished == seenEdits_ || !page_) return;
  seenEdits_ = state.finished;
  // A failure is looked at first and leaves picture and prompt alone. Only a picture that arrived
  // replaces the background and clears the prompt; the focus returns to the prompt field in either
  // case.
  if (const std::optional<QString> failure = state.failureWords()) {
    SnackbarContextX::showErrorSnackBar(page_, *failure);
  } else if (!state.picture.isNull()) {
    page_->model()->replaceBackground(makeSharedPicture(state.picture));
    promptBar_->promptField()->clear();
  }
  promptBar_->promptField()->setFocus();
}

namespace {

QCoro::Task<void> runImageEditorPage(QPointer<ImageEditorPage> page, ImageEditorOpenOptions options) {
  // Copied before the options are moved into the opener; afterwards the callback could no longer
  // be read from them.
  auto onEdited = options.onImageEdited;
  // No variable is needed, since the page given as parent deletes the opener.
  new ImageEditorOpener(page, std::move(options));
  QObject::connect(page, &ImageEditorPage::finished, page, [onEdited](const QByteArray& png) {
    if (onEdited) onEdited(png);
  });
  // Waits for the closing and not for finished, so the task also ends when the editor is left
  // without a result.
  co_await qCoro(page.data(), &ModalOverlay::closed);
}

}  // namespace

QCoro::Task<void> openImageEditor(QWidget* context, QString pictureUrl, ImageEditorOpenOptions options) {
  auto running = runImageEditorPage(ImageEditorPage::openAddress(context, QUrl(pictureUrl)), std::move(options));
  co_await std::move(running);
}

QCoro::Task<void> openImageEditorOnBytes(QWidget* context, QByteArray bytes, ImageEditorOpenOptions options) {
  // Decoded before the page is made, so unreadable bytes reach the caller as an exception and no
  // page opens.
  ImageDocument document = openImageDocument(bytes, LocaleSettings::instance().currentTranslations());
  auto running = runImageEditorPage(new ImageEditorPage(context, std::move(document)), std::move(options));
  co_await std::move(running);
}

QCoro::Task<std::optional<QString>> editAndStoreImage(QWidget* context, QString url, QString folder, QString storeId) {
  // The widget may be destroyed during either wait below, so it is checked again after each of
  // them.
  QPointer<QWidget> guard(context);
  // Shared with the callback, which the page holds and which may outlive this coroutine's frame.
  auto edited = std::make_shared<std::optional<QByteArray>>();
  ImageEditorOpenOptions options;
  options.storeId = std::move(storeId);
  options.onImageEdited = [edited](QByteArray png) { *edited = std::move(png); };
  auto editing = openImageEditor(context, std::move(url), std::move(options));
  co_await std::move(editing);
  std::optional<QString> stored;
  // Still empty when the editor closed without handing over a picture; nothing is uploaded then.
  if (!guard || !*edited) co_return stored;
  const std::optional<QString> into = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
  // Its own slot, for this one picture.
  UploaderCubit uploads;
  uploads.uploadImageByte(**edited, into);
  // Empty until the holder takes the bytes, then uploading until it ends.
  while (uploads.state().kind() == UploaderState::Kind::initial ||
         uploads.state().kind() == UploaderState::Kind::uploading)
    co_await qCoro(&uploads, &BlocBase::stateChanged);
  if (!guard) co_return stored;
  // On failure the message gets its own copy of the state, because `uploads` is destroyed when
  // this coroutine returns while the snackbar may still ask for its text.
  if (uploads.state().kind() == UploaderState::Kind::uploaded)
    stored = uploads.state().urls().value(0);
  else
    SnackbarContextX::showErrorSnackBar(guard, [failed = uploads.state()] { return failed.message(); });
  co_return stored;
}

// The comparison ignores case, so "JPG" gives image/jpeg. An empty extension falls through to
// image/png like any unknown one.
QString mimeTypeForImageExtension(const QString& extension) {
  const QString lower = extension.toLower();
  if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
  if (lower == QLatin1String("webp")) return QStringLiteral("image/webp");
  return QStringLiteral("image/png");
}

QString saveExportedImageBytes(const QByteArray& bytes, const QString& mimeType, const QString& extension,
                               const QString& fileName, const QString& folder) {
  (void)mimeType;  // the file's name carries its type
  const QString target = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : folder;
  // Also catches a system that reports no downloads folder, for which the location is an empty
  // string.
  if (target.isEmpty() || !QFileInfo(target).isDir())
    throw FileSaveException("There is no folder to save the picture into: " + target.toStdString());
  QString suffix = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
  // The extension is cut to its last path segment as the name is: "../png" loses one dot, then
  // everything up to the slash, and leaves "png".
  suffix = suffix.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  // The last segment of the name, never a way up or out of the folder.
  QString base = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  while (base.startsWith(QLatin1Char('.'))) base.remove(0, 1);
  // A name made of dots or blanks alone has nothing left to use: "..." becomes "image". A name
  // such as "../.logo" keeps "logo".
  if (base.trimmed().isEmpty()) base = QStringLiteral("image");
  const QDir dir(target);
  // Without an extension the dot is left out as well, so the file is called "image" and not
  // "image.".
  const QString dotted = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
  QString path = dir.filePath(base + dotted);
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(dotted));
  writeFileReplacing(path, bytes);
  return path;
}

std::optional<QString> imageSaveFailureText(std::exception_ptr error) {
  // Rethrowing a null exception_ptr is undefined, so it is answered first.
  if (!error) return std::nullopt;
  try {
    // An exception_ptr gives no access to its type, so the error is thrown again and sorted by the
    // catch clauses. Whatever is not a FileSaveException is swallowed by the last one and ends as
    // no text.
    std::rethrow_exception(error);
  } catch (const FileSaveException& e) {
    const auto& g = LocaleSettings::instance().currentTranslations().g();
    switch (e.kind()) {
      case FileSaveFailure::accessDenied: return g.saveAccessDenied();
      case FileSaveFailure::noSpace: return g.saveNoSpace();
      case FileSaveFailure::unsupportedFormat: return g.saveUnsupportedFormat();
      case FileSaveFailure::unexpected: break;
    }
    // Reached for the unexpected kind, which leaves the switch by its break.
    return g.saveUnexpected();
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace ravureda

#include "moc_image_editor_integration.cpp"
