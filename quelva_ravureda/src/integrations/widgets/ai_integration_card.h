#pragma once
// The store AI card of the integrations page, its overview panel and its
// settings panel: the store's own Google AI Studio key and models, saved as
// the store's "ai" entry through the store's saver.

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class PanelRoute;
class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// What the card shows and does, over `holder`, which outlives it.
[[nodiscard]] IntegrationCardPattern aiIntegrationCardPattern(ReravuzaStoresBloc& holder);

// The card for `store`; the page builds it again when the store changes.
[[nodiscard]] QWidget* aiIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);

// The settings panel over `context` for `store`; returns at once.
PanelRoute* showAiSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
