/*
 * Lists a store's own order statuses under a switch for the whole feature, and adds, edits,
 * reorders, imports and deletes them. The list lives inside the store's configs, so a change is a
 * function that takes the fresh store, builds the new list and returns an update with the configs
 * around it. The switches, drags and the import pass that function to saveReporting, a deletion
 * asks for confirmation first, and the editor panel waits for its save. The editor's widgets and
 * choices meet in one shared CustomStatusEditorValues, which the form builder fills and the submit
 * handler reads.
 */
#include "quelva_ravureda/src/store_settings/sections/custom_statuses_settings_view.h"

#include "quelva/core/enum.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/store_settings/custom_statuses.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace ravureda {

namespace {

const Translations& customStatusTexts() { return LocaleSettings::instance().currentTranslations(); }

// A status as its row shows it: the status, its place in the list and its
// summary line.
struct CustomStatusLine {
  quelva::CustomStatusMapping status;
  // Part of the comparison, so a status that has moved counts as changed and gets a new row. That
  // matters because the row's buttons and switch hold the position they were built with.
  qsizetype row = 0;
  // Empty while the lines are first gathered and filled in later for a row in sight. It is
  // compared too, so a change in wording alone also replaces the row.
  QString summary;
  bool operator==(const CustomStatusLine&) const = default;
};

// A filled circle in the status colour, or the outline colour without one.
class CustomStatusDot final : public QWidget {
 public:
  CustomStatusDot(std::optional<QColor> color, int side) : color_(std::move(color)) { setFixedSize(side, side); }
  void setColor(std::optional<QColor> color) {
    color_ = std::move(color);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The theme is read at paint time, so a dot without a colour of its own takes the current
    // outline colour at its next repaint.
    painter.setBrush(color_.value_or(currentTheme().colorScheme.outline));
    painter.drawEllipse(rect());
  }

 private:
  std::optional<QColor> color_;
};

// Reads the low 32 bits as alpha, red, green and blue: 4281558681 is 0xFF336699, an opaque colour
// with red 0x33, green 0x66 and blue 0x99. No stored value stays no colour, which is different
// from a transparent one.
std::optional<QColor> customStatusColor(const std::optional<qint64>& argb) {
  if (!argb) return std::nullopt;
  return QColor::fromRgba(static_cast<QRgb>(*argb & 0xFFFFFFFF));
}

// The editor's working values, for as long as the panel is open.
struct CustomStatusEditorValues {
  FormTextField* name = nullptr;
  FormTextField* code = nullptr;
  ToggleSwitch* enabled = nullptr;
  std::optional<QColor> color;
  QComboBox* status = nullptr;
  QComboBox* delivery = nullptr;
  QComboBox* payment = nullptr;
  // Workflow references of the statuses chosen to follow. It starts as the stored list and the
  // chips add or remove their own reference, so one that has no chip stays in it.
  QStringList next;
};

// Builds a choice of one enumerator or none. "No link" comes first with the data -1, and the names
// follow with their position as data, so item index and enumerator differ by one: a value numbered
// 2 is selected at index 3 and carries the data 2. This needs enumTexts to list the names in
// enumerator order, counted from 0, since customStatusLinkOf casts the data straight back.
template <typename E>
QComboBox* customStatusLinkField(const std::optional<E>& value, const QString& objectName) {
  auto* combo = new QComboBox;
  combo->setObjectName(objectName);
  combo->addItem(customStatusTexts().settingsView().customOrderStatuses().noLink(), -1);
  const QStringList& names = quelva::enumTexts<E>();
  for (int i = 0; i < names.size(); ++i) combo->addItem(names.at(i), i);
  combo->setCurrentIndex(value ? static_cast<int>(*value) + 1 : 0);
  return combo;
}

template <typename E>
std::optional<E> customStatusLinkOf(const QComboBox* combo) {
  const int value = combo->currentData().toInt();
  if (value < 0) return std::nullopt;
  return static_cast<E>(value);
}

QWidget* customStatusLabelled(const QString& label, QWidget* field) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* caption = new QLabel(label);
  caption->setTextFormat(Qt::PlainText);
  column->addWidget(caption);
  column->addWidget(field);
  return box;
}

