/*
 * Each picker is a coroutine that makes a shared slot for the chosen record, opens a panel whose
 * body can fill that slot, and gives back what the slot holds once the panel has closed. A tapped
 * row goes through pickerChooser, which looks the record up, stores it and then dismisses the
 * panel, so a panel closed without a pick gives none. Stores are listed from a copy taken on
 * entry, while products and templates come from a resource controller owned by the view it feeds.
 * Pictures load in coroutines of their own, which check that their widget still exists before
 * touching it.
 */
#include "quelva_ravureda/src/widgets/record_pickers.h"

#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_record_pickers.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/model_tile.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace ravureda {

namespace {

// The product list as the list controller asks for it: the repository's
// own list takes the store apart from the other parameters. A child of the
// controller that reads it, so it outlives the controller's requests.
class PickerProductSource final : public QObject {
 public:
  explicit PickerProductSource(quelva::ProductRepository& repository) : repository_(&repository) {}

  QCoro::Task<quelva::ListResponse<quelva::Product>> list(quelva::ListOptions options,
                                                          std::optional<quelva::CancelToken> token) {
    quelva::ProductListOptions productOptions;
    productOptions.page = options.page;
    productOptions.limit = options.limit;
    // The store's id travels in here, where pickerStoreParams put it; nothing sets it separately.
    productOptions.params = std::move(options.params);
    return repository_->list(std::move(productOptions), std::move(token));
  }

 private:
  quelva::ProductRepository* repository_;
};

using PickerProductController = ResourceController<PickerProductSource, quelva::Product>;
using PickerTemplateController = ProductLandingPageTemplateResourceController;

quelva::Json pickerStoreParams(const QString& storeId) {
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("store_id"), storeId);
  return params;
}

const auto& pickerTexts() { return LocaleSettings::instance().currentTranslations().recordPickers(); }

QLabel* pickerCentredText(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// A round avatar of radius 20.
QIcon pickerAvatar(const QImage& picture, LineIcon fallback) {
  return QIcon(roundPicture(picture, UiScale::instance().px(40), fallback));
}

// Replaces the avatar of `row` once its picture has arrived.
QCoro::Task<void> loadPickerAvatar(QPointer<QListWidget> list, int row, QUrl url) {
  // The parameters are taken by value because they must last across this wait, when the caller's
  // variables may be gone.
  const QImage picture = co_await NetworkImageCache::instance().load(std::move(url));
  // The list may have been deleted during the wait, and a null picture leaves the fallback avatar
  // in place.
  if (!list || picture.isNull() || row >= list->count()) co_return;
  list->item(row)->setIcon(pickerAvatar(picture, LineIcon::image));
}

// One-line rows with avatars; `onChoose` gets the row that was tapped.
QListWidget* pickerList(const QList<std::pair<QString, std::optional<QString>>>& rows, LineIcon fallback,
                        std::function<void(int row)> onChoose) {
  auto* list = new QListWidget;
  list->setObjectName(QStringLiteral("recordPickerList"));
  list->setFrameShape(QFrame::NoFrame);
  list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
  list->setWordWrap(false);
  list->setTextElideMode(Qt::ElideRight);
  // The view then measures one item and applies its size to the rest, which holds because each row
  // is one unwrapped line beside an icon of the same size.
  list->setUniformItemSizes(true);
  list->setSpacing(UiScale::instance().px(2));
  const int side = UiScale::instance().px(40);
  list->setIconSize(QSize(side, side));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int row = 0; row < rows.size(); ++row) {
    const auto& [name, pictureUrl] = rows[row];
    // The item goes in before its picture is asked for: a load that finishes without waiting would
    // otherwise find no such row and drop the picture.
    list->addItem(new QListWidgetItem(pickerAvatar({}, fallback), name));
    if (pictureUrl) loadPickerAvatar(list, row, QUrl(*pictureUrl));
  }
  // Clicks and activation, such as the Enter key, both choose. One gesture can raise both signals
  // on some platforms, so onChoose must bear being called twice; pickerChooser does nothing once
  // the panel is closed. The row number is passed on rather than the name, since names may repeat.
  QObject::connect(list, &QListWidget::itemClicked, list, [list, onChoose](QListWidgetItem* item) { onChoose(list->row(item)); });
  QObject::connect(list, &QListWidget::itemActivated, list, [list, onChoose](QListWidgetItem* item) { onChoose(list->row(item)); });
  return list;
}

// Opens `body` in the standard frame and waits until the panel closes;
// the body puts the chosen record into `chosen` before it closes the route.
template <typename T>
QCoro::Task<std::optional<T>> runPicker(QWidget* context, std::shared_ptr<std::optional<T>> chosen,
                                        std::function<QWidget*(PanelRoute& route)> body) {
  StandardPanelContent::Options frame;
  frame.mode = PanelMode::automatic;
  frame.width = 400;
  frame.showCloseButton = true;
  QPointer<PanelRoute> route =
      showPanel(context, [&](PanelRoute& r) { return new StandardPanelContent(r, body(r), frame); });
  // A pick applies at once and its search is no draft.
  if (route) route->holdsNoDraft();
  // Waits only for a panel that is still open: the closed signal of one already closed would not
  // come again and the picker would never complete.
  if (route && !route->isClosed()) co_await qCoro(route.data(), &ModalOverlay::closed);
  co_return *chosen;
}

