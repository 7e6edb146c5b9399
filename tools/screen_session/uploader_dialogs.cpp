/*
 * Lays nine image fields over a widget, in different states and shapes, and hands back a predicate
 * to poll until their pictures have stopped loading. The platform double is prepared first:
 * uploads are held back and an address whose bytes are no image is added. The fields are then
 * built from one table of shapes, and a field's position in that table decides whether it gets a
 * stored address, an upload or nothing.
 */
#include "tools/screen_session/uploader_dialogs.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/state_content_builders.h"
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "testing/fake_platform/fake_platform.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

namespace capture_dialogs {

// Encodes in memory: the buffer writes straight into the returned array. The format has to be
// named, as a buffer has no file suffix to take it from.
QByteArray captureFieldPng() {
  QImage picture(64, 64, QImage::Format_ARGB32);
  picture.fill(QColor(0x26, 0xA6, 0x9A));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

QStringList uploaderDialogNames() { return {QStringLiteral("image-field")}; }

std::function<bool()> openUploaderDialog(QWidget* context, fake_platform::FakePlatform& platform,
                                         const quelva::Store& store) {
  using namespace ravureda;
  // The uploading field stays uploading: its upload never ends.
  platform.overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::delayed(std::chrono::hours(1)));
  auto* overlay = new ModalOverlay(context);
  overlay->setObjectName(QStringLiteral("imageFieldCapture"));
  overlay->setPlacement(ModalOverlay::Placement::fill);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* grid = new QGridLayout(content);
  const int gap = UiScale::instance().px(16);
  grid->setContentsMargins(gap, gap, gap, gap);
  grid->setSpacing(gap);
  // Measured on the whole window, not on the context: two columns from 700 up, one below that.
  const bool wide = context->window()->width() >= 700;
  // The services below capture this by value, so they can still answer after this function has
  // returned, without the store reference.
  const ImageFieldStore current{store.id, store.logoUrl, store.iconUrl};
  // A stored address whose bytes are no picture.
  platform.addRoute(
      "GET", QStringLiteral("/capture/not-a-picture.png"),
      [](const fake_platform::Request&) {
        fake_platform::Reply reply;
        // The header claims a PNG, so only the bytes themselves show that this is no picture.
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
        reply.body = "This is a note, not a picture.";
        return reply;
      },
      fake_platform::Access::Public);
  // The four states in a wide card, then the shapes that are hard to fit:
  // a portrait picture, a store icon field (100 wide, square) with its
  // picture and with its failure, an address that is no picture, and the
  // icon field uploading.
  struct Shape {
    double aspect;
    // Set for the icon shape alone, so the loop also uses it to tell which fields need the narrow
    // column.
    std::optional<int> maxWidth;
    int maxHeight;
  };
  const Shape card{2, std::nullopt, 220};
  const Shape icon{1, 100, 200};
  // The loop picks addresses and uploads by index, so a shape added or moved here shifts what the
  // later fields show. Index 0 gets neither and stays empty.
  const Shape shapes[] = {card, card, card, card, card, icon, icon, card, icon};
  for (int i = 0; i < int(std::size(shapes)); ++i) {
    ImagePickerAndUploaderOptions options;
    options.aspectRatio = shapes[i].aspect;
    options.aiAspectRatio = QStringLiteral("21:9");
    options.maxWidth = shapes[i].maxWidth;
    options.maxHeight = shapes[i].maxHeight;
    if (i == 2) options.initialUrl = platform.hostUrl() + QStringLiteral("/id/64/800/500");
    if (i == 4) options.initialUrl = platform.hostUrl() + QStringLiteral("/id/65/300/600");
    if (i == 5) options.initialUrl = platform.hostUrl() + QStringLiteral("/id/66/400/400");
    if (i == 7) options.initialUrl = platform.hostUrl() + QStringLiteral("/capture/not-a-picture.png");
    ImagePickerAndUploaderServices services;
    services.currentStore = [current] { return current; };
    auto* field = new ImagePickerAndUploader(options, services);
    field->setObjectName(QStringLiteral("imageFieldCapture%1").arg(i + 1));
    QWidget* placed = field;
    if (shapes[i].maxWidth) {
      // A store icon's column: a narrow square card, as beside the logo.
      placed = new QWidget;
      auto* column = new QHBoxLayout(placed);
      column->setContentsMargins(0, 0, 0, 0);
      field->setFixedWidth(UiScale::instance().px(150));
      column->addWidget(field);
      // The stretch takes the rest of the cell's width, which keeps the fixed-width field at its
      // leading edge.
      column->addStretch(1);
    }
    if (i == 1 || i == 8) field->holder().uploadImageByte(captureFieldPng());
    // Bytes that are no picture: the failed card.
    if (i == 3 || i == 6) field->holder().uploadImageByte(QByteArrayLiteral("not a picture"));
    // Field 5, for example, lands in row 2, column 1 when wide, and in row 5, column 0 when
    // narrow.
    grid->addWidget(placed, wide ? i / 2 : i, wide ? i % 2 : 0);
  }
  // The first row after the fields takes the spare height, so the cards are not pulled apart: row
  // 5 when wide ((9 + 1) / 2, the odd last field filling row 4 alone), row 9 when narrow.
  grid->setRowStretch(wide ? int(std::size(shapes) + 1) / 2 : int(std::size(shapes)), 1);
  // Two columns of one width, whatever each card holds.
  if (wide) {
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
  }
  scroll->setWidget(content);
  auto* layout = new QGridLayout(overlay->card());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  overlay->show();
  // The predicate may outlive the overlay; the pointer then turns null and the answer stays false.
  const QPointer<ModalOverlay> shown(overlay);
  return [shown] {
    if (!shown) return false;
    const auto pictures = shown->findChildren<UploadedPictureView*>();
    // An empty list must not count as loaded, which none_of alone would report. A failed picture
    // does count, since only the loading status holds the capture back.
    return !pictures.isEmpty() && std::none_of(pictures.begin(), pictures.end(), [](const UploadedPictureView* view) {
      return view->status() == UploadedPictureView::Status::loading;
    });
  };
}

}  // namespace capture_dialogs
