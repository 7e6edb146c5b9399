#pragma once
// The Meta and TikTok pixel cards of the integrations page (TikTok's also on
// the store overview), their overview panels, their settings panels, and the
// test event dialog that asks the platform to send a test event to a pixel.
// Saves and disconnects go through the store's saver; the test event always
// goes to the first pixel of the list. The test events and the catalogue
// dialog ask the platform through the services the cards are given.

#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"

#include <QCoro/QCoroTask>

#include <functional>

class QString;
class QWidget;

namespace quelva {
struct MetaPixel;
struct Store;
struct TiktokPixel;
}  // namespace quelva

namespace ravureda {

class FormDialog;
class PanelRoute;
class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// The test code the dialogs start with.
inline constexpr const char* kPixelTestEventCode = "GWCIEV_FLBB_SPIA";

// What the pixel cards ask of the platform: the catalogue dialog's link and
// the test events (a card without its sender offers no test event).
struct PixelCardServices {
  CatalogCsvServices catalog;
  std::function<QCoro::Task<void>(quelva::MetaPixel, QString)> sendMetaTestEvent;
  std::function<QCoro::Task<void>(quelva::TiktokPixel, QString)> sendTiktokTestEvent;
};

// What the cards show and do, over `holder`, which outlives them; they ask
// the platform through `services`.
[[nodiscard]] IntegrationCardPattern metaPixelCardPattern(ReravuzaStoresBloc& holder, PixelCardServices services = {});
[[nodiscard]] IntegrationCardPattern tiktokPixelCardPattern(ReravuzaStoresBloc& holder,
                                                            PixelCardServices services = {});

// The cards for `store`; their host builds them again when the store changes.
[[nodiscard]] QWidget* metaPixelIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                                const PixelCardServices& services);
[[nodiscard]] QWidget* tiktokPixelIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                                  const PixelCardServices& services);

// The TikTok card of the store overview, which stays as it was built: it
// draws the holder's store of `storeId` and follows its TikTok entry.
[[nodiscard]] QWidget* followingTiktokPixelIntegrationCard(ReravuzaStoresBloc& holder, const QString& storeId,
                                                           PixelCardServices services);

// The settings panels over `context` for `store`; they return at once.
PanelRoute* showMetaPixelSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);
PanelRoute* showTiktokPixelSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

// The test event dialogs for one pixel over `context`: the code is sent as
// typed; a success is said in a snack bar and closes the dialog, a failure
// keeps it open and says so.
FormDialog* showSendMetaPixelTestEventDialog(QWidget* context, const quelva::MetaPixel& pixel,
                                             std::function<QCoro::Task<void>(quelva::MetaPixel, QString)> send);
FormDialog* showSendTiktokPixelTestEventDialog(QWidget* context, const quelva::TiktokPixel& pixel,
                                               std::function<QCoro::Task<void>(quelva::TiktokPixel, QString)> send);

}  // namespace ravureda
