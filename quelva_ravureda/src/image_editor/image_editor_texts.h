#pragma once
// The editor's texts in the interface's language. The editor keeps its left to
// right layout whatever the language; only its words follow it.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_image_editor.h"

namespace ravureda {

[[nodiscard]] inline const TranslationsAppImageEditorAr& imageEditorTexts() {
  return LocaleSettings::instance().currentTranslations().app().imageEditor();
}

}  // namespace ravureda
