// Members and webhooks of a store that this program cannot read: the store
// still reads, the others are there, and the writer gives each one back as
// it came, at its place.
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/stores/store.h"

#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

namespace {

using quelva::Json;
using quelva::Store;

Json parse(const char* text) { return Json::parse(QByteArray(text)); }

// Five members and five webhooks, of which only usr_a and w2 can be read. The others each break in
// their own way: a wrong type, a missing id, a null, or a role or event name that is not accepted.
// The extra "x" in usr_b shows whether an entry is given back whole.
const char* const kHostileStore = R"({"id": "sto_1", "createdAt": "2026-01-02T03:04:05.000Z",
  "updatedAt": "2026-01-03T00:00:00Z", "slug": "souk", "name": "Souk", "userId": "usr_1",
  "members": {
    "usr_a": {"userId": "usr_a", "name": "Amina", "role": "editor", "createdAt": "2026-01-01T00:00:00Z"},
    "usr_b": {"userId": "usr_b", "name": "Bilal", "role": 5, "createdAt": "2026-01-01T00:00:00Z", "x": [1]},
    "usr_c": {"name": "No id", "role": "viewer", "createdAt": "2026-01-01T00:00:00Z"},
    "usr_d": null,
    "usr_e": {"userId": "usr_e", "name": "Eve", "role": "owner", "createdAt": "2026-01-01T00:00:00Z"}
  },
  "integrations": {"webhooks": {"active": true, "webhooks": [
    {"id": "w1", "name": "Orders", "url": 7, "events": ["orderCreated"]},
    {"id": "w2", "name": "Kept", "url": "https://hooks.example.dz/2", "events": ["orderCreated"]},
    {"name": "No id", "url": "https://hooks.example.dz/3"},
    null,
    {"id": "w5", "name": "Last", "url": "https://hooks.example.dz/5", "events": ["orderShipped"]}
  ]}}})";

TEST(StoreKeptEntries, TheStoreReadsAndNamesEachEntryItCannotRead) {
  const Store store = Store::fromJson(parse(kHostileStore));
  EXPECT_EQ(store.members.keys(), (QStringList{QStringLiteral("usr_a")}));
  ASSERT_EQ(store.members.unreadable.size(), 4);
  // What is expected of a kept member: its key in the map, the type and field that failed, and the
  // offending value as text.
  struct Named {
    const char* key;
    const char* path;
    const char* value;
  };
  // The path stops at the type when the entry itself is null, as for usr_d. The value is empty
  // when there was nothing to show, so a missing userId gives "" while the number 5 gives "5".
  const Named members[] = {{"usr_b", "StoreMember.role", "5"},
                           {"usr_c", "StoreMember.userId", ""},
                           {"usr_d", "StoreMember", ""},
                           {"usr_e", "StoreMember.role", "owner"}};
  // The kept entries are compared by position, so they must come in the order the store listed
  // them.
  for (int i = 0; i < 4; ++i) {
    const quelva::KeptEntry& kept = store.members.unreadable[i];
    EXPECT_EQ(kept.key, QLatin1String(members[i].key));
    EXPECT_EQ(kept.record.id, QLatin1String(members[i].key)) << "a member is named by its key";
    EXPECT_EQ(kept.record.path, QLatin1String(members[i].path)) << members[i].key;
    EXPECT_EQ(kept.record.value, QLatin1String(members[i].value)) << members[i].key;
    EXPECT_FALSE(kept.record.reason.isEmpty());
  }

  ASSERT_TRUE(store.integrations.webhooks);
  const auto& webhooks = store.integrations.webhooks->webhooks;
  ASSERT_EQ(webhooks.size(), 1);
  EXPECT_EQ(webhooks[0].id, QStringLiteral("w2"));
  // Kept webhooks sit in a list apart from the readable ones, so position 0 here is w1, 1 is the
  // entry without an id and 3 is w5.
  ASSERT_EQ(webhooks.unreadable.size(), 4);
  EXPECT_EQ(webhooks.unreadable[0].record.path, QStringLiteral("WebhookConfig.url"));
  EXPECT_EQ(webhooks.unreadable[0].record.name, QStringLiteral("Orders"));
  EXPECT_EQ(webhooks.unreadable[1].record.path, QStringLiteral("WebhookConfig.id"));
  EXPECT_EQ(webhooks.unreadable[3].record.value, QStringLiteral("orderShipped"));
  // The index is the place in the original list, with the readable entry counted: w5 is fourth
  // among the kept ones but stood at 4 of 0 to 4.
  EXPECT_EQ(webhooks.unreadable[3].index, 4);
}

