#pragma once
// The few line icons of the shell's dialogs (popups, update dialog), drawn
// with QPainter so that they take any colour and size without image files.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace ravureda {

enum class ShellIcon {
  download,      // an arrow down onto a tray
  systemUpdate,  // an arrow down inside a circling arrow
  close,         // a cross
  brokenImage,   // a picture frame torn across
};

// `size` logical pixels square, drawn for the screen's pixel ratio.
[[nodiscard]] QPixmap shellPixmap(ShellIcon icon, int size, const QColor& color, double pixelRatio = 1.0);
[[nodiscard]] QIcon shellIcon(ShellIcon icon, int size, const QColor& color);

}  // namespace ravureda
