#pragma once
// A store's product categories (a tree) and the short form of a category that
// products and stores carry.
#include "quelva/core/boxed.h"
#include "quelva/core/record.h"

namespace quelva {

struct EmbaddedCategory {
  QString name;
  std::optional<QString> description;
  std::optional<QString> photoUrl;
  // The picture for dark backgrounds.
  std::optional<QString> ondarkPhotoUrl;
  JsonObject metadata;

  QUELVA_RECORD(EmbaddedCategory, QF(name), QF(description), QF(photoUrl), QF(ondarkPhotoUrl),
                QF(metadata).orDefault())
};

struct Category {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  QString storeId;
  std::optional<QString> parentId;
  QString name;
  std::optional<QString> description;
  std::optional<QString> photoUrl;
  JsonObject metadata;
  // The whole parent record, when the server includes it beside parentId.
  Boxed<Category> parent;
  Boxed<QList<Category>> children;

  QUELVA_RECORD(Category, QF(id), QF(createdAt), QF(updatedAt), QF(storeId), QF(parentId), QF(name),
                QF(description), QF(photoUrl), QF(metadata).orDefault(), QF(parent), QF(children))
};

struct CategoryCreate {
  QString storeId;
  // The screens never set it.
  std::optional<QString> parentId;
  QString name;
  std::optional<QString> description;
  std::optional<QString> photoUrl;
  JsonObject metadata;

  QUELVA_RECORD(CategoryCreate, QF(storeId), QF(parentId), QF(name), QF(description), QF(photoUrl),
                QF(metadata).orDefault())
};

struct CategoryUpdate {
  std::optional<QString> parentId;
  std::optional<QString> name;
  std::optional<QString> description;
  std::optional<QString> photoUrl;
  // Never null, so every update carries the category's metadata.
  JsonObject metadata;
  QStringList setToNull;

  QUELVA_RECORD(CategoryUpdate, QF(parentId), QF(name), QF(description), QF(photoUrl), QF(metadata).orDefault(),
                QF(setToNull).notInJson())
};

}  // namespace quelva
