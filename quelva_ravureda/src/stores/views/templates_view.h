#pragma once
// The older entry to the storefront's look: the store's current template as
// one card whose button opens the template editor.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class Router;
class FlexGrid;

class TemplatesView final : public QWidget {
  Q_OBJECT

 public:
  TemplatesView(QString storeId, std::function<std::optional<quelva::Store>()> currentStore, Router* router = nullptr,
                QWidget* parent = nullptr);

  // Columns of the card grid at a window width.
  [[nodiscard]] static int columnsFor(int width);
  // Shows the card once the stores holder has a current store.
  void refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layOutCards();

  QString storeId_;
  std::function<std::optional<quelva::Store>()> currentStore_;
  QPointer<Router> router_;
  QStackedWidget* pages_ = nullptr;
  QWidget* grid_ = nullptr;
  QWidget* card_ = nullptr;
  int columns_ = 0;
};

}  // namespace ravureda
