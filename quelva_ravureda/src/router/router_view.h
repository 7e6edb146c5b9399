#pragma once
// Shows the router's stack of pages. Store pages show inside the store shell
// (the dashboard wrapper of PageRegistry), one dashboard per store id: moving
// to another store builds a new dashboard, moving between pages of one store
// keeps it and changes only its content. The view also becomes the window the
// route-group loading overlay covers.
//
// A store page is built only once its store is the current one (the rule is
// the route table's, see route_table.h): until then the view shows the
// loading logo in its place and, on the state of the stores holder that makes
// the store current, builds the page there.

#include "quelva_ravureda/src/router/route.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

namespace ravureda {

class PageRegistry;
class PageStack;
class Router;

class RouterView final : public QWidget {
  Q_OBJECT

 public:
  // `router` and `pages` outlive the view. Shows the router's current stack
  // at once.
  RouterView(Router& router, const PageRegistry& pages, QWidget* parent = nullptr);
  ~RouterView() override;

  // On by default; off changes pages at once.
  void setAnimationsEnabled(bool enabled);
  // Until the view is next shown it follows the router without building a
  // page; then it builds the pages of the location current at that moment.
  // For a view that starts behind another page.
  void buildPagesWhenShown();

  // The page of the top location (inside its dashboard for store pages).
  [[nodiscard]] QWidget* currentPage() const;
  // The dashboard shown, or null outside the store shell.
  [[nodiscard]] QWidget* currentDashboard() const;
  [[nodiscard]] PageStack* rootStack() const { return root_; }

 protected:
  bool event(QEvent* event) override;

 private:
  struct Shown {
    QString rootKey;
    std::vector<RouteMatch> matches;  // one for a page; the store pages for a dashboard
  };

  void render();
  // Builds the store pages that waited for a store now current.
  void buildWaitingPages();
  // The page of `match`, built inside `into` (see page_registry.h).
  [[nodiscard]] QWidget* buildPage(const RouteMatch& match, PageStack& into) const;
  [[nodiscard]] QWidget* buildRoot(const Shown& entry) const;
  // The page at `index` stays under its key; a new query or extra object
  // reaches it through RoutedPage, or the page is built again.
  void updatePage(PageStack& stack, qsizetype index, const RouteMatch& before, const RouteMatch& after) const;
  // Pages stay where both lists have the same page at the same place, but
  // those whose keys `anew` holds.
  void syncPages(PageStack& stack, const std::vector<RouteMatch>& before, const std::vector<RouteMatch>& after,
                 const QSet<QString>& anew) const;
  // The keys of the pages built anew, even where they would stay, as the
  // stack becomes `stack`: none after a push or a pop. After any other
  // navigation, a page that had another page pushed over it, unless it lay
  // beneath the location shown: opening it again opens it as new (the wizard
  // under the editor it opened), not as it was left.
  [[nodiscard]] QSet<QString> openedAnew(const std::vector<RouteMatch>& stack) const;
  // The pages a match shows, bottom first, each as the match seen from its
  // own route (its page key is the path up to that route).
  [[nodiscard]] static std::vector<RouteMatch> layersOf(const RouteMatch& match, bool leafOnly);
  [[nodiscard]] static std::vector<Shown> group(const std::vector<RouteMatch>& stack);
  [[nodiscard]] PageStack* contentOf(QWidget* dashboard) const;

  Router& router_;
  const PageRegistry& pages_;
  PageStack* root_ = nullptr;
  std::vector<Shown> shown_;
  std::vector<RouteMatch> shownStack_;  // the router's stack that shown_ shows
  bool animated_ = true;
  bool waitsToBeShown_ = false;
};

}  // namespace ravureda
