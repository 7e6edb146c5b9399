/*
 * Checks that categories survive the trip from JSON to objects and back, including a nested parent
 * and children, and that the create, update and embedded forms write exactly the expected keys. A
 * small builder makes a minimal category that tests extend. The last test reads the fake
 * platform's sample data to show that realistic records are accepted.
 */
#include "quelva/categories/category.h"
#include "quelva/core/json_raw.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// The extra text is spliced in as raw JSON members without a leading comma, for example
// "children": []. The id is inserted unescaped, so keep it plain. Metadata, parent and children
// are absent unless added.
Json categoryJson(const char* id, const char* extra = "") {
  QByteArray text = QByteArray(R"({"id": ")") + id + R"(", "createdAt": "2026-12-01T10:00:00.000Z",
    "updatedAt": "2026-12-01T10:00:00.000Z", "storeId": "sto_1", "name": "Robes")";
  if (*extra) text += QByteArray(", ") + extra;
  return Json::parse(text + "}");
}

TEST(CategoryTest, WithoutMetadataOrChildrenWritesAnEmptyObjectAndNull) {
  const Category category = Category::fromJson(categoryJson("cat_1"));
  EXPECT_TRUE(category.metadata.raw().empty());
  EXPECT_FALSE(category.children.has_value());
  EXPECT_FALSE(category.parent.has_value());
  const Json written = category.toJson();
  EXPECT_EQ(written.value(QStringLiteral("metadata")).dumpString(), QStringLiteral("{}"));
  EXPECT_TRUE(written.value(QStringLiteral("children")).isNull());
  // The input has five keys and the output eleven: absent fields are written out as well, instead
  // of being dropped.
  EXPECT_EQ(written.keys().size(), 11);
}

TEST(CategoryTest, ParentAndChildrenAreReadAndWrittenRecursively) {
  Json json = categoryJson("cat_2", R"("parentId": "cat_1", "children": [])");
  json.set(QStringLiteral("parent"), categoryJson("cat_1"));
  Json grandchild = categoryJson("cat_4");
  Json child = categoryJson("cat_3");
  // cat_4 goes into cat_3 before cat_3 is pushed into cat_2, because push_back stores a copy and
  // later changes to child would not reach the tree.
  child.set(QStringLiteral("children"), Json(Json::Raw::array({grandchild.raw()})));
  json.raw()["children"].push_back(child.raw());

  const Category category = Category::fromJson(json);
  ASSERT_TRUE(category.parent);
  EXPECT_EQ(category.parent->id, QStringLiteral("cat_1"));
  ASSERT_TRUE(category.children);
  ASSERT_TRUE(category.children->at(0).children);
  EXPECT_EQ(category.children->at(0).children->at(0).id, QStringLiteral("cat_4"));
  EXPECT_EQ(Category::fromJson(category.toJson()), category);
  EXPECT_EQ(qHash(Category::fromJson(category.toJson())), qHash(category));

  // Changes a name two levels down, so the comparison must descend through the children to see it.
  Json other = json;
  other.raw()["children"][0]["children"][0]["name"] = "Autre";
  EXPECT_NE(Category::fromJson(other), category);
  // An empty list of children and no list at all are different values.
  EXPECT_NE(Category::fromJson(categoryJson("cat_2", R"("children": [])")),
            Category::fromJson(categoryJson("cat_2")));

  Json bad = json;
  // Removes a required key from the grandchild. The message must then carry the full path with
  // both indices, so that the bad record can be found in a deep tree.
  bad.raw()["children"][0]["children"][0].erase("storeId");
  try {
    (void)Category::fromJson(bad);
    FAIL() << "read a child without a store";
  } catch (const TypeError& error) {
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("Category.children[0].children[0].storeId")))
        << error.message().toStdString();
  }
}

TEST(CategoryTest, UpdateAlwaysCarriesTheMetadata) {
  CategoryUpdate update;
  update.name = QStringLiteral("Chaussures");
  // Fields that were not set are left out, so an update touches just what it names; metadata is
  // the exception and goes out even when empty.
  EXPECT_EQ(update.toUpdateJson().dumpString(), QStringLiteral(R"({"name":"Chaussures","metadata":{}})"));
  // Leaving description unset omits it, so clearing it needs an explicit entry here, which writes
  // the key as null.
  update.setToNull = {QStringLiteral("description")};
  EXPECT_EQ(update.toUpdateJson().dumpString(),
            QStringLiteral(R"({"name":"Chaussures","description":null,"metadata":{}})"));

  CategoryCreate create;
  create.storeId = QStringLiteral("sto_1");
  create.name = QStringLiteral("Sacs");
  // Unlike an update, a create writes its unset fields as null.
  EXPECT_EQ(create.toJson().dumpString(), QStringLiteral(
      R"({"storeId":"sto_1","parentId":null,"name":"Sacs","description":null,"photoUrl":null,"metadata":{}})"));
}

TEST(CategoryTest, EmbeddedCategoryReadsItsDefaults) {
  // Null metadata reads as an empty object, and the other absent fields are written as null. The
  // name has no default, so an empty object is refused below.
  const EmbaddedCategory embedded = EmbaddedCategory::fromJson(Json::parse(QByteArrayLiteral(R"({"name": "Robes", "metadata": null})")));
  EXPECT_EQ(embedded.toJson().dumpString(), QStringLiteral(
      R"({"name":"Robes","description":null,"photoUrl":null,"ondarkPhotoUrl":null,"metadata":{}})"));
  EXPECT_THROW((void)EmbaddedCategory::fromJson(Json::object()), TypeError);
}

TEST(CategoryTest, SampleCategoriesRead) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/categories.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json all = Json::parse(file.readAll());
  // Without this check an empty file would let the loop pass without reading a single category.
  ASSERT_GT(all.size(), 0);
  for (const auto& raw : all.raw()) (void)Category::fromJson(Json(raw));
}

}  // namespace
