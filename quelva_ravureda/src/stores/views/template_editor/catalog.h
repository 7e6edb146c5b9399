#pragma once
// The components catalog of the editor's Components tab: a search field and
// the schema's component types in collapsible groups by category, each card
// adding its type to the selected section when tapped, or wherever it is
// dropped when dragged.

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace ravureda {

class TemplateDragManager;
class TemplateEditorController;
struct TemplateSchema;

struct TemplateCatalogItem {
  QString type;
  QString name;
  QString category;
  std::optional<QString> imageUrl;
};

struct TemplateCatalogGroup {
  QString category;
  QList<TemplateCatalogItem> items;
};

// Sorted by category, then by name; an item stays when its name, type or
// category contains the query, ignoring case.
[[nodiscard]] QList<TemplateCatalogGroup> templateCatalogGroups(const TemplateSchema& schema, const QString& query);

class TemplateComponentsCatalog final : public QWidget {
 public:
  TemplateComponentsCatalog(TemplateEditorController& controller, TemplateDragManager& drags,
                            QWidget* parent = nullptr);
  void setNarrow(bool narrow);
  void setQuery(const QString& query);

 private:
  void rebuild();

  TemplateEditorController& controller_;
  TemplateDragManager& drags_;
  QString query_;
  bool narrow_ = false;
  QWidget* groupsBox_ = nullptr;
  QVBoxLayout* groups_ = nullptr;
};

}  // namespace ravureda
