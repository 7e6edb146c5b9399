/*
 * Holds the studio's pure steps, which the bloc and the view share: reading and writing colour
 * codes, choosing attachments, finding the picture in a generation, naming the saved file and
 * wording failures. They work on their arguments alone, except that the failure texts also use the
 * current language.
 */
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_state.h"

#include "quelva/core/json_object.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"

#include <QRegularExpression>

namespace ravureda {

namespace {

// A member as text when it is a non-empty text.
std::optional<QString> logoNonEmptyText(const quelva::Json& object, const char* key) {
  const quelva::Json value = object.value(QLatin1String(key));
  if (!value.isString()) return std::nullopt;
  QString text = value.toString();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString logoHexDigits(const QString& text) {
  // Every "#" goes, wherever it stands, and the trimming comes after, so "# 00FF7F" gives
  // "00FF7F".
  QString digits = text;
  digits.remove(QLatin1Char('#'));
  return digits.trimmed();
}

}  // namespace

const QStringList& logoStudioAspectRatios() {
  static const QStringList ratios{QStringLiteral("1:1"), QStringLiteral("4:3"),  QStringLiteral("3:4"),
                                  QStringLiteral("16:9"), QStringLiteral("9:16"), QStringLiteral("4:5")};
  return ratios;
}

quint32 parseHexToColor(const QString& text) {
  const QString digits = logoHexDigits(text);
  if (digits.size() != 6 && digits.size() != 8) return 0xFFFF0000u;
  bool ok = false;
  const quint32 value = digits.toUInt(&ok, 16);
  const quint32 read = ok ? value : 0;
  // "#00FF7F" has 6 digits and gives 0xFF00FF7F; "8000FF7F" has 8 and keeps its own alpha of 0x80.
  // Characters that are not base 16 count as 0: opaque black for 6, fully transparent for 8.
  return digits.size() == 6 ? (0xFF000000u | read) : read;
}

// Padded with zeros to 8 places, so 0x000080FF gives "000080FF" and the alpha digits are never
// lost.
QString colorToHex(quint32 color) { return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper(); }

std::optional<QString> acceptedHexText(const QString& text) {
  QString digits = logoHexDigits(text);
  // Only the length is tested; what the characters mean is left to parseHexToColor().
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  return digits;
}

QList<quelva::Attachment> logoRequestAttachments(const QList<quelva::Attachment>& attachments) {
  QList<quelva::Attachment> sent;
  for (const quelva::Attachment& a : attachments) {
    const bool picture = a.is<quelva::ImageAttachment>() && !a.value().isEmpty() &&
                         !a.value().startsWith(QLatin1String("pending://"));
    if (picture || a.is<quelva::StoreAttachment>() || a.is<quelva::ProductAttachment>()) sent.append(a);
  }
  return sent;
}

int logoPricedImageCount(const QList<quelva::Attachment>& attachments) {
  int count = 0;
  for (const quelva::Attachment& a : attachments)
    if (a.is<quelva::ImageAttachment>()) ++count;
  return count;
}

std::optional<QString> logoResultUrlOf(const quelva::JsonObject& generation) {
  if (auto own = logoNonEmptyText(generation, "generatedImageUrl")) return own;
  const quelva::Json attempts = generation.value(QStringLiteral("generations"));
  if (!attempts.isArray()) return std::nullopt;
  std::optional<quelva::Json> last;
  // Entries that are not objects are passed over. Only the last object counts: if its two
  // addresses are empty, the result is none even when an earlier attempt has a picture.
  for (qsizetype i = 0; i < attempts.size(); ++i)
    if (attempts.at(i).isObject()) last = attempts.at(i);
  if (!last) return std::nullopt;
  if (auto image = logoNonEmptyText(*last, "imageUrl")) return image;
  return logoNonEmptyText(*last, "generatedImageUrl");
}

QString logoDownloadBaseName(const QString& logoName) {
  QString name = logoName.trimmed();
  // " Nova.png " becomes "Nova", and the caller adds ".png" again. The test is case-sensitive, so
  // "Nova.PNG" stays whole.
  if (name.endsWith(QLatin1String(".png"))) name.chop(4);
  // A name of only ".png" would leave nothing to save under.
  if (name.trimmed().isEmpty()) name = QStringLiteral("logo");
  return name;
}

QString cleanLogoFailureText(QString text) {
  // Anchored at the start: "Exception: Timeout" becomes "Timeout", while the word further on in a
  // text stays.
  static const QRegularExpression leading(QStringLiteral("^Exception:?\\s*"));
  return text.remove(leading);
}

QString logoStudioFailureText(const LogoStudioFailure& failure) {
  if (failure.generationFailed && failure.reason.ownText.isEmpty())
    return LocaleSettings::instance()
        .currentTranslations()
        .app()
        .stores()
        .views()
        .aiTools()
        .logoStudioScreen()
        .generationFailed();
  return failureText(failure.reason, LocaleSettings::instance().currentTranslations());
}

QString logoStartFailureText(std::exception_ptr error) { return cleanLogoFailureText(imageStudioFailureText(error)); }

}  // namespace ravureda
