// The form as its hosts show it: in the 400-wide panel beside a list on a
// wide window, and in the bottom sheet of a narrow one, in Arabic and
// English. The pictures are kept when QUELVA_SCREENSHOT_DIR is set.

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/places/place_repositories.h"
#include "quelva/products/product_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace ravureda {
namespace {


// One picture to take: wide picks both the window size and the host, and name ends up in the
// test's name and in the screenshot's.
struct FormShot {
  const char* name;
  AppLocale locale;
  bool wide;
};

// The fake platform fixture is already a gtest fixture, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class OrderFormRenderTest : public test_support::FakePlatformTest, public ::testing::WithParamInterface<FormShot> {};

TEST_P(OrderFormRenderTest, FitsItsHostWithoutSidewaysScrolling) {
  // The client and the repositories are declared before the window, so they are destroyed after
  // it; the form reaches them through the plain pointers in services.
  quelva::HttpClient http{QUrl(apiBaseUrl())};
  http.setHeader("Authorization", sampleMerchantBearer());
  quelva::OrderRepository orders(http);
  quelva::ProductRepository products(http);
  quelva::ShippingPriceRepository prices(http);
  quelva::CountryRepository countries(http);
  quelva::StateRepository states(http);
  quelva::CityRepository cities(http);
  OrderFormServices services;
  services.orders = &orders;
  services.products = &products;
  services.shippingPrices = &prices;
  services.countries = &countries;
  services.states = &states;
  services.cities = &cities;
  services.store = quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"))));
  services.signedInUserId = kSampleMerchantId;

  const FormShot shot = GetParam();
  const QSize size = shot.wide ? QSize(1400, 900) : QSize(600, 900);
  common_views_test::CommonViewsWindow screen(shot.locale, size);
  auto* row = new QHBoxLayout(&screen.window);
  // Without margins the host gets the whole window, so the sheet really has the 600 it is given.
  row->setContentsMargins(0, 0, 0, 0);
  CreateOrUpdateOrderForm::Options options;
  // An existing order is opened, so the layout is measured with the fields and items of a stored
  // record instead of an empty form.
  options.order = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"))));
  if (!shot.wide) options.leading = new ButtomSheetHandler;
  auto* form = new CreateOrUpdateOrderForm(services, options);
  if (shot.wide) {
    // The stretch takes what the panel leaves: 1400 less 400 is 1000.
    row->addStretch(1);  // where the orders list stands
    row->addWidget(framePanelCard(panelCard(form), true, 400, size.height(), false, {}));
  } else {
    row->addWidget(framePanelCard(panelCard(form), false, size.width(), size.height(), false, {}));
  }
  // The form recalculates on its own after it is built; measuring earlier could catch a layout
  // that is still about to change.
  ASSERT_TRUE(test_support::waitUntil([&] { return !form->isRecalculating(); }));
  // Lets the layout requests still pending run, so the widths read below are the final ones.
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->scrollArea()->horizontalScrollBar()->isVisible());
  // A hidden scroll bar alone does not prove a fit, since a scroll bar policy can hide it while
  // the content overflows; hence the widths are compared too. The content is found by its object
  // name, so renaming it in the form means changing it here.
  EXPECT_LE(form->findChild<QWidget*>(QStringLiteral("orderFormContent"))->width(), form->scrollArea()->viewport()->width());
  // The checks above do not stop the test when they fail, so a form that does not fit still gets
  // its picture, for example order_form_panel_ar.
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("order_form_") + QString::fromLatin1(shot.name));
}

// Both hosts are crossed with both languages, as label lengths and reading direction differ
// between Arabic and English. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hosts, OrderFormRenderTest,
                         ::testing::Values(FormShot{"panel_ar", AppLocale::ar, true},
                                           FormShot{"panel_en", AppLocale::en, true},
                                           FormShot{"sheet_ar", AppLocale::ar, false},
                                           FormShot{"sheet_en", AppLocale::en, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