QLabel* customStatusHeading(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setWeight(QFont::Bold);
  label->setFont(font);
  return label;
}

// Toggle chips of the statuses that may follow; rebuilt from the open store.
void fillNextChips(QWidget* holder, const std::shared_ptr<CustomStatusEditorValues>& values,
                   const CustomStatuses& statuses, const std::optional<QString>& ownRef) {
  auto* layout = holder->layout();
  // Taking an item out of a layout passes its ownership to the caller, and deleting the item does
  // not delete its widget, so both are deleted here. Without this a refill would add a second set
  // of chips below the first.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Holds pointers into the caller's list, which is enough for the length of this call; the chips
  // keep their own copy of the reference. A status being edited is left out, so it is not offered
  // as its own follower, while a new one has no reference yet and sees the whole list.
  QList<const quelva::CustomStatusMapping*> candidates;
  for (const quelva::CustomStatusMapping& status : statuses)
    if (!ownRef || customStatusWorkflowRef(status) != *ownRef) candidates.append(&status);
  holder->setVisible(!candidates.isEmpty());
  if (candidates.isEmpty()) return;
  const auto& texts = customStatusTexts().settingsView().customOrderStatuses();
  layout->addWidget(customStatusHeading(texts.suggestedNextStatuses()));
  auto* help = new QLabel(texts.tapStatusesShouldAppear());
  help->setWordWrap(true);
  help->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
  layout->addWidget(help);
  QList<QWidget*> chipList;
  int index = 0;
  for (const quelva::CustomStatusMapping* status : candidates) {
    const QString ref = customStatusWorkflowRef(*status);
    auto* chip = new FilterChip(isolatedText(status->name));
    chip->setObjectName(QStringLiteral("customStatusNext_") + QString::number(index++));
    chip->setChecked(values->next.contains(ref));
    // Listens to clicked, which setChecked does not emit, so restoring the marks above changes
    // nothing in the values. A click adds the reference at the end or takes it out: with A and B
    // chosen, a click on A leaves B, and another gives B, A.
    QObject::connect(chip, &QAbstractButton::clicked, chip, [values, ref] {
      QStringList next = values->next;
      if (next.contains(ref)) next.removeAt(next.indexOf(ref));
      else next.append(ref);
      values->next = next;
    });
    chipList.append(chip);
  }
  auto* chips = new FlexGrid(2, 8, chipList);
  chips->setObjectName(QStringLiteral("customStatusNextChips"));
  layout->addWidget(chips);
}

// Takes its arguments by value, as a coroutine's frame must own what it uses after a suspension.
// If the page is gone there is nothing to save through, and the task fails instead of reporting
// success. Without a row the status is a new one.
QCoro::Task<QVariant> saveCustomStatusEditor(QPointer<CustomStatusesSettingsView> page, std::optional<qsizetype> row,
                                             quelva::CustomStatusMapping status) {
  if (!page) throw std::runtime_error("The custom statuses page has closed");
  // The list as the platform holds it when the save starts.
  IntegrationSaver::UpdateBuilder build = [row, status](const quelva::Store& fresh) {
    const CustomStatuses statuses = fresh.configs ? fresh.configs->customStatusMappings : CustomStatuses();
    quelva::StoreUpdate update;
    update.configs = customStatusConfigsWith(fresh.configs, customStatusesWith(statuses, row, status));
    return update;
  };
  auto request = page->save(std::move(build));
  // The result true is reached after the save has finished; an exception from the save skips it
  // and passes to whoever awaits this task.
  co_await std::move(request);
  QVariant saved(true);
  co_return saved;
}

}  // namespace

CustomStatusesSettingsView::CustomStatusesSettingsView(SettingsPageServices services, QString storeId,
                                                       QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return customStatusTexts().settingsView().customOrderStatuses().customOrderStatuses(); },
                        parent) {
  setObjectName(QStringLiteral("CustomStatusesSettingsView"));
  setBarAction(LineIcon::add, [] { return customStatusTexts().app().general().add(); },
               [this] { openEditor(std::nullopt); });
  render();
}

