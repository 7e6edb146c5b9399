#pragma once
// What the stores screens read of the application-wide stores holder and
// the signed-in user, and the events they send it. The screens depend on this
// small seam only, so the holder behind it can change without them; the
// application gives one object for the whole run.

#include "quelva/stores/store.h"
#include "quelva/stores/store_invite.h"
#include "quelva/stores/store_summary.h"
#include "quelva/users/user.h"

#include <QObject>
#include <QString>

class QWidget;

#include <functional>
#include <optional>

namespace quelva {
class Analytics;
class StorageService;
class StoreRepository;
}

namespace ravureda {

class StoreActivityBloc;
struct StoreShellContext;

class StoresViewSource : public QObject {
  Q_OBJECT

 public:
  enum class Status { initial, loading, loaded, loadError, finding, found, findError };

  using QObject::QObject;

  [[nodiscard]] virtual Status status() const = 0;
  // In the holder's order.
  [[nodiscard]] virtual QList<quelva::Store> stores() const = 0;
  [[nodiscard]] virtual QList<quelva::StoreInvite> pendingInvites() const = 0;
  // The last failure, worded in the interface language of the moment.
  [[nodiscard]] virtual std::optional<QString> errorMessage() const = 0;
  // The open store every per-store screen works on.
  [[nodiscard]] virtual std::optional<quelva::Store> currentStore() const = 0;
  // The overview's figures for the current store.
  [[nodiscard]] virtual std::optional<quelva::StoreSummary> summary() const = 0;
  // None while nobody is signed in.
  [[nodiscard]] virtual std::optional<quelva::User> signedInUser() const = 0;

  // Loads the stores and the pending invitations unless they are loaded.
  virtual void load() = 0;
  // Loads them again.
  virtual void reload() = 0;
  // Back to the initial, empty state.
  virtual void reset() = 0;
  // Makes the store current, fetching it when it is not listed.
  virtual void find(const QString& storeId) = 0;
  virtual void setSummary(const quelva::StoreSummary& summary) = 0;

 signals:
  // Any of the values above changed.
  void stateChanged();
};

// Everything the stores screens need from the application besides the
// holder: the stores repository their own holders make their requests over,
// the router's operations and the deployment's addresses.
struct StoresViewServices {
  StoresViewSource* source = nullptr;
  quelva::StoreRepository* stores = nullptr;
  // The stores' order activity for their cards' charts; none: no charts.
  StoreActivityBloc* activity = nullptr;
  // The analytics queries of the overview's map; none: a placeholder.
  quelva::Analytics* analytics = nullptr;
  // Replaces the current location.
  std::function<void(const QString& location)> go;
  // Goes back when there is a page to go back to; false when there was none.
  std::function<bool()> back;
  // Stores are served at <slug>.<storefrontDomain>.
  QString storefrontDomain;
  QString supportChatUrl = QStringLiteral("https://t.me/quelva_support");
  // Opens an address in the system's browser; only http and https addresses.
  std::function<void(const QString& url)> openUrl;
  // Lets the merchant choose one image file; its path, or empty when the
  // choice was cancelled. None: pictures cannot be chosen.
  std::function<QString(QWidget* context)> pickImage;
  // Where chosen pictures are uploaded.
  quelva::StorageService* storage = nullptr;
  // The remote configuration's feature switches; none: every feature off.
  std::function<bool(const QString& feature)> isFeatureActive;
  // The personal controls (profile menu, language, theme) of the stores
  // list; none: the list shows none.
  StoreShellContext* shell = nullptr;
  // The team screens' leave dialog for the signed-in user's (`userId`)
  // membership of `store`; none: the section's own confirmation.
  std::function<void(QWidget* context, const quelva::Store& store, const QString& userId)> leaveStore;
  // The TikTok pixel card of the overview for `store`; none: a placeholder.
  std::function<QWidget*(const quelva::Store& store)> tiktokPixelCard;
  // The import-tools card of the overview for `store`; none: a placeholder.
  std::function<QWidget*(const quelva::Store& store)> importToolsCard;
  // The stores list's wallet card, whose tap opens the wallet sheet over
  // `context` (which outlives the card); none: no wallet card.
  std::function<QWidget*(QWidget* context)> walletCard;
};

}  // namespace ravureda
