/*
 * Checks the filter editor at three levels: the functions and row widget that edit one condition,
 * the builder that validates a whole tree and turns it into a query, and the dialog around it.
 * Rows write into shared FilterCondition objects, the builder reads those when it validates, and a
 * dialog's submit() either leaves an error text or a result. Results are compared as JSON text, so
 * key order and left-out keys count too.
 */
#include "quelva_ravureda/src/core/widgets/filter_builder/filter_builder.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/widgets/filter_builder/filter_condition_widget.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/core/widgets/filter_render_fixture.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Json;

// One field of each kind the tests switch between. Only the select field carries options; the
// others pass nullopt.
FilterBuilderConfig orderFilterConfig() {
  FilterBuilderConfig config;
  config.maxDepth = 3;
  config.fields = {
      {QStringLiteral("status"), QStringLiteral("Status"), QIcon(), FilterFieldType::select,
       QList<FilterFieldOption>{{QStringLiteral("pending"), QStringLiteral("Pending")},
                                {QStringLiteral("accepted"), QStringLiteral("Accepted")}}},
      {QStringLiteral("customerName"), QStringLiteral("Customer"), QIcon(), FilterFieldType::text, std::nullopt},
      {QStringLiteral("paid"), QStringLiteral("Paid"), QIcon(), FilterFieldType::boolean, std::nullopt},
      {QStringLiteral("createdAt"), QStringLiteral("Created"), QIcon(), FilterFieldType::date, std::nullopt},
  };
  return config;
}

// Keeps an unset list apart from an empty one: the first gives "none", the second "[]".
QString valuesJson(const FilterCondition& condition) {
  if (!condition.values) return QStringLiteral("none");
  Json list = Json::array();
  for (const auto& element : *condition.values) list.append(element);
  return list.dumpString();
}

TEST(FilterConditionEditing, ListTextsSplitOnCommasAndDropBlankPieces) {
  struct Row {
    const char* typed;
    const char* values;
  };
  // Pieces are trimmed and blank ones dropped, so " a, ,b ," leaves a and b. A text of spaces
  // alone unsets the list, while commas alone leave a list that is set but empty.
  const Row rows[] = {{" a, ,b ,", R"(["a","b"])"}, {"   ", "none"}, {",,,", "[]"}, {"x", R"(["x"])"}};
  const FilterBuilderConfig config = orderFilterConfig();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    auto condition = std::make_shared<FilterCondition>();
    condition->field = QStringLiteral("customerName");
    condition->operation = QueryOperation::inList;
    int changes = 0;
    FilterConditionWidget editor(condition, config, [&] { ++changes; }, [] {});
    editor.typeValue(QString::fromUtf8(row.typed));
    EXPECT_EQ(valuesJson(*condition), QString::fromUtf8(row.values));
    // A list operation fills `values` only; the single `value` must stay unset so that a condition
    // never carries both.
    EXPECT_FALSE(condition->value);
    // One typed text reports one change, however many pieces it splits into.
    EXPECT_EQ(changes, 1);
  }
}

TEST(FilterConditionEditing, OperationAndFieldSwitchesKeepOrDropTheValue) {
  const FilterBuilderConfig config = orderFilterConfig();
  FilterCondition condition;
  chooseConditionField(condition, config, QStringLiteral("customerName"));
  chooseConditionOperation(condition, QueryOperation::equals);
  condition.value = Json("x");
  // Going from a single value to a list wraps the value: "x" becomes ["x"], and the single value
  // is cleared.
  chooseConditionOperation(condition, QueryOperation::inList);
  EXPECT_EQ(valuesJson(condition), QStringLiteral(R"(["x"])"));
  EXPECT_FALSE(condition.value);
  condition.values = QList<Json>{Json("a"), Json("b")};
  // The way back keeps the first element only: from a and b the value becomes a, and b is lost.
  chooseConditionOperation(condition, QueryOperation::equals);
  EXPECT_EQ(condition.value, Json("a"));
  EXPECT_FALSE(condition.values);

  chooseConditionOperation(condition, QueryOperation::contains);
  // A boolean field does not take `contains`, so the operation falls back to equals, and the old
  // text value goes with the old field.
  chooseConditionField(condition, config, QStringLiteral("paid"));
  EXPECT_EQ(condition.operation, QueryOperation::equals);
  EXPECT_FALSE(condition.value);
  chooseConditionOperation(condition, QueryOperation::equals);
  // Set directly on the condition, so that the field switch alone decides what survives. The date
  // field accepts greaterThan and keeps it, yet the value is dropped all the same.
  condition.operation = QueryOperation::greaterThan;
  condition.value = Json("2024");
  chooseConditionField(condition, config, QStringLiteral("createdAt"));
  EXPECT_EQ(condition.operation, QueryOperation::greaterThan);
  EXPECT_FALSE(condition.value);
}