// Makes the handler for a tapped row. It outlives the function that builds the body, so it holds
// the slot by shared pointer and the panel by a guarded pointer that turns null with it.
template <typename T>
std::function<void(int)> pickerChooser(PanelRoute& route, std::shared_ptr<std::optional<T>> chosen,
                                       std::function<std::optional<T>(int)> recordAt) {
  QPointer<PanelRoute> panel = &route;
  return [panel, chosen, recordAt = std::move(recordAt)](int row) {
    if (!panel || panel->isClosed()) return;
    *chosen = recordAt(row);
    // The slot is filled before the panel is dismissed because closing wakes runPicker, which
    // reads it. With no record for the row the panel stays open for another try. The value passed
    // here is not the result; runPicker returns the slot.
    if (*chosen) panel->dismissWith(QVariant(true));
  };
}

// Picks a record of `list` by the tapped row; none once the row is gone.
template <typename List, typename T = typename List::value_type>
std::optional<T> pickerRecordAt(const List& list, int row) {
  // With three records, rows 0 to 2 give a record while -1 and 3 give none. A tapped row can lie
  // past the end when the controller's records have become fewer since the rows were built.
  if (row < 0 || row >= list.size()) return std::nullopt;
  return list[row];
}

}  // namespace

QCoro::Task<std::optional<quelva::Store>> showStorePicker(QWidget* context, RecordPickerServices services) {
  const QList<quelva::Store> stores = services.stores->stores();
  auto chosen = std::make_shared<std::optional<quelva::Store>>();
  // Capturing by reference works here because the locals live in this coroutine's frame, which
  // lasts until runPicker has finished. The row lookup below copies `stores` instead, since the
  // list widget keeps it.
  const std::function body = [&](PanelRoute& route) -> QWidget* {
    if (stores.isEmpty()) return pickerCentredText(pickerTexts().noStores());
    QList<std::pair<QString, std::optional<QString>>> rows;
    for (const auto& store : stores) {
      // A logo address of blanks alone counts as none, so the row keeps its store icon and no load
      // is started.
      const QString logo = store.logoUrl.value_or(QString()).trimmed();
      rows.append({store.name, logo.isEmpty() ? std::nullopt : std::optional<QString>(logo)});
    }
    return pickerList(rows, LineIcon::store,
                      pickerChooser<quelva::Store>(route, chosen, [stores](int row) { return pickerRecordAt(stores, row); }));
  };
  co_return co_await runPicker<quelva::Store>(context, chosen, body);
}

QCoro::Task<std::optional<quelva::Product>> showProductPicker(QWidget* context, RecordPickerServices services,
                                                              std::optional<QString> storeId) {
  // The widget that asked may be destroyed while the store panel is open, so it is checked after
  // that wait, before it is used as the context of a second panel.
  QPointer<QWidget> caller = context;
  // `services.stores` is used only on this path; with a store id given it is not touched.
  // `services.products` must be set in either case once the panel is built.
  if (!storeId) {
    const std::optional<quelva::Store> store = co_await showStorePicker(context, services);
    if (!store || !caller) co_return std::nullopt;
    services.stores->setCurrentStore(*store);
    storeId = store->id;
  }
  auto chosen = std::make_shared<std::optional<quelva::Product>>();
  const std::function body = [&](PanelRoute& route) -> QWidget* {
    auto* source = new PickerProductSource(*services.products);
    auto* controller = new PickerProductController(*source, pickerStoreParams(*storeId));
    source->setParent(controller);
    // The record is looked up at the moment of the tap, in the controller's state of that time;
    // before anything has loaded, the empty list gives none. The plain controller pointer relies
    // on pickerChooser checking the panel first, as the controller belongs to the view inside it.
    auto choose = pickerChooser<quelva::Product>(route, chosen, [controller](int row) {
      return pickerRecordAt(controller->state().items.value_or(SharedRecordList<quelva::Product>{}), row);
    });
    auto* view = makeResourceView<PickerProductController, quelva::Product>(
        *controller, pickerTexts().searchHint(),
        [choose](const std::optional<QList<quelva::Product>>& items, PickerProductController&) -> QWidget* {
          // No value means the products have not arrived yet, which is told apart from a store or
          // search without products.
          if (!items) return pickerCentredText(pickerTexts().loading());
          if (items->isEmpty()) return pickerCentredText(pickerTexts().noProducts());
          QList<std::pair<QString, std::optional<QString>>> rows;
          for (const auto& product : *items) {
            const QString photo = product.photoUrl.value_or(QString());
            rows.append({product.name, photo.isEmpty() ? std::nullopt : std::optional<QString>(photo)});
          }
          return pickerList(rows, LineIcon::image, choose);
        });
    // The controller lives as long as the panel.
    controller->setParent(view);
    return view;
  };
  co_return co_await runPicker<quelva::Product>(context, chosen, body);
}

