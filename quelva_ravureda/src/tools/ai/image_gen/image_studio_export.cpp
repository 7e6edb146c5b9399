/*
 * Builds the export sheet and carries out its actions, and passes the picture to the image editor
 * and back. Bytes come from the holder, which downloads them if it has only an address, and
 * changes return to it as events. The actions that wait are coroutines holding a QPointer to the
 * view, which they check before touching it again, because it may be destroyed meanwhile. A tile
 * of the sheet runs its action to the end and only then closes the sheet.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view_parts.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_preview.h"
#include "quelva_ravureda/src/tools/ai/widgets/history_item_widget.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "timing/clock.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

using namespace studio_view_parts;

// The export sheet and what it does (download, share, copy the link,
// publish) and the image editor, each through the holder.

QCoro::Task<void> ImageStudioView::exportDownload(QString fileName) {
  QPointer<ImageStudioView> self(this);
  const auto& errors = studioTexts().app().aiImageStudio().errors();
  // Copied before the wait; the reference to the translations is not used after it.
  const QString failedLoad = errors.failedLoadImage();
  // Stays empty when the download throws, so a lost connection and a missing picture meet in the
  // same check below.
  std::optional<QByteArray> bytes;
  try {
    auto fetching = bloc_->exportBytes();
    bytes = co_await std::move(fetching);
  } catch (...) {
    // No connection: the same message as a picture that is not there.
  }
  // Has to come before the message, which needs the view as its parent.
  if (!self) co_return;
  if (!bytes || bytes->isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, failedLoad);
    co_return;
  }
  const qint64 nowMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  // The time goes into the default name. The result is split because the saver takes the two parts
  // separately: for "cat.png" they are "cat" and "png".
  const ExportFileName name = splitExportFileName(exportDefaultFileName(fileName, nowMs));
  try {
    // The path is marked nodiscard, so it is taken and then dropped. Saving does not suspend,
    // which is why the view needs no new check before the message.
    const QString path = bloc_->saveImageInto(*bytes, name.baseName, name.extension, services_.downloadFolder);
    SnackbarContextX::showSuccessSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().saved());
    (void)path;
  } catch (...) {
    // A failed write says why (no access, a full disk...).
    const std::exception_ptr failure = std::current_exception();
    // The wording for failed saves comes first; where it has none for this error, the general text
    // is used.
    SnackbarContextX::showErrorSnackBar(this, imageSaveFailureText(failure).value_or(errorText(failure)));
  }
}

QCoro::Task<void> ImageStudioView::exportShare(QString fileName) {
  QPointer<ImageStudioView> self(this);
  const QString failedShare = studioTexts().app().aiImageStudio().errors().failedShareImage();
  const QString failedLoad = studioTexts().app().aiImageStudio().errors().failedLoadImage();
  // Read before the first wait, so the link belongs to the picture on show when sharing began,
  // even if another one is opened during the download.
  const std::optional<QString> url = bloc_->state().imageUrl();
  std::optional<QByteArray> bytes;
  try {
    auto fetching = bloc_->exportBytes();
    bytes = co_await std::move(fetching);
  } catch (...) {
    // The picture did not arrive at all (another status falls back to the link).
    if (self) SnackbarContextX::showErrorSnackBar(this, failedLoad);
    // A download that threw ends here and does not fall back to the link; only a reply without a
    // picture gets that far.
    co_return;
  }
  if (!self) co_return;
  // Three ways from here: with bytes a file is handed over, without them the link is copied, and
  // with neither an error is shown.
  if (bytes && !bytes->isEmpty()) {
    const qint64 nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
    try {
      // The share step copies a file the program wrote.
      auto sharing = bloc_->handOverImage(*bytes, exportDefaultFileName(fileName, nowMs), url.value_or(QString()));
      const GeneratedFileHandOver handed = co_await std::move(sharing);
      // Only a file that could not be written is reported; any other outcome of the hand-over
      // passes without a message.
      if (self && handed.notWritten) SnackbarContextX::showErrorSnackBar(this, failedShare);
    } catch (...) {
      // Here sharing saves a copy where the merchant chose: a failed write says why.
      if (self) SnackbarContextX::showErrorSnackBar(this, imageSaveFailureText(std::current_exception()).value_or(failedShare));
    }
    // Once there are bytes the link is not used, even if the hand-over failed.
    co_return;
  }
  if (url) {
    // Without the picture, the link is what goes out.
    copyAndTell(this, nativeClipboard(), *url, studioTexts().app().aiImageStudio().success().imageLinkCopied());
    co_return;
  }
  // Reached with neither bytes nor an address.
  SnackbarContextX::showErrorSnackBar(this, failedShare);
}

void ImageStudioView::exportCopyLink() {
  const std::optional<QString> url = bloc_->state().imageUrl();
  // The sheet disables this tile when there is no address, so the check covers an address that
  // went away while the sheet was open.
  if (!url) return;
  copyAndTell(this, nativeClipboard(), *url, studioTexts().app().aiImageStudio().success().imageLinkCopied());
}

QCoro::Task<void> ImageStudioView::setPublished(bool published) {
  // Copied before the wait, so the request concerns the generation that was open at the click.
  // Without an id nothing is sent and nothing is said.
  const std::optional<QString> id = bloc_->state().generationId;
  if (!id || id->isEmpty()) co_return;
  QPointer<ImageStudioView> self(this);
  try {
    auto publishing = services_.studio.generations->setPublished(*id, published);
    const quelva::JsonObject reply = co_await std::move(publishing);
    if (!self) co_return;
    // The status is the one in the server's reply, not one worked out from `published`; a reply
    // without a status clears it.
    bloc_->add(image_studio_event::SetGenerationStatus{studioJsonText(reply.value(QStringLiteral("status")))});
    if (published) {
      SnackbarContextX::showSuccessSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().published());
    } else {
      SnackbarContextX::showSuccessSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().unpublished());
    }
  } catch (...) {
    // On failure no event is added, so the state keeps its former status and only the message
    // tells of the attempt.
    if (!self) co_return;
    SnackbarContextX::showErrorSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().failed() +
                                imageStudioFailureText(std::current_exception()));
  }
}

QCoro::Task<void> ImageStudioView::openImageEditor() {
  // Only a widget inside this view loses the focus; one elsewhere in the application keeps it.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  const ImageStudioState now = bloc_->state();
  const auto& studio = studioTexts().app().aiImageStudio();
  if (!now.imageBytes && !now.imageUrl()) {
    SnackbarContextX::showErrorSnackBar(this, studio.errors().noImageEdit());
    co_return;
  }
  // The editor is an optional service; without one the action ends silently.
  if (!services_.editImage) co_return;
  QPointer<ImageStudioView> self(this);
  // Both texts are copied now, so that they are ready after an editing session of any length.
  const QString failed = studio.errors().failedOpenImageEditor();
  const QString saved = studio.success().editsSavedContinueEditing();
  std::optional<QByteArray> edited;
  try {
    // The editor gets one source: the bytes when they are here, else the address. The check above
    // has ruled out having neither.
    auto editing = services_.editImage(this, now.imageBytes, now.imageBytes ? std::nullopt : now.imageUrl());
    edited = co_await std::move(editing);
  } catch (...) {
    if (self) SnackbarContextX::showErrorSnackBar(this, failed + QStringLiteral(": ") + errorText(std::current_exception()));
    co_return;
  }
  // No result, or an empty one, leaves the picture as it was and shows no message.
  if (!self || !edited || edited->isEmpty()) co_return;
  // The handler stores these bytes and drops the generated picture's address, which leads to the
  // unedited version.
  bloc_->add(image_studio_event::EditedImage{*edited});
  SnackbarContextX::showSuccessSnackBar(this, saved);
}

void ImageStudioView::showExportSheet() {
  // A snapshot: which tiles are enabled, and their labels, are settled when the sheet opens and do
  // not follow later changes. The actions for share, download and link read the state again when
  // clicked.
  const ImageStudioState now = bloc_->state();
  const auto& words = studioTexts().app().aiImageStudio().exportSheet();
  const bool link = now.imageUrl().has_value() && !now.imageUrl()->isEmpty();
  // An address alone is enough, because exportBytes() downloads the picture when the bytes are not
  // here.
  const bool image = (now.imageBytes && !now.imageBytes->isEmpty()) || link;
  // Publishing needs a generation with an id and an address that is no longer running. A picture
  // brought in by ShowImage has no id, so its tile is disabled.
  const bool canPublish = now.generationId && !now.generationId->isEmpty() && now.imageUrl() && !now.isProcessing;
  // Compared in lower case, so "PUBLISHED" counts as well.
  const bool published = now.generationStatus && now.generationStatus->toLower() == u"published";
  const std::optional<quelva::AIModel> model = studioModelById(this, now.selectedModelId);
  // Falls back step by step: the model's name, else the id that was chosen, else the words for an
  // unknown model. An id missing from the list is therefore shown as it is.
  const QString modelName = model && !model->name.isEmpty() ? model->name
                            : now.selectedModelId           ? *now.selectedModelId
                                                            : words.unknownModel();
  // The field starts with the default name less its ending, since ".png" stands beside it as a
  // fixed label.
  const QString defaultBase = QString(exportDefaultFileName(QString(), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                           timing::clock().wallNow().time_since_epoch())
                                                                           .count()))
                                  .remove(QStringLiteral(".png"));

  auto* sheet = new ModalOverlay(this, true);
  sheet->setObjectName(QStringLiteral("imageStudioExportSheet"));
  // A tile exports the picture at once; the file's name is no draft.
  sheet->holdsNoDraft();
  sheet->setPlacement(ModalOverlay::Placement::bottom);
  auto* column = new QVBoxLayout(sheet->card());
  column->setContentsMargins(studioPx(16), studioPx(12), studioPx(16), studioPx(16));
  auto* header = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  auto* title = new QLabel(words.export_());
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  titles->addWidget(title);
  titles->addWidget(new QLabel(words.subtitle()));
  header->addLayout(titles, 1);
  auto* close = studioRoundButton(LineIcon::close, QStringLiteral("imageStudioExportClose"), sheet->card());
  close->setToolTip(words.close());
  connect(close, &QToolButton::clicked, sheet, &ModalOverlay::dismiss);
  header->addWidget(close);
  column->addLayout(header);
  column->addWidget(new QLabel(words.fileName()));
  auto* nameRow = new QHBoxLayout;
  auto* nameField = new QLineEdit(defaultBase);
  nameField->setObjectName(QStringLiteral("imageStudioExportFileName"));
  nameRow->addWidget(nameField, 1);
  nameRow->addWidget(new QLabel(QStringLiteral(".png")));
  column->addLayout(nameRow);
  auto* grid = new QGridLayout;
  int tiles = 0;
  // Captures by reference, which is sound because it is called only within this function. What has
  // to outlast the function is copied by the click handler.
  const auto addTile = [&](const QString& objectName, LineIcon icon, const QString& label, const QString& subtitle,
                           bool enabled, std::function<QCoro::Task<void>()> action) {
    auto* tile = new QPushButton(sheet->card());
    tile->setObjectName(objectName);
    tile->setIcon(lineIcon(icon, palette().color(QPalette::ButtonText), studioPx(20)));
    tile->setText(label + u'\n' + subtitle);
    tile->setMinimumHeight(studioPx(56));
    tile->setEnabled(enabled);
    // The user can close the sheet while an action is still running, so the pointer is checked
    // before the sheet is dismissed.
    QPointer<ModalOverlay> guard(sheet);
    // The inner coroutine takes the sheet and the action as parameters, not as captures.
    // Parameters are copied into the coroutine's frame, while the captures of this temporary
    // lambda would be gone after the first wait.
    connect(tile, &QPushButton::clicked, sheet, [guard, action] {
      (void)[](QPointer<ModalOverlay> sheet, std::function<QCoro::Task<void>()> run) -> QCoro::Task<void> {
        // `run` lives in this frame until the action ends. That matters because the actions are
        // lambda coroutines themselves and read their captures from it.
        co_await run();
        // Closes after a failure too, since the actions turn their errors into messages and do not
        // throw them on.
        if (sheet) sheet->dismiss();
      }(guard, action);
    });
    // Two tiles to a row: numbers 0 to 3 land at (0,0), (0,1), (1,0) and (1,1).
    grid->addWidget(tile, tiles / 2, tiles % 2);
    ++tiles;
  };
  QPointer<ImageStudioView> self(this);
  // The name is read at the click, before any wait, so it is what the user last typed. The field
  // exists then, because it belongs to the same sheet as the tile.
  addTile(QStringLiteral("imageStudioExportShare"), LineIcon::send, words.share(),
          words.shareHint(), image, [self, nameField]() -> QCoro::Task<void> {
            if (self) co_await self->exportShare(nameField->text().trimmed());
          });
  addTile(QStringLiteral("imageStudioExportDownload"), LineIcon::download, words.download(),
          words.downloadHint(), image, [self, nameField]() -> QCoro::Task<void> {
            if (self) co_await self->exportDownload(nameField->text().trimmed());
          });
  // Copying needs no wait; the co_return only makes the lambda a coroutine, as addTile() expects.
  addTile(QStringLiteral("imageStudioExportCopyLink"), LineIcon::link, words.copyLink(),
          words.copyLinkHint(), link, [self]() -> QCoro::Task<void> {
            if (self) self->exportCopyLink();
            co_return;
          });
  // The label and the action use the same value from the opening of the sheet, so a tile that says
  // "unpublish" does that even if the status has changed since.
  addTile(QStringLiteral("imageStudioExportPublish"), LineIcon::globe,
          published ? words.unpublish() : words.publish(),
          published ? words.hideFromGallery() : words.showInGallery(),
          canPublish, [self, published]() -> QCoro::Task<void> {
            if (self) co_await self->setPublished(!published);
          });
  column->addLayout(grid);
  column->addWidget(new QLabel(words.details()));
  auto* modelLabel = new QLabel(words.model() + QStringLiteral(": ") + isolatedText(modelName));
  modelLabel->setObjectName(QStringLiteral("imageStudioExportModel"));
  column->addWidget(modelLabel);
  // Returns while the sheet is still open, which is why the click handlers keep copies and guarded
  // pointers and no references to locals.
  sheet->show();
}

}  // namespace ravureda
