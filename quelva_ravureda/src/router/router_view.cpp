#include "quelva_ravureda/src/router/router_view.h"

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/router/router_session.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QEvent>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const QString kShellContent = QStringLiteral("storeShellContent");

QString errorKindName(RouterError::Kind kind) {
  switch (kind) {
    case RouterError::Kind::NoRoute: return QStringLiteral("noRoute");
    case RouterError::Kind::RedirectLimit: return QStringLiteral("redirectLimit");
    case RouterError::Kind::GroupLoad: return QStringLiteral("groupLoad");
    case RouterError::Kind::PageBuild: return QStringLiteral("pageBuild");
  }
  return {};
}

// With the router, so that the page offers its way back.
QWidget* errorPage(const PageRegistry& pages, const RouteMatch& match, const RouterError& error, Router* router,
                   QWidget* parent) {
  return pages.buildPage(
      {QString::fromLatin1(kRouteErrorPage),
       {{QStringLiteral("kind"), errorKindName(error.kind)}, {QStringLiteral("message"), error.message}},
       match,
       router,
       parent});
}

// Whether the page of `match` may be built: a page outside the store shell
// always; a page inside it once the location's store is the current one.
bool storeIsReady(const RouterSession& session, const RouteMatch& match) {
  return !match.shellStoreId || session.currentStoreId() == match.shellStoreId;
}

// What a store page shows while its store is not the current one: the
// loading logo, centred, as the store shell shows it. It keeps the match, so
// that the router view builds the page in its place once the store is current.
class StoreWaitPage final : public QWidget {
 public:
  StoreWaitPage(RouteMatch match, QWidget* parent) : QWidget(parent), match_(std::move(match)) {
    setObjectName(QStringLiteral("storeWaitPage"));
    auto* logo = new QuelvaAnimatedLogo;
    logo->setObjectName(QStringLiteral("storeWaitLogo"));
    logo->setFixedSize(64, 64);
    logo->setColor(QColor::fromRgba(0x496D6D6D));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignCenter);
  }

  [[nodiscard]] const RouteMatch& match() const { return match_; }

 private:
  const RouteMatch match_;
};

