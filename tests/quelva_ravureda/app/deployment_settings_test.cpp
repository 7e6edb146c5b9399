/*
 * Checks how deployment settings are read and what they change once applied. The parameterized
 * suite feeds a command line and an environment to readDeploymentSettings and compares the result
 * with a case's expected settings, without applying it. The later tests go on to
 * applyDeploymentSettings, which writes process-wide values, and look at the file, store, top-up
 * and Noest addresses that follow from them. Those tests save the values they look at first and
 * put them back at the end, because other tests in the same process read the same ones.
 */
#include "quelva_ravureda/src/app/deployment_settings.h"

#include "quelva/files/file_object.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/auth/top_up_bloc.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "tests/quelva_ravureda/orders/order_samples.h"

#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// One reading of the settings: what the two sources hold and what must come out. The environment
// lists only the variables the case sets, and the arguments leave out the program name.
struct SettingsCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters, digits or underscores.
  const char* name;
  QStringList arguments;
  QList<QPair<QString, QString>> environment;
  // The API host, storefront domain and storage address are compared in every case. An empty
  // carrier, template or photo field means "not checked", and an empty contact address means "the
  // build's own".
  DeploymentSettings expected;
};

class DeploymentSettingsRead : public ::testing::TestWithParam<SettingsCase> {};

const QString kBuildContactAddress = DeploymentSettings::defaults().contactAddress;

TEST_P(DeploymentSettingsRead, TakesTheCommandLineThenTheEnvironmentThenTheBuild) {
  QCommandLineParser parser;
  addDeploymentOptions(parser);
  // The parser takes the first element as the program name, so one is put in front of the case's
  // arguments. Unlike process(), parse() returns false on a bad option instead of ending the
  // program, which lets the test print the parser's error.
  ASSERT_TRUE(parser.parse(QStringList{QStringLiteral("quelva_ravureda")} + GetParam().arguments))
      << parser.errorText().toStdString();
  // Starts empty rather than from the system environment, so variables set on the machine running
  // the tests cannot change a result.
  QProcessEnvironment environment;
  for (const auto& [name, value] : GetParam().environment) environment.insert(name, value);
  const DeploymentSettings read = readDeploymentSettings(parser, environment);
  EXPECT_EQ(read.apiHost, GetParam().expected.apiHost);
  EXPECT_EQ(read.storefrontDomain, GetParam().expected.storefrontDomain);
  EXPECT_EQ(read.storagePublicBaseUrl, GetParam().expected.storagePublicBaseUrl);
  // The carrier hosts, where a case names them.
  if (!GetParam().expected.noestApiHost.isEmpty()) { EXPECT_EQ(read.noestApiHost, GetParam().expected.noestApiHost); }
  if (!GetParam().expected.ecomanagerBaseUrl.isEmpty()) {
    EXPECT_EQ(read.ecomanagerBaseUrl, GetParam().expected.ecomanagerBaseUrl);
  }
  if (!GetParam().expected.noestWebAddress.isEmpty()) {
    EXPECT_EQ(read.noestWebAddress, GetParam().expected.noestWebAddress);
  }
  if (!GetParam().expected.templateServiceUrl.isEmpty()) {
    EXPECT_EQ(read.templateServiceUrl, GetParam().expected.templateServiceUrl);
  }
  if (!GetParam().expected.photoServiceUrl.isEmpty()) {
    EXPECT_EQ(read.photoServiceUrl, GetParam().expected.photoServiceUrl);
  }
  EXPECT_EQ(read.contactAddress, GetParam().expected.contactAddress.isEmpty() ? kBuildContactAddress
                                                                              : GetParam().expected.contactAddress);
}

// Starts from the defaults so that the fields compared in every case still match the build. An
// address left empty here is skipped by the test, which is how the Noest web cases check that one
// field alone.
DeploymentSettings deploymentWithCarrierHosts(QUrl noest, QString ecomanager, QUrl noestWeb = {}) {
  DeploymentSettings settings = DeploymentSettings::defaults();
  settings.noestApiHost = std::move(noest);
  settings.ecomanagerBaseUrl = std::move(ecomanager);
  settings.noestWebAddress = std::move(noestWeb);
  return settings;
}

const DeploymentSettings kBuild = DeploymentSettings::defaults();

DeploymentSettings deploymentWithPhotoService(QUrl address) {
  DeploymentSettings settings = DeploymentSettings::defaults();
  settings.photoServiceUrl = std::move(address);
  return settings;
}

DeploymentSettings deploymentWithContactAddress(QString address) {
  DeploymentSettings settings = DeploymentSettings::defaults();
  settings.contactAddress = std::move(address);
  return settings;
}

DeploymentSettings deploymentWithTemplateService(QUrl address) {
  DeploymentSettings settings = DeploymentSettings::defaults();
  settings.templateServiceUrl = std::move(address);
  return settings;
}

