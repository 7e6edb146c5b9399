/*
 * Pins down how an order's status becomes colours and text in the orders list. One test runs the
 * status colours through the contrast rule, the other looks up a store's custom status and feeds
 * the mapping it finds to the button colour.
 */
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store_configs.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::OrderStatus;

TEST(OrderStatusPresentationTest, StatusColoursTakeWhiteTextAndGreysSplitAtHalfLuminance) {
  for (const OrderStatus status : {OrderStatus::draft, OrderStatus::pending, OrderStatus::review, OrderStatus::accepted,
                                   OrderStatus::processing, OrderStatus::completed, OrderStatus::cancelled})
    EXPECT_EQ(contrastForeground(ordersScreenStatusColor(status)), QColor(Qt::white)) << int(status);
  EXPECT_EQ(ordersScreenStatusColor(OrderStatus::pending).rgba(), 0xFFFF9800u);
  // In linear sRGB light, grey 188 is about 0.503 and grey 186 about 0.491, so the pair straddles
  // one half. Raw channel values, near 0.73, would put both on the same side.
  EXPECT_EQ(contrastForeground(QColor(188, 188, 188)), QColor(Qt::black));
  EXPECT_EQ(contrastForeground(QColor(186, 186, 186)), QColor(Qt::white));
}

TEST(OrderStatusPresentationTest, CustomStatusFoundByNameOrCodeAmongEnabledMappings) {
  quelva::StoreConfigs configs;
  configs.customStatusEnabled = true;
  // Both mappings share the code "cb", so only the enabled flag can decide which one is found.
  quelva::CustomStatusMapping off{QStringLiteral("Call back"), QStringLiteral("cb"), 0xFF112233, false};
  quelva::CustomStatusMapping on{QStringLiteral("Call back later"), QStringLiteral("cb"), 0xFF445566, true};
  configs.customStatusMappings = {off, on};
  quelva::Order order;
  order.customStatus = QStringLiteral("cb");
  const auto mapping = customStatusMappingOf(configs, order);
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->name, QStringLiteral("Call back later"));
  EXPECT_EQ(orderButtonColor(order, mapping).rgba(), 0xFF445566u);

  configs.customStatusEnabled = false;
  EXPECT_FALSE(customStatusMappingOf(configs, order));
  EXPECT_FALSE(customStatusMappingOf(std::nullopt, order));
}

}  // namespace
}  // namespace ravureda
