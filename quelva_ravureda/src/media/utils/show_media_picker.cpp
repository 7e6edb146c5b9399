#include "quelva_ravureda/src/media/utils/show_media_picker.h"

#include "quelva/core/coroutine_log.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace ravureda {

using quelva::FileObject;

namespace {

// Keeps the dialog's picker at 800 x 600 or the room its overlay leaves
// inside its margins (the card's edge of 40 on every side), whichever is
// smaller, as the window is resized: the overlay covers the page's layer,
// which may be narrower than the window.
class MediaPickerFit final : public QObject {
 public:
  MediaPickerFit(ModalOverlay* overlay, QWidget* picker) : QObject(picker), overlay_(overlay), picker_(picker) {
    overlay->installEventFilter(this);
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == overlay_ && event->type() == QEvent::Resize) fit();
    return false;
  }

 private:
  void fit() {
    if (!overlay_) return;
    const UiScale& scale = UiScale::instance();
    const int edge = scale.px(40);
    picker_->setFixedSize(std::max(0, std::min(scale.px(800), overlay_->width() - 2 * edge)),
                          std::max(0, std::min(scale.px(600), overlay_->height() - 2 * edge)));
  }

  QPointer<ModalOverlay> overlay_;
  QWidget* picker_;
};

}  // namespace

bool mediaPickerIsCompact(QSizeF window) { return std::min(window.width(), window.height()) < 600; }

double mediaPickerSheetHeight(double windowHeight) {
  return std::min(windowHeight, std::max(520.0, windowHeight * 0.8));
}

MediaPickerServices mediaPickerServicesOver(quelva::FileService* files) {
  MediaPickerServices services = defaultMediaPickerServices();
  services.files = files;
  return services;
}

QCoro::Task<std::optional<QList<FileObject>>> showMediaPicker(QWidget* context, QString folder,
                                                              MediaPickerOptions options, MediaPickerServices services) {
  if (!context) co_return std::nullopt;
  quelva::FileService* storage = filesOrInstalled(services.files);
  if (!storage) {
    QUELVA_CO_WARNING(lcApp) << "[MediaPicker] no file storage here; the picker does not open";
    co_return std::nullopt;
  }
  quelva::FileService& files = *storage;
  const QSizeF window(logicalWindowWidthOf(context), logicalWindowHeightOf(context));
  const bool compact = mediaPickerIsCompact(window);
  auto result = std::make_shared<std::optional<QList<FileObject>>>();
  QPointer<ModalOverlay> route;
  // The holder lives with the route: the picker's selection and uploads end with it.
  const std::function build = [&](ModalOverlay& overlay, MediaPickerPresentation presentation) {
    // Files chosen go to the caller at once, uploads are made at once; its
    // search is no draft.
    overlay.holdsNoDraft();
    auto* holder = new MediaPickerController(files, folder, options, &overlay);
    QPointer<ModalOverlay> closing(&overlay);
    return new MediaPickerDialog(*holder, presentation, services, [closing, result](auto chosen) {
      *result = std::move(chosen);
      if (closing) closing->dismiss();
    });
  };
  if (compact) {
    route = showPanel(
        context,
        [&](PanelRoute& panel) -> QWidget* {
          auto* body = new QWidget;
          auto* column = new QVBoxLayout(body);
          column->setContentsMargins(0, 0, 0, 0);
          MediaPickerDialog* picker = build(panel, MediaPickerPresentation::bottomSheet);
          picker->setParent(body);
          const double height = mediaPickerSheetHeight(window.height());
          picker->setFixedHeight(int(height));
          column->addWidget(picker);
          // The frame keeps a card to 0.8 of the height it is given: here the card is H high.
          return framePanelCard(panelCard(body), false, window.width(), height / 0.8, false, [] {});
        },
        PanelMode::sheet, true);
  } else {
    auto* overlay = new ModalOverlay(context, true);
    overlay->setObjectName(QStringLiteral("mediaPickerOverlay"));
    MediaPickerDialog* picker = build(*overlay, MediaPickerPresentation::dialog);
    picker->setParent(overlay->card());
    new MediaPickerFit(overlay, picker);
    auto* layout = new QVBoxLayout(overlay->card());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker);
    overlay->show();
    route = overlay;
  }
  if (route && !route->isClosed()) co_await qCoro(route.data(), &ModalOverlay::closed);
  const std::optional<QList<FileObject>> chosen = *result;
  co_return chosen;
}

}  // namespace ravureda