// The page of a route that follows the stores holder: the route chooses its
// page anew on every stores state, and the page is built again only when the
// choice changed, so a state that changes nothing here keeps what the user has
// on screen. While the location's store is not the current one it shows the
// loading logo.
class StoresFollowerPage final : public QWidget {
 public:
  StoresFollowerPage(const RouterSession& session, const PageRegistry& pages, RouteMatch match, Router* router,
                     QWidget* parent)
      : QWidget(parent), session_(session), pages_(pages), match_(std::move(match)), router_(router) {
    setObjectName(QStringLiteral("storesFollowerPage"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(&session, &RouterSession::storesStateChanged, this, &StoresFollowerPage::choose);
    choose();
  }

 private:
  void choose() {
    if (!storeIsReady(session_, match_)) {
      if (!dynamic_cast<StoreWaitPage*>(child_.data())) {
        current_ = {};
        replace(new StoreWaitPage(match_, this));
      }
      return;
    }
    PageChoice choice;
    try {
      choice = match_.route->page(session_, match_);
    } catch (const PageArgumentError&) {
      replace(buildError());
      return;
    }
    if (child_ && !dynamic_cast<StoreWaitPage*>(child_.data()) && choice.page == current_.page &&
        choice.arguments == current_.arguments)
      return;
    current_ = choice;
    try {
      replace(pages_.buildPage({choice.page, choice.arguments, match_, router_, this}));
    } catch (const PageArgumentError&) {
      replace(buildError());
    }
  }

  QWidget* buildError() {
    return errorPage(pages_, match_, {RouterError::Kind::PageBuild, errorLogText(std::current_exception())}, router_, this);
  }

  void replace(QWidget* page) {
    delete child_.data();
    child_ = page;
    layout_->addWidget(page);
  }

  const RouterSession& session_;
  const PageRegistry& pages_;
  const RouteMatch match_;
  const QPointer<Router> router_;
  PageChoice current_;
  QPointer<QWidget> child_;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace

RouterView::RouterView(Router& router, const PageRegistry& pages, QWidget* parent)
    : QWidget(parent), router_(router), pages_(pages) {
  setObjectName(QStringLiteral("routerView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  root_ = new PageStack(this);
  layout->addWidget(root_);
  connect(&router_, &Router::locationChanged, this, &RouterView::render);
  connect(&router_.session(), &RouterSession::storesStateChanged, this, &RouterView::buildWaitingPages);
  router_.groups().setOverlayHost([view = QPointer<RouterView>(this)]() -> QWidget* {
    return view ? view->window() : nullptr;
  });
  render();
}

RouterView::~RouterView() {
  router_.groups().setOverlayHost([] { return static_cast<QWidget*>(nullptr); });
}

void RouterView::setAnimationsEnabled(bool enabled) {
  animated_ = enabled;
  root_->setAnimated(enabled);
  for (qsizetype i = 0; i < root_->count(); ++i) {
    if (PageStack* content = contentOf(root_->page(i))) content->setAnimated(enabled);
  }
}

void RouterView::buildPagesWhenShown() { waitsToBeShown_ = !isVisible(); }

bool RouterView::event(QEvent* event) {
  if (event->type() == QEvent::Show && waitsToBeShown_) {
    waitsToBeShown_ = false;
    render();
  }
  return QWidget::event(event);
}

QWidget* RouterView::currentDashboard() const {
  if (shown_.empty() || !shown_.back().matches.front().shellStoreId) return nullptr;
  return root_->topPage();
}

QWidget* RouterView::currentPage() const {
  if (QWidget* dashboard = currentDashboard()) {
    PageStack* content = contentOf(dashboard);
    return content ? content->topPage() : nullptr;
  }
  return root_->topPage();
}

PageStack* RouterView::contentOf(QWidget* dashboard) const {
  return dashboard ? dashboard->findChild<PageStack*>(kShellContent) : nullptr;
}

std::vector<RouteMatch> RouterView::layersOf(const RouteMatch& match, bool leafOnly) {
  if (match.steps.empty()) return {match};
  std::vector<RouteMatch> layers;
  bool inShell = false;
  std::optional<RouteGroup> group;
  for (size_t i = 0; i < match.steps.size(); ++i) {
    const RouteStep& step = match.steps[i];
    if (step.route->group) group = step.route->group;
    if (step.route->isStoreShell) {
      inShell = true;
      continue;
    }
    const bool leaf = i + 1 == match.steps.size();
    if (!leaf && (leafOnly || !step.route->page)) continue;
    RouteMatch layer = match;
    layer.route = step.route;
    layer.pageKey = step.matchedPath;
    layer.pattern = step.pattern;
    layer.group = group;
    if (!inShell) layer.shellStoreId.reset();
    if (!leaf) {
      // A page beneath the location's own stands at its own location, without
      // the top page's query and extra: what it reads and the locations it
      // builds are its own, and it stays as it is while the top changes.
      layer.error.reset();
      layer.location = RouteLocation::make(step.matchedPath);
      layer.extra = QVariant();
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

std::vector<RouterView::Shown> RouterView::group(const std::vector<RouteMatch>& stack) {
  std::vector<Shown> entries;
  for (size_t index = 0; index < stack.size(); ++index) {
    // A pushed location adds its own page only; the first one brings the
    // pages of its parent routes beneath it.
    for (RouteMatch& layer : layersOf(stack[index], index > 0)) {
      QString key;
      if (layer.shellStoreId) {
        key = QStringLiteral("store:") + *layer.shellStoreId;
        // Consecutive pages of one store share its dashboard.
        if (!entries.empty() && entries.back().rootKey == key) {
          entries.back().matches.push_back(std::move(layer));
          continue;
        }
      } else {
        key = QStringLiteral("page:") + layer.pageKey + (layer.error ? QStringLiteral("!") : QString());
      }
      entries.push_back({key, {std::move(layer)}});
    }
  }
  return entries;
}

QSet<QString> RouterView::openedAnew(const std::vector<RouteMatch>& stack) const {
  const size_t common = std::min(shownStack_.size(), stack.size());
  size_t same = 0;
  while (same < common && shownStack_[same].navigation == stack[same].navigation) ++same;
  if (same == common) return {};
  QSet<QString> beneath;
  for (const RouteStep& step : shownStack_.back().steps) beneath.insert(step.matchedPath);
  QSet<QString> anew;
  for (size_t i = 0; i + 1 < shownStack_.size(); ++i)
    if (!beneath.contains(shownStack_[i].pageKey)) anew.insert(shownStack_[i].pageKey);
  return anew;
}

void RouterView::render() {
  if (waitsToBeShown_) return;
  const std::vector<RouteMatch>& stack = router_.stack();
  const QSet<QString> anew = openedAnew(stack);
  std::vector<Shown> next = group(stack);
  const size_t common = std::min(shown_.size(), next.size());
  // A dashboard stays for its store; a page outside it as `anew` says.
  const auto stays = [&anew](const Shown& entry) {
    return entry.matches.front().shellStoreId || !anew.contains(entry.matches.front().pageKey);
  };
  size_t keep = 0;
  while (keep < common && shown_[keep].rootKey == next[keep].rootKey && stays(shown_[keep])) ++keep;

  for (size_t i = 0; i < keep; ++i) {
    const auto index = static_cast<qsizetype>(i);
    PageStack* content = next[i].matches.front().shellStoreId ? contentOf(root_->page(index)) : nullptr;
    if (content) {
      syncPages(*content, shown_[i].matches, next[i].matches, anew);
    } else {
      updatePage(*root_, index, shown_[i].matches.front(), next[i].matches.front());
    }
  }

  std::vector<QWidget*> added;
  for (size_t i = keep; i < next.size(); ++i) added.push_back(buildRoot(next[i]));
  root_->sync(static_cast<qsizetype>(keep), added);
  shown_ = std::move(next);
  shownStack_ = stack;
}

void RouterView::syncPages(PageStack& stack, const std::vector<RouteMatch>& before,
                           const std::vector<RouteMatch>& after, const QSet<QString>& anew) const {
  const size_t common = std::min(before.size(), after.size());
  size_t keep = 0;
  while (keep < common && before[keep].pageKey == after[keep].pageKey && !before[keep].error == !after[keep].error &&
         !anew.contains(before[keep].pageKey)) {
    ++keep;
  }
  for (size_t i = 0; i < keep; ++i) updatePage(stack, static_cast<qsizetype>(i), before[i], after[i]);
  std::vector<QWidget*> added;
  for (size_t i = keep; i < after.size(); ++i) added.push_back(buildPage(after[i], stack));
  stack.sync(static_cast<qsizetype>(keep), added);
}

void RouterView::updatePage(PageStack& stack, qsizetype index, const RouteMatch& before,
                            const RouteMatch& after) const {
  if (before.uri() == after.uri() && before.extra == after.extra) return;
  auto* routed = dynamic_cast<RoutedPage*>(stack.page(index));
  if (routed && !after.error && after.route && after.route->page && !after.route->followsStores) {
    try {
      const PageChoice choice = after.route->page(router_.session(), after);
      routed->routeChanged({choice.page, choice.arguments, after});
      return;
    } catch (const PageArgumentError&) {
      // Built again below, which shows the error page.
    }
  }
  stack.replacePage(index, buildPage(after, stack));
}

QWidget* RouterView::buildRoot(const Shown& entry) const {
  const RouteMatch& first = entry.matches.front();
  if (!first.shellStoreId) return buildPage(first, *root_);
  // From the outside in (see page_registry.h): the dashboard in the root
  // stack around its empty content, then the pages in the content.
  auto* content = new PageStack;
  content->setObjectName(kShellContent);
  QWidget* dashboard = pages_.buildWrapper(QString::fromLatin1(kStoreDashboard), content,
                                           {QString::fromLatin1(kStoreDashboard),
                                            {{QStringLiteral("storeId"), *first.shellStoreId}},
                                            first,
                                            nullptr,
                                            root_});
  // The dashboard itself enters with the transition; its first pages do not.
  content->setAnimated(false);
  std::vector<QWidget*> pages;
  for (const RouteMatch& match : entry.matches) pages.push_back(buildPage(match, *content));
  content->sync(0, pages);
  content->setAnimated(animated_);
  return dashboard;
}

void RouterView::buildWaitingPages() {
  QList<QPointer<PageStack>> stacks{root_};
  for (PageStack* stack : root_->findChildren<PageStack*>()) stacks.append(stack);
  for (const QPointer<PageStack>& stack : stacks) {
    if (!stack) continue;
    for (qsizetype index = 0; index < stack->count(); ++index) {
      auto* waiting = dynamic_cast<StoreWaitPage*>(stack->page(index));
      if (!waiting || !storeIsReady(router_.session(), waiting->match())) continue;
      // Built from a copy: the waiting page goes as the page takes its place.
      const RouteMatch match = waiting->match();
      stack->replacePage(index, buildPage(match, *stack));
    }
  }
}

QWidget* RouterView::buildPage(const RouteMatch& match, PageStack& into) const {
  if (match.error) return errorPage(pages_, match, *match.error, &router_, &into);
  if (!match.route || !match.route->page) {
    return errorPage(pages_, match, {RouterError::Kind::NoRoute, QStringLiteral("no page at ") + match.uri()},
                     &router_, &into);
  }
  // No store page before its store (see route_table.h); a route that follows
  // the stores holder waits inside its own page, which stays.
  if (!match.route->followsStores && !storeIsReady(router_.session(), match)) return new StoreWaitPage(match, &into);
  // A route group's pages exist only once the group has loaded; the guards
  // load it before a match of the group is ever shown.
  if (match.group && !router_.groups().isLoaded(*match.group)) {
    return errorPage(pages_, match,
                     {RouterError::Kind::GroupLoad, routeGroupName(*match.group) + QStringLiteral(" is not loaded")},
                     &router_, &into);
  }
  PageRequest request;
  try {
    const PageChoice choice = match.route->page(router_.session(), match);
    request = {choice.page, choice.arguments, match, &router_, &into};
  } catch (const PageArgumentError&) {
    return errorPage(pages_, match, {RouterError::Kind::PageBuild, errorLogText(std::current_exception())}, &router_,
                     &into);
  }
  // The registry and the session live as long as the program's router, so a
  // gate may build its page well after this call.
  const PageRegistry* pages = &pages_;
  const RouterSession* session = &router_.session();
  // A gate builds its page later, inside itself: that page's part is the
  // gate's to give.
  const bool gated = !match.route->gate.isEmpty();
  PageRegistry::ContentBuilder content = [pages, session, request](QWidget* parent) -> QWidget* {
    PageRequest inner = request;
    inner.parent = parent;
    try {
      if (inner.match.route->followsStores)
        return new StoresFollowerPage(*session, *pages, inner.match, inner.router, inner.parent);
      return pages->buildPage(inner);
    } catch (const PageArgumentError&) {
      return errorPage(*pages, inner.match,
                       {RouterError::Kind::PageBuild, errorLogText(std::current_exception())}, inner.router,
                       inner.parent);
    }
  };
  if (!gated) return content(&into);
  return pages_.buildGate(match.route->gate, std::move(content), request);
}

}  // namespace ravureda

#include "moc_router_view.cpp"