TEST(FilterBuilderChecks, NameFirstThenConditionsAndTheGivenTreeStaysAsItWas) {
  FilterGroup given;
  auto condition = std::make_shared<FilterCondition>();
  condition->field = QStringLiteral("status");
  condition->operation = QueryOperation::equals;
  condition->value = Json("pending");
  // A group made with false is written as "or"; the default one, like the root here, is written as
  // "and".
  auto nested = std::make_shared<FilterGroup>(false);
  nested->filters.append(condition);
  given.groups.append(nested);
  // The text taken here is compared again at the end, after the builder's own tree has been
  // emptied.
  const QString before = given.toJson().dumpString();

  FilterBuilder builder(orderFilterConfig(), &given, QStringLiteral("   "));
  // The tree is already valid, so the blank name is the only thing left to refuse.
  EXPECT_EQ(builder.validate(), LocaleSettings::instance().currentTranslations().filterBuilder().nameRequired());
  builder.nameField()->setText(QStringLiteral("  Pending  "));
  EXPECT_EQ(builder.validate(), std::nullopt);
  const auto result = builder.getResult();
  ASSERT_TRUE(result);
  // Spaces around the name are cut off in the result, while the field itself may hold them.
  EXPECT_EQ(result->name, QStringLiteral("Pending"));
  EXPECT_EQ(Json(result->query.toJson()).dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","groups":[{"condition":"or","filters":[{"field":"status","operation":"equals","value":"pending"}]}]}})"));

  // Emptying the builder's root removes its only condition. The given group must not change with
  // it, so the builder may not share its group lists with the caller.
  builder.rootGroup()->groups.clear();
  EXPECT_EQ(builder.validate(), LocaleSettings::instance().currentTranslations().filterBuilder().conditionRequired());
  EXPECT_EQ(given.toJson().dumpString(), before);
}

using FilterBuilderDialogRenderTest = FilterRenderTest;

TEST_P(FilterBuilderDialogRenderTest, FreshSaveAsksForANameAndAFilledTreeSaves) {
  FilterBuilderDialog dialog(orderFilterConfig(), [](const FilterBuilderResult& r) { return r; });
  dialog.setLayoutDirection(layoutDirection(GetParam()));
  // The qualified call picks QWidget's own show(), whatever else the dialog class declares under
  // that name.
  dialog.QWidget::show();
  // Nothing has been typed yet, so this submit must stop at the name, before the conditions are
  // looked at.
  dialog.submit();
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder();
  EXPECT_EQ(dialog.errorText(), t.nameRequired());

  auto* addCondition = dialog.findChild<QPushButton*>(QStringLiteral("addCondition"));
  ASSERT_TRUE(addCondition);
  addCondition->click();
  // The new row need not exist when click() returns, so the loop is run until it can be found.
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog.findChild<FilterConditionWidget*>() != nullptr; }));
  auto* row = dialog.findChild<FilterConditionWidget*>();
  // The condition is edited behind the row's back. The row and the tree hold the same object, so
  // the later submit sees the change without any signal from the row's inputs.
  chooseConditionField(*row->condition(), orderFilterConfig(), QStringLiteral("customerName"));
  chooseConditionOperation(*row->condition(), QueryOperation::contains);
  row->condition()->value = Json("Amine");
  dialog.builder()->nameField()->setText(QStringLiteral("Amine"));
  // This group stays empty. The expected query below has no "groups" key, so an empty group
  // neither blocks saving nor reaches the query.
  dialog.findChild<QPushButton*>(QStringLiteral("addGroup"))->click();
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog.findChild<QWidget*>(QStringLiteral("nestedFilterGroup")) != nullptr; }));
  QApplication::processEvents();
  test_support::keepScreenshot(dialog.grab().toImage(), shotName("filter_builder_dialog"));

  dialog.submit();
  ASSERT_TRUE(dialog.result());
  EXPECT_EQ(Json(dialog.result()->query.toJson()).dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"customerName","operation":"contains","value":"Amine"}]}})"));
}

INSTANTIATE_TEST_SUITE_P(Locales, FilterBuilderDialogRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         filterRenderLocaleName);

}  // namespace
}  // namespace ravureda
