#pragma once
// One row of the filter builder: edits one FilterCondition in place (field
// menu, operation menu, a value input that fits the field and the
// operation, a delete button) and calls onChanged after every change.

#include "quelva_ravureda/src/core/widgets/filter_builder/filter_models.h"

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

class FilterConditionWidget final : public QWidget {
  Q_OBJECT

 public:
  FilterConditionWidget(std::shared_ptr<FilterCondition> condition, const FilterBuilderConfig& config,
                        std::function<void()> onChanged, std::function<void()> onRemove, QWidget* parent = nullptr);

  [[nodiscard]] const std::shared_ptr<FilterCondition>& condition() const { return condition_; }
  // The typed text of the value input, as when the merchant types it.
  void typeValue(const QString& text);

 private:
  void rebuild();
  [[nodiscard]] QWidget* buildValueInput();
  void writeValueText(const QString& text);

  std::shared_ptr<FilterCondition> condition_;
  const FilterBuilderConfig& config_;
  std::function<void()> onChanged_;
  std::function<void()> onRemove_;
  QString valueText_;
  QBoxLayout* row_ = nullptr;
  QWidget* valueInput_ = nullptr;
  QLabel* hint_ = nullptr;
  QToolButton* fieldButton_ = nullptr;
  QToolButton* operationButton_ = nullptr;
};

}  // namespace ravureda
