#pragma once
// The stores holder of the settings pages' benchmarks: made over a client of
// an address nothing answers (the pages ask nothing of the platform while
// they are measured) and holding `store` as the open store.

#include "quelva/core/http_client.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QApplication>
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