// Written back unchanged, after an edit of a readable entry and after
// entries around them were removed and added.
TEST(StoreKeptEntries, TheWriterGivesTheEntriesBackAsTheyCame) {
  // The parsed text is held apart from the store, so the edits below cannot touch what the result
  // is compared with.
  const Json original = parse(kHostileStore);
  Store store = Store::fromJson(original);

  store.members[QStringLiteral("usr_a")].name = QStringLiteral("Amina B.");
  store.members.insert(QStringLiteral("usr_f"), store.members[QStringLiteral("usr_a")]);
  auto& webhooks = store.integrations.webhooks->webhooks;
  // Removes w2, the only readable webhook. The unreadable w1 stood before it in the JSON but is
  // not part of this sequence.
  webhooks.removeFirst();
  // Writing, reading and writing again shows that kept entries survive a second pass, when they
  // are read from the program's own output.
  const Json written = Store::fromJson(store.toJson()).toJson();
  for (const char* key : {"usr_b", "usr_c", "usr_d", "usr_e"})
    EXPECT_EQ(written.value(QStringLiteral("members")).value(QLatin1String(key)),
              original.value(QStringLiteral("members")).value(QLatin1String(key)))
        << key;
  EXPECT_EQ(written.value(QStringLiteral("members")).value(QStringLiteral("usr_a")).value(QStringLiteral("name")),
            Json(QStringLiteral("Amina B.")));
  // The four kept webhooks, the one readable one gone from between them.
  const Json list = written.value(QStringLiteral("integrations")).value(QStringLiteral("webhooks"))
                        .value(QStringLiteral("webhooks"));
  const Json before = original.value(QStringLiteral("integrations")).value(QStringLiteral("webhooks"))
                          .value(QStringLiteral("webhooks"));
  ASSERT_EQ(list.size(), 4);
  // With w2 gone from position 1, the entries after it move up by one: 2 becomes 1, 3 becomes 2
  // and 4 becomes 3.
  EXPECT_EQ(list.at(0), before.at(0));
  EXPECT_EQ(list.at(1), before.at(2));
  EXPECT_EQ(list.at(2), before.at(3));
  EXPECT_EQ(list.at(3), before.at(4));
}

// An edit of a readable webhook, as the settings apply it, keeps the others.
TEST(StoreKeptEntries, AWebhookOperationKeepsTheUnreadableEntries) {
  const Store store = Store::fromJson(parse(kHostileStore));
  quelva::WebhookOperation edit;
  edit.kind = quelva::WebhookOperation::Kind::edit;
  // The id picks the webhook to change, and the draft brings its new name and url.
  edit.webhook.id = QStringLiteral("w2");
  edit.draft.name = QStringLiteral("Renamed");
  edit.draft.url = QStringLiteral("https://hooks.example.dz/2");
  const auto next = quelva::applyWebhookOperation(store.integrations.webhooks, edit);
  ASSERT_TRUE(next);
  // The kept entries are compared as a whole with those of the untouched store, so an edit that
  // rebuilt the list from readable webhooks alone would fail here.
  EXPECT_EQ(next->webhooks.unreadable, store.integrations.webhooks->webhooks.unreadable);
  EXPECT_EQ(next->webhooks[0].name, QStringLiteral("Renamed"));
}

}  // namespace
