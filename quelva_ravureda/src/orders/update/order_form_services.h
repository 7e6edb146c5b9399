#pragma once
// What the order form needs from above it: the repositories it calls, the
// current store (required: the form works inside one store) and the
// signed-in user. Hosts fill it once; the form keeps it for its life.

#include "quelva/stores/store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quelva {
class OrderRepository;
class ProductRepository;
class ShippingPriceRepository;
class CountryRepository;
class StateRepository;
class CityRepository;
struct Product;
}  // namespace quelva

namespace ravureda {

struct OrderFormServices {
  quelva::OrderRepository* orders = nullptr;
  quelva::ProductRepository* products = nullptr;
  quelva::ShippingPriceRepository* shippingPrices = nullptr;
  // The platform's address records; any may be null, and then only the
  // built-in table of Algeria is offered.
  quelva::CountryRepository* countries = nullptr;
  quelva::StateRepository* states = nullptr;
  quelva::CityRepository* cities = nullptr;
  quelva::Store store;
  std::optional<QString> signedInUserId;
  // Asks the merchant for a product of the store to add as a line; none
  // when they close without one.
  std::function<QCoro::Task<std::optional<quelva::Product>>(QWidget* context)> pickProduct;
};

}  // namespace ravureda