// Where a case gives one setting in both sources, the command line's value is expected; the
// environment-only cases show the variable being used when no option is given. CarrierHosts takes
// one host from each source, so the choice is made for each setting separately. CommandLineWins
// also covers the closing slash: a storage address given as ":9000/storage" is read as
// ":9000/storage/", while the one in Environment already ends in a slash and gets no second one.
INSTANTIATE_TEST_SUITE_P(
    Sources, DeploymentSettingsRead,
    ::testing::Values(
        SettingsCase{"BuildValues", {}, {}, kBuild},
        SettingsCase{"Environment",
                     {},
                     {{"QUELVA_API_HOST", "https://api.example.dz"},
                      {"QUELVA_STOREFRONT_DOMAIN", "shops.example.dz"},
                      {"QUELVA_STORAGE_PUBLIC_URL", "https://files.example.dz/public/"}},
                     {QUrl("https://api.example.dz"), "shops.example.dz", "https://files.example.dz/public/"}},
        SettingsCase{"CommandLineWins",
                     {"--api-host", "http://127.0.0.1:9000", "--storefront-domain", "local.test", "--storage-url",
                      "http://127.0.0.1:9000/storage"},
                     {{"QUELVA_API_HOST", "https://api.example.dz"}, {"QUELVA_STOREFRONT_DOMAIN", "shops.example.dz"}},
                     {QUrl("http://127.0.0.1:9000"), "local.test", "http://127.0.0.1:9000/storage/"}},
        SettingsCase{"CarrierHosts",
                     {"--noest-host", "http://127.0.0.1:9100"},
                     {{"QUELVA_ECOMANAGER_URL", "https://shop.ecomanager.test"}},
                     deploymentWithCarrierHosts(QUrl("http://127.0.0.1:9100"), "https://shop.ecomanager.test")},
        SettingsCase{"NoestWebAddress",
                     {"--noest-web-url", "https://web.noest.test/app/"},
                     {{"QUELVA_NOEST_WEB_URL", "https://other.noest.test"}},
                     deploymentWithCarrierHosts({}, {}, QUrl("https://web.noest.test/app/"))},
        SettingsCase{"NoestWebAddressFromTheEnvironment",
                     {},
                     {{"QUELVA_NOEST_WEB_URL", "https://other.noest.test"}},
                     deploymentWithCarrierHosts({}, {}, QUrl("https://other.noest.test"))},
        SettingsCase{"TemplateServiceFromTheCommandLine",
                     {"--template-service-url", "http://127.0.0.1:9200"},
                     {{"QUELVA_TEMPLATE_SERVICE_URL", "https://templates.example.dz"}},
                     deploymentWithTemplateService(QUrl("http://127.0.0.1:9200"))},
        SettingsCase{"TemplateServiceFromTheEnvironment",
                     {},
                     {{"QUELVA_TEMPLATE_SERVICE_URL", "https://templates.example.dz"}},
                     deploymentWithTemplateService(QUrl("https://templates.example.dz"))},
        SettingsCase{"PhotoServiceFromTheCommandLine",
                     {"--photo-service-url", "http://127.0.0.1:8787"},
                     {{"QUELVA_PHOTO_SERVICE_URL", "https://photos.example.dz"}},
                     deploymentWithPhotoService(QUrl("http://127.0.0.1:8787"))},
        SettingsCase{"PhotoServiceFromTheEnvironment",
                     {},
                     {{"QUELVA_PHOTO_SERVICE_URL", "https://photos.example.dz"}},
                     deploymentWithPhotoService(QUrl("https://photos.example.dz"))},
        SettingsCase{"ContactAddressFromTheCommandLine",
                     {"--contact-email", "help@example.dz"},
                     {{"QUELVA_CONTACT_EMAIL", "other@example.dz"}},
                     deploymentWithContactAddress("help@example.dz")},
        SettingsCase{"ContactAddressFromTheEnvironment",
                     {},
                     {{"QUELVA_CONTACT_EMAIL", "other@example.dz"}},
                     deploymentWithContactAddress("other@example.dz")}),
    [](const auto& info) { return std::string(info.param.name); });

