#pragma once
// The editor of one advanced filter: a name and a tree of condition groups.
// It edits its own deep copy of the tree it is given, so a host that drops
// the builder keeps its tree as it was. Hosts finish it with validate() and
// getResult().

#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

// The error box of the builder's hosts, hidden until it has a message: the
// theme's error container colours.
[[nodiscard]] QLabel* makeFilterErrorBox(QWidget* parent);

class FilterBuilder final : public QWidget {
  Q_OBJECT

 public:
  FilterBuilder(FilterBuilderConfig config, const FilterGroup* initialGroup = nullptr,
                std::optional<QString> initialName = std::nullopt, QWidget* parent = nullptr);

  // "Filter name is required" for a blank name (tested first), "At least
  // one condition is required" without a valid condition; none when fine.
  [[nodiscard]] std::optional<QString> validate() const;
  [[nodiscard]] std::optional<filterator::ApiQuery> buildQuery() const;
  [[nodiscard]] std::optional<FilterBuilderResult> getResult() const;

  [[nodiscard]] const std::shared_ptr<FilterGroup>& rootGroup() const { return root_; }
  [[nodiscard]] QLineEdit* nameField() const { return name_; }

 signals:
  void changed();

 private:
  void rebuild();

  FilterBuilderConfig config_;
  std::shared_ptr<FilterGroup> root_;
  QLineEdit* name_ = nullptr;
  QWidget* tree_ = nullptr;
  QVBoxLayout* treeLayout_ = nullptr;
};

// "Create Advanced Filter": the builder with Cancel and Save; Save shows the
// builder's message in the error box and keeps the dialog open.
class FilterBuilderDialog final : public QDialog {
  Q_OBJECT

 public:
  using OnSave = std::function<FilterBuilderResult(const FilterBuilderResult&)>;

  FilterBuilderDialog(FilterBuilderConfig config, OnSave onSave, QWidget* parent = nullptr);

  // Modal; the saved result, or none when cancelled or dismissed.
  [[nodiscard]] static std::optional<FilterBuilderResult> show(QWidget* context, FilterBuilderConfig config, OnSave onSave);

  [[nodiscard]] FilterBuilder* builder() const { return builder_; }
  [[nodiscard]] const std::optional<FilterBuilderResult>& result() const { return result_; }
  [[nodiscard]] QString errorText() const;
  void submit();

 private:
  void showError(const std::optional<QString>& error);

  OnSave onSave_;
  FilterBuilder* builder_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::optional<FilterBuilderResult> result_;
};

}  // namespace ravureda
