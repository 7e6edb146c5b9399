#pragma once
// A small stand-in for the image editor: it shows the picture and lets the
// user write a note onto it, then finish (the edited picture as PNG) or
// leave (nothing). Callers rely only on getting bytes back, or nothing.

#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QByteArray>
#include <QImage>

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;

namespace ravureda {

class ImageNoteEditor final : public ModalOverlay {
  Q_OBJECT

 public:
  ImageNoteEditor(QWidget* context, QImage image);

  [[nodiscard]] QLineEdit* noteField() const { return note_; }
  [[nodiscard]] QPushButton* doneButton() const { return done_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

  // The picture with `note` written in a band along its bottom edge; the
  // picture unchanged for an empty note.
  [[nodiscard]] static QImage withNote(const QImage& image, const QString& note);

 signals:
  // Emitted before closed() when the user finishes.
  void edited(const QByteArray& png);

 private:
  QImage image_;
  QLineEdit* note_;
  QPushButton* done_;
  QPushButton* cancel_;
};

// Opens the editor over the overlay layer of `context`; none when the user
// leaves it or the bytes are no picture.
QCoro::Task<std::optional<QByteArray>> editImageWithNote(QWidget* context, QByteArray image);

}  // namespace ravureda
