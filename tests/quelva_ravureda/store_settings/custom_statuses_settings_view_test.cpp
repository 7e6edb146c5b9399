/*
 * Covers custom order statuses at two levels: the plain functions that reorder, summarise, edit
 * and remove them, and the settings page that saves them. The page tests open a store with
 * generated statuses, act through the page or its widgets, and compare either the PUT bodies or
 * the record the platform ends up holding. Saves are asynchronous, so each check of a result first
 * waits for the requests to be counted and, where stored data matters, for the stores holder to
 * stop being busy. Drag positions are gaps between rows, counted before the dragged row is taken
 * out.
 */
#include "quelva_ravureda/src/store_settings/sections/custom_statuses_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/store_settings/custom_statuses.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_page_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include "tests/support/async_helpers.h"

#include "tests/support/window_click.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;

// Without a code the status is referred to by its name. The tests that need a blank or a distinct
// code pass one.
quelva::CustomStatusMapping customStatusNamed(const QString& name, std::optional<QString> code = std::nullopt) {
  quelva::CustomStatusMapping status;
  status.name = name;
  status.code = std::move(code);
  return status;
}

// Reduces a list to its names so that order and membership compare in one expectation.
QStringList customStatusNames(const CustomStatuses& statuses) {
  QStringList names;
  for (const auto& status : statuses) names.append(status.name);
  return names;
}

// The target is a gap from 0 to the list's length. Dragging row 0 to gap 2 puts "a" between "b"
// and "c", giving b, a, c, d, and gap 4 is the end. Gap 1 for row 1 is where it already lies, and
// row 5 does not exist among four, so both leave the list as it was.
TEST(CustomStatuses, DragsLandInTheGapTheyWereDroppedIn) {
  const CustomStatuses four{customStatusNamed("a"), customStatusNamed("b"), customStatusNamed("c"),
                            customStatusNamed("d")};
  const std::vector<std::tuple<int, int, QStringList>> cases{
      {0, 2, {"b", "a", "c", "d"}},
      {0, 4, {"b", "c", "d", "a"}},
      {3, 0, {"d", "a", "b", "c"}},
      {1, 1, {"a", "b", "c", "d"}},
      {5, 0, {"a", "b", "c", "d"}},
  };
  for (const auto& [from, to, names] : cases)
    EXPECT_EQ(customStatusNames(customStatusesAfterDrag(four, from, to)), names) << from << "->" << to;
}

// A summary as read: without its direction marks and word joiners.
QString customStatusBare(QString text) {
  // U+2060 is the word joiner, and U+2066 to U+2069 are the directional isolates and their closing
  // mark. They are invisible, so the expected texts can be written without them.
  text.remove(QRegularExpression(QStringLiteral("[\\x{2060}\\x{2066}-\\x{2069}]")));
  return text;
}

// Takes the template's statuses as the list in which references are looked up, so the expected
// texts depend on its order and codes.
TEST(CustomStatuses, ReferencesLabelsAndSummaries) {
  const auto texts = test_support::runTask(buildTranslations(AppLocale::en));
  const CustomStatuses statuses = customStatusTemplate();
  ASSERT_EQ(statuses.size(), 13);
  EXPECT_EQ(customStatusBare(customStatusSummary(statuses.at(4), statuses, *texts)),
            QStringLiteral("Status: accepted • Delivery: pending • Payment: unpaid • Code: confirmed"));
  // The batch form must agree with the single one for the same status and list.
  EXPECT_EQ(customStatusSummaries(statuses, *texts).at(4), customStatusSummary(statuses.at(4), statuses, *texts));
  // A code of blanks: the reference is the trimmed name.
  EXPECT_EQ(customStatusWorkflowRef(customStatusNamed(" Rappel ", QStringLiteral("   "))), QStringLiteral("Rappel"));
  // Neither code, values nor next statuses are set, which is the case that reads "No mapping".
  quelva::CustomStatusMapping plain = customStatusNamed("Plain");
  EXPECT_EQ(customStatusSummary(plain, statuses, *texts), QStringLiteral("No mapping"));
  // "confirmed" is the code of a template status, so the summary shows that status's Arabic name
  // in its place.
  plain.next = {"confirmed", "gone"};
  // A reference no status carries shows as itself.
  EXPECT_EQ(customStatusBare(customStatusSummary(plain, statuses, *texts)),
            QString::fromUtf8("Suggested next: مؤكدة, gone"));
  // Here the list also holds the status being summarised, at index 0. Its references must still
  // resolve against the statuses after it.
  EXPECT_EQ(customStatusBare(customStatusSummaries(CustomStatuses{plain} + statuses, *texts).first()),
            QString::fromUtf8("Suggested next: مؤكدة, gone"));
  // Statuses named alike go together.
  const CustomStatuses twins{customStatusNamed("x", "1"), customStatusNamed("y"), customStatusNamed("x", "2")};
  // The two "x" entries differ in code, yet removal goes by name and takes both.
  EXPECT_EQ(customStatusNames(customStatusesWithout(twins, "x")), QStringList{"y"});
  // An edit of a row that is gone changes nothing.
  EXPECT_EQ(customStatusNames(customStatusesWith(twins, 7, customStatusNamed("z"))), customStatusNames(twins));
}