void CustomStatusesSettingsView::renderCardsAbove(const quelva::Store& store, QVBoxLayout& column) {
  const auto& texts = customStatusTexts().settingsView().customOrderStatuses();
  // A store without configs counts as switched off.
  const bool on = store.configs && store.configs->customStatusEnabled;
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(QStringLiteral("customStatusesSwitch"));
  // Set before the signal is connected. The other way round, drawing a switch that is on would
  // emit toggled and start a save.
  toggle->setChecked(on);
  connect(toggle, &QAbstractButton::toggled, this, [this](bool value) { setSwitch(value); });
  auto* title = new QLabel(texts.customOrderStatuses());
  title->setTextFormat(Qt::PlainText);
  auto* card = new QuelvaCard(settingsRow(nullptr, title, on ? texts.enabled() : texts.disabled(), {toggle}));
  card->setObjectName(QStringLiteral("customStatusesSwitchCard"));
  column.addWidget(card);
}

// Builds one row whose controls call back with the position given here, which also ends their
// object names. The row is therefore valid just for that place in the list.
QWidget* CustomStatusesSettingsView::statusRow(const quelva::CustomStatusMapping& status, qsizetype row,
                                               const QString& summary) {
  const Translations& texts = customStatusTexts();
  const QString index = QString::number(row);
  auto* leading = new QWidget;
  auto* marks = new QHBoxLayout(leading);
  marks->setContentsMargins(0, 0, 0, 0);
  marks->setSpacing(8);
  marks->addWidget(new LineIconWidget(LineIcon::dragHandle, currentTheme().roles.mutedText, 20));
  marks->addWidget(new CustomStatusDot(customStatusColor(status.color), 14));
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(QStringLiteral("customStatusEnabled_") + index);
  toggle->setChecked(status.enabled);
  connect(toggle, &QAbstractButton::toggled, this, [this, row](bool value) { setEnabled(row, value); });
  QWidget* edit = settingsRowButton(LineIcon::edit, QStringLiteral("customStatusEdit_") + index,
                                    texts.settingsView().customStatus().editCustomStatus(), [this, row] { openEditor(row); });
  QWidget* remove = settingsRowButton(LineIcon::trash, QStringLiteral("customStatusDelete_") + index,
                                      texts.settingsView().customStatus().deleteCustomStatus(),
                                      [this, row] { confirmDeletion(row); });
  auto* title = new QLabel(isolatedText(status.name));
  title->setTextFormat(Qt::PlainText);
  QWidget* line = settingsRow(leading, title, summary, {toggle, edit, remove});
  line->setObjectName(QStringLiteral("customStatusRow_") + index);
  // The subtitle is looked up by its object name and may be missing, hence the check. The limit
  // follows the font: with a line spacing of 16 pixels it is 48.
  if (auto* subtitle = line->findChild<QLabel*>(QStringLiteral("settingsRowSubtitle"))) {
    // At most three lines.
    subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 3);
  }
  return line;
}

void CustomStatusesSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const auto& texts = customStatusTexts().settingsView().customOrderStatuses();
  // Cleared first, so that the branch for an empty list does not leave a pointer to the list of an
  // earlier render.
  list_ = nullptr;
  if (!store.configs || store.configs->customStatusMappings.isEmpty()) {
    card.addWidget(settingsEmptyCard(LineIcon::label, texts.noCustomStatusesAdded()));
    auto* import = new QPushButton(lineIcon(LineIcon::download, currentTheme().colorScheme.onPrimary, 18),
                                   texts.importTemplate());
    import->setObjectName(QStringLiteral("customStatusesImport"));
    import->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 18px; padding: 8px 18px; }")
                              .arg(currentTheme().colorScheme.primary.name(), currentTheme().colorScheme.onPrimary.name()));
    connect(import, &QPushButton::clicked, this, [this] { importTemplate(); });
    card.addWidget(import, 0, Qt::AlignCenter);
    card.addSpacing(16);
    return;
  }
  list_ = new ReorderableCardList;
  list_->setObjectName(QStringLiteral("customStatusesList"));
  list_->setDivider(ReorderableCardList::Divider{48, 0, 100});
  // A row a status in sight, kept while its status, place and summary are
  // unchanged; only the rows in sight word their summaries.
  const CustomStatuses& statuses = store.configs->customStatusMappings;
  auto summaries = std::make_shared<const CustomStatusSummaries>(statuses);
  QList<CustomStatusLine> lines;
  lines.reserve(statuses.size());
  // The summaries stay empty here, so a long list does not have all its texts worded up front.
  for (qsizetype i = 0; i < statuses.size(); ++i) lines.append({statuses.at(i), i, {}});
  // The first function gives a line its key, the second returns the line with its summary filled
  // in for comparison, and the third builds the widget. The last two share the summaries through a
  // shared pointer, because the list can call them after this function has returned.
  list_->showWindowedCards<CustomStatusLine>(
      std::move(lines), [](const CustomStatusLine& line) { return QString::number(line.row); },
      [summaries](const CustomStatusLine& line) {
        return CustomStatusLine{line.status, line.row, summaries->of(line.status, customStatusTexts())};
      },
      [this, summaries](const CustomStatusLine& line) {
        return statusRow(line.status, line.row, summaries->of(line.status, customStatusTexts()));
      });
  list_->onMove = [this](int from, int to) { moveRow(from, to); };
  card.addWidget(list_);
}

