#pragma once
// The Meta and TikTok pixel cards of the integrations page (TikTok's also on
// the store overview), their overview panels, their settings panels, and the
// test event dialog that asks the platform to send a test event to a pixel.
// Saves and disconnects go through the store's saver; the test event always
// goes to the first pixel of the list. The catalogue action opens the
// catalogue dialog over the services it is given.

#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"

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

// What the cards show and do, over `holder`, which outlives them; the
// catalogue dialog asks through `catalog`.
[[nodiscard]] IntegrationCardPattern metaPixelCardPattern(ReravuzaStoresBloc& holder, CatalogCsvServices catalog = {});
[[nodiscard]] IntegrationCardPattern tiktokPixelCardPattern(ReravuzaStoresBloc& holder,
                                                            CatalogCsvServices catalog = {});

// The cards for `store`; their host builds them again when the store changes.
[[nodiscard]] QWidget* metaPixelIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                                const CatalogCsvServices& catalog);
[[nodiscard]] QWidget* tiktokPixelIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                                  const CatalogCsvServices& catalog);

// The TikTok card of the store overview, which stays as it was built: it
// draws the holder's store of `storeId` and follows its TikTok entry.
[[nodiscard]] QWidget* followingTiktokPixelIntegrationCard(ReravuzaStoresBloc& holder, const QString& storeId,
                                                           CatalogCsvServices catalog);

// The settings panels over `context` for `store`; they return at once.
PanelRoute* showMetaPixelSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);
PanelRoute* showTiktokPixelSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

// The test event dialogs for one pixel over `context`: the code is sent as
// typed; a success is said in a snack bar and closes the dialog, a failure
// keeps it open and says so.
FormDialog* showSendMetaPixelTestEventDialog(QWidget* context, const quelva::MetaPixel& pixel);
FormDialog* showSendTiktokPixelTestEventDialog(QWidget* context, const quelva::TiktokPixel& pixel);

}  // namespace ravureda
