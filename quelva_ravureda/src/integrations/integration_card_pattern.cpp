/*
 * Builds an integration's hub card, its overview panel and its settings form panel from patterns
 * of texts and callbacks, and runs the saves behind them. Card and panel give the callbacks a copy
 * of the store and a guarded widget to open over, because taps and confirmations come long after
 * the drawing. Disconnecting hands the holder's IntegrationSaver to saveCarrierEntry; saving
 * settings calls the saver itself and then puts the stored record into the holder with a Set
 * event. The holder is kept as a plain reference or pointer in the widgets, so it has to outlive
 * them.
 */
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <memory>
#include <stdexcept>

namespace ravureda {
namespace {

// With the object name "card" and no prefix, "Settings" gives "cardSettings"; with the prefix
// "ecotrack" it gives "ecotrackSettings" whatever the object name is.
QString patternPart(const IntegrationCardPattern& pattern, const QString& part) {
  return (pattern.partPrefix.isEmpty() ? pattern.objectName : pattern.partPrefix) + part;
}
QString patternPart(const IntegrationCardPattern& pattern, const char* part) {
  return patternPart(pattern, QString::fromLatin1(part));
}

// The overview panel's body: it draws the store as the holder has it now,
// and waits while the holder shows no store or another one.
class IntegrationPatternPanelBody final : public QWidget {
 public:
  // Makes the column once; render() fills it here and again on each state change of the holder and
  // each change of language. The connection has this widget as its context, so it ends when the
  // body is destroyed.
  IntegrationPatternPanelBody(ReravuzaStoresBloc& holder, QString storeId, IntegrationCardPattern pattern,
                              PanelRoute& route, QPointer<QWidget> opener)
      : holder_(holder),
        storeId_(std::move(storeId)),
        pattern_(std::move(pattern)),
        route_(&route),
        opener_(std::move(opener)) {
    setObjectName(patternPart(pattern_, "Panel"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(UiScale::instance().margins(20));
    column_->setSpacing(UiScale::instance().px(16));
    connect(&holder_, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
    onLanguageChange(this, [this] { render(); });
    render();
  }

 private:
  // Empties the column and draws it anew, so one open panel can pass between waiting, connected
  // and not connected as the holder changes.
  void render() {
    clearStoresLayout(this);
    const std::optional<quelva::Store>& store = holder_.state().store;
    // The id is compared because the holder may have moved on to another store, whose record this
    // panel must neither show nor hand to the actions.
    if (!store || store->id != storeId_) {
      auto* waiting = new QuelvaAnimatedLogo;
      waiting->setObjectName(patternPart(pattern_, "PanelLoading"));
      column_->addStretch();
      column_->addWidget(waiting, 0, Qt::AlignCenter);
      column_->addStretch();
      return;
    }
    const bool connected = pattern_.connected(*store);
    const Theme& theme = currentTheme();
    column_->addWidget(new IntegrationHeader(pattern_.logo(*store), pattern_.title, pattern_.description, connected));
    // A copy for the callbacks: `store` refers into the holder's state, which may have changed by
    // the time of a tap.
    const quelva::Store shown = *store;
    if (connected) {
      // The settings open over this panel, which stays beneath them.
      const QPointer<QWidget> self(this);
      const auto openSettings = pattern_.openSettings;
      std::function<void()> onTap = [self, openSettings, shown] {
        if (self && openSettings) openSettings(self, shown);
      };
      // Replaces the tap set above: the panel closes first and the settings open over the opener,
      // since this body belongs to the panel that is going.
      if (pattern_.settingsLeavePanel && route_) {
        const QPointer<QWidget> opener = opener_;
        onTap = closePanelThen(*route_, [opener, openSettings, shown] {
          if (opener && openSettings) openSettings(opener, shown);
        });
      }
      // Two passes around the settings tile, each in the pattern's order. Actions A (after), B
      // (before) and C (after) come out as B, settings, A, C.
      addActionTiles(shown, true);
      auto* tile = new IntegrationActionTile(new LineIconWidget(LineIcon::edit, theme.colorScheme.primary, 22),
                                             (pattern_.tileTitle.isEmpty() ? pattern_.title : pattern_.tileTitle).text(),
                                             pattern_.tileSubtitle.text(), std::move(onTap));
      tile->setObjectName(patternPart(pattern_, "Tile"));
      column_->addWidget(tile);
      addActionTiles(shown, false);
    } else {
      auto* connectButton = new QPushButton(pattern_.connectLabel.text());
      connectButton->setObjectName(patternPart(pattern_, "PanelConnect"));
      setThemeRole(connectButton, ThemeRole::filledButton);
      connectButton->setMinimumHeight(UiScale::instance().px(44));
      if (pattern_.connectIcon)
        connectButton->setIcon(lineIcon(*pattern_.connectIcon, filledButtonForeground(theme), UiScale::instance().px(18)));
      // Connecting leaves the panel whatever settingsLeavePanel says, so the settings open over
      // the opener here too.
      const QPointer<QWidget> opener = opener_;
      const auto openSettings = pattern_.openSettings;
      if (route_)
        connect(connectButton, &QPushButton::clicked, this, closePanelThen(*route_, [opener, openSettings, shown] {
                  if (opener && openSettings) openSettings(opener, shown);
                }));
      column_->addWidget(connectButton);
    }
    column_->addStretch();
  }

  // The pattern's other actions on one side of the settings tile; each
  // closes the panel, then runs over the card.
  void addActionTiles(const quelva::Store& store, bool beforeSettings) {
    const Theme& theme = currentTheme();
    for (const IntegrationPatternAction& action : pattern_.actions) {
      // Skips an action of the other side and one whose `shown` refuses this store; an empty
      // `shown` counts as offered. Without a route no tile is made, as each one has to close the
      // panel.
      if (action.beforeSettings != beforeSettings || (action.shown && !action.shown(store)) || !route_) continue;
      const QPointer<QWidget> opener = opener_;
      const auto run = action.run;
      // The last argument is the subtitle's line limit: 0 leaves a warning whole, 2 cuts the
      // others.
      auto* tile = new IntegrationActionTile(new LineIconWidget(action.icon, theme.colorScheme.primary, 22),
                                             action.title.text(), action.subtitle.text(), closePanelThen(*route_, [opener, run, store] {
                                               if (opener && run) run(opener, store);
                                             }),
                                             nullptr, action.warns ? 0 : 2);
      tile->setObjectName(patternPart(pattern_, action.part + QStringLiteral("Tile")));
      column_->addWidget(tile);
    }
  }

  ReravuzaStoresBloc& holder_;
  QString storeId_;
  IntegrationCardPattern pattern_;
  // Null once the route is destroyed, hence the test before each closePanelThen, which takes the
  // route by reference.
  QPointer<PanelRoute> route_;
  // The widget the panel was opened over; actions that close the panel run over it instead of over
  // this body.
  QPointer<QWidget> opener_;
  QVBoxLayout* column_;
};

// A button of the panel's foot row, worded when drawn.
QPushButton* patternFootButton(const QString& objectName, FormText label, bool destructive) {
  auto* button = new QPushButton;
  button->setObjectName(objectName);
  // The binding keeps the FormText and not a finished string, so that the label can be worded
  // again after a change of language.
  bindTexts(button, [button, label = std::move(label)] { button->setText(label.text()); });
  setThemeRole(button, destructive ? ThemeRole::filledButton : ThemeRole::outlinedButton);
  if (destructive) {
    // The error colours are read once, when the button is made, and laid over the filled role by a
    // style sheet of its own.
    const Theme& theme = currentTheme();
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                              .arg(theme.colorScheme.error.name(), theme.colorScheme.onError.name()));
  }
  return button;
}

}  // namespace

QCoro::Task<bool> disconnectIntegration(QPointer<QWidget> context, ReravuzaStoresBloc& holder, QString storeId,
                                        IntegrationCardPattern pattern) {
  // `of` returns the saver that is already the holder's child or creates it there, so all saves
  // through one holder share the same turns.
  const QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  auto save = saveCarrierEntry(context, saver, storeId, pattern.remove, pattern.logPrefix);
  const bool removed = co_await std::move(save);
  // The notice needs a removal that went through, a widget that outlived the wait and a text. With
  // an empty disconnectedText nothing is shown, yet the result is still true.
  if (removed && context && !pattern.disconnectedText.isEmpty())
    SnackbarContextX::showSuccessSnackBar(context, pattern.disconnectedText.text());
  co_return removed;
}

namespace {

// Brings the awaited result to a plain callback, for the dialogs' handlers, which do not await.
// The arguments are values because those handlers return while the save is still running. An empty
// `done` is skipped.
QCoro::Task<void> runIntegrationDisconnect(QPointer<QWidget> context, ReravuzaStoresBloc* holder, QString storeId,
                                           IntegrationCardPattern pattern, std::function<void(bool)> done) {
  auto disconnect = disconnectIntegration(context, *holder, storeId, pattern);
  const bool removed = co_await std::move(disconnect);
  if (done) done(removed);
}

}  // namespace

void confirmIntegrationDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                                  const IntegrationCardPattern& pattern, std::function<void(bool)> done) {
  // The question may stay open for any length of time, so the widget is guarded and the id and the
  // pattern are copied into the callback.
  const QPointer<QWidget> guard(context);
  ReravuzaStoresBloc* holderPtr = &holder;
  SnackbarContextX::showConfirmDialog(context, pattern.disconnectQuestion.text(), [guard, holderPtr, storeId, pattern, done] {
    // The returned task is dropped on purpose of the flow: a QCoro task starts when called and
    // runs on without being awaited.
    runIntegrationDisconnect(guard, holderPtr, storeId, pattern, done);
  });
}

PanelRoute* showIntegrationPatternPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                                        const IntegrationCardPattern& pattern) {
  const QPointer<QWidget> opener(context);
  // The foot row is the card's state at this moment; it neither appears nor
  // goes while the panel is open.
  const bool connectedAtOpening = pattern.connected(store);
  // Copied for the foot row's callbacks, which run after this call has returned. They hand on the
  // store as it was at opening, while the body's tiles use the one last drawn.
  const quelva::Store opened = store;
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // The integration's overview and the ways to its settings: nothing to change.
    route.holdsNoDraft();
    auto* body = new IntegrationPatternPanelBody(holder, store.id, pattern, route, opener);
    StandardPanelContent::Options options;
    // A panel opened without a connection adds no actions to its options; the body's connect
    // button is then the way on.
    if (connectedAtOpening) {
      auto* settings = patternFootButton(patternPart(pattern, "FootSettings"), pattern.settingsLabel, false);
      const QPointer<QWidget> over(body);
      const auto openSettings = pattern.openSettings;
      // The same choice as for the settings tile in the body, so that both lead to the same place:
      // over the opener once the panel has closed, or else over the body.
      if (pattern.settingsLeavePanel)
        QObject::connect(settings, &QPushButton::clicked, body, closePanelThen(route, [opener, openSettings, opened] {
                           if (opener && openSettings) openSettings(opener, opened);
                         }));
      else
        QObject::connect(settings, &QPushButton::clicked, body, [over, openSettings, opened] {
          if (over && openSettings) openSettings(over, opened);
        });
      auto* disconnect = patternFootButton(patternPart(pattern, "FootDisconnect"), pattern.disconnectLabel, true);
      const QPointer<PanelRoute> panel(&route);
      ReravuzaStoresBloc* holderPtr = &holder;
      // Asked over the card, which outlives the panel: the panel closes at
      // once, and the outcome is shown where the merchant came from.
      QObject::connect(disconnect, &QPushButton::clicked, body, [opener, panel, holderPtr, opened, pattern] {
        // The panel stands in when the card has gone, for instance because the hub built it again;
        // with neither left there is nothing to ask over.
        QWidget* over = opener ? opener.data() : panel.data();
        if (!over) return;
        SnackbarContextX::showConfirmDialog(over, pattern.disconnectQuestion.text(), [opener, panel, holderPtr, opened,
                                                                                 pattern] {
          // Only a confirmation closes the panel, so a refusal leaves it open. It is dismissed
          // before the removal starts and without a result.
          if (panel) panel->dismissWith(QVariant());
          runIntegrationDisconnect(opener, holderPtr, opened.id, pattern, {});
        });
      });
      if (pattern.footSpread) {
        auto* foot = new QWidget;
        auto* row = new QHBoxLayout(foot);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(settings);
        row->addStretch(1);
        row->addWidget(disconnect);
        // The stretch can part the two buttons only when the foot takes the width it is offered,
        // hence the expanding policy. The pair then counts as one action.
        foot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        options.actions = {foot};
      } else {
        options.actions = {settings, disconnect};
      }
    }
    // The column scrolls where the window is too short for it (a narrow
    // window's sheet), so that its header is never cut.
    auto* scroll = new FittingScrollArea;
    // The scroll area, not the body, goes into the panel's content, and it is named apart from the
    // body's "Panel".
    scroll->setObjectName(patternPart(pattern, "PanelScroll"));
    scroll->setBody(body);
    return new StandardPanelContent(route, scroll, options);
  });
}

