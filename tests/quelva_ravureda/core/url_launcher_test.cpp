// Addresses from data are handed to the system only when they are web pages:
// a file share, a network path or a script must never reach the desktop's
// handlers, whether it comes as a store's address or as a payment link.

#include "quelva_ravureda/src/core/url_launcher.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "tests/quelva_ravureda/core/test_opened_urls.h"
#include "tests/quelva_ravureda/router/test_router_session.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

struct AddressCase {
  const char* name;
  const char* address;
  bool web;
};

const AddressCase kAddressCases[] = {
    {"Https", "https://atlas.quelva.dz/checkout?id=1", true},
    {"Http", "http://atlas.quelva.dz", true},
    {"HttpsUpperCase", "HTTPS://atlas.quelva.dz", true},
    {"FileOnAServer", "file://server/x.exe", false},
    {"LocalFile", "file:///home/merchant/x.sh", false},
    {"SmbShare", "smb://server/share", false},
    {"Script", "javascript:alert(1)", false},
    {"ScriptNamingAHost", "javascript://atlas.quelva.dz/%0Aalert(1)", false},
    {"WebWithoutHost", "https:///path", false},
    {"Relative", "atlas.quelva.dz/page", false},
    {"Empty", "", false},
};

class WebAddressCase : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressCase, OnlyHttpAndHttpsWithAHostAreWebAddresses) {
  EXPECT_EQ(isWebAddress(QUrl(QString::fromLatin1(GetParam().address))), GetParam().web);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressCase, ::testing::ValuesIn(kAddressCases),
                         [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(WebAddressOpening, TheStoresOpenerHandsOnlyWebPagesToTheSystem) {
  core_testing::OpenedUrls opened;
  for (const AddressCase& c : kAddressCases) openWebAddress(QString::fromLatin1(c.address));
  QList<QUrl> expected;
  for (const AddressCase& c : kAddressCases)
    if (c.web) expected << QUrl(QString::fromLatin1(c.address));
  EXPECT_EQ(opened.urls, expected);
}

class StoreAddressOpening : public stores_testing::StoresHolderTest {};

// A store's address is built from its domain, which the merchant types: one
// that tries to be another kind of address still opens as a web page or not
// at all, from the header's button and from the switcher's.
TEST_F(StoreAddressOpening, AHostileDomainNeverOpensAnythingButAWebPage) {
  router_testing::TestSession session;
  RouteGroups groups;
  Router router(session, groups);
  StoreShellContext context{*bloc, router};
  core_testing::OpenedUrls opened;
  for (const char* domain : {"atlas.example.dz", "file://server/x.exe", "smb://server/share", "javascript:alert(1)"}) {
    quelva::Store store = quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"),
                                                                                QStringLiteral("sto_atlas01"))));
    quelva::StoreDomain named;
    named.name = QString::fromLatin1(domain);
    store.domain = named;
    StoreHeader header(context, store, false);
    header.resize(420, 56);
    header.show();
    auto* button = header.findChild<QPushButton*>(QStringLiteral("openMyStore"));
    ASSERT_TRUE(button);
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(button));
  }
  // The plain domain opened its page, so the button does open addresses.
  ASSERT_FALSE(opened.urls.isEmpty());
  EXPECT_EQ(opened.urls.first(), QUrl(QStringLiteral("https://atlas.example.dz")));
  for (const QUrl& url : opened.urls) EXPECT_TRUE(isWebAddress(url)) << url.toString().toStdString();
}

}  // namespace
}  // namespace ravureda