void CustomStatusesSettingsView::setSwitch(bool enabled) {
  // Changes the switch and leaves the list to customStatusSwitchConfigs, which gets the fresh
  // configs, possibly absent.
  saveReporting([enabled](const quelva::Store& fresh) {
    quelva::StoreUpdate update;
    update.configs = customStatusSwitchConfigs(fresh.configs, enabled);
    return update;
  });
  // The switch shows the stored value until the holder has the new one.
  QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

void CustomStatusesSettingsView::setEnabled(qsizetype row, bool enabled) {
  saveReporting([row, enabled](const quelva::Store& fresh) {
    const CustomStatuses statuses = fresh.configs ? fresh.configs->customStatusMappings : CustomStatuses();
    quelva::StoreUpdate update;
    update.configs = customStatusConfigsWith(fresh.configs, customStatusesEnabled(statuses, row, enabled));
    return update;
  });
  // Queued, so the page is drawn again after the switch has finished sending its signal and not
  // from inside it. Qt drops the call if the page is destroyed before then.
  QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

// Passes on the two positions as the list reports them; customStatusesAfterDrag turns them into
// the new order.
void CustomStatusesSettingsView::moveRow(int from, int to) {
  saveReporting([from, to](const quelva::Store& fresh) {
    const CustomStatuses statuses = fresh.configs ? fresh.configs->customStatusMappings : CustomStatuses();
    quelva::StoreUpdate update;
    update.configs = customStatusConfigsWith(fresh.configs, customStatusesAfterDrag(statuses, from, to));
    return update;
  });
}

void CustomStatusesSettingsView::importTemplate() {
  const std::optional<quelva::Store> store = openStore();
  // Checked here to avoid a needless request and again inside the update, since the store on the
  // platform may have gained statuses that this page has not seen yet.
  if (!store || (store->configs && !store->configs->customStatusMappings.isEmpty())) return;
  saveReporting([](const quelva::Store& fresh) {
    quelva::StoreUpdate update;
    // Another screen filled the list meanwhile: it stays as it is.
    if (fresh.configs && !fresh.configs->customStatusMappings.isEmpty()) update.configs = fresh.configs;
    else update.configs = customStatusConfigsWith(fresh.configs, customStatusTemplate(), true);
    return update;
  });
}

void CustomStatusesSettingsView::confirmDeletion(qsizetype row) {
  const std::optional<quelva::Store> store = openStore();
  if (!store || !store->configs || row < 0 || row >= store->configs->customStatusMappings.size()) return;
  // The name is copied instead of the position, because the list may be reordered while the
  // confirmation is open and the position would then mean another status. The fresh list is
  // searched for this name when the deletion runs.
  const QString name = store->configs->customStatusMappings.at(row).name;
  const auto& texts = customStatusTexts().settingsView();
  confirmSettingsDeletion(window(), texts.customStatus().deleteCustomStatus(),
                          texts.customOrderStatuses().sureWantDeleteStatus(isolatedText(name)),
                          [page = QPointer<CustomStatusesSettingsView>(this), name]() -> QCoro::Task<bool> {
                            return deleteSettingsRow(QPointer<SettingsPageFrame>(page.data()), [name](const quelva::Store& fresh) {
                              const CustomStatuses statuses =
                                  fresh.configs ? fresh.configs->customStatusMappings : CustomStatuses();
                              quelva::StoreUpdate update;
                              update.configs = customStatusConfigsWith(fresh.configs, customStatusesWithout(statuses, name));
                              return update;
                            });
                          });
}

// Opens the editor for the given row, or for a new status without one. Returns null and shows
// nothing if no store is open or the row is outside the list, as can happen when the list has
// shrunk since the row was drawn. For a new status the seed is a default entry, so the same form
// serves both cases.
FormPanel* CustomStatusesSettingsView::openEditor(std::optional<qsizetype> row) {
  const std::optional<quelva::Store> store = openStore();
  if (!store) return nullptr;
  const CustomStatuses statuses = store->configs ? store->configs->customStatusMappings : CustomStatuses();
  quelva::CustomStatusMapping seed;
  std::optional<QString> ownRef;
  if (row) {
    if (*row < 0 || *row >= statuses.size()) return nullptr;
    seed = statuses.at(*row);
    ownRef = customStatusWorkflowRef(seed);
  }
  // Kept alive by the builder, the submit handler, the chips and the colour picking, which all run
  // after this function has returned.
  auto values = std::make_shared<CustomStatusEditorValues>();
  values->color = customStatusColor(seed.color);
  values->next = seed.next;
  const auto& texts = customStatusTexts().settingsView();
  const QString title = row ? texts.customStatus().editCustomStatus() : texts.customStatus().addCustomStatus();
  FormPanel* panel = nullptr;
  QPointer<CustomStatusesSettingsView> page(this);
  // Creates the form's widgets and stores those that submit needs in values, so it has to run
  // before submit does. It reads the texts itself, in the language current when it is run.
  const auto build = [values, seed, ownRef, page](FormKey& key) -> QWidget* {
    const auto& t = customStatusTexts().settingsView();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    values->name = settingsTextField(key, t.customOrderStatuses().customStatusName(), QStringLiteral("name"),
                                     {requiredCheck()}, seed.name);
    values->name->setObjectName(QStringLiteral("customStatusName"));
    values->name->edit()->setPlaceholderText(t.customOrderStatuses().eGNoResponse());
    column->addWidget(values->name);
    values->code = settingsTextField(key, t.customOrderStatuses().codeOptional(), QStringLiteral("code"), {},
                                     seed.code.value_or(QString()));
    values->code->setObjectName(QStringLiteral("customStatusCode"));
    values->code->edit()->setPlaceholderText(t.customOrderStatuses().eGNoResponseCode());
    column->addWidget(values->code);
    values->enabled = new ToggleSwitch;
    values->enabled->setObjectName(QStringLiteral("customStatusEnabledField"));
    values->enabled->setChecked(seed.enabled);
    column->addWidget(labelledToggleSwitch(values->enabled, t.customOrderStatuses().enabled()));

    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(12);
    auto* dot = new CustomStatusDot(values->color, 24);
    colorRow->addWidget(dot);
    auto* colorTitle = new QLabel(t.customStatus().statusColorOptional());
    colorRow->addWidget(colorTitle, 1);
    auto* choose = new QPushButton(t.customStatus().choose());
    choose->setObjectName(QStringLiteral("customStatusChooseColor"));
    choose->setFlat(true);
    // The inner lambda is a coroutine, and a coroutine does not keep its lambda's captures alive.
    // It therefore captures nothing and gets what it needs as arguments, which are copied into its
    // frame and last until the picker has closed.
    QObject::connect(choose, &QPushButton::clicked, choose, [values, dot, choose] {
      [](std::shared_ptr<CustomStatusEditorValues> held, QPointer<QWidget> context, QPointer<CustomStatusDot> shown)
          -> QCoro::Task<void> {
        const QColor start = held->color.value_or(currentTheme().colorScheme.primary);
        auto picking = pickColor(context, start);
        const QColor chosen = co_await std::move(picking);
        held->color = chosen;
        // The panel may have closed while the picker was open. The values are held by this
        // coroutine and can still be written, but the dot belongs to the panel and is checked
        // first.
        if (shown) shown->setColor(chosen);
      }(values, QPointer<QWidget>(choose), QPointer<CustomStatusDot>(dot));
    });
    colorRow->addWidget(choose);
    column->addLayout(colorRow);

    column->addWidget(customStatusHeading(t.customOrderStatuses().linkSystemStatuses()));
    values->status = customStatusLinkField(seed.status, QStringLiteral("customStatusOrderLink"));
    column->addWidget(customStatusLabelled(t.customOrderStatuses().orderStatus(), values->status));
    values->delivery = customStatusLinkField(seed.deliveryStatus, QStringLiteral("customStatusDeliveryLink"));
    column->addWidget(customStatusLabelled(t.customOrderStatuses().deliveryStatus(), values->delivery));
    values->payment = customStatusLinkField(seed.paymentStatus, QStringLiteral("customStatusPaymentLink"));
    column->addWidget(customStatusLabelled(t.customOrderStatuses().paymentStatus(), values->payment));

    auto* nextHolder = new QWidget;
    nextHolder->setObjectName(QStringLiteral("customStatusNext"));
    auto* nextColumn = new QVBoxLayout(nextHolder);
    nextColumn->setContentsMargins(0, 0, 0, 0);
    nextColumn->setSpacing(8);
    // Runs once now and again on changes of the stores holder, so statuses added or renamed
    // elsewhere appear as chips while the panel is open. The choices survive because they are kept
    // in values, not in the chips. With no page or no configs the list is empty and the section is
    // hidden.
    const auto refill = [nextHolder, values, ownRef, page] {
      const CustomStatuses now = page && page->openStore() && page->openStore()->configs
                                     ? page->openStore()->configs->customStatusMappings
                                     : CustomStatuses();
      fillNextChips(nextHolder, values, now, ownRef);
    };
    refill();
    // nextHolder is the context object, so the connection ends with the widget it refills; the
    // lambda's plain pointer to it is then never used after its deletion.
    if (page) QObject::connect(page->services().stores, &BlocBase::stateChanged, nextHolder, refill);
    column->addWidget(nextHolder);
    return box;
  };
  // The form's fields written over the entry it opened on: what else the
  // entry holds stays as stored.
  const auto submit = [values, row, page, seed]() -> QCoro::Task<QVariant> {
    quelva::CustomStatusMapping status = seed;
    status.name = values->name->text().trimmed();
    const QString code = values->code->text().trimmed();
    // An empty code is stored as absent: "  " is trimmed to nothing and becomes no value, not an
    // empty text.
    status.code = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    // rgba gives an unsigned 32-bit number, so the stored value is never negative and
    // customStatusColor reads the same colour back.
    status.color = values->color ? std::optional<qint64>(static_cast<qint64>(values->color->rgba())) : std::nullopt;
    status.enabled = values->enabled->isChecked();
    status.status = customStatusLinkOf<quelva::OrderStatus>(values->status);
    status.deliveryStatus = customStatusLinkOf<quelva::DeliveryStatus>(values->delivery);
    status.paymentStatus = customStatusLinkOf<quelva::PaymentStatus>(values->payment);
    status.next = values->next;
    return saveCustomStatusEditor(page, row, status);
  };
  // The callback captures this function's locals by reference and sets panel, so it has to run
  // before showPanel returns. The caller gets that pointer but does not own the panel.
  showPanel(window(), [&](PanelRoute& route) -> QWidget* {
    panel = new FormPanel(route, title, build, submit, 440);
    panel->setObjectName(QStringLiteral("customStatusEditor"));
    return panel;
  });
  return panel;
}

}  // namespace ravureda

#include "moc_custom_statuses_settings_view.cpp"
