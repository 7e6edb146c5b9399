/*
 * Builds the add menus from small helpers: each helper makes one kind with its fixed id, icon and
 * text, and each public method picks kinds and sets their order. Ids are not unique within a menu,
 * since audio files, the audio link and the recording all use "audio", so an id alone does not
 * identify an entry.
 */
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"

namespace ravureda {

namespace {

AttachmentTypePtr presetImage() {
  return std::make_shared<const MediaAttachmentType>(
      MediaAttachmentType::Yields::image, QStringLiteral("image"), LineIcon::image, QStringLiteral("Image"),
      QStringLiteral("/ai/refs"), QStringList{"jpg", "jpeg", "png", "webp"}, true);
}

// The label is a parameter because the image studio shows plain "Audio" where the other menus show
// "Audio (File)".
AttachmentTypePtr presetAudioFile(const QString& label = QStringLiteral("Audio (File)")) {
  return std::make_shared<const MediaAttachmentType>(
      MediaAttachmentType::Yields::audio, QStringLiteral("audio"), LineIcon::audio, label, QStringLiteral("/ai/audio"),
      QStringList{"mp3", "wav", "m4a", "ogg", "webm", "aac"}, true);
}

AttachmentTypePtr presetAudioUrl() {
  return std::make_shared<const UrlAttachmentType>(QStringLiteral("audio"), LineIcon::audio,
                                                   QStringLiteral("Audio (URL)"), QStringLiteral("Add audio URL"),
                                                   QStringLiteral("https://.../audio.mp3"));
}

AttachmentTypePtr presetUrl() {
  return std::make_shared<const UrlAttachmentType>(QStringLiteral("url"), LineIcon::link, QStringLiteral("URL"),
                                                   QStringLiteral("Add URL"), QStringLiteral("https://..."));
}

// The id has a capital W, unlike the other ids here, so a case-sensitive comparison with "website"
// fails.
AttachmentTypePtr presetWebsite() {
  return std::make_shared<const UrlAttachmentType>(QStringLiteral("Website"), LineIcon::globe,
                                                   QStringLiteral("Website"), QStringLiteral("Add Website"),
                                                   QStringLiteral("https://..."));
}

AttachmentTypePtr presetStore() { return std::make_shared<const StoreAttachmentType>(); }
AttachmentTypePtr presetProduct() { return std::make_shared<const ProductAttachmentType>(); }
AttachmentTypePtr presetRecord() { return RecordAudioAttachmentType::shared(); }

}  // namespace

AttachmentTypes AttachmentPresets::imageGen() {
  return {presetImage(), presetAudioFile(QStringLiteral("Audio")), presetRecord(), presetAudioUrl(), presetUrl(),
          presetStore(), presetProduct()};
}

// The one preset without audio entries; it also offers the website kind in place of the plain URL.
AttachmentTypes AttachmentPresets::landingPage() {
  return {presetImage(), presetWebsite(), presetStore(), presetProduct()};
}

AttachmentTypes AttachmentPresets::productAssistant() {
  return {presetImage(), presetAudioFile(), presetAudioUrl(), presetRecord(), presetUrl(), presetStore(),
          presetProduct()};
}

// Audio link and audio file lead here and the image comes fifth; as in landingPage(), the website
// kind replaces the plain URL.
AttachmentTypes AttachmentPresets::voiceGen() {
  return {presetAudioUrl(), presetAudioFile(), presetWebsite(), presetRecord(), presetImage(), presetStore(),
          presetProduct()};
}

}  // namespace ravureda
