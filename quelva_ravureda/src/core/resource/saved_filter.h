#pragma once
// A named saved query, as the filter bars list, pin and apply it and as the
// list screens keep it in the preferences store.

#include "quelva/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace filterator {
class ApiQuery;
}

namespace ravureda {

class SavedFilter {
 public:
  SavedFilter(QString id, QString name, quelva::Json queryJson);

  // `queryJson` is {"filtering": the query's group}; without `id` a fresh
  // 24-character identifier.
  [[nodiscard]] static SavedFilter fromApiQuery(const QString& name, const filterator::ApiQuery& query,
                                                std::optional<QString> id = std::nullopt);

  [[nodiscard]] const QString& id() const { return id_; }
  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] const quelva::Json& queryJson() const { return queryJson_; }
  // The compact text of queryJson, as the "filterator" list parameter carries it.
  [[nodiscard]] QString queryText() const;

  // {"id", "name", "queryJson"}; reading throws quelva::TypeError when one of
  // them is missing or of another kind.
  [[nodiscard]] quelva::Json toJson() const;
  [[nodiscard]] static SavedFilter fromJson(const quelva::Json& json);
  // A stored list of saved filters (a JSON array text); throws
  // quelva::FormatException when the text or one of its members is unreadable.
  [[nodiscard]] static QList<SavedFilter> listFromJsonText(const QString& text);
  [[nodiscard]] static QString listToJsonText(const QList<SavedFilter>& filters);

  // Lists compare in order; object members by key.
  friend bool operator==(const SavedFilter&, const SavedFilter&) = default;

 private:
  QString id_;
  QString name_;
  quelva::Json queryJson_;
};

[[nodiscard]] std::size_t qHash(const SavedFilter& filter, std::size_t seed = 0) noexcept;

}  // namespace ravureda
