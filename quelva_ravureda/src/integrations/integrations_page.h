#pragma once
// The store's integrations page: a header, then the sections of the cards
// registry in their order, each a titled grid whose columns follow the
// window's width. It shows the open store of the stores holder (the loading
// logo while there is none) and builds the cards again whenever that store
// changes; the scroll position stays where it was.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"
#include "quelva_ravureda/src/integrations/widgets/pixel_integration_cards.h"
#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quelva {
class Actions;
class Quelva;
struct Store;
}  // namespace quelva

namespace ravureda {

class FlexGrid;
class IntegrationCardRegistry;
class PageRegistry;
class QuelvaAnimatedLogo;
class ReravuzaStoresBloc;

struct IntegrationsPageServices {
  ReravuzaStoresBloc* stores = nullptr;
  const IntegrationCardRegistry* cards = nullptr;  // the program's unless given
  std::function<void()> back;                        // leaves the page; may do nothing
  CarrierPageOpener go;
  PaymentCardServices payment;
  // What the pixel cards ask of the platform: the catalogue dialog's link
  // (without `generate` it cannot ask) and the test events.
  PixelCardServices pixels;
  // The platform's API address, which begins the carriers' webhook addresses.
  QString apiBaseUrl;
};

class IntegrationsPage final : public QWidget {
  Q_OBJECT

 public:
  explicit IntegrationsPage(IntegrationsPageServices services, QWidget* parent = nullptr);
  ~IntegrationsPage() override;

  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }
  // The columns of the section grids now.
  [[nodiscard]] int columns() const { return columns_; }
  [[nodiscard]] const QList<QPointer<FlexGrid>>& grids() const { return grids_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void render(bool force = false);
  void applyColumns();
  QWidget* header();
  QWidget* section(const quelva::Store& store, int index);

  IntegrationsPageServices services_;
  QuelvaAnimatedLogo* loading_;
  QWidget* page_;
  QScrollArea* scroll_;
  QVBoxLayout* content_;
  QList<QPointer<FlexGrid>> grids_;
  std::unique_ptr<quelva::Store> drawn_;
  int columns_ = 1;
};

// The payment card's services over the platform client's configuration
// and API address.
[[nodiscard]] PaymentCardServices platformPaymentCardServices(quelva::Quelva& client);
// The catalogue dialog's request over the platform's actions (which outlive
// the dialogs); the system's browser and clipboard.
[[nodiscard]] CatalogCsvServices platformCatalogCsvServices(quelva::Actions& actions);
// The pixel cards' requests over the platform's actions: the catalogue's and
// the test events.
[[nodiscard]] PixelCardServices platformPixelCardServices(quelva::Actions& actions);

// Registers "IntegrationsPage" for the integrations route.
// With the payment card's services and the platform's actions (both outlive
// the pages), also for the catalogue dialog and the Google Sheets settings
// page. `apiBaseUrl` is the platform's API address (the carriers' webhook
// addresses begin with it).
void registerIntegrationsPage(PageRegistry& pages, ReravuzaStoresBloc& stores, PaymentCardServices payment,
                              quelva::Actions& actions, QString apiBaseUrl);

}  // namespace ravureda
