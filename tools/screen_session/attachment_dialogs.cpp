/*
 * Builds one of four attachment views over a given widget and returns a function to be polled
 * until the view is ready. That function holds the view through a QPointer, so it throws once the
 * view is destroyed instead of touching freed memory. The menus and the label dialog are ready at
 * the first poll. The strip is ready only when its audio chip plays and its first chip shows a
 * picture, both fed from here by a silent player and a PNG drawn in memory. The picture's route
 * must be in place before the strip is built.
 */
#include "tools/screen_session/attachment_dialogs.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/widgets/ai_sudio_edit_label_dialog.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "testing/fake_platform/fake_platform.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace capture_dialogs {
namespace {

// Plays nothing; once started it stands at 1.5 s of 4 s.
class CaptureStripPlayer final : public ravureda::AudioPlayer {
 public:
  // The three source setters finish at once, so a caller that awaits one goes on without loading
  // anything.
  QCoro::Task<void> setSourceBytes(QByteArray, QString) override { co_return; }
  QCoro::Task<void> setSourceFile(QString, QString) override { co_return; }
  QCoro::Task<void> setSourceUrl(QUrl, QString) override { co_return; }
  // The state changes before the signals go out, so a slot that reads state() already sees
  // playing. The figures match positionMs() and durationMs(): 1500 of 4000 ms, a bar 37.5 % full.
  void resume() override {
    state_ = ravureda::AudioPlayerState::playing;
    emit stateChanged(state_);
    emit durationChanged(4000);
    emit positionChanged(1500);
  }
  // Pausing changes nothing: after resume() the state stays playing.
  void pause() override {}
  void seek(qint64) override {}
  [[nodiscard]] ravureda::AudioPlayerState state() const override { return state_; }
  [[nodiscard]] qint64 positionMs() const override { return 1500; }
  [[nodiscard]] std::optional<qint64> durationMs() const override { return 4000; }

 private:
  ravureda::AudioPlayerState state_ = ravureda::AudioPlayerState::stopped;
};

// A small picture for the image chip: a warm gradient with a round mark.
QByteArray captureStripPicturePng() {
  // A new QImage holds undefined pixels; the opaque gradient fill below covers all 96 by 96 of
  // them.
  QImage image(96, 96, QImage::Format_ARGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 96, 96);
  gradient.setColorAt(0, QColor(0xE0, 0x8A, 0x3C));
  gradient.setColorAt(1, QColor(0x8C, 0x2F, 0x39));
  painter.fillRect(image.rect(), gradient);
  painter.setBrush(QColor(0xF5, 0xE6, 0xC8));
  // Without this the ellipse would get the painter's default dark outline.
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(48, 48), 22, 22);
  // The painter must let go of the image before it is saved.
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

}  // namespace

QStringList attachmentDialogNames() {
  return {QStringLiteral("attachment-strip"), QStringLiteral("attachment-label"), QStringLiteral("ai-output-settings"),
          QStringLiteral("ai-aspect-ratios")};
}