// The host carries the object name and is the widget that the callbacks guard and open over; the
// IntegrationCard sits inside it. The card takes one of three forms: a connect button, a connected
// card with a labelled action, or a connected card with a trailing row of glyph buttons.
QWidget* integrationPatternCard(ReravuzaStoresBloc& holder, const quelva::Store& store, IntegrationCardPattern pattern) {
  auto* host = new QWidget;
  host->setObjectName(pattern.objectName);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  const QPointer<QWidget> self(host);
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store shown = store;
  // Shared by the connect button, the connected action and the settings glyph, which all open the
  // settings over the host.
  const auto openSettings = [self, pattern, shown] {
    if (self && pattern.openSettings) pattern.openSettings(self, shown);
  };

  IntegrationCard::Options options;
  options.logo = pattern.logo(store);
  options.title = pattern.title.text();
  options.description = pattern.description.text();
  options.onTap = [self, holderPtr, shown, pattern] {
    if (self) showIntegrationPatternPanel(self, *holderPtr, shown, pattern);
  };
  const bool connected = pattern.connected(store);
  const std::optional<LineIcon> actionIcon = connected ? pattern.connectedActionIcon : pattern.connectIcon;
  if (!connected) {
    options.actionLabel = pattern.connectLabel.text();
    options.onAction = openSettings;
  } else if (!pattern.connectedActionLabel.isEmpty()) {
    options.actionLabel = pattern.connectedActionLabel.text();
    options.onAction = openSettings;
  } else {
    for (const IntegrationPatternAction& action : pattern.actions) {
      // An action without a glyph is left to the panel. The others come before settings and
      // disconnect in the pattern's order, whatever their beforeSettings says.
      if (action.glyph.isEmpty() || (action.shown && !action.shown(store))) continue;
      const auto run = action.run;
      options.trailing.append(namedCarrierButton(patternPart(pattern, action.part), action.glyph, action.title.text(),
                                                 [self, run, shown] {
                                                   if (self && run) run(self, shown);
                                                 }));
    }
    options.trailing.append(
        namedCarrierButton(patternPart(pattern, "Settings"), QStringLiteral("⚙"), pattern.settingsLabel.text(), openSettings));
    options.trailing.append(namedCarrierButton(patternPart(pattern, "Disconnect"), QStringLiteral("⏻"),
                                               pattern.disconnectLabel.text(), [self, holderPtr, shown, pattern] {
                                                 if (self) confirmIntegrationDisconnect(self, *holderPtr, shown.id,
                                                                                        pattern);
                                               }));
  }
  auto* card = new IntegrationCard(std::move(options));
  // The card may have no action button, as when it shows the trailing row, so name and icon are
  // set only after this test.
  if (card->actionButton()) {
    card->actionButton()->setObjectName(patternPart(pattern, "Connect"));
    if (actionIcon)
      card->actionButton()->setIcon(
          lineIcon(*actionIcon, currentTheme().colorScheme.primary, UiScale::instance().px(18)));
  }
  layout->addWidget(card);
  return host;
}