// The gateway's token is a secret: the environment is its only source (a
// command line shows in every process list), and nothing is built in.
TEST(DeploymentSettings, TopUpGatewayTokenComesFromTheEnvironmentOnly) {
  const TopUpGatewaySettings before = topUpGatewaySettings();
  const QString domainBefore = quelva::storefrontDomain();
  const QString storageBefore = quelva::storagePublicBaseUrl();
  EXPECT_TRUE(DeploymentSettings::defaults().slickpayToken.isEmpty());
  // A parser of its own, because this parse must fail: no option with the token's name is
  // registered, and parse() returns false for an unknown option.
  QCommandLineParser refused;
  addDeploymentOptions(refused);
  EXPECT_FALSE(refused.parse({QStringLiteral("quelva_ravureda"), QStringLiteral("--slickpay-token"), QStringLiteral("x")}));

  QCommandLineParser parser;
  addDeploymentOptions(parser);
  ASSERT_TRUE(parser.parse({QStringLiteral("quelva_ravureda"), QStringLiteral("--slickpay-api-url"),
                            QStringLiteral("https://gateway.example.dz/api/v2")}));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("QUELVA_SLICKPAY_TOKEN"), QStringLiteral("12345|secret"));
  environment.insert(QStringLiteral("QUELVA_SUPPORT_CHAT_URL"), QStringLiteral("https://t.me/support_example"));
  const DeploymentSettings read = readDeploymentSettings(parser, environment);
  EXPECT_EQ(read.slickpayApiUrl, QUrl(QStringLiteral("https://gateway.example.dz/api/v2")));
  EXPECT_EQ(read.slickpayToken, u"12345|secret");
  EXPECT_EQ(read.supportChatUrl, QUrl(QStringLiteral("https://t.me/support_example")));
  // From here on the process-wide settings are changed. The checks below are EXPECTs, which carry
  // on after a failure, so the restoring lines at the end still run; an ASSERT would return before
  // them.
  applyDeploymentSettings(read);
  EXPECT_EQ(topUpGatewaySettings().slickpayToken, u"12345|secret");
  EXPECT_EQ(topUpGatewaySettings().supportChatUrl, read.supportChatUrl);
  setTopUpGatewaySettings(before);
  quelva::setStorefrontDomain(domainBefore);
  quelva::setStoragePublicBaseUrl(storageBefore);
}

// Compares with literals, since the BuildValues case compares the defaults with themselves and
// would pass whatever they were.
TEST(DeploymentSettings, KeepTheValuesTheLibraryHadBuiltIn) {
  EXPECT_EQ(kBuild.storefrontDomain, u"ravureda.store");
  EXPECT_EQ(kBuild.storagePublicBaseUrl, u"http://localhost:3333/storage/");
}

// The file's address is the storage base, closing slash included, followed by its path. The
// store's address is its slug in front of the storefront domain, under https even though the API
// host here is plain http.
TEST(DeploymentSettings, FileAndStoreAddressesFollowThem) {
  const QString domainBefore = quelva::storefrontDomain();
  const QString storageBefore = quelva::storagePublicBaseUrl();
  applyDeploymentSettings({QUrl("http://127.0.0.1:9000"), "local.test", "http://127.0.0.1:9000/storage/"});

  quelva::FileObject file;
  file.name = QStringLiteral("robe.png");
  file.path = QStringLiteral("sto_1/robe.png");
  EXPECT_EQ(file.url(), u"http://127.0.0.1:9000/storage/sto_1/robe.png");
  quelva::Store store;
  store.slug = QStringLiteral("souk");
  EXPECT_EQ(quelva::getPublicUrl(store), u"https://souk.local.test");

  quelva::setStorefrontDomain(domainBefore);
  quelva::setStoragePublicBaseUrl(storageBefore);
}

// "Open (Noest)" leads to the validation page of the deployment's Noest web
// address, and only when that setting is a web address.
TEST(DeploymentSettings, NoestsValidationPageOpensOnlyFromAWebAddress) {
  const QUrl before = noestWebAddress();
  QCommandLineParser parser;
  addDeploymentOptions(parser);
  ASSERT_TRUE(parser.parse({QStringLiteral("quelva_ravureda"), QStringLiteral("--noest-web-url"),
                            QStringLiteral("https://web.noest.test/app/")}));
  // The empty environment leaves the command line as the only source of the Noest address.
  applyDeploymentSettings(readDeploymentSettings(parser, QProcessEnvironment()));
  testing_orders::RecordingUrlLauncher launcher;
  EXPECT_TRUE(openNoestValidationPage(launcher));
  EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://web.noest.test/app/validation/orders"))});
  // Three addresses with a scheme other than http or https, and one with no scheme at all, which
  // QUrl parses as a relative path with an empty host.
  for (const char* refused : {"file://server/x.exe", "smb://server/share", "javascript:alert(1)", "web.noest.test"}) {
    // Set directly rather than through the parser, so the refusal is shown to come from opening
    // the page and not from reading the settings.
    setNoestWebAddress(QUrl(QString::fromLatin1(refused)));
    EXPECT_FALSE(openNoestValidationPage(launcher)) << refused;
  }
  // Still the one address from the accepted case: a refused address returns false without reaching
  // the launcher.
  EXPECT_EQ(launcher.opened.size(), 1);
  setNoestWebAddress(before);
}

}  // namespace
}  // namespace ravureda
