#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include "quelva/core/quelva.h"
#include "quelva/files/storage_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/image_editor/image_renderer.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace ravureda {

AiImageEditCall defaultAiImageEditCall() {
  return [](QByteArray png, QString prompt, QString storeId,
            std::optional<QString> aspectRatio) -> QCoro::Task<quelva::SimpleImageResult> {
    auto call = quelva::qv().actions().editOrGenerateSimpleImage(std::move(png), std::move(prompt), std::move(storeId),
                                                                 std::move(aspectRatio));
    const quelva::SimpleImageResult result = co_await std::move(call);
    co_return result;
  };
}

ImageEditorOpener::ImageEditorOpener(ImageEditorPage* page, ImageEditorOpenOptions options)
    : QObject(page),
      page_(page),
      options_(std::move(options)),
      busy_(new ObservableFlag(false, this)),
      atTop_(new ObservableFlag(false, this)) {
  if (!options_.aiEdit) options_.aiEdit = defaultAiImageEditCall();
  page->canvas()->setPaintTool(PaintTool::freeStyle);
  page->canvas()->setBrush(QColor(Qt::red), 5);
  page->setOwnBarsShown(false);
  auto pick = options_.onPickImage;
  page->addMainOverlay(new CustomFrostedGlassActionBar(page, nullptr,
                                                       [page = QPointer<ImageEditorPage>(page), pick] {
                                                         if (page && pick) pick(page);
                                                       }),
                       ImageEditorPage::OverlayScope::everyPage);
  promptBar_ = new AiImageToolbarWidget(busy_, atTop_, [this] { generateBackgroundImage(); },
                                        [page = QPointer<ImageEditorPage>(page)]() -> ImageEditorCanvas* {
                                          return page ? page->canvas() : nullptr;
                                        });
  promptBar_->setObjectName(QStringLiteral("imageEditorPromptBar"));
  page->addMainOverlay(promptBar_);
}

ImageEditorOpener::~ImageEditorOpener() = default;

QCoro::Task<void> ImageEditorOpener::generateBackgroundImage() {
  QPointer<ImageEditorOpener> self(this);
  const QString prompt = promptBar_->promptField()->text().trimmed();
  if (prompt.isEmpty() || busy_->value() || !page_) co_return;
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  busy_->set(true);
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  std::optional<QString> failure;
  try {
    const QByteArray png = exportImagePng(page_->model()->document(), texts);
    auto call = options_.aiEdit(png, prompt, options_.storeId, options_.aspectRatio);
    const quelva::SimpleImageResult result = co_await std::move(call);
    if (!self || !page_) co_return;
    if (!result.success || !result.imageUrl || result.imageUrl->trimmed().isEmpty()) {
      // The platform's own word, or ours when it gave none.
      failure = result.message.trimmed().isEmpty() ? texts.app().media().browser().upload().uploadFailed()
                                                   : result.message;
      qInfo().noquote() << QStringLiteral("Error editing image:") << result.error.value_or(result.message);
    } else {
      auto loading = NetworkImageCache::instance().load(QUrl(*result.imageUrl));
      const QImage picture = co_await std::move(loading);
      if (!self || !page_) co_return;
      if (picture.isNull()) {
        failure = texts.app().media().browser().upload().uploadFailed();
        qInfo().noquote() << QStringLiteral("Error editing image: the new picture did not load from")
                          << *result.imageUrl;
      } else {
        page_->model()->replaceBackground(makeSharedPicture(picture));
        promptBar_->promptField()->clear();
      }
    }
  } catch (const LocalizedFailure& error) {
    failure = error.text();
  } catch (...) {
    qInfo().noquote() << QStringLiteral("Error editing image:") << errorLogText(std::current_exception());
    failure = errorText(std::current_exception());
  }
  if (!self || !page_) co_return;
  busy_->set(false);
  if (failure) SnackbarContextX::showErrorSnackBar(page_, *failure);
  promptBar_->promptField()->setFocus();
}

QCoro::Task<void> openImageEditor(QWidget* context, QString pictureUrl, ImageEditorOpenOptions options) {
  QPointer<ImageEditorPage> page = ImageEditorPage::openAddress(context, QUrl(pictureUrl));
  auto onEdited = options.onImageEdited;
  new ImageEditorOpener(page, std::move(options));
  QObject::connect(page, &ImageEditorPage::finished, page, [onEdited](const QByteArray& png) {
    if (onEdited) onEdited(png);
  });
  co_await qCoro(page.data(), &ModalOverlay::closed);
}

QCoro::Task<std::optional<QString>> editAndStoreImage(QWidget* context, QString url, QString folder, QString storeId) {
  QPointer<QWidget> guard(context);
  auto edited = std::make_shared<std::optional<QByteArray>>();
  ImageEditorOpenOptions options;
  options.storeId = std::move(storeId);
  options.onImageEdited = [edited](QByteArray png) { *edited = std::move(png); };
  auto editing = openImageEditor(context, std::move(url), std::move(options));
  co_await std::move(editing);
  std::optional<QString> stored;
  if (!guard || !*edited) co_return stored;
  const std::optional<QString> into = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
  try {
    auto upload = quelva::qv().storage().uploadBytes(**edited, QStringLiteral("image.png"), into);
    const QString address = co_await std::move(upload);
    stored = address;
  } catch (...) {
    qInfo().noquote() << QStringLiteral("The edited picture could not be stored:") << errorLogText(std::current_exception());
    if (guard) SnackbarContextX::showErrorSnackBar(guard, errorText(std::current_exception()));
  }
  if (!guard) stored.reset();
  co_return stored;
}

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
  if (target.isEmpty() || !QFileInfo(target).isDir())
    throw FileSaveException("There is no folder to save the picture into: " + target.toStdString());
  QString suffix = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
  suffix = suffix.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  // The last segment of the name, never a way up or out of the folder.
  QString base = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  while (base.startsWith(QLatin1Char('.'))) base.remove(0, 1);
  if (base.trimmed().isEmpty()) base = QStringLiteral("image");
  const QDir dir(target);
  const QString dotted = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
  QString path = dir.filePath(base + dotted);
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(dotted));
  writeFileReplacing(path, bytes);
  return path;
}

}  // namespace ravureda

#include "moc_image_editor_integration.cpp"
