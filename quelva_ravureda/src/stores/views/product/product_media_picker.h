#pragma once
// How the product editor asks for pictures from the store's media library.
// The editor holds only this interface, so the library's picker can be
// wired in without the editor knowing it, and tests give a stand-in.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace ravureda {

class ProductMediaPicker {
 public:
  virtual ~ProductMediaPicker() = default;
  // Several pictures ("jpg", "jpeg", "png", "webp") from the library's root;
  // the public addresses of the chosen files in the picker's order, or none
  // when the merchant closed the picker.
  virtual QCoro::Task<std::optional<QStringList>> pickImages(QWidget* context) = 0;
};

// What the image prompt wizard is opened with: the product's main image and
// media (read only), its id and store, and the media entry the merchant
// started from (a tile), none from the section header.
struct ProductImagePromptRequest {
  std::optional<QString> mainImage;
  QStringList media;
  QString productId;
  QString storeId;
  std::optional<int> initialSelectedMediaIndex;
};
// The wizard's result: the address of the generated picture.
struct ProductImagePromptResult {
  QString imageUrl;
};
// Opens the image prompt wizard over `context`; none when the merchant
// closed it without a picture.
using ProductImagePromptOpener = std::function<QCoro::Task<std::optional<ProductImagePromptResult>>(
    QWidget* context, ProductImagePromptRequest request)>;

}  // namespace ravureda
