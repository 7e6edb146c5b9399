#pragma once
// The usual hub card of an integration, built once here for every card that
// follows it: not connected, a filled connect button; connected, a settings
// and a disconnect icon button. A tap opens the overview panel: the header
// with the "Enabled" badge, then the settings tile or a full-width connect
// button, drawn from the stores holder as it changes; its foot row (settings,
// disconnect) is the card's state when the panel opened and stays so while
// it is open. A disconnect asks first, then removes the integration's entry
// through the store's saver and waits for the platform.
//
// The pattern's texts are FormTexts worded when drawn: given as functions of
// the tables (`[] { return texts().title(); }`), the open overview panel
// draws itself again on a change of language (it holds nothing typed) and
// its foot row rewords its buttons, so that it reads as the same panel
// opened afresh in the new language; the question and the notice are worded
// when shown. The card itself is built again by the hub.

#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
struct Store;
}

namespace ravureda {

enum class LineIcon;
class FormKey;
class PanelRoute;
class ReravuzaStoresBloc;

// An action of a connected integration besides its settings and its
// disconnect (a test, a catalogue): a tile of the overview panel and, when it
// has a glyph, a trailing button of the card. Both close the panel first and
// run it over the card: the card's store from the card, the store as the
// holder has it now from the panel.
struct IntegrationPatternAction {
  QString part;   // the object names' suffix: "…<part>" on the card, "…<part>Tile" in the panel
  QString glyph;  // the card's button; empty: the panel's tile only
  LineIcon icon;  // the tile's
  FormText title;
  FormText subtitle;
  bool warns = false;  // the subtitle warns: shown whole, never cut to two lines
  bool beforeSettings = false;
  // Whether the store offers it; none: always.
  std::function<bool(const quelva::Store& store)> shown;
  std::function<void(QWidget* context, const quelva::Store& store)> run;
};

struct IntegrationCardPattern {
  // Of the card's host; its parts are named after it ("…Connect",
  // "…Settings", "…Disconnect", "…Panel", "…Tile", "…FootSettings",
  // "…FootDisconnect").
  QString objectName;
  // Names the parts instead of the object name when given ("ecotrack":
  // "ecotrackSettings", "ecotrackCopyRatesTile").
  QString partPrefix;
  FormText title;
  FormText description;
  // Whether the store holds the integration's entry.
  std::function<bool(const quelva::Store& store)> connected;
  // The logo, coloured by the store's state.
  std::function<QWidget*(const quelva::Store& store)> logo;
  FormText connectLabel;
  // A card whose action button stays while connected: its label then (the
  // button opens the settings); the card shows no trailing row.
  FormText connectedActionLabel;
  // The glyphs before the connect label (on the card and the panel's button)
  // and before the connected action's label; none: the label alone.
  std::optional<LineIcon> connectIcon;
  std::optional<LineIcon> connectedActionIcon;
  FormText settingsLabel;
  FormText disconnectLabel;
  // The settings tile of the connected panel (the title unless given).
  FormText tileTitle;
  FormText tileSubtitle;
  // The confirmation's question, the entry's removal from the store's
  // integrations and, once the platform holds it, the notice (none when
  // empty).
  FormText disconnectQuestion;
  IntegrationSaver::IntegrationsChange remove;
  FormText disconnectedText;
  // Opens the settings over `context` (the card, or the panel).
  std::function<void(QWidget* context, const quelva::Store& store)> openSettings;
  // The settings are a page of their own: the panel's tile and its foot
  // "Settings" close the panel first and open them over the card.
  bool settingsLeavePanel = false;
  // The panel's foot row puts the settings at its start and the disconnect
  // at its end instead of both at the end.
  bool footSpread = false;
  // For the developer log.
  QString logPrefix;
  // The connected integration's other actions, in their order.
  QList<IntegrationPatternAction> actions;
};

// The card for `store`; the hub builds it again when the store changes.
// `holder` outlives it.
[[nodiscard]] QWidget* integrationPatternCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                              IntegrationCardPattern pattern);

// The overview panel of the card, over `context`.
PanelRoute* showIntegrationPatternPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                                        const IntegrationCardPattern& pattern);

// Removes the entry through the store's saver and waits for it: true once
// the platform holds it; a failure is logged and shown over `context` in the
// current language, and nothing else changes.
QCoro::Task<bool> disconnectIntegration(QPointer<QWidget> context, ReravuzaStoresBloc& holder, QString storeId,
                                        IntegrationCardPattern pattern);

// Asks the pattern's question over `context`; on "Confirm" disconnects, then
// runs `done` (with whether the platform holds the removal).
void confirmIntegrationDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                                  const IntegrationCardPattern& pattern, std::function<void(bool)> done = {});

// The save of an integration's settings panel: `change` through the store's
// saver, awaited; while `route` is open the holder then takes the stored
// store. A failure is logged under `logPrefix` and reaches the form as a
// validation error in the current language, so the form stays open with
// what was typed and says why.
QCoro::Task<QVariant> saveIntegrationSettings(QPointer<PanelRoute> route, ReravuzaStoresBloc* holder, QString storeId,
                                              IntegrationSaver::IntegrationsChange change, QString logPrefix);

// The settings form of a card, for showIntegrationSettingsPanel.
struct IntegrationSettingsForm {
  // Words itself (a function) to follow a change of language.
  FormText title;
  // Builds the form's content, which the panel owns.
  std::function<QWidget*(FormKey& key)> build;
  // The change the content built by `build` holds now, read at the submit.
  std::function<IntegrationSaver::IntegrationsChange(QWidget& content)> changeOf;
  // Names the failure of a save in the developer log.
  QString logPrefix;
};

// The settings panel of a card over `context`: the form in a form panel,
// whose submit saves its change for `storeId` through
// saveIntegrationSettings. Returns at once.
PanelRoute* showIntegrationSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                                         IntegrationSettingsForm form);

}  // namespace ravureda
