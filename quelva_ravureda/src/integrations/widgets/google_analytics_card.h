#pragma once
// The Google Analytics card of the integrations page, its overview panel and
// its settings panel: the measurement id and the switch, saved as the
// store's "googleAnalytics" entry through the store's saver.

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class PanelRoute;
class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// What the card shows and does, over `holder`, which outlives it.
[[nodiscard]] IntegrationCardPattern googleAnalyticsCardPattern(ReravuzaStoresBloc& holder);

// The card for `store`; the page builds it again when the store changes.
[[nodiscard]] QWidget* googleAnalyticsIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);

// The settings panel over `context` for `store`; returns at once.
PanelRoute* showGoogleAnalyticsSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
