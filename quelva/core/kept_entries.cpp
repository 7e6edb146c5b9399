/*
 * Builds the entry kept for an element that a strict reader refused; key and index stay at their
 * defaults for the list or map codec to fill in.
 */
#include "quelva/core/kept_entries_codec.h"

namespace quelva::record {

KeptEntry keptEntry(const Raw& json, const char* recordName, const QString& path, const QString& value,
                    const QString& problem) {
  KeptEntry out;
  out.json = Json(json);
  const auto text = [&json](const char* key) {
    if (!json.is_object()) return QString();
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
  };
  out.record.id = text("id");
  // A numeric id gives empty text here, so it too falls back to "userId".
  if (out.record.id.isEmpty()) out.record.id = text("userId");
  out.record.name = text("name");
  if (out.record.name.trimmed().isEmpty()) out.record.name = text("title");
  const QString name = QLatin1String(recordName);
  out.record.path = name.isEmpty() ? path : joinPath(name, path);
  out.record.value = value;
  out.record.reason = problem;
  return out;
}

}  // namespace quelva::record
