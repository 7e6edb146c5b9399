/*
 * Creates a saved filter or edits one, in a modal dialog or, in narrow windows, in a bottom sheet.
 * Both forms fill a FilterBuilder from the stored query and hand its outcome to savedFilterOf on
 * submit: a message keeps the form open for correction, a SavedFilter closes it. Each form blocks
 * in an event loop of its own, so show can return the filter directly, or none when the user gave
 * up. Nothing is stored here; that is left to the caller.
 */
#include "quelva_ravureda/src/widgets/filter_builder/saved_filter_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <variant>

namespace ravureda {

namespace {

// The group a saved filter opens with; none for a new one.
std::shared_ptr<FilterGroup> savedFilterInitialGroup(const std::optional<SavedFilter>& filterToEdit) {
  if (!filterToEdit) return nullptr;
  // Only the condition tree is read from the stored query. The saved result is built from the
  // builder alone, so it takes over no other member of the old query.
  const quelva::Json filtering = filterToEdit->queryJson().value(QStringLiteral("filtering"));
  // Saved filters written by this program always hold an object here.
  return filtering.isObject() ? FilterGroup::fromJson(filtering) : std::make_shared<FilterGroup>(true);
}

// The builder's result as a saved filter (keeping the edited one's id), or
// the message that refuses it.
std::variant<SavedFilter, QString> savedFilterOf(FilterBuilder& builder, const std::optional<SavedFilter>& filterToEdit) {
  // The builder's own check goes first because it can say what is wrong. A result that is missing
  // even after it gets the general message that a condition is required.
  if (const auto problem = builder.validate()) return *problem;
  const auto built = builder.getResult();
  if (!built) return LocaleSettings::instance().currentTranslations().filterBuilder().conditionRequired();
  return SavedFilter::fromApiQuery(built->name, built->query,
                                   filterToEdit ? std::optional(filterToEdit->id()) : std::nullopt);
}

// The narrow windows' form: a sheet from the bottom, 90 % of the window's
// height, with the drag handle, a header with the title and a close button,
// the builder, and the buttons at its foot. Failures are snack bars.
std::optional<SavedFilter> showSavedFilterSheet(QWidget* context, QList<FilterFieldConfig> fields,
                                                std::optional<SavedFilter> filterToEdit) {
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder();
  const bool editing = filterToEdit.has_value();
  // Taken once, in logical units, and turned into pixels where the card is sized: a window 800
  // high gives a card of 720, which px then scales.
  const double windowHeight = logicalWindowHeightOf(context);
  // What the sheet closed with; set just before it closes.
  auto chosen = std::make_shared<std::optional<SavedFilter>>();
  // The lambda takes the locals by reference. They stay alive while the sheet is up, since this
  // function does not return before the loop at its end has quit.
  PanelRoute* route = showPanel(
      context,
      [&](PanelRoute& panel) -> QWidget* {
        const Theme theme = currentTheme();
        const UiScale& scale = UiScale::instance();
        auto* frame = new QWidget;
        frame->setObjectName(QString::fromLatin1(SavedFilterDialog::kSheetName));
        auto* outer = new QVBoxLayout(frame);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        outer->addWidget(new ButtomSheetHandler);
        QuelvaCard::Options look;
        look.color = theme.colorScheme.surface;
        look.radius = 20;
        auto* card = new QuelvaCard(nullptr, look);
        card->setFixedHeight(scale.px(windowHeight * 0.9));
        outer->addWidget(card);
        QVBoxLayout* column = card->contentLayout();
        column->setSpacing(0);
        // Turns null once the route is destroyed. The close button's callback is given without a
        // receiver whose end would disconnect it, so it has to check for itself.
        QPointer<PanelRoute> sheet(&panel);

        auto* header = new QHBoxLayout;
        header->setContentsMargins(scale.margins(16, 8, 8, 8));
        auto* title = new QLabel(editing ? t.editFilter() : t.createAdvancedFilter());
        panel.nameDraft(title);
        title->setFont(scale.font(theme.textTheme.titleLarge));
        header->addWidget(title, 1);
        QToolButton* close = panelCloseButton([sheet] {
          if (sheet) sheet->dismiss();
        });
        close->setObjectName(QStringLiteral("savedFilterSheetClose"));
        header->addWidget(close);
        column->addLayout(header);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);

        // Only the builder scrolls. The header and the buttons lie outside the scroll area and
        // stay in view however long the tree grows.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        const std::shared_ptr<FilterGroup> initial = savedFilterInitialGroup(filterToEdit);
        // Groups nest to a depth of 3 at most; 0 would lift the limit. The builder gets a bare
        // pointer to a tree whose owner ends with this lambda, so it may rely on that pointer only
        // while it is being constructed.
        auto* builder = new FilterBuilder(FilterBuilderConfig{fields, 3}, initial.get(),
                                          editing ? std::optional(filterToEdit->name()) : std::nullopt);
        builder->setContentsMargins(scale.margins(16));
        scroll->setWidget(builder);
        column->addWidget(scroll, 1);

        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(scale.margins(16, 8, 16, 8));
        footer->addStretch(1);
        auto* cancel = new QPushButton(LocaleSettings::instance().currentTranslations().ordersView().cancel());
        cancel->setObjectName(QStringLiteral("savedFilterSheetCancel"));
        setThemeRole(cancel, ThemeRole::textButton);
        auto* submit = new QPushButton(editing ? t.update() : t.save());
        submit->setObjectName(QStringLiteral("savedFilterSubmit"));
        setThemeRole(submit, ThemeRole::filledButton);
        footer->addWidget(cancel);
        footer->addWidget(submit);
        column->addLayout(footer);
        // With the panel as receiver, the connection ends together with the sheet.
        QObject::connect(cancel, &QPushButton::clicked, &panel, [sheet] {
          if (sheet) sheet->dismiss();
        });
        QPointer<FilterBuilder> kept(builder);
        // The handler holds its own copies and a share of `chosen`, so it depends on no local of
        // this function.
        QObject::connect(submit, &QPushButton::clicked, &panel, [sheet, kept, filterToEdit, chosen] {
          if (!sheet || !kept) return;
          auto outcome = savedFilterOf(*kept, filterToEdit);
          // A refusal leaves `chosen` empty and the sheet open with the entries as they are, so
          // the user can correct them and submit again.
          if (auto* refused = std::get_if<QString>(&outcome)) {
            SnackbarContextX::showErrorSnackBar(sheet, *refused);
            return;
          }
          *chosen = std::get<SavedFilter>(std::move(outcome));
          // The filter travels through `chosen`, which must be filled by now: closing ends the
          // loop that the caller waits in. The value passed here is not read in this function.
          sheet->dismissWith(QVariant(true));
        });
        return frame;
      },
      PanelMode::sheet);
  // Makes the sheet behave like a modal dialog. Both signals are connected before the loop runs;
  // when both arrive, the second quit changes nothing.
  QEventLoop loop;
  QObject::connect(route, &PanelRoute::closed, &loop, &QEventLoop::quit);
  // A window closed under the sheet takes it along without closing it.
  QObject::connect(route, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  // Still empty after the close button, cancel, or the loss of the window.
  return *chosen;
}

}  // namespace

// The parameter is moved into the member, so the body reads filterToEdit_ and never filterToEdit.
SavedFilterDialog::SavedFilterDialog(QList<FilterFieldConfig> fields, std::optional<SavedFilter> filterToEdit, QWidget* parent)
    : QDialog(parent), filterToEdit_(std::move(filterToEdit)) {
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const bool editing = filterToEdit_.has_value();
  setObjectName(QStringLiteral("savedFilterDialog"));
  setWindowTitle(editing ? t.editFilter() : t.createAdvancedFilter());

  FilterBuilderConfig config{std::move(fields), 3};
  // Must live until the builder below is constructed, which gets only a bare pointer to it; it is
  // released when this constructor ends.
  const std::shared_ptr<FilterGroup> initial = savedFilterInitialGroup(filterToEdit_);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(24));
  auto* title = new QLabel(windowTitle(), this);
  title->setFont(scale.font(theme.textTheme.titleLarge));
  column->addWidget(title);
  // Sits between the title and the scroll area, so a refusal is seen wherever the builder is
  // scrolled to.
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
  // Goes through submit rather than straight to accept, because the entries may still be refused.
  connect(submitButton, &QPushButton::clicked, this, &SavedFilterDialog::submit);
  bar->addWidget(cancel);
  bar->addWidget(submitButton);
  column->addLayout(bar);
  resize(scale.px(720), scale.px(560));
}

