#pragma once
// The store navigation: the vertical sidebar of medium and wide windows, the
// bottom bar of narrow ones, and the create and More menus of the bottom bar.
// Which entries show is worked out at every rendering from the signed-in
// user's role and scopes in the current store; the entry of the current
// route is marked.

#include "quelva_ravureda/src/stores/store_roles.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

struct StoreShellContext;

enum class NavigationSidebarItemMode { full, square, squareWithTitle };
// "NavigationSidebarItemMode.full" ...
[[nodiscard]] QString navigationSidebarItemModeName(NavigationSidebarItemMode mode);

// One entry of the tables below. `route` is where a tap goes; the create
// button and More open their menus instead.
struct NavigationEntry {
  enum class Action { go, push, createMenu, moreMenu };
  QString key;  // "overview", "products", ... stable names for tests
  QString label;
  QString route;
  int glyph = 0;  // code point of the outline icon font
  bool selected = false;
  Action action = Action::go;
  bool newBadge = false;
  bool masked = false;  // drawn through the animated colour mask
};

// The tables, for one store, user and route pattern ("/stores/:storeId/orders").
[[nodiscard]] QList<NavigationEntry> sidebarSectionEntries(const StoreGates& gates, const QString& storeId,
                                                           const QString& pattern);
[[nodiscard]] QList<NavigationEntry> sidebarBottomEntries(const StoreGates& gates, const QString& storeId,
                                                          const QString& pattern);
// `path` is the current path with the store id filled in.
[[nodiscard]] QList<NavigationEntry> bottomBarEntries(const StoreGates& gates, const QString& storeId,
                                                      const QString& pattern, const QString& path);
[[nodiscard]] QList<NavigationEntry> createMenuEntries(const StoreGates& gates, const QString& storeId);
[[nodiscard]] QList<NavigationEntry> moreMenuEntries(const StoreGates& gates, const QString& storeId,
                                                     const QString& pattern);

// One entry: icon, label, optional trailing element, and the selection
// indicator when `selected` is given.
class NavigationSidebarItem final : public QAbstractButton {
  Q_OBJECT

 public:
  struct Options {
    int glyph = 0;
    QString label;
    std::optional<bool> selected;
    NavigationSidebarItemMode mode = NavigationSidebarItemMode::full;
    Qt::Orientation direction = Qt::Vertical;
    QWidget* trailing = nullptr;  // taken; shown in mode full only
    QWidget* icon = nullptr;      // taken; instead of the glyph
    QWidget* title = nullptr;     // taken; instead of the label text
  };
  explicit NavigationSidebarItem(Options options, QWidget* parent = nullptr);

  [[nodiscard]] const Options& options() const { return options_; }
  // In the narrow sidebar (vertical, squareWithTitle) the label wraps onto
  // a second line under the icon, and the entry is as tall as it needs at
  // the width it was given (no height for width is handed up, which would
  // make the whole sidebar as tall as all its entries; a new width that
  // changes the lines asks for a new layout instead).
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  [[nodiscard]] QRectF iconBox() const;
  [[nodiscard]] int narrowLabelLines(int width) const;
  Options options_;
  int laidWidth_ = 0;  // the width the layout gave, 0 before it did
};

// The sidebar (vertical) or the bottom bar's content (horizontal). Asks its
// owner to collapse (true) or expand (false); it never changes its mode.
class NavigationSidebar final : public QWidget {
  Q_OBJECT

 public:
  NavigationSidebar(StoreShellContext& context, NavigationSidebarItemMode mode, Qt::Orientation direction,
                    std::function<void(bool)> onCollapsedChanged = {}, QWidget* parent = nullptr);

  // Builds the entries again from the current route, store and user.
  void rebuild();
  [[nodiscard]] QList<NavigationSidebarItem*> items() const;
  // Keys of the entries shown, in order ("create" for the create button).
  [[nodiscard]] QStringList shownKeys() const { return shownKeys_; }
  [[nodiscard]] QStringList selectedKeys() const;

  // The two menus of the bottom bar; each returns at once.
  void showCreateMenu(const StoreGates& gates, const QString& storeId);
  void showMoreMenu(const StoreGates& gates, const QString& storeId, const QString& pattern);

 private:
  void buildVertical(const StoreGates& gates, const QString& storeId, const QString& pattern);
  void buildHorizontal(const StoreGates& gates, const QString& storeId, const QString& pattern, const QString& path);
  NavigationSidebarItem* entryItem(const NavigationEntry& entry, NavigationSidebarItemMode mode,
                                   const StoreGates& gates, const QString& storeId, const QString& pattern);
  void run(const NavigationEntry& entry, const StoreGates& gates, const QString& storeId, const QString& pattern);

  StoreShellContext& context_;
  NavigationSidebarItemMode mode_;
  Qt::Orientation direction_;
  std::function<void(bool)> onCollapsedChanged_;
  QPointer<QWidget> body_;
  QStringList shownKeys_;
};

}  // namespace ravureda
