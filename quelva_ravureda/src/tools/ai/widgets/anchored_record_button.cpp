/*
 * Shows a square microphone button that, on a click, opens the recording overlay over its own box.
 * Look, sizes and tooltip are set in bound blocks that read options_ each time they run, so
 * options_ has to stay intact after construction. The recording goes to the onRecorded callback
 * given to the overlay and does not pass through this class.
 */
#include "quelva_ravureda/src/tools/ai/widgets/anchored_record_button.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

namespace ravureda {

AnchoredRecordButton::AnchoredRecordButton(AnchoredRecordButtonOptions options, QWidget* parent)
    : QToolButton(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("anchoredRecordButton"));
  setCursor(Qt::PointingHandCursor);
  // QColor::darker(106) divides the colour's brightness value by 1.06, so the hover shade of a
  // colour at 212 has 200.
  bindTheme(this, [this] {
    const Theme theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    setFixedSize(scale.px(options_.size), scale.px(options_.size));
    setIconSize(QSize(scale.px(22), scale.px(22)));
    setIcon(lineIcon(LineIcon::microphone, theme.colorScheme.onSecondaryContainer, scale.px(22)));
    // A filled tonal button: the scheme's secondary container.
    setStyleSheet(QStringLiteral("QToolButton#anchoredRecordButton { background: %1; border: none; border-radius: %2px; }"
                                 " QToolButton#anchoredRecordButton:hover { background: %3; }")
                      .arg(cssColor(theme.colorScheme.secondaryContainer))
                      .arg(scale.px(options_.borderRadius))
                      .arg(cssColor(theme.colorScheme.secondaryContainer.darker(106))));
  });
  bindTexts(this, [this] {
    // A tooltip from the options is shown in every language; only the fallback is looked up again.
    setToolTip(options_.tooltip ? *options_.tooltip
                                : LocaleSettings::instance().currentTranslations().app().stores().views().aiTools()
                                      .recordOverlay().holdToRecord());
  });
  connect(this, &QToolButton::clicked, this, &AnchoredRecordButton::openOverlay);
}

AnchoredRecordButton::~AnchoredRecordButton() = default;

// The side is worked out at the click, so the overlay's box matches the button at the scale now in
// force: a size of 40 gives 50 at 1.25.
void AnchoredRecordButton::openOverlay() {
  const int side = UiScale::instance().px(options_.size);
  overlay_ = showRecordOverlay(this, QSize(side, side), options_.onRecorded, options_.overlay);
}

}  // namespace ravureda

#include "moc_anchored_record_button.cpp"