QCoro::Task<std::optional<quelva::ProductLandingPageTemplate>> showTemplatePicker(QWidget* context,
                                                                                  RecordPickerServices services) {
  const std::optional<quelva::Store> store = services.stores->currentStore();
  if (!store) {
    SnackbarContextX::showErrorSnackBar(context, pickerTexts().noCurrentStore());
    // Thrown inside a coroutine, this reaches the caller where it awaits the task, not at the call
    // itself.
    throw NoCurrentStoreError();
  }
  auto chosen = std::make_shared<std::optional<quelva::ProductLandingPageTemplate>>();
  quelva::ProductLandingPageTemplateRepository* repository = services.templates;
  const std::function body = [&](PanelRoute& route) -> QWidget* {
    // The template repository serves the controller directly, without an adapter like the one for
    // products. It is dereferenced here, so `services.templates` must be set.
    auto* controller = new PickerTemplateController(*repository, pickerStoreParams(store->id));
    auto choose = pickerChooser<quelva::ProductLandingPageTemplate>(route, chosen, [controller](int row) {
      return pickerRecordAt(controller->state().items.value_or(SharedRecordList<quelva::ProductLandingPageTemplate>{}), row);
    });
    auto* view = makeResourceView<PickerTemplateController, quelva::ProductLandingPageTemplate>(
        *controller, pickerTexts().searchHint(),
        [choose](const std::optional<QList<quelva::ProductLandingPageTemplate>>& items,
                 PickerTemplateController&) -> QWidget* {
          if (!items) return pickerCentredText(pickerTexts().loading());
          if (items->isEmpty()) return pickerCentredText(pickerTexts().noTemplates());
          QList<QWidget*> cells;
          for (int row = 0; row < items->size(); ++row) {
            auto* cell = new QWidget;
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            auto* picture = new QLabel;
            picture->setObjectName(QStringLiteral("templatePicture"));
            // The size is fixed up front because loadPicture later reads it to fit the image, and
            // the tile keeps its room while the picture is on its way.
            picture->setFixedSize(UiScale::instance().px(150), UiScale::instance().px(150));
            picture->setScaledContents(false);
            column->addWidget(picture, 0, Qt::AlignHCenter);
            // A template's name is data: text, isolated, cut to the tile on its second line.
            auto* name = new DataLabel((*items)[row].name, 2);
            name->setObjectName(QStringLiteral("templateName"));
            const int padding = UiScale::instance().px(8);
            name->setContentsMargins(padding, padding, padding, padding);
            name->setAlignment(Qt::AlignCenter);
            column->addWidget(name);
            // Captures nothing on purpose: captures would live in this lambda object, which is
            // gone at the end of the loop step while the coroutine may still be waiting. Label and
            // address come as parameters, which the coroutine keeps.
            auto loadPicture = [](QPointer<QLabel> label, QUrl url) -> QCoro::Task<void> {
              const QImage image = co_await NetworkImageCache::instance().load(std::move(url));
              if (!label || image.isNull()) co_return;
              const QSize side = label->size();
              // Fills the square and cuts the overhang evenly: for a 150 px label, a 300 by 200
              // image becomes 225 by 150 and is copied from x = 37, y = 0.
              const QImage filled = image.scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
              label->setPixmap(QPixmap::fromImage(filled.copy((filled.width() - side.width()) / 2,
                                                              (filled.height() - side.height()) / 2, side.width(),
                                                              side.height())));
              // The picture fades in over half a second once it has arrived.
              auto* fade = new QGraphicsOpacityEffect(label);
              // Set before the effect is attached, so the picture does not flash at full strength
              // ahead of the first animation value.
              fade->setOpacity(0);
              label->setGraphicsEffect(fade);
              // Owned by the label, so the animation ends with it if the tiles are replaced in the
              // middle of the fade.
              auto* entry = new AnimationController(std::chrono::milliseconds(500), label);
              QObject::connect(entry, &AnimationController::valueChanged, fade, &QGraphicsOpacityEffect::setOpacity);
              entry->forward();
            };
            if (!(*items)[row].imageUrl.isEmpty()) loadPicture(picture, QUrl((*items)[row].imageUrl));
            // `row` is copied into each tile's handler and is the index into the controller's
            // items that pickerRecordAt checks.
            cells.append(new ModelTile(cell, [choose, row] { choose(row); }, false, false));
          }
          auto* scroll = new QScrollArea;
          scroll->setFrameShape(QFrame::NoFrame);
          scroll->setWidgetResizable(true);
          scroll->setWidget(new FlexGrid(2, 2, cells));
          return scroll;
        });
    // Ties the controller to the view, so the pointer held by `choose` stays valid as long as the
    // tiles can be tapped.
    controller->setParent(view);
    return view;
  };
  co_return co_await runPicker<quelva::ProductLandingPageTemplate>(context, chosen, body);
}

}  // namespace ravureda