// The summary gives the values by their value names in every language, inside
// each language's own words and spacing (French sets its space before the
// colon), and a code breaks nowhere inside itself.
TEST(CustomStatuses, SummariesGiveValueNamesInEachLanguagesFrame) {
  // The hyphens matter: a line could normally break after each of them, so this code would show a
  // missing guard. The name is not part of the summary, so no expected text holds it.
  quelva::CustomStatusMapping status = customStatusNamed(QStringLiteral("Pas de réponse"), QStringLiteral("no-answer-2"));
  status.status = quelva::OrderStatus::pending;
  status.paymentStatus = quelva::PaymentStatus::unpaid;
  // The frame around the values changes with the locale while the values and the code stay the
  // same. The French texts hold a no-break space, U+00A0, before each colon.
  const struct {
    AppLocale locale;
    const char* shown;
  } cases[] = {
      {AppLocale::en, "Status: pending • Payment: unpaid • Code: no-answer-2"},
      {AppLocale::fr, "Statut\u00a0: pending • Paiement\u00a0: unpaid • Code\u00a0: no-answer-2"},
      {AppLocale::ar, "الحالة: pending • الدفع: unpaid • الرمز: no-answer-2"},
  };
  for (const auto& c : cases) {
    const auto texts = test_support::runTask(buildTranslations(c.locale));
    const QString summary = customStatusSummary(status, {status}, *texts);
    EXPECT_EQ(customStatusBare(summary), QString::fromUtf8(c.shown));
    // The position is taken in the full summary, invisible marks included, because those marks
    // decide where a line may break.
    const qsizetype code = summary.indexOf(QStringLiteral("no-"));
    ASSERT_GE(code, 0);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, summary);
    // The finder starts at position 0, so the first step moves off it. Past the last boundary the
    // position becomes -1, which ends the loop.
    for (breaks.toNextBoundary(); breaks.position() >= 0; breaks.toNextBoundary()) {
      const qsizetype at = breaks.position();
      // The code runs from its first letter to the next closing isolate mark, U+2069. A break
      // exactly before the code is allowed, hence the strict comparison.
      EXPECT_FALSE(at > code && at < summary.indexOf(QChar(0x2069), code)) << "a break inside the code at " << at;
    }
  }
}

// Adds a way to show the page and to fill the store with as many statuses as a test needs.
class CustomStatusesPageTest : public settings_testing::SettingsPageTest {
 protected:
  CustomStatusesSettingsView* show() {
    return showPage<CustomStatusesSettingsView>(pageServices());
  }
  // Names run s0, s1, s2 and so on, so a name tells the original row after any move. Codes are
  // null, which makes the name the reference used in "next". Call it before show(), as it opens
  // the store the page reads.
  void withStatuses(int count, bool enabled = true) {
    openStore(kAtlas, [&](Json& record) {
      Json list = Json::array();
      for (int i = 0; i < count; ++i)
        list.push_back(Json{{"name", "s" + std::to_string(i)}, {"code", nullptr}, {"color", nullptr},
                            {"enabled", enabled}, {"status", nullptr}, {"deliveryStatus", nullptr},
                            {"paymentStatus", nullptr}, {"next", Json::array()}});
      record["configs"]["customStatusMappings"] = list;
    });
  }

};

