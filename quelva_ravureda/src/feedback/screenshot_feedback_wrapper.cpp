/*
 * Captures the content area as a PNG and runs the feedback dialog over the window.
 * showFeedbackDialog finds the wrapper above the caller's widget, awaits its capture, then opens
 * the dialog and waits until it closes. Widgets may be destroyed during each wait, so the wrapper
 * is held through QPointer and tested again after every suspension. A capture that fails gives no
 * picture, but the dialog still opens.
 */
#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/feedback/feedback_bloc.h"
#include "quelva_ravureda/src/feedback/feedback_dialog.h"
#include "timing/clock.h"

#include <QBuffer>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtDebug>

#include <QCoro/QCoroSignal>

#include <stdexcept>

namespace ravureda {

ScreenshotFeedbackWrapper::ScreenshotFeedbackWrapper(FeedbackServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      controller_(new FeedbackController(this)),
      content_(new QWidget(this)) {
  setObjectName(QStringLiteral("screenshotFeedbackWrapper"));
  content_->setObjectName(QStringLiteral("feedbackCaptureArea"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content_);
}

QSizeF ScreenshotFeedbackWrapper::logicalSize() const {
  const double zoom = UiScale::instance().zoom();
  // The widget's size includes the zoom: 1600 × 900 at zoom 1.25 is a logical 1280 × 720.
  return {content_->width() / zoom, content_->height() / zoom};
}

QCoro::Task<std::optional<QByteArray>> ScreenshotFeedbackWrapper::captureScreenshot() {
  QPointer<ScreenshotFeedbackWrapper> self(this);
  controller_->announce();
  co_await timing::clock().sleep(captureDelay_);
  // The wrapper may have been deleted during the sleep; from here on members are touched, so this
  // test has to come first.
  if (!self) co_return std::nullopt;
  std::optional<QByteArray> png;
  QPixmap shot = content_->grab();
  if (shot.isNull() || shot.width() == 0) {
    QUELVA_CO_DEBUG(lcApp).noquote() << QStringLiteral("Error capturing screenshot: the area has no picture");
  } else {
    // One image pixel per logical pixel, whatever the zoom and screen density.
    const QSize logical = logicalSize().toSize();
    QImage image = shot.toImage();
    // With the content above on a screen of density 2, the grab is 3200 × 1800 and is scaled to
    // 1280 × 720. The aspect ratio is ignored because each side was rounded on its own and the
    // result must match exactly. An empty logical size leaves the image as grabbed.
    if (image.size() != logical && !logical.isEmpty())
      image = image.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "PNG")) {
      png = bytes;
    } else {
      QUELVA_CO_DEBUG(lcApp).noquote() << QStringLiteral("Error capturing screenshot: PNG encoding failed");
    }
  }
  controller_->announce();
  co_return png;
}

ScreenshotFeedbackWrapper* FeedbackProvider::of(const QWidget* context) {
  for (const QWidget* w = context; w != nullptr; w = w->parentWidget()) {
    // The constness comes only from the parameter; the caller gets a wrapper it can capture with.
    if (auto* wrapper = qobject_cast<const ScreenshotFeedbackWrapper*>(w))
      return const_cast<ScreenshotFeedbackWrapper*>(wrapper);
  }
  return nullptr;
}

QCoro::Task<void> ScreenshotFeedbackHelper::showFeedbackDialog(QWidget* context) {
  QPointer<ScreenshotFeedbackWrapper> wrapper = FeedbackProvider::of(context);
  if (!wrapper) throw std::runtime_error("لم يتم العثور على ScreenshotFeedbackWrapper في شجرة الواجهة");
  const std::optional<QByteArray> screenshot = co_await wrapper->captureScreenshot();
  if (!wrapper) co_return;
  wrapper->controller().announce();
  // The callback holds the wrapper weakly and measures when it is called, so a window resized
  // while the dialog is open gives its new size, and a deleted wrapper gives a default one.
  auto* bloc = new FeedbackBloc(screenshot, wrapper->services(), [wrapper] {
    return wrapper ? wrapper->logicalSize() : QSizeF();
  });
  // Over the whole window, also when the caller lies outside the screens'
  // area (the status strip). The holder goes with the dialog.
  QPointer<FeedbackDialog> dialog = new FeedbackDialog(wrapper->window(), *bloc);
  // The dialog's constructor needs the bloc, so the bloc is created first without a parent and
  // handed to the dialog for deletion afterwards.
  bloc->setParent(dialog);
  co_await qCoro(dialog.data(), &ModalOverlay::closed);
  if (wrapper) wrapper->controller().announce();
}

}  // namespace ravureda

#include "moc_screenshot_feedback_wrapper.cpp"
