/*
 * Shows a card for the order dispatcher and a panel in which its strategy is edited and saved. The
 * panel body works on its own copy of the store: `key_` is the kind chosen in the menu and
 * `strategy_` holds that kind's parameters, and the two must agree whenever buildParams() runs.
 * Edits change `strategy_` in memory; save() sends shownStrategy() and the active flag through the
 * store's saver. On success the saved store goes to the holder and the panel closes, on failure
 * the panel stays open for another try.
 */
#include "quelva_ravureda/src/integrations/widgets/dispatcher_integration_card.h"

#include "quelva/integrations/dispatcher_integration.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_member.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_dispatcher.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

namespace {

const Translations& dispatcherTexts() { return LocaleSettings::instance().currentTranslations(); }
const auto& dispatcherPanelTexts() { return dispatcherTexts().dispatcher().panel(); }
const auto& dispatcherParamsTexts() { return dispatcherTexts().dispatcher().params(); }

// The strategy menu's order.
enum class DispatcherStrategyKey { firstUpdate, random, weightedRandom, roundRobin, manualOnly, priority };

// The weight shown for a confirmer who has none stored. shownStrategy() saves the same number, so
// what is on screen and what is sent agree.
constexpr qint64 kDispatcherShownWeight = 50;

DispatcherStrategyKey dispatcherKeyOf(const quelva::OrdersDispatchStrategy& strategy) {
  // Relies on the strategy's alternatives standing in the order of the enum, from 0 for
  // firstUpdate to 5 for priority. A new kind has to take the same place in both, and also in the
  // menu's list of names and in strategyFor(); the loop that fills the menu ends at `priority`.
  return static_cast<DispatcherStrategyKey>(strategy.index());
}

QString dispatcherMemberName(const quelva::Store& store, const QString& id) {
  const auto it = store.members.constFind(id);
  // A stored priority list can name someone who is no longer a member; the id is then shown in
  // place of the name.
  return it == store.members.constEnd() ? id : it->name;
}

// The panel's body: the strategy being edited, saved only by its button.
class DispatcherPanelBody final : public QWidget {
 public:
  // Takes the store by value, so the panel goes on showing the store it was opened with. The
  // holder and the route are kept as guarded pointers because either can be gone when a save is
  // answered.
  DispatcherPanelBody(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route)
      : holder_(&holder), store_(std::move(store)), route_(&route) {
    setObjectName(QStringLiteral("dispatcherPanelBody"));
    const std::optional<quelva::DispatcherIntegration>& entry = store_.integrations.dispatcher;
    // With no entry yet the box starts ticked, so a first save turns the dispatcher on. An
    // existing entry keeps its own flag.
    active_ = !entry || entry->active;
    // A missing entry and an entry without a strategy both start from the default one, which is
    // the first alternative.
    strategy_ = entry && entry->strategy ? *entry->strategy : quelva::OrdersDispatchStrategy{};
    key_ = dispatcherKeyOf(strategy_);
    // Read once: a member who becomes a confirmer while the panel is open does not appear in it.
    confirmers_ = dispatcherConfirmerIds(store_);

    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = carrierTextLine([] { return dispatcherPanelTexts().title(); });
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(carrierTextLine([] { return dispatcherPanelTexts().subtitle(); }));
    header->addLayout(titles, 1);
    save_ = new QPushButton(QStringLiteral("💾"));
    save_->setObjectName(QStringLiteral("dispatcherSave"));
    bindTexts(save_, [save = save_] { save->setToolTip(dispatcherTexts().app().general().save()); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    header->addWidget(save_, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(carrierTextLine([] { return dispatcherPanelTexts().strategy(); }));
    menu_ = new QComboBox;
    menu_->setObjectName(QStringLiteral("dispatcherStrategy"));
    // The entries stand in the keys' order: a new language rewords them in
    // place, and the chosen one stays chosen.
    for (int key = 0; key <= static_cast<int>(DispatcherStrategyKey::priority); ++key) menu_->addItem(QString(), key);
    bindTexts(menu_, [menu = menu_] {
      const auto& names = dispatcherPanelTexts().strategies();
      // Listed in the enum's order, because each entry looks up its name by the key stored as its
      // data. Changing the order here would put a wrong name on a strategy without any error.
      const QStringList worded{names.firstUpdate(), names.random(),     names.weightedRandom(),
                               names.roundRobin(),  names.manualOnly(), names.priority()};
      for (int i = 0; i < menu->count(); ++i) menu->setItemText(i, worded.value(menu->itemData(i).toInt()));
    });
    // Set before the signal is connected, so showing the stored choice does not count as a change.
    // That is also why the constructor calls buildParams() itself at its end.
    menu_->setCurrentIndex(static_cast<int>(key_));
    connect(menu_, &QComboBox::currentIndexChanged, this, [this](int index) {
      key_ = static_cast<DispatcherStrategyKey>(index);
      // At this point `strategy_` still holds the old kind, so strategyFor() returns a fresh one
      // for the new key. Going from weighted to random and back therefore starts with empty
      // weights, each shown as 50. The line must come before buildParams(), which expects the new
      // kind.
      strategy_ = strategyFor(key_);
      buildParams();
    });
    column->addWidget(menu_);
    params_ = new QWidget;
    params_->setObjectName(QStringLiteral("dispatcherParams"));
    // Constructed with `params_` as parent, the layout installs itself there and is owned by it;
    // the other methods reach it through `params_->layout()`.
    new QVBoxLayout(params_);
    params_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(params_);
    active_box_ = new QCheckBox;
    active_box_->setObjectName(QStringLiteral("dispatcherActive"));
    bindTexts(active_box_, [box = active_box_] { box->setText(dispatcherPanelTexts().enableAutomatic()); });
    active_box_->setChecked(active_);
    connect(active_box_, &QCheckBox::toggled, this, [this](bool on) { active_ = on; });
    column->addWidget(active_box_);
    column->addWidget(carrierTextLine([] { return dispatcherPanelTexts().enableAutomaticDescription(); }));
    column->addStretch();
    buildParams();
  }

  // What the panel shows, as it would be saved now: every confirmer shown
  // with a weight or in a place is saved with it.
  [[nodiscard]] quelva::OrdersDispatchStrategy shownStrategy() const {
    // Starts from a copy, so filling the gaps for a save leaves the strategy being edited as it
    // was.
    quelva::OrdersDispatchStrategy shown = strategyFor(key_);
    if (auto* weighted = std::get_if<quelva::OrdersDispatchStrategyWeightedRandom>(&shown)) {
      // With confirmers a and b and stored weights {a: 70}, the result is {a: 70, b: 50}. Weights
      // already stored are not overwritten, and those of ids outside the confirmers are kept.
      for (const QString& id : confirmers_)
        if (!weighted->weights.contains(id)) weighted->weights.insert(id, kDispatcherShownWeight);
    }
    if (auto* priority = std::get_if<quelva::OrdersDispatchStrategyPriority>(&shown)) {
      // Without confirmers the panel shows a notice in place of a list, so the stored order is
      // passed on unchanged.
      if (!confirmers_.isEmpty()) priority->confirmerIds = priorityIds();
    }
    return shown;
  }

 private:
  // Keeps the strategy while the kind stays the same: its parameters, and
  // the members of the stored one that this program does not model.
  [[nodiscard]] quelva::OrdersDispatchStrategy strategyFor(DispatcherStrategyKey key) const {
    if (dispatcherKeyOf(strategy_) == key) return strategy_;
    switch (key) {
      case DispatcherStrategyKey::firstUpdate: return quelva::OrdersDispatchStrategyFirstUpdate{};
      case DispatcherStrategyKey::random: return quelva::OrdersDispatchStrategyRandom{};
      case DispatcherStrategyKey::manualOnly: return quelva::OrdersDispatchStrategyManualOnly{};
      case DispatcherStrategyKey::weightedRandom: return quelva::OrdersDispatchStrategyWeightedRandom{};
      case DispatcherStrategyKey::roundRobin: return quelva::OrdersDispatchStrategyRoundRobin{};
      case DispatcherStrategyKey::priority: return quelva::OrdersDispatchStrategyPriority{};
    }
    // The switch answers all six keys; this line is reached only by a value outside the enum.
    return quelva::OrdersDispatchStrategyFirstUpdate{};
  }

  // The priority order on screen: the stored list, else the confirmers.
  [[nodiscard]] QStringList priorityIds() const {
    // Null when another kind is being edited. The confirmers then serve as the order, just as they
    // do for a priority strategy whose list is still empty.
    const auto* priority = std::get_if<quelva::OrdersDispatchStrategyPriority>(&strategy_);
    if (priority && !priority->confirmerIds.isEmpty()) return priority->confirmerIds;
    return confirmers_;
  }

  // The widgets are deleted later and not at once, because an arrow button's click leads here
  // through move() and the button must outlive its own signal. They are hidden first, so the old
  // rows do not stay visible beside the new ones.
  void clearParams() {
    while (QLayoutItem* item = params_->layout()->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
  }

  // Adds a framed card to the parameters and gives its layout back through `column`, which the
  // caller then fills.
  QFrame* paramsCard(QVBoxLayout*& column) {
    auto* card = new QFrame;
    card->setFrameShape(QFrame::StyledPanel);
    column = new QVBoxLayout(card);
    params_->layout()->addWidget(card);
    return card;
  }

  // Draws the fields of the kind in `key_`; firstUpdate, random and manualOnly have none and leave
  // the area empty. The kind held in `strategy_` must already match, because `std::get` throws on
  // any other.
  void buildParams() {
    clearParams();
    QVBoxLayout* column = nullptr;
    if (key_ == DispatcherStrategyKey::weightedRandom) {
      paramsCard(column);
      if (confirmers_.isEmpty()) {
        column->addWidget(carrierTextLine([] { return dispatcherParamsTexts().noConfirmers(); }));
        return;
      }
      column->addWidget(carrierTextLine([] { return dispatcherParamsTexts().weights(); }));
      const auto& weights = std::get<quelva::OrdersDispatchStrategyWeightedRandom>(strategy_).weights;
      for (const QString& id : confirmers_) {
        auto* row = new QHBoxLayout;
        auto* name = new DataLabel(dispatcherMemberName(store_, id));
        row->addWidget(name, 1);
        auto* field = new QLineEdit(QString::number(weights.value(id, kDispatcherShownWeight)));
        field->setObjectName(QStringLiteral("dispatcherWeight_") + id);
        field->setFixedWidth(UiScale::instance().px(80));
        // Reacts to typing only, not to text set by the program. Typing 1, 5 and 0 in turn gives
        // "1", "15" and "150": the first two are stored, the third is refused, and 15 is the
        // weight kept.
        connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
          bool whole = false;
          const qint64 weight = text.trimmed().toLongLong(&whole);
          // Not a whole number from 0 to 100: the last valid weight stays.
          if (!whole || weight < 0 || weight > 100) return;
          // Fetched again at each edit instead of being held by reference, since `strategy_` can
          // be replaced as a whole after the field was made.
          auto* weighted = std::get_if<quelva::OrdersDispatchStrategyWeightedRandom>(&strategy_);
          if (weighted) weighted->weights.insert(id, weight);
        });
        row->addWidget(field);
        column->addLayout(row);
      }
    } else if (key_ == DispatcherStrategyKey::roundRobin) {
      column = qobject_cast<QVBoxLayout*>(params_->layout());
      column->addWidget(carrierTextLine([] { return dispatcherParamsTexts().confirmerOrder(); }));
      auto* sortBy = new QComboBox;
      sortBy->setObjectName(QStringLiteral("dispatcherSortBy"));
      // The stored word is the entry's data and the visible text is bound separately, so a
      // translation never ends up in `sortBy`.
      sortBy->addItem(QString(), QStringLiteral("name"));
      sortBy->addItem(QString(), QStringLiteral("userId"));
      bindTexts(sortBy, [sortBy] {
        sortBy->setItemText(0, dispatcherParamsTexts().byName());
        sortBy->setItemText(1, dispatcherParamsTexts().byUserId());
      });
      const auto& robin = std::get<quelva::OrdersDispatchStrategyRoundRobin>(strategy_);
      // Any stored value other than "userId" shows as sorting by name. The index is set before the
      // connection is made, so merely opening the panel does not write to the strategy.
      sortBy->setCurrentIndex(robin.sortBy == QLatin1String("userId") ? 1 : 0);
      connect(sortBy, &QComboBox::currentIndexChanged, this, [this, sortBy](int) {
        auto* current = std::get_if<quelva::OrdersDispatchStrategyRoundRobin>(&strategy_);
        if (current) current->sortBy = sortBy->currentData().toString();
      });
      column->addWidget(sortBy);
    } else if (key_ == DispatcherStrategyKey::priority) {
      paramsCard(column);
      if (confirmers_.isEmpty()) {
        column->addWidget(carrierTextLine([] { return dispatcherParamsTexts().noConfirmers(); }));
        return;
      }
      column->addWidget(carrierTextLine([] { return dispatcherParamsTexts().priorityOrder(); }));
      const QStringList ids = priorityIds();
      for (int i = 0; i < ids.size(); ++i) {
        auto* row = new QHBoxLayout;
        auto* up = new QToolButton;
        up->setText(QStringLiteral("▲"));
        up->setObjectName(QStringLiteral("dispatcherUp_") + ids.at(i));
        // The first row cannot go up and the last cannot go down; in a list of one both arrows are
        // off.
        up->setEnabled(i > 0);
        auto* down = new QToolButton;
        down->setText(QStringLiteral("▼"));
        down->setObjectName(QStringLiteral("dispatcherDown_") + ids.at(i));
        down->setEnabled(i + 1 < ids.size());
        // The row number is fixed when the button is made. It stays right because each move
        // rebuilds all the rows with new numbers.
        connect(up, &QToolButton::clicked, this, [this, i] { move(i, i - 1); });
        connect(down, &QToolButton::clicked, this, [this, i] { move(i, i + 1); });
        row->addWidget(up);
        row->addWidget(down);
        auto* name = new DataLabel(dispatcherMemberName(store_, ids.at(i)));
        name->setObjectName(QStringLiteral("dispatcherPriorityRow"));
        row->addWidget(name, 1);
        column->addLayout(row);
      }
    }
  }

  // Moves one id to another place in the shown order: with [a, b, c], move(2, 1) gives [a, c, b].
  // A position outside the list changes nothing. Inside this class the name hides QWidget::move(),
  // which sets a widget's position.
  void move(int from, int to) {
    QStringList ids = priorityIds();
    if (from < 0 || to < 0 || from >= ids.size() || to >= ids.size()) return;
    ids.move(from, to);
    // The stored strategy with its new order: what else it holds stays.
    quelva::OrdersDispatchStrategyPriority moved;
    if (const auto* stored = std::get_if<quelva::OrdersDispatchStrategyPriority>(&strategy_)) moved = *stored;
    // The full list on screen is written, so the first move also stores an order that until then
    // was only the confirmers' fallback.
    moved.confirmerIds = ids;
    strategy_ = std::move(moved);
    buildParams();
  }

  // One save at a time: the button waits for the platform's answer.
  void save() {
    if (saving_) return;
    saving_ = true;
    save_->setEnabled(false);
    quelva::DispatcherIntegration entry;
    entry.active = active_;
    entry.strategy = shownStrategy();
    // The coroutine gets copies of the id and the entry and guarded pointers to the rest, so edits
    // made while it waits do not alter what is being saved.
    run(QPointer<DispatcherPanelBody>(this), QPointer<IntegrationSaver>(&IntegrationSaver::of(*holder_)), store_.id,
        entry);
  }

  // Static, so that no bare `this` is held across the wait: the panel can be closed before the
  // platform answers.
  static QCoro::Task<void> run(QPointer<DispatcherPanelBody> self, QPointer<IntegrationSaver> saver, QString storeId,
                               quelva::DispatcherIntegration entry) {
    if (!saver) co_return;
    // Replaces the dispatcher record alone; the other integrations in the object it is applied to
    // stay as they are.
    IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.dispatcher = entry; };
    std::optional<quelva::Store> saved;
    std::exception_ptr failure;
    try {
      auto request = saver->saveIntegrations(storeId, std::move(change));
      saved = co_await std::move(request);
    } catch (...) {
      failure = std::current_exception();
    }
    // The body is gone, and with it the button, holder and route pointers that the lines below
    // read through `self`.
    if (!self) co_return;
    // Done before the failure is looked at, so that after an error the button works again and the
    // merchant can retry with the same edits.
    self->saving_ = false;
    self->save_->setEnabled(true);
    if (failure) {
      reportCarrierFailure(self, QStringLiteral("Dispatcher settings: save failed:"), failure);
      co_return;
    }
    // `saved` holds a store here, because a request that threw has already returned above. The
    // holder receives it before the panel is dismissed.
    if (self->holder_) self->holder_->add(stores_event::Set{*saved});
    if (self->route_) self->route_->dismissWith(QVariant());
  }

  QPointer<ReravuzaStoresBloc> holder_;
  quelva::Store store_;
  QPointer<PanelRoute> route_;
  QStringList confirmers_;
  bool active_ = true;
  // Must name the kind that `strategy_` holds. The menu's handler changes both together, and
  // move() writes a priority strategy from rows shown only for that key.
  DispatcherStrategyKey key_ = DispatcherStrategyKey::firstUpdate;
  quelva::OrdersDispatchStrategy strategy_;
  bool saving_ = false;
  QPushButton* save_ = nullptr;
  QComboBox* menu_ = nullptr;
  QCheckBox* active_box_ = nullptr;
  QWidget* params_ = nullptr;
};

}  // namespace

// Gives the ids, not the names, in the order in which the store's members are walked. This is also
// the order of the rows and the fallback order for priority.
QStringList dispatcherConfirmerIds(const quelva::Store& store) {
  QStringList ids;
  for (auto it = store.members.constBegin(); it != store.members.constEnd(); ++it)
    if (it->role == quelva::StoreMemberRole::confermer) ids << it.key();
  return ids;
}

void showDispatcherPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  ReravuzaStoresBloc* holderPtr = &holder;
  // The panel's builder keeps this copy, so it does not depend on the caller's reference. The
  // holder is kept by address and must outlive the panel's opening.
  const quelva::Store opened = store;
  showPanel(context, [holderPtr, opened](PanelRoute& route) -> QWidget* {
    route.nameDraft([] { return dispatcherTexts().dispatcher().panel().title(); });
    StandardPanelContent::Options options;
    options.width = 420;
    return new StandardPanelContent(route, new DispatcherPanelBody(*holderPtr, opened, route), options);
  });
}

