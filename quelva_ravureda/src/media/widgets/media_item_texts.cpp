/*
 * Turns the size, date and name of a media entry into short texts, with a translated text in place
 * of an absent size or date.
 */
#include "quelva_ravureda/src/media/widgets/media_item_texts.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_media.h"

#include <QDateTime>

#include <array>

namespace ravureda {

QString mediaSizeText(std::optional<qint64> bytes) {
  if (!bytes) return LocaleSettings::instance().currentTranslations().app().media().browser().unknownSize();
  static const std::array<const char*, 5> units{"B", "KB", "MB", "GB", "TB"};
  double value = double(*bytes);
  std::size_t unit = 0;
  // 1536 bytes become 1.5 KB; the limit on `unit` leaves larger values in TB instead of running
  // past the array.
  while (value >= 1024 && unit < units.size() - 1) {
    value /= 1024;
    ++unit;
  }
  return QString::number(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

QString mediaDateText(const std::optional<quelva::DateTime>& date) {
  if (!date) return LocaleSettings::instance().currentTranslations().app().media().browser().unknownDate();
  // The C locale keeps the digits Latin in every language.
  return QLocale::c().toString(date->toQDateTime(), QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString mediaExtensionBadge(const QString& name) {
  // "a.tar.gz" gives "GZ", "readme" gives "README", and a name ending in "." gives an empty text.
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot < 0 ? name : name.mid(dot + 1)).toUpper();
}

}  // namespace ravureda
