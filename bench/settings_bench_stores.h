#pragma once
// The stores holder of the settings pages' benchmarks: made over a client of
// an address nothing answers (the pages ask nothing of the platform while
// they are measured) and holding `store` as the open store; and the step
// they share, a page made and shown beside its floor, a plain list widget
// of the page's lines made and shown the same way.

#include "quelva/core/http_client.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <QElapsedTimer>
#include <QUrl>

#include <cstdlib>

struct SettingsBenchStores {
  explicit SettingsBenchStores(const quelva::Store& store)
      : http(QUrl(QStringLiteral("http://127.0.0.1:9"))),
        stores(http),
        methods(http),
        holder(stores, methods, [] { return std::optional<QString>(); }) {
    holder.add(ravureda::stores_event::Set{store});
    QElapsedTimer waited;
    waited.start();
    while (!holder.state().store && waited.elapsed() < 10000) QApplication::processEvents();
    if (!holder.state().store) std::abort();
  }
  quelva::HttpClient http;
  quelva::StoreRepository stores;
  quelva::ShippingMethodRepository methods;
  ravureda::ReravuzaStoresBloc holder;
};

// Times the page `make` builds in a window of 1000 x 800, made and shown
// until the event loop is quiet, beside a plain list widget of the lines
// `lines` gives (in the floor's step: what the page reads to write its rows
// is done there too) made and shown in a window of the same size
// (bench_quiet.h's timeBesideFloor); each deleted after its step. A page
// that builds only the rows in sight (`inSight`, WindowedRows) is set beside
// a list that measures one line for all, as a list of lines of one height
// may: one that measures each of the 500 lines lays out every text, which
// such a page never does (in a profile, 40 % of the run was the floor's
// measuring).
template <typename State>
void timeSettingsPageBesideList(State& state, const std::function<QWidget*(QWidget* parent)>& make,
                                const std::function<QStringList()>& lines, bool inSight = false) {
  QWidget window;
  window.resize(1000, 800);
  window.show();
  QWidget floorWindow;
  floorWindow.resize(1000, 800);
  floorWindow.show();
  bench_support::untilQuiet();
  QWidget* page = nullptr;
  QListWidget* list = nullptr;
  const auto shown = [](QWidget* made, const QWidget& in) {
    made->resize(in.size());
    made->show();
    return made;
  };
  bench_support::timeBesideFloor(state,
                                 {[&] { page = shown(make(&window), window); },
                                  [&] { delete std::exchange(page, nullptr); },
                                  {}},
                                 {[&] {
                                    list = new QListWidget(&floorWindow);
                                    list->setUniformItemSizes(inSight);
                                    list->addItems(lines());
                                    shown(list, floorWindow);
                                  },
                                  [&] { delete std::exchange(list, nullptr); },
                                  {}});
}
