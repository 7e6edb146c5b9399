#pragma once
// The frame around every per-store screen, one per store id: it makes the
// route's store the current store, follows the store's realtime channel,
// keeps members to the pages their role allows, starts the onboarding once,
// and lays out the navigation, the top bar and the page.
//
// Per-store pages act on the current store, so the shell shows its page only
// while the route's store is the current one: when another store becomes
// current (a store picked elsewhere, the route's store deleted) it asks for
// the route's store again, and a failed refresh shows the error view with its
// retry instead of the loading logo.

#include "quelva_ravureda/src/stores/bloc/reravuza_stores_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace ravureda {

class NavigationSidebar;
class PageRegistry;
class StoreHeader;
struct StoreShellContext;

class MerchantStoresDashboardView final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child`, the page area of the route.
  MerchantStoresDashboardView(StoreShellContext& context, QString storeId, QWidget* child, QWidget* parent = nullptr);
  ~MerchantStoresDashboardView() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  [[nodiscard]] bool isCollapsed() const { return collapsed_; }
  // What shows: "store", "loading" or "error".
  [[nodiscard]] QString shownContent() const;
  [[nodiscard]] NavigationSidebar* sidebar() const;
  [[nodiscard]] NavigationSidebar* bottomBar() const;
  [[nodiscard]] StoreHeader* header() const;
  // The realtime channel's messages reach the holder from now on.
  [[nodiscard]] bool isSubscribed() const { return subscribed_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class WidthClass { narrow, medium, large };
  [[nodiscard]] WidthClass widthClass() const;

  void loadStoreIfNeeded();
  void initRealtimeSubscription();
  void onState();
  void judgeAccess();
  void render();
  void buildChrome();

  StoreShellContext& context_;
  const QString storeId_;
  QWidget* child_;
  ReravuzaStoresState last_;
  // Our store was deleted and the shell is on its way to the stores list.
  bool leaving_ = false;
  bool storeRequested_ = false;
  bool onboardingStarted_ = false;
  bool collapsed_ = false;
  bool subscribed_ = false;
  // Ends the channel's subscription; empty until one was made.
  std::function<void()> unsubscribe_;

  QStackedWidget* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* content_ = nullptr;
  QPointer<QWidget> error_;
  QHBoxLayout* contentRow_ = nullptr;
  QWidget* sidebarBox_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QWidget* appBar_ = nullptr;
  QHBoxLayout* appBarRow_ = nullptr;
  QPointer<QWidget> offline_;
  QPointer<NavigationSidebar> sidebar_;
  QPointer<NavigationSidebar> bottomBar_;
  QPointer<StoreHeader> header_;
  QWidget* bottomBox_ = nullptr;
  std::optional<WidthClass> builtFor_;
};

// Registers the shell as the store pages' wrapper. `context` outlives the
// registry's use.
void registerStoreShell(PageRegistry& pages, StoreShellContext& context);

}  // namespace ravureda
