#pragma once
// The add menus of the composer families, in their order. Each call builds
// a new list (callers may filter theirs); the record entry is one shared
// instance.

#include "quelva_ravureda/src/tools/ai/attachments/attachment_type.h"

namespace ravureda {

struct AttachmentPresets {
  // The image studio's composer.
  [[nodiscard]] static AttachmentTypes imageGen();
  // The landing-page image generator, the logo studio, the wizard's steps.
  [[nodiscard]] static AttachmentTypes landingPage();
  // The product editor's AI box, the prompt enhancer, the template editor.
  [[nodiscard]] static AttachmentTypes productAssistant();
  // The voice-over composer.
  [[nodiscard]] static AttachmentTypes voiceGen();
};

}  // namespace ravureda
