#include "quelva_ravureda/src/widgets/filter_builder/saved_filter_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravureda {

SavedFilterDialog::SavedFilterDialog(QList<FilterFieldConfig> fields, std::optional<SavedFilter> filterToEdit, QWidget* parent)
    : QDialog(parent), filterToEdit_(std::move(filterToEdit)) {
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder();
  const Theme theme = SnackBarQueue::instance().theme();
  const UiScale& scale = UiScale::instance();
  const bool editing = filterToEdit_.has_value();
  setObjectName(QStringLiteral("savedFilterDialog"));
  setWindowTitle(editing ? t.editFilter() : t.createAdvancedFilter());

  FilterBuilderConfig config{std::move(fields), 3};
  std::shared_ptr<FilterGroup> initial;
  if (editing) {
    const quelva::Json filtering = filterToEdit_->queryJson().value(QStringLiteral("filtering"));
    // Saved filters written by this program always hold an object here.
    initial = filtering.isObject() ? FilterGroup::fromJson(filtering) : std::make_shared<FilterGroup>(true);
  }

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(24));
  auto* title = new QLabel(windowTitle(), this);
  title->setFont(scale.font(theme.textTheme.titleLarge));
  column->addWidget(title);
  error_ = makeFilterErrorBox(this);
  error_->setObjectName(QStringLiteral("savedFilterError"));
  column->addWidget(error_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  builder_ = new FilterBuilder(std::move(config), initial.get(),
                               editing ? std::optional(filterToEdit_->name()) : std::nullopt, scroll);
  scroll->setWidget(builder_);
  column->addWidget(scroll, 1);

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* cancel = new QPushButton(LocaleSettings::instance().currentTranslations().ordersView().cancel(), this);
  setThemeRole(cancel, ThemeRole::textButton);
  auto* submitButton = new QPushButton(editing ? t.update() : t.save(), this);
  submitButton->setObjectName(QStringLiteral("savedFilterSubmit"));
  setThemeRole(submitButton, ThemeRole::filledButton);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(submitButton, &QPushButton::clicked, this, &SavedFilterDialog::submit);
  bar->addWidget(cancel);
  bar->addWidget(submitButton);
  column->addLayout(bar);
  resize(scale.px(720), scale.px(560));
}

std::optional<SavedFilter> SavedFilterDialog::show(QWidget* context, QList<FilterFieldConfig> fields,
                                                   std::optional<SavedFilter> filterToEdit) {
  SavedFilterDialog dialog(std::move(fields), std::move(filterToEdit), context);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.result();
}

QString SavedFilterDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

void SavedFilterDialog::submit() {
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder();
  const auto fail = [this](const QString& message) {
    error_->setText(message);
    error_->show();
  };
  if (const auto problem = builder_->validate()) return fail(*problem);
  const auto built = builder_->getResult();
  if (!built) return fail(t.conditionRequired());
  result_ = SavedFilter::fromApiQuery(built->name, built->query,
                                      filterToEdit_ ? std::optional(filterToEdit_->id()) : std::nullopt);
  accept();
}

}  // namespace ravureda
