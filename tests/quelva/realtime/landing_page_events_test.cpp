/*
 * Checks which realtime payloads readLandingPageChange turns into a change. Payloads it cannot use
 * give an empty optional, not an exception, and a table of rows covers both outcomes.
 */
#include "quelva/realtime/landing_page_events.h"

#include "quelva/core/json.h"

#include <gtest/gtest.h>

namespace quelva {
namespace {

// A page with enough fields to be read, defaults included. The rows insert it as the data of an
// event through the %1 placeholder.
QString landingChangePage() {
  return QStringLiteral(R"({"id":"lpg_9","createdAt":"2025-09-01T09:00:00.000Z","updatedAt":"2025-09-02T09:00:00.000Z",)"
                        R"("name":"Burnous","defaults":{"pages":{},"props":{}},"productId":"prd_1","storeId":"sto_1"})");
}

TEST(LandingPageChange, OnlyChangesThatReadAreTold) {
  struct Row {
    const char* name;
    QString payload;
    std::optional<LandingPageChangeKind> kind;
    QString id;
  };
  const QString page = landingChangePage();
  // A deletion needs nothing but an id, while created and updated need a page that can be read in
  // full. A row without a kind expects no change at all.
  const QList<Row> rows{
      {"created", QStringLiteral(R"({"event":"created","data":%1})").arg(page), LandingPageChangeKind::created, "lpg_9"},
      {"updated", QStringLiteral(R"({"event":"updated","data":%1})").arg(page), LandingPageChangeKind::updated, "lpg_9"},
      {"deleted by id alone", QStringLiteral(R"({"event":"deleted","data":{"id":"lpg_4"}})"),
       LandingPageChangeKind::deleted, "lpg_4"},
      {"deleted without an id", QStringLiteral(R"({"event":"deleted","data":{}})"), std::nullopt, {}},
      {"an unknown event", QStringLiteral(R"({"event":"archived","data":%1})").arg(page), std::nullopt, {}},
      {"data that is no object", QStringLiteral(R"({"event":"created","data":"lpg_9"})"), std::nullopt, {}},
      {"a page without its defaults",
       QStringLiteral(R"({"event":"updated","data":{"id":"lpg_9","name":"x","productId":"p","storeId":"s"}})"),
       std::nullopt, {}},
      {"no object at all", QStringLiteral(R"([1,2])"), std::nullopt, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<LandingPageChange> change = readLandingPageChange(Json::parse(row.payload));
    // Being fatal, this check also makes the dereference of row.kind below valid: past the next
    // line both sides have a value.
    ASSERT_EQ(change.has_value(), row.kind.has_value());
    if (!change) continue;
    EXPECT_EQ(change->kind, *row.kind);
    EXPECT_EQ(change->pageId, row.id);
    // A deletion carries only the id, so page must then be empty.
    EXPECT_EQ(change->page.has_value(), *row.kind != LandingPageChangeKind::deleted);
  }
}

}  // namespace
}  // namespace quelva
