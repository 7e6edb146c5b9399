#pragma once
// One remote-configuration popup: the popup's picture over a blurred, lightly
// darkened window, with "Close" beneath it. A tap on the picture runs the
// popup's action (an external address or a screen of the program), records
// the interaction and closes the dialog with that action as its result.

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/src/remote_config/window_overlay_dialog.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QMap>

#include <functional>
#include <optional>

class QPushButton;

namespace ravureda {

// What a popup reaches outside itself.
struct PopupDialogActions {
  // Opens an address with the system's handler; false when nothing could
  // open it (which still counts as done).
  std::function<bool(const QUrl&)> openExternal;
  // Goes to a location of the program, replacing the current one.
  std::function<void(const QString&)> goTo;
  // The picture at an address; a null image when it cannot be had.
  std::function<QCoro::Task<QImage>(QUrl)> loadImage;
};

class PopupDialog final : public WindowOverlayDialog {
  Q_OBJECT

 public:
  // `interacted` runs once the action has run, before the dialog closes.
  PopupDialog(QWidget* window, quelva::PopupConfig popup, QMap<QString, QString> pathParameters,
              PopupDialogActions actions, std::function<void()> interacted);
  ~PopupDialog() override;

  [[nodiscard]] const quelva::PopupConfig& popup() const { return popup_; }
  // The action the dialog closed with; none when closed without one.
  [[nodiscard]] const std::optional<quelva::PopupAction>& chosenAction() const { return chosen_; }
  [[nodiscard]] QPushButton* closeButton() const { return close_; }
  [[nodiscard]] bool isImageLoading() const { return loading_; }
  [[nodiscard]] bool hasImage() const { return !image_.isNull(); }

  // The tap on the picture. An address that does not read as http(s), or a
  // location outside the program, ends the tap there: nothing is recorded
  // and the dialog stays open.
  void tapImage();

 private:
  class ImageView;
  QCoro::Task<void> loadImage();

  const quelva::PopupConfig popup_;
  const QMap<QString, QString> parameters_;
  PopupDialogActions actions_;
  std::function<void()> interacted_;
  std::optional<quelva::PopupAction> chosen_;
  QImage image_;
  bool loading_ = true;
  ImageView* view_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace ravureda
