/*
 * Turns a JSON array from the program's resources into a list of designs, looks one up by name and
 * writes one back as JSON. readLandingPageTemplates() does the parsing,
 * builtInLandingPageTemplates() holds its result in a function-local static, and
 * landingPageTemplateNamed() searches that list. A file that cannot be opened or parsed gives a
 * warning in the log and an empty list, so lookups then find nothing.
 */
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"

#include "quelva_ravureda/src/core/app_log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ravureda {

namespace {

// The designs' texts ship among the program's resources, in panel order.
constexpr auto kLandingTemplatesResource = ":/assets/ai/landing_page_templates.json";

QList<LandingPageTemplate> readLandingPageTemplates() {
  QList<LandingPageTemplate> rows;
  QFile file(QString::fromLatin1(kLandingTemplatesResource));
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcApp) << "[LandingPageTemplates] the designs are missing from the resources";
    return rows;
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) {
    qCWarning(lcApp) << "[LandingPageTemplates] the designs could not be read:" << error.errorString();
    return rows;
  }
  for (const QJsonValue& value : document.array()) {
    const QJsonObject row = value.toObject();
    // The fields are filled by position, so this order must match the struct's. A key that is
    // missing or not a text becomes an empty string; an entry that is not an object still adds a
    // row of five empty texts.
    rows.append({row.value(QLatin1String("name")).toString(), row.value(QLatin1String("description")).toString(),
                 row.value(QLatin1String("requirements")).toString(), row.value(QLatin1String("prompt")).toString(),
                 row.value(QLatin1String("previewImageUrl")).toString()});
  }
  return rows;
}

}  // namespace

quelva::Json LandingPageTemplate::toJson() const {
  quelva::Json json = quelva::Json::object();
  json.set(QStringLiteral("name"), name);
  json.set(QStringLiteral("description"), description);
  json.set(QStringLiteral("requirements"), requirements);
  json.set(QStringLiteral("prompt"), prompt);
  json.set(QStringLiteral("previewImageUrl"), previewImageUrl);
  return json;
}

// A failed reading is kept as well: the empty list stays until the program ends.
const QList<LandingPageTemplate>& builtInLandingPageTemplates() {
  // Read at the first use and kept for the run. The preview pictures come
  // with the product team's designs; until then the cards show their
  // placeholder.
  static const QList<LandingPageTemplate> templates = readLandingPageTemplates();
  return templates;
}

std::optional<LandingPageTemplate> landingPageTemplateNamed(const QString& name) {
  for (const LandingPageTemplate& t : builtInLandingPageTemplates())
    if (t.name == name) return t;
  return std::nullopt;
}

}  // namespace ravureda
