/*
 * Shows a picture in a modal overlay with a one-line note field and gives back the picture with
 * the note drawn in. editImageWithNote decodes the bytes, opens the editor and suspends until the
 * overlay closes. Saving renders the note, emits the PNG and then dismisses, in that order,
 * because the waiting coroutine reads its result as soon as closed() arrives. Leaving emits no
 * picture, so the result stays empty.
 */
#include "quelva_ravureda/src/feedback/image_note_editor.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include <memory>

namespace ravureda {

ImageNoteEditor::ImageNoteEditor(QWidget* context, QImage image)
    : ModalOverlay(context, false), image_(std::move(image)) {
  setObjectName(QStringLiteral("imageNoteEditor"));
  const auto& texts = LocaleSettings::instance().currentTranslations().app();
  const auto& general = texts.general();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(12));
  auto* preview = new QLabel;
  preview->setObjectName(QStringLiteral("imageNotePreview"));
  preview->setAlignment(Qt::AlignCenter);
  const QSize bound = scale.size(560, 360);
  // Only pictures beyond the bound are shrunk; smaller ones are shown at their own size. At scale
  // 1 a picture of 1120 × 360 is previewed at 560 × 180. image_ keeps its full size, and the saved
  // PNG is made from it, not from the preview.
  preview->setPixmap(QPixmap::fromImage(image_.size().boundedTo(bound) == image_.size()
                                            ? image_
                                            : image_.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  column->addWidget(preview);
  note_ = new QLineEdit;
  note_->setObjectName(QStringLiteral("imageNoteField"));
  note_->setPlaceholderText(texts.feedback().imageNoteHint());
  column->addWidget(note_);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  cancel_ = new QPushButton(general.cancel());
  setThemeRole(cancel_, ThemeRole::textButton);
  done_ = new QPushButton(general.save());
  setThemeRole(done_, ThemeRole::filledButton);
  bar->addWidget(cancel_);
  bar->addWidget(done_);
  column->addLayout(bar);
  connect(cancel_, &QPushButton::clicked, this, &ModalOverlay::dismiss);
  connect(done_, &QPushButton::clicked, this, [this] {
    // A press that arrives after the overlay has closed must not emit a second picture.
    if (isClosed()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    withNote(image_, note_->text().trimmed()).save(&buffer, "PNG");
    emit edited(png);
    dismiss();
  });
  note_->setFocus();
}

QImage ImageNoteEditor::withNote(const QImage& image, const QString& note) {
  if (note.isEmpty()) return image;
  // QPainter can't draw on some formats, such as indexed colour, so the picture is brought to one
  // it can. The caller's image is untouched, as QImage copies on write.
  QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  // The text grows with the picture: 720 pixels of height give a 40 pixel font, and below 216 the
  // minimum of 12 holds.
  font.setPixelSize(std::max(12, result.height() / 18));
  painter.setFont(font);
  // Two line heights, so a wrapped note has room for a second line; a third of the band is kept
  // free at each side.
  const int band = painter.fontMetrics().height() * 2;
  const QRect area(0, result.height() - band, result.width(), band);
  painter.fillRect(area, QColor(0, 0, 0, 170));
  painter.setPen(Qt::white);
  painter.drawText(area.adjusted(band / 3, 0, -band / 3, 0), Qt::AlignCenter | Qt::TextWordWrap, note);
  painter.end();
  return result;
}

QCoro::Task<std::optional<QByteArray>> editImageWithNote(QWidget* context, QByteArray image) {
  QImage picture;
  if (!picture.loadFromData(image)) co_return std::nullopt;
  QPointer<ImageNoteEditor> editor = new ImageNoteEditor(context, picture);
  // Shared with the slot, so the slot never writes through a reference into the coroutine's frame,
  // and the result can be read without touching the editor.
  auto result = std::make_shared<std::optional<QByteArray>>();
  QObject::connect(editor, &ImageNoteEditor::edited, editor, [result](const QByteArray& png) { *result = png; });
  co_await qCoro(editor.data(), &ModalOverlay::closed);
  co_return *result;
}

}  // namespace ravureda