std::function<bool()> openAttachmentDialog(QWidget* context, fake_platform::FakePlatform& platform, const QString& name) {
  if (name == u"ai-output-settings" || name == u"ai-aspect-ratios") {
    // The card of the menu as the composer opens it, 4K and medium chosen,
    // or the shapes with the story one chosen.
    const bool output = name == u"ai-output-settings";
    // The texts are looked up inside the function, so each call words the items in the language
    // current at that moment. `output` is captured by value, so the function can still be called
    // after this one has returned.
    const auto items = [output] {
      const auto& texts = ravureda::LocaleSettings::instance().currentTranslations();
      return output ? ravureda::buildImageGenerationOutputSettingsMenuItems(
                          QStringLiteral("4K"), {}, {}, QStringLiteral("MEDIA_RESOLUTION_MEDIUM"), std::nullopt, texts)
                    : ravureda::buildImageAspectRatioMenuItems(ravureda::ImageAspectRatio::story, {}, texts);
    };
    auto* overlay = new ravureda::ModalOverlay(context);
    overlay->setObjectName(QStringLiteral("aiChoiceMenuCapture"));
    // The layout is installed on the card, so widgets added to it become the card's children and
    // go away with it.
    auto* column = new QVBoxLayout(overlay->card());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ravureda::buildAiChoiceMenuContent(items, nullptr));
    overlay->show();
    const QPointer<ravureda::ModalOverlay> watch(overlay);
    return [watch] {
      if (!watch) throw std::runtime_error("the menu went away");
      return true;
    };
  }
  if (name == u"attachment-label") {
    const QPointer<ravureda::AiSudioEditLabelDialog> dialog =
        new ravureda::AiSudioEditLabelDialog(context, QStringLiteral("شعار المتجر"));
    return [dialog] {
      if (!dialog) throw std::runtime_error("the label dialog closed");
      return true;
    };
  }
  // The other names have returned by now, so an unknown one stops here, before the platform's
  // routes are changed.
  if (name != u"attachment-strip") throw std::runtime_error("unknown attachment view");
  const QString picture = QStringLiteral("/storage/ai/refs/reference.png");
  // The same path is answered here and appended to the host in the image attachment; if the two
  // differed, the chip would ask for something else than this picture.
  platform.overrideRoute("GET", picture, fake_platform::Override::reply(200, captureStripPicturePng()));
  const QString host = platform.hostUrl();
  auto* overlay = new ravureda::ModalOverlay(context);
  overlay->setObjectName(QStringLiteral("attachmentStripCapture"));
  auto* column = new QVBoxLayout(overlay->card());
  column->setContentsMargins(0, 0, 0, 0);
  ravureda::AttachmentStripOptions options;
  options.types = ravureda::AttachmentPresets::imageGen();
  // The order matters: the image must stay first because the readiness check looks at the front
  // chip, and index 4, counted from zero, must stay an audio attachment because it is the one
  // played below.
  options.attachments = {
      quelva::ImageAttachment{host + picture, QStringLiteral("logo"), std::nullopt},
      quelva::StoreAttachment{QStringLiteral("sto_atlas01"), QStringLiteral("Atlas Mode"), std::nullopt},
      quelva::ProductAttachment{QStringLiteral("prd_001"), QStringLiteral("قفطان مطرز"), std::nullopt},
      quelva::UrlAttachment{host + QStringLiteral("/about.html"), QString(), std::nullopt},
      quelva::AudioAttachment{QStringLiteral("voice-note.m4a"), QString(), std::nullopt},
      quelva::AudioAttachment{host + QStringLiteral("/storage/ai/audio/sample_clip.wav"), QStringLiteral("Voice-over"),
                              std::nullopt}};
  ravureda::AttachmentStripServices services;
  // A factory, so each call gives the strip a player of its own.
  services.players = [] { return std::make_unique<CaptureStripPlayer>(); };
  auto* strip = new ravureda::AttachmentStrip(std::move(options), std::move(services));
  // The window's width less 48, kept between 200 and 1100: a window of 1280 gives 1232 and so a
  // card of 1100, one of 390 gives 342, and one of 220 gives 172, raised to 200.
  const int width = std::max(200, context->window()->width() - 48);
  overlay->card()->setFixedWidth(std::min(width, 1100));
  column->addWidget(strip);
  overlay->show();
  // Nothing plays yet, so the toggle starts the voice note. Its value is read back from the strip,
  // since `options` was moved from.
  strip->toggleAudioPlayPause(strip->attachments().at(4).value());
  const QPointer<ravureda::AttachmentStrip> watch(strip);
  return [watch] {
    if (!watch) throw std::runtime_error("the strip went away");
    const auto chips = watch->chips();
    // The empty test comes before front(), which is undefined on an empty list. Until the first
    // chip leads with its picture the answer is false and the caller asks again.
    return watch->audio().playingValue.has_value() && !chips.isEmpty() &&
           chips.front()->leading() == ravureda::AttachmentChip::Leading::picture;
  };
}

}  // namespace capture_dialogs
