#pragma once
// The screens of the stores and of one store, registered once over the
// application-wide holders: the store shell around every store page, the
// stores list, the invitation and the overview, the orders list, the order
// editing screen, (with its route group) the point of sale and the consent
// gate of the AI tools. The program and the screen-capture tool both build them
// here, so a captured route shows what the program shows.

#include "quelva_ravureda/src/stores/views/store_shell_context.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quelva {
class Quelva;
struct ProductLandingPage;
}

namespace ravureda {

class AuthRouterSession;
class HolderStoresViewSource;
class PageRegistry;
class PickerStores;
class RouteGroups;
class PreferencesStore;
class ProductMediaPicker;
class StoreActivityBloc;
class StoresRouterFacts;
class VoiceOverHistory;
struct WalletSheetServices;
struct WalletSource;

class StoreScreens final : public QObject {
  Q_OBJECT

 public:
  // Joins `session` to the stores holder (the router's store questions are
  // answered from it), starts the holder and the stores' order activity
  // afresh whenever the session's user changes (a sign-out, a sign-in,
  // another account), loading the new user's stores at once, and registers
  // the pages. `stores`, `router`, `session` and `pages` outlive this.
  // `preferences` (may be null) keeps the screens' choices, such as the
  // orders table's columns.
  StoreScreens(ReravuzaStoresBloc& stores, Router& router, AuthRouterSession& session, PageRegistry& pages,
               RouteGroups& groups, PreferencesStore* preferences = nullptr, QObject* parent = nullptr);
  ~StoreScreens() override;

  // What the shells are built from; the program fills in the sign-in side's
  // actions, the settings and the realtime service before the first shell.
  [[nodiscard]] StoreShellContext& shell() { return shell_; }

  // Makes the order-activity badge of a landing page's card (store id, page);
  // none: the cards show no badge. Set before the landing pages are shown.
  using LandingPageBadgeMaker =
      std::function<QWidget*(const QString& storeId, const quelva::ProductLandingPage& page, QWidget* parent)>;
  void setLandingPageBadge(LandingPageBadgeMaker maker) { landingPageBadge_ = std::move(maker); }

 private:
  void followSessionUser(ReravuzaStoresBloc& stores);

  // The user of the session the holders were last filled for.
  std::optional<QString> sessionUser_;
  std::unique_ptr<StoresRouterFacts> facts_;
  std::unique_ptr<HolderStoresViewSource> source_;
  std::unique_ptr<StoreActivityBloc> activity_;
  // The product editor's pictures and its body's pictures, from the media
  // library's picker.
  std::unique_ptr<ProductMediaPicker> productPictures_;
  std::unique_ptr<ProductMediaPicker> bodyPictures_;
  // The store and product pickers of the product editor's AI attachments.
  std::unique_ptr<PickerStores> aiPickerStores_;
  // The voice-overs made on this machine, with their requests: they outlive
  // the voice-over screens.
  std::unique_ptr<VoiceOverHistory> voiceHistory_;
  StoreShellContext shell_;
  LandingPageBadgeMaker landingPageBadge_;
};

// The wallet over the platform client `client`, which outlives what they
// make: what the badge and the card read (the remote feature "wallet" and
// the session; nothing before the client is set up), and the sheet's
// transfers, deposits, top-up and send-money dialogs.
[[nodiscard]] WalletSource platformWalletSource(quelva::Quelva& client);
[[nodiscard]] WalletSheetServices platformWalletSheetServices(quelva::Quelva& client);

}  // namespace ravureda
