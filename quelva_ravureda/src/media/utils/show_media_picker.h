#pragma once
// How every screen asks the merchant for stored files: the media picker,
// as a bottom sheet when the window's shorter side is below 600 logical
// pixels, else as a dialog. Completes with the chosen files in the order
// chosen (Save) or with none (Cancel, a tap outside, the sheet dragged away);
// never throws.
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "quelva_ravureda/src/media/widgets/media_picker_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace ravureda {

// The shorter side below 600 (599.9 is compact, 600 is not).
[[nodiscard]] bool mediaPickerIsCompact(QSizeF window);
// The sheet's content height: 0.8 of the window, at least 520, at most the window.
[[nodiscard]] double mediaPickerSheetHeight(double windowHeight);

// The system's picker services over `files` (none: the installed file storage).
[[nodiscard]] MediaPickerServices mediaPickerServicesOver(quelva::FileService* files);

// `folder` is where the picker's uploads go ("" is the root) and where
// browsing starts unless `options.initialPath` says otherwise. The files are
// `services.files`, else the installed file storage (native_facilities.h);
// without either the picker does not open and nothing is chosen.
QCoro::Task<std::optional<QList<quelva::FileObject>>> showMediaPicker(QWidget* context, QString folder,
                                                                      MediaPickerOptions options = {},
                                                                      MediaPickerServices services = defaultMediaPickerServices());

}  // namespace ravureda