TEST_F(CustomStatusesPageTest, TemplateImportOnAStoreWithoutConfigsSendsTheDefaultConfigurationSwitchedOn) {
  // With null configs there is nothing to merge the import into, so the request has to bring a
  // whole configuration of its own.
  openStore(kAtlas, [](Json& record) { record["configs"] = nullptr; });
  show();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QPushButton>("customStatusesImport") != nullptr; }));
  // The switch is off before the import, which makes customStatusEnabled true in the body an
  // effect of the import.
  EXPECT_FALSE(find<ToggleSwitch>("customStatusesSwitch")->isChecked());
  common_views_test::pressOnScreen(find<QPushButton>("customStatusesImport"));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  const Json body = puts()[0].json;
  // One key in the body: the import sends the configs and leaves the store's other fields out.
  ASSERT_EQ(body.size(), 1u);
  Json configs = body["configs"];
  ASSERT_EQ(configs["customStatusMappings"].size(), 13u);
  EXPECT_EQ(configs["customStatusMappings"][4],
            Json::parse(R"({"name":"مؤكدة","code":"confirmed","color":4278238420,"enabled":true,
                "status":"accepted","deliveryStatus":"pending","paymentStatus":"unpaid","next":[]})"));
  // The list has been checked, so it is taken out and the rest compared as a whole. An extra or
  // missing key in the defaults then fails the test.
  configs.erase("customStatusMappings");
  EXPECT_EQ(configs, Json::parse(R"({"currencies":[],"selectedCurrency":"DZD","languages":[],"defaultLanguage":null,
      "countries":[],"selectedCountry":null,"customStatusEnabled":true})"));
  // The list shows the 13 statuses (the rows in sight built).
  ASSERT_TRUE(test_support::waitUntil([&] {
    auto* list = find<ReorderableCardList>("customStatusesList");
    return list && list->windowed() && list->windowed()->count() == 13 && find<QWidget>("customStatusRow_0");
  }));
}

// Each save is built from the store as the platform holds it when it starts:
// two row switches flipped before the first reply both end stored, and so
// does a drag made meanwhile.
TEST_F(CustomStatusesPageTest, OverlappingSavesKeepEachOthersChanges) {
  withStatuses(4, false);
  auto* statuses = show();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<ToggleSwitch>("customStatusEnabled_3") != nullptr; }));
  // Slow replies keep the first saves in flight while the later ones are asked for. Were each save
  // built from the page's copy at the time of the call, the last one would undo the others.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(60), 2));
  statuses->setEnabled(1, true);
  statuses->setEnabled(3, true);
  // Gap 2 lies between s1 and s2, so the order becomes s1, s0, s2, s3. The switched rows s1 and s3
  // therefore end at 0 and 3.
  statuses->moveRow(0, 2);
  // Three requests may have been sent while the last reply is still on its way, so the holder must
  // be idle as well before the record is read.
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 3 && !holder->isBusy(); }));
  const Json list = stored(kAtlas)["configs"]["customStatusMappings"];
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]["name"], "s1");
  EXPECT_EQ(list[0]["enabled"], true);
  EXPECT_EQ(list[1]["name"], "s0");
  EXPECT_EQ(list[1]["enabled"], false);
  EXPECT_EQ(list[3]["name"], "s3");
  EXPECT_EQ(list[3]["enabled"], true);
  // The holder's own copy has to follow the platform. value(0) gives an empty status on an empty
  // list, so the wait goes on instead of reading out of range.
  ASSERT_TRUE(test_support::waitUntil([&] {
    return holder->state().store && holder->state().store->configs &&
           holder->state().store->configs->customStatusMappings.value(0).name == "s1";
  }));
}

