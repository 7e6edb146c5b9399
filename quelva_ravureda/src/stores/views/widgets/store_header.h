#pragma once
// The title of the store shell's top bar and the popup of the merchant's
// stores. On a narrow window the header is the switcher; on a wider one, where
// the sidebar carries the switcher, it is a button that opens the public shop.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"

#include <QWidget>

namespace ravureda {

class Menu;
class MenuController;
class Translations;
struct StoreShellContext;

// "https://..." without its scheme, as the switcher shows a shop's address.
[[nodiscard]] QString storeDisplayAddress(const quelva::Store& store);
// The current route pattern with every ":storeId" replaced by `storeId`.
[[nodiscard]] QString switchedStoreLocation(const QString& pattern, const QString& storeId);
// Hands an http or https address to the system's browser; anything else is
// dropped, so that data never opens another kind of link. False when
// nothing was opened.
bool openWebAddress(const QString& address);

class StoreSwitcher final : public QWidget {
  Q_OBJECT

 public:
  StoreSwitcher(StoreShellContext& context, NavigationSidebarItemMode mode, QWidget* parent = nullptr);

  [[nodiscard]] MenuController* menu() const { return controller_; }
  // The stores offered to switch to, by id, in order; for tests.
  [[nodiscard]] QStringList offeredStoreIds() const { return offered_; }
  // Moves to `storeId`'s same page, replacing the current location.
  void switchTo(const QString& storeId);
  // Puts the current store's address on the clipboard.
  void copyLink();

 private:
  void render();
  [[nodiscard]] QWidget* buildMenuContent();

  StoreShellContext& context_;
  NavigationSidebarItemMode mode_;
  MenuController* controller_;
  QWidget* body_ = nullptr;
  QStringList offered_;
  // The texts the body was built with.
  const Translations* builtWith_ = nullptr;
};

class StoreHeader final : public QWidget {
  Q_OBJECT

 public:
  StoreHeader(StoreShellContext& context, const quelva::Store& store, bool narrow, QWidget* parent = nullptr);

  [[nodiscard]] StoreSwitcher* switcher() const { return switcher_; }

 private:
  StoreSwitcher* switcher_ = nullptr;
};

}  // namespace ravureda
