#pragma once
// One row of an upload under way, as the media picker's Upload File tab and
// the media library's upload panel both draw it: the file's mark, its name
// over the bar and "NN% • Uploading...", and its own cancel button
// ("mediaCancelUpload"), which ends that upload alone through the holder's
// rows (media_upload_rows.h). Every view of a media holder's uploads draws
// its rows with this, and nowhere else is a row built.
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace ravureda {

inline QWidget* mediaUploadRow(const QString& name, double fraction, std::function<void()> onCancel,
                               QWidget* parent) {
  const Theme& theme = currentTheme();
  const auto& translations = LocaleSettings::instance().currentTranslations().app();
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("mediaUploadRow"));
  row->setProperty("fileName", name);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  auto* icon = new QLabel(row);
  icon->setPixmap(lineIcon(LineIcon::file, theme.roles.mutedText, 24).pixmap(24, 24));
  icon->setFixedSize(32, 32);
  icon->setAlignment(Qt::AlignCenter);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(4);
  auto* label = new DataLabel(name, 1, row);
  auto* bar = new QProgressBar(row);
  bar->setRange(0, 1000);
  bar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000)));
  bar->setTextVisible(false);
  bar->setFixedHeight(6);
  const int percent = int(std::clamp(fraction, 0.0, 1.0) * 100);
  auto* status = new QLabel(QStringLiteral("%1% • %2").arg(percent).arg(translations.media().browser().upload().uploading()), row);
  status->setObjectName(QStringLiteral("mediaUploadStatus"));
  status->setStyleSheet(QStringLiteral("color:%1;").arg(theme.roles.mutedText.name(QColor::HexArgb)));
  middle->addWidget(label);
  middle->addWidget(bar);
  middle->addWidget(status);
  auto* stop = new QToolButton(row);
  stop->setObjectName(QStringLiteral("mediaCancelUpload"));
  stop->setAutoRaise(true);
  stop->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, 18));
  stop->setToolTip(translations.general().cancel());
  stop->setAccessibleName(translations.general().cancel());
  QObject::connect(stop, &QToolButton::clicked, row, [onCancel = std::move(onCancel)] {
    if (onCancel) onCancel();
  });
  line->addWidget(icon);
  line->addLayout(middle, 1);
  line->addWidget(stop);
  return row;
}

}  // namespace ravureda