// Five hundred statuses: the page holds rows for those in sight; the wheel
// brings the last one in, and dragging it above the one before moves it
// there in the stored list, counted among all the statuses.
TEST_F(CustomStatusesPageTest, ALongListBuildsTheRowsInSightAndADragCountsEveryStatus) {
  withStatuses(500);
  auto* statuses = show();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>("customStatusRow_0") != nullptr; }));
  ASSERT_NE(statuses->list(), nullptr);
  // The bound is well under 500 yet leaves room for rows built around those in sight, whatever
  // their exact height.
  EXPECT_LT(statuses->list()->cards().size(), 40);
  // Being built is not enough, since a row may exist below the window's edge. Its bottom is mapped
  // into window coordinates, and a null row counts as not shown.
  const auto fullyShown = [&](const QWidget* row) {
    return row && QRect(row->mapTo(&window->window, QPoint(0, 0)), row->size()).bottom() < window->window.height();
  };
  const QPoint centre = window->window.rect().center();
  // The cap on wheel steps makes a list that will not scroll fail at the check below instead of
  // looping for ever.
  for (int notch = 0; notch < 3000 && !fullyShown(find<QWidget>("customStatusRow_499")); ++notch) {
    test_support::wheelOnWindow(window->window, centre);
    // Checked at each step, because rows left behind must be let go as new ones are built.
    ASSERT_LT(statuses->list()->cards().size(), 40);
  }
  // Looked up after the scrolling, since the rows in existence change with it. Row names count
  // over the whole list, so 499 is the last status.
  QWidget* last = find<QWidget>("customStatusRow_499");
  QWidget* before = find<QWidget>("customStatusRow_498");
  ASSERT_TRUE(fullyShown(last) && before);
  // The drag as the list's gesture takes it: a press on the card, a move
  // onto the top of the card before it, the release there.
  QTest::mousePress(last, Qt::LeftButton, {}, QPoint(12, last->height() / 2));
  // Two pixels under the top of row 498, in its upper part, means the gap before that row, which
  // is 498.
  const QPoint onBefore = before->mapToGlobal(QPoint(12, 2));
  for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonRelease}) {
    // The local point is relative to the pressed card while the global one is where the pointer
    // is. The buttons argument is the state after the event: left still held during the move, none
    // at the release.
    QMouseEvent event(type, last->mapFromGlobal(onBefore), onBefore, Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, {});
    // Sent to the pressed card, as a widget that took the press goes on receiving the mouse events
    // until the release.
    QApplication::sendEvent(last, &event);
  }
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !holder->isBusy(); }));
  const Json list = stored(kAtlas)["configs"]["customStatusMappings"];
  ASSERT_EQ(list.size(), 500u);
  // The stored index is 498, its place among all 500, and not its place among the few built rows.
  EXPECT_EQ(list[498]["name"], "s499");
  EXPECT_EQ(list[499]["name"], "s498");
}

// The editor appends a trimmed status; a refused save keeps the panel open
// with what was typed; a failed row action shows the error snack.
TEST_F(CustomStatusesPageTest, EditorSavesTrimmedValuesAndKeepsThemWhenRefused) {
  withStatuses(2);
  auto* statuses = show();
  // No index means a new status, which the save appends after the two that exist.
  FormPanel* panel = statuses->openEditor(std::nullopt);
  ASSERT_NE(panel, nullptr);
  FormTextField* name = find<FormTextField>("customStatusName");
  // An empty name is stopped in the form: the field gets a message and no request leaves.
  panel->shell().submit();
  EXPECT_FALSE(name->message().isEmpty());
  EXPECT_TRUE(puts().isEmpty());

  name->edit()->setText(QStringLiteral("  Rappel  "));
  // Blanks stand for no code, so null is expected in the request, not a string of spaces.
  find<FormTextField>("customStatusCode")->edit()->setText(QStringLiteral("   "));
  // Chip 1 belongs to s1, which has no code. The reference stored in "next" is therefore its name.
  common_views_test::pressOnScreen(find<FilterChip>("customStatusNext_1"));
  // The refusal serves one request, so the same panel can be submitted again and succeed.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::validation(
                             Json::parse(R"([{"message":"Name taken","rule":"unique","field":"name"}])"), 1));
  // Shows that the panel outlives the refused save: the pointer turns null if the panel is
  // deleted, and the wait would then fail.
  QPointer<FormPanel> open(panel);
  panel->shell().submit();
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return puts().size() == 1 && open && open->shell().status() == FutureStatus::error; }));
  // Trimming applies to the value sent. The field keeps its spaces, so the user finds the text as
  // typed.
  EXPECT_EQ(name->text(), QStringLiteral("  Rappel  "));

  panel->shell().submit();
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 2; }));
  // Request 0 was the refused one. In request 1 the new status is at index 2, behind s0 and s1.
  const Json added = puts()[1].json["configs"]["customStatusMappings"][2];
  EXPECT_EQ(added["name"], "Rappel");
  EXPECT_EQ(added["code"], nullptr);
  EXPECT_EQ(added["next"], Json::parse(R"(["s1"])"));
}

}  // namespace
}  // namespace ravureda
