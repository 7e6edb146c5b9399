/*
 * Holds the save cycle that the derived regional editors plug into: store state flows in through
 * onStoresChanged() to takeSelection() and render(), and edits flow out through applyEdit() to the
 * derived save() and on to startSave(). The saving_ flag ties the two directions together, as it
 * blocks further edits and holds back the stored configuration until the save ends.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_regional_editor.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

// Nothing is drawn here: takeSelection() and render() are pure virtual and can't reach the derived
// editor until its own constructor runs.
ModularRegionalEditor::ModularRegionalEditor(ReravuzaStoresBloc& stores, QWidget* parent)
    : QWidget(parent), stores_(stores) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  connect(&stores_, &BlocBase::stateChanged, this, &ModularRegionalEditor::onStoresChanged);
}

ModularRegionalEditor::~ModularRegionalEditor() = default;

void ModularRegionalEditor::onStoresChanged() {
  const auto& store = stores_.state().store;
  if (!store) {
    initialised_ = false;
    takeSelection(std::nullopt);
    seen_.reset();
  } else if (!initialised_ || regionalEditorRereads(seen_, store->configs, saving_)) {
    // Any change of the stored configuration, also one of the same length,
    // replaces the selection; never while a save of this editor runs, whose
    // own change has not come back yet.
    takeSelection(store->configs);
    seen_ = store->configs;
    initialised_ = true;
  }
  render();
}

QVBoxLayout* ModularRegionalEditor::freshContent() {
  if (content_) {
    // Hidden at once and deleted later, since render() may be running inside a click on a button
    // of this very content, which must not be destroyed under its own signal.
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  column_->addWidget(content_);
  return layout;
}

std::pair<QWidget*, QVBoxLayout*> ModularRegionalEditor::selectionCard(const QString& objectName) {
  auto* card = new QWidget;
  card->setObjectName(objectName);
  card->setAttribute(Qt::WA_StyledBackground);
  bindTheme(card, [card, objectName] {
    card->setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:16px;}")
                            .arg(objectName, cssColor(currentTheme().colorScheme.outlineVariant)));
  });
  auto* rows = new QVBoxLayout(card);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(4);
  return {card, rows};
}

void ModularRegionalEditor::applyEdit(const std::function<bool()>& edit) {
  // The flag is tested first so that `edit` doesn't even run, and the selection stays as it is,
  // while a save is under way.
  if (saving_ || !edit()) return;
  render();
  if (stores_.state().store) save();
}

void ModularRegionalEditor::startSave(
    std::optional<RegionalRefusal> refusal,
    std::function<quelva::StoreConfigs(const std::optional<quelva::StoreConfigs>&)> change) {
  if (refusal) {
    SnackbarContextX::showErrorSnackBar(this, regionalRefusalText(*refusal));
    return;
  }
  const auto& store = stores_.state().store;
  if (!store) return;
  // Set before render() so the drawing already sees isSaving().
  saving_ = true;
  render();
  QPointer<ModularRegionalEditor> self(this);
  auto saved = saveStoreConfigs(QPointer<QWidget>(this), IntegrationSaver::of(stores_), store->id, std::move(change),
                                RegionalSaveSnacks::quiet);
  QCoro::connect(std::move(saved), this, [self](const std::optional<quelva::Store>&) {
    if (!self) return;
    // Cleared first, or the reread in onStoresChanged() would still be held back. The result
    // itself is ignored: success and failure both end here.
    self->saving_ = false;
    self->onStoresChanged();
  });
}

}  // namespace ravureda

#include "moc_modular_regional_editor.cpp"
