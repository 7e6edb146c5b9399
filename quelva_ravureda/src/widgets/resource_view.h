#pragma once
// The generic view over one paged resource list: a search field above the
// list, and the list's own loading, error (with a retry) and empty states
// around the content a screen builds from the loaded records.

#include "quelva_ravureda/src/orders/list/views/product_landing_page/tmp/resource/resource_controller.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace ravureda {

class ResourceView final : public QWidget {
  Q_OBJECT

 public:
  enum class Shown { loading, error, empty, items };

  // What the view asks of its controller.
  struct Source {
    std::function<void()> load;
    std::function<void(std::optional<QString>)> setSearch;
  };

  ResourceView(const QString& searchHint, Source source, QWidget* parent = nullptr);

  // Shows one state of the list: `content` (taken; may be null) when there
  // are records to show, else the view's own state.
  void render(ResourceStatus status, std::optional<qsizetype> itemCount, QWidget* content);

  [[nodiscard]] Shown shown() const { return shown_; }
  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  [[nodiscard]] QPushButton* retryButton() const { return retry_; }
  [[nodiscard]] QWidget* content() const { return content_; }

 private:
  Source source_;
  QLineEdit* search_;
  QStackedLayout* stack_;
  QWidget* loading_;
  QWidget* error_;
  QLabel* empty_;
  QPushButton* retry_;
  QWidget* contentHolder_;
  QWidget* content_ = nullptr;
  Shown shown_ = Shown::loading;
};

// A view over `controller` that loads page 1 at once and rebuilds its
// content with `builder` on every change of the list.
template <typename Controller, typename T>
ResourceView* makeResourceView(
    Controller& controller, const QString& searchHint,
    std::function<QWidget*(const std::optional<QList<T>>& items, Controller& controller)> builder,
    QWidget* parent = nullptr) {
  auto* view = new ResourceView(
      searchHint,
      {.load = [&controller] { controller.load(); },
       .setSearch = [&controller](std::optional<QString> text) { controller.setSearch(std::move(text)); }},
      parent);
  auto renderState = [view, &controller, builder = std::move(builder)] {
    const auto& state = controller.state();
    const std::optional<qsizetype> count =
        state.items ? std::optional<qsizetype>(state.items->size()) : std::nullopt;
    const bool showsItems = state.status != ResourceStatus::error && count && *count > 0;
    view->render(state.status, count, showsItems ? builder(state.items, controller) : nullptr);
  };
  QObject::connect(&controller, &BlocBase::stateChanged, view, renderState);
  renderState();
  controller.load();
  return view;
}

}  // namespace ravureda
