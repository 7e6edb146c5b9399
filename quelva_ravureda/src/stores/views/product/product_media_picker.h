#pragma once
// How the product editor asks for pictures from the store's media library.
// The editor holds only this interface, so the library's picker can be
// wired in without the editor knowing it, and tests give a stand-in.

#include <QCoro/QCoroTask>
#include <QStringList>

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

}  // namespace ravureda