QCoro::Task<QVariant> saveIntegrationSettings(QPointer<PanelRoute> route, ReravuzaStoresBloc* holder, QString storeId,
                                              IntegrationSaver::IntegrationsChange change, QString logPrefix) {
  // Code after the wait uses this guard and not `holder`, so a holder destroyed during the save is
  // not touched.
  const QPointer<ReravuzaStoresBloc> stores(holder);
  if (!stores) throw std::runtime_error("The stores holder has closed");
  const QPointer<IntegrationSaver> saver(&IntegrationSaver::of(*holder));
  std::optional<quelva::Store> saved;
  std::exception_ptr failure;
  try {
    auto request = saver->saveIntegrations(storeId, std::move(change));
    saved = co_await std::move(request);
  } catch (const quelva::QuelvaValidationException&) {
    // Already in the form's own terms, so it passes on unchanged and without a log line.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The log names the failure, never the record that was sent.
    qWarning().noquote() << logPrefix << errorLogText(failure);
    const QString shown = errorText(failure);
    // The worded failure becomes the only violation, with its two other parts empty, so that an
    // ordinary failure reaches the form the same way as a validation error.
    throw quelva::QuelvaValidationException(
        QList<quelva::QuelvaViolation>{quelva::QuelvaViolation{shown, std::nullopt, std::nullopt}});
  }
  // A save that ends after the panel closed leaves the holder as it is. `saved` has a value here,
  // because a failure has thrown before this point.
  if (route && !route->isClosed() && stores) stores->add(stores_event::Set{*saved});
  QVariant done(true);
  co_return done;
}

PanelRoute* showIntegrationSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                                         IntegrationSettingsForm form) {
  // Shared by the build and the submit callbacks, which both outlive this call; const, so that
  // neither can change the form for the other.
  auto settings = std::make_shared<const IntegrationSettingsForm>(std::move(form));
  ReravuzaStoresBloc* holderPtr = &holder;
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // A slot that the build callback fills and the submit callback reads. Both are made before the
    // content exists, so a pointer copied now would stay null; the QPointer inside clears itself
    // when the content is destroyed.
    auto content = std::make_shared<QPointer<QWidget>>();
    QPointer<PanelRoute> panel(&route);
    return new FormPanel(
        route, settings->title,
        [content, settings](FormKey& key) -> QWidget* {
          QWidget* built = settings->build(key);
          *content = built;
          return built;
        },
        [content, panel, holderPtr, storeId, settings]() -> QCoro::Task<QVariant> {
          // changeOf takes the content by reference, so the widget must still exist at the submit.
          if (!*content) throw std::runtime_error("The settings form has closed");
          IntegrationSaver::IntegrationsChange change = settings->changeOf(**content);
          return saveIntegrationSettings(panel, holderPtr, storeId, std::move(change), settings->logPrefix);
        });
  });
}

}  // namespace ravureda
