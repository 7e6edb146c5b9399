/*
 * Opens the image prompt wizard or the media picker and leaves it open for the capture.
 * openMediaDialog is a coroutine: image-prompt presses a button and runs the event loop until the
 * wizard is there, while any other name opens the picker and then, for two of them, prepares
 * uploads or a selection. The uploads form also changes a route of the fake platform, and that has
 * to follow the first upload.
 */
#include "tools/screen_session/media_dialogs.h"
#include "tools/screen_session/uploader_dialogs.h"

#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "quelva_ravureda/src/media/widgets/media_picker_dialog.h"
#include "testing/fake_platform/fake_platform.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListView>
#include <QPushButton>
#include <QTabBar>

#include <chrono>
#include <stdexcept>

namespace capture_dialogs {

QStringList mediaDialogNames() {
  return {QStringLiteral("media-picker"), QStringLiteral("media-picker-browse"), QStringLiteral("media-picker-uploads"),
          QStringLiteral("image-prompt")};
}

QCoro::Task<void> openMediaDialog(QWidget* context, QString name, QString storeId,
                                  fake_platform::FakePlatform& platform) {
  if (name == u"image-prompt") {
    // The product editor's Generate button, as the merchant presses it; the
    // wizard is left open.
    auto* generate = context->window()->findChild<QPushButton*>(QStringLiteral("productMediaGenerate"));
    if (!generate) throw std::runtime_error("--dialog image-prompt needs the product editor");
    // A disabled button ignores click(), so without this test the loop below would wait its full
    // 15 seconds for nothing.
    if (!generate->isEnabled()) throw std::runtime_error("the product editor offers no image prompt wizard");
    generate->click();
    const QDeadlineTimer opening(15000);
    while (!context->window()->findChild<ravureda::ProductImagePromptWizardView*>() && !opening.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Looked up again because the loop also ends when the time runs out.
    if (!context->window()->findChild<ravureda::ProductImagePromptWizardView*>())
      throw std::runtime_error("the image prompt wizard did not open");
    co_return;
  }
  ravureda::MediaPickerOptions options;
  options.allowMultiSelect = true;
  options.allowedFileTypes = QStringList{"jpg", "jpeg", "png", "webp"};
  options.initialPath = storeId + QStringLiteral("/products");
  // Left open: the capture ends the program.
  (void)ravureda::showMediaPicker(context, storeId + QStringLiteral("/products"), options);
  auto* picker = context->window()->findChild<ravureda::MediaPickerDialog*>();
  if (!picker) throw std::runtime_error("the media picker did not open");
  if (name == u"media-picker-uploads") {
    // One file uploaded, then a second one that the platform keeps waiting.
    auto* holder = context->window()->findChild<ravureda::MediaPickerController*>();
    if (!holder) throw std::runtime_error("the media picker has no holder");
    const QByteArray png = captureFieldPng();
    co_await holder->uploadDropped(png, QStringLiteral("png"));
    if (holder->state().uploadedFiles.isEmpty()) throw std::runtime_error("the first upload did not end");
    // Set only now: the first upload had to pass undelayed, and the second, which starts below, is
    // held for an hour. That one is not awaited, or this coroutine would wait with it.
    platform.overrideRoute("POST", QStringLiteral("/v1/services/files"),
                           fake_platform::Override::delayed(std::chrono::hours(1)));
    (void)holder->uploadDropped(png, QStringLiteral("png"));
  }
  if (name == u"media-picker-browse") {
    picker->tabs()->setCurrentIndex(0);
    ravureda::MediaBrowserView* browse = picker->browseView();
    if (!browse) throw std::runtime_error("the Browse tab did not open");
    const QDeadlineTimer deadline(15000);
    // The list arrives through the event loop, so events are run in slices of up to 50 ms until
    // two files are there or 15 seconds have passed.
    while (browse->controller().state().files.size() < 2 && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A copy, so that the indices keep their meaning while the selection changes the controller's
    // state.
    const auto files = browse->controller().state().files;
    if (files.size() < 2) throw std::runtime_error("the Browse tab listed nothing");
    for (int i = 0; i < 2; ++i) {
      browse->controller().toggleSelection(files[i], true);
    }
  }
  co_return;
}

}  // namespace capture_dialogs
