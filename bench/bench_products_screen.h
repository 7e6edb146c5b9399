#pragma once
// The products screen as the merchant sees it, for the benchmarks: the
// screen of a store in a window of 1,400 x 900, in English and the light
// theme, over the bench platform, open and loaded page after page up to
// the products it is asked for.

#include "bench/bench_platform.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"

#include <QWidget>

#include <stdexcept>

namespace bench_support {

struct ProductsScreenWindow {
  // Shown, open on `storeId`, with at least `count` products loaded (all
  // the store has when it has fewer).
  ProductsScreenWindow(const QString& storeId, qsizetype count) : themes(ravureda::UiScale::instance()) {
    using namespace ravureda;
    fake_platform::FakePlatform& platform = benchPlatform();
    const quelva::Store store = quelva::Store::fromJson(quelva::Json(platform.record(QStringLiteral("stores"), storeId)));
    applyLocaleToApplication(AppLocale::en);
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1400, 900);
    window.setAutoFillBackground(true);
    ProductsViewSession session;
    session.currentStore = [store] { return std::optional(store); };
    session.go = [](const QString&, const QVariant&) {};
    session.closeWithResult = [](const QVariant&) {};
    view = new MerchantStoreProductsView(bloc, session, QVariant(), &window);
    view->resize(window.size());
    window.show();
    bloc.add(products_event::Open{storeId});
    const auto loaded = [this] { return bloc.state().products && !bloc.state().isLoading(); };
    spinUntil(loaded);
    while (loaded() && bloc.state().products->size() < count && bloc.state().hasMorePages()) {
      const qsizetype before = bloc.state().products->size();
      bloc.add(products_event::LoadMore{});
      spinUntil([&] { return loaded() && bloc.state().products->size() > before; });
      if (bloc.state().products->size() == before) throw std::runtime_error("the products did not load");
    }
    spinUntil([this] { return view->rowsSettled(); });
  }

  ravureda::ThemeController themes;
  // Before the window: the screen goes first.
  ravureda::ProductsBloc bloc;
  QWidget window;
  ravureda::MerchantStoreProductsView* view = nullptr;
};

}  // namespace bench_support
