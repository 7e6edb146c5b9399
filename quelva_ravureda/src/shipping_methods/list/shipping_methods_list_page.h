#pragma once
// The store's legacy shipping methods page ("shipping_methods"): the
// methods the server listed when the page opened, each with its edit and
// delete, the add sheet, and the mail link that asks the platform to delete
// the store. Adding or deleting from here does not reload the list; the
// stores holder follows every change.

#include <QString>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace quelva {
struct ShippingMethod;
class ShippingMethodRepository;
}  // namespace quelva

namespace ravureda {

class PageRegistry;
class ReravuzaStoresBloc;
class ShippingMethodsListCubit;
class ShippingSettingsBloc;
class UrlLauncher;

class ShippingMethodsListPage final : public QWidget {
  Q_OBJECT

 public:
  // `launcher` opens the mail link; both outlive the page.
  // `methods` (outlives the page) lists and saves the store's methods.
  ShippingMethodsListPage(QString storeId, ReravuzaStoresBloc& stores, UrlLauncher& launcher,
                          quelva::ShippingMethodRepository& methods, QWidget* parent = nullptr);
  ~ShippingMethodsListPage() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  [[nodiscard]] ShippingMethodsListCubit& holder() const { return *holder_; }
  [[nodiscard]] ShippingSettingsBloc& actions() const { return *actions_; }
  // The sheet for a new method (none) or for `method`; returns at once.
  void showShippingMethod(const quelva::ShippingMethod* method);
  // Opens the mail link that asks for the store's deletion.
  void askStoreDeletion();

 private:
  void render();
  void renderNotice();
  QWidget* methodCard(const quelva::ShippingMethod& method);
  QWidget* methodsCard();
  QWidget* dangerZone();

  QString storeId_;
  ReravuzaStoresBloc& stores_;
  UrlLauncher& launcher_;
  quelva::ShippingMethodRepository& methods_;
  std::unique_ptr<ShippingMethodsListCubit> holder_;
  std::unique_ptr<ShippingSettingsBloc> actions_;
  QVBoxLayout* content_ = nullptr;
  int toldNotice_ = 0;
  // The currency the rows were drawn with: the store's, once it has come.
  QString shownSymbol_;
};

// The page at "shipping_methods/create" and "shipping_methods/:shippingMethodId":
// a fixed note, whatever the id; it sends nothing.
class ShippingMethodsFindPage final : public QWidget {
  Q_OBJECT

 public:
  explicit ShippingMethodsFindPage(QWidget* parent = nullptr);
};

// Registers "ShippingMethodsListPage" (argument "storeId") and
// "ShippingMethodsFindPage".
void registerShippingMethodsPages(PageRegistry& pages, ReravuzaStoresBloc& stores, UrlLauncher& launcher,
                                  quelva::ShippingMethodRepository& methods);

}  // namespace ravureda