QWidget* dispatcherIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const auto& t = dispatcherTexts().dispatcher();
  const std::optional<quelva::DispatcherIntegration>& entry = store.integrations.dispatcher;
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("dispatcherIntegrationCard");
  spec.title = t.card().title();
  spec.description = t.card().description();
  spec.connected = entry.has_value();
  // The entry is tested first, so a store without one is simply not active. An entry that is
  // switched off is connected but has the neutral tint.
  spec.active = entry && entry->active;
  spec.tint = spec.active ? QColor(brand::dispatcher) : currentTheme().roles.neutral;
  spec.connectLabel = t.card().enable();
  spec.connect = [holderPtr, opened](QWidget* card) { showDispatcherPanel(card, *holderPtr, opened); };
  // The connect button, a tap on the card and the settings action all open the same panel, with
  // the store as it was when this card was built.
  spec.onTap = spec.connect;
  // The question is passed as a function, so it is worded when it is asked. The change empties the
  // record, after which a card built for that store is no longer connected.
  auto disconnect = carrierDisconnectAction(
      holder, storeId, [] { return dispatcherTexts().dispatcher().disableConfirm(); },
      [](quelva::StoreIntegrations& all) { all.dispatcher.reset(); },
      QStringLiteral("Dispatcher settings: disconnect failed:"));
  spec.actions = {{QStringLiteral("dispatcherSettings"), QStringLiteral("⚙"), t.card().settings(), QString(), spec.connect},
                  {QStringLiteral("dispatcherUninstall"), QStringLiteral("⏻"), t.card().uninstall(), QString(),
                   disconnect, true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