std::optional<SavedFilter> SavedFilterDialog::show(QWidget* context, QList<FilterFieldConfig> fields,
                                                   std::optional<SavedFilter> filterToEdit) {
  // A window 499 logical units wide gets the sheet, one of 500 the dialog.
  if (logicalWindowWidthOf(context) < 500)
    return showSavedFilterSheet(context, std::move(fields), std::move(filterToEdit));
  SavedFilterDialog dialog(std::move(fields), std::move(filterToEdit), context);
  // Cancel and Escape both end in reject and give none, so the caller cannot mistake them for a
  // saved filter.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.result();
}

// isHidden follows the box's own state, so a refusal can be read even while the dialog is not on
// screen, where isVisible would be false.
QString SavedFilterDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

void SavedFilterDialog::submit() {
  auto outcome = savedFilterOf(*builder_, filterToEdit_);
  // The dialog stays open, and a further refusal replaces the text of the one before.
  if (auto* refused = std::get_if<QString>(&outcome)) {
    error_->setText(*refused);
    error_->show();
    return;
  }
  // Set before accept, which ends exec in show; the result is read right after that.
  result_ = std::get<SavedFilter>(std::move(outcome));
  accept();
}

}  // namespace ravureda

#include "moc_saved_filter_dialog.cpp"
