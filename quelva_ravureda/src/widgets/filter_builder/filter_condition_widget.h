#pragma once
// One row of the filter builder: edits one FilterCondition in place (field
// menu, operation menu, a value input that fits the field and the
// operation, a delete button) and calls onChanged after every change.

#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QLabel;
class QToolButton;
class QBoxLayout;

namespace ravureda {

// The value of a typed text: for a list operation the trimmed, non-blank
// pieces between commas (none for a text of blanks), otherwise the trimmed
// text (none when empty).
struct ParsedFilterValue {
  std::optional<quelva::Json> value;
  std::optional<QList<quelva::Json>> values;
};
[[nodiscard]] ParsedFilterValue parseFilterValueText(const QString& text, bool listOperation);

// The value text the editor shows for a condition.
[[nodiscard]] QString filterValueInputText(const FilterCondition& condition);

// Choosing a field: an operation the new field's type does not offer becomes
// its first one; the value is emptied.
void chooseConditionField(FilterCondition& condition, const FilterBuilderConfig& config, const QString& field);
// Choosing an operation keeps a typed value across list and single
// operations (only the first of several values on the way back).
void chooseConditionOperation(FilterCondition& condition, QueryOperation operation);

// A date value as the date and time button shows it in `locale`: the
// abbreviated date, then hours and minutes; none when the text does not read
// as an ISO 8601 date-time.
[[nodiscard]] std::optional<QString> filterDateTimeCaption(const QString& value, AppLocale locale);

// Where the keyboard focus of the window stands among `roots` and their
// descendants: the
// focused control's object name and its place among the controls of that
// name, in the order they were made. A row or a card built again from the
// same tree makes its controls in the same order, so the place names the
// same control of the new one; none (index -1) when the focus is elsewhere.
struct FilterFocusPlace {
  QString name;
  qsizetype index = -1;
};
[[nodiscard]] FilterFocusPlace filterFocusPlace(const QList<QWidget*>& roots);
// Gives the focus to the control at `place` among `roots`, or to the last of
// that name when fewer are left (a row was removed); nothing when none is.
void giveFilterFocusBack(const FilterFocusPlace& place, const QList<QWidget*>& roots);

class FilterConditionWidget final : public QWidget {
  Q_OBJECT

 public:
  FilterConditionWidget(std::shared_ptr<FilterCondition> condition, const FilterBuilderConfig& config,
                        std::function<void()> onChanged, std::function<void()> onRemove, QWidget* parent = nullptr);

  [[nodiscard]] const std::shared_ptr<FilterCondition>& condition() const { return condition_; }
  // The typed text of the value input, as when the merchant types it.
  void typeValue(const QString& text);
  // Null for the operations that take no value.
  [[nodiscard]] QWidget* valueInput() const { return valueInput_; }
  // The value input sits in the row from a window width of 500, else below it.
  [[nodiscard]] bool valueBelowRow() const { return valueBelow_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void placeValueInput();
  // The day, then the time of day; the value becomes their local date-time.
  void pickDateTime();
  void setPickedValue(const QString& value);
  [[nodiscard]] QWidget* buildValueInput();
  void writeValueText(const QString& text);

  std::shared_ptr<FilterCondition> condition_;
  const FilterBuilderConfig& config_;
  std::function<void()> onChanged_;
  std::function<void()> onRemove_;
  QString valueText_;
  QBoxLayout* row_ = nullptr;
  QBoxLayout* below_ = nullptr;
  bool valueBelow_ = false;
  QWidget* valueInput_ = nullptr;
  QLabel* hint_ = nullptr;
  QToolButton* fieldButton_ = nullptr;
  QToolButton* operationButton_ = nullptr;
};

}  // namespace ravureda
