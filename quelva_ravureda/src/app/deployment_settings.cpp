/*
 * Collects the deployment's addresses from the command line, the environment and built-in
 * defaults, and hands them to the modules that use them. The options have to be registered on the
 * parser before it parses; reading then yields a plain DeploymentSettings value, and nothing takes
 * effect until that value is applied. The constants below tie the steps together, since
 * registration and lookup use the same records. Three defaults come from build macros, the others
 * are asked from the modules at the moment of the call.
 */
#include "quelva_ravureda/src/app/deployment_settings.h"

#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"

#include "quelva/files/file_object.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/auth/top_up_bloc.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/dialogs/orderdz_dialog_content.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/partner/partner_portal_view.h"
#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/tools/ai/ai_consent.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"

#include <QCommandLineParser>
#include <QProcessEnvironment>

namespace ravureda {

namespace {

// One setting's names and help texts. Registration and lookup both take the option name from here,
// so the two cannot drift apart. The texts are converted with fromLatin1, so they have to stay
// within Latin-1.
struct DeploymentSetting {
  const char* option;
  const char* variable;
  const char* description;
  const char* valueName;
};

// The option and variable names are what launch scripts and service files refer to; renaming one
// makes an existing setup fall back to the default or fail on an unknown option. This host is only
// read into the settings: applyDeploymentSettings does not hand it on, so the caller takes it from
// there.
const DeploymentSetting kApiHost{"api-host", "QUELVA_API_HOST",
                                 "Platform API host (scheme and host), for example http://127.0.0.1:8787", "URL"};
const DeploymentSetting kStorefrontDomain{"storefront-domain", "QUELVA_STOREFRONT_DOMAIN",
                                          "Domain under which the stores are served at their slug's subdomain",
                                          "domain"};
// The value may be given with or without a closing slash; readDeploymentSettings adds a missing
// one.
const DeploymentSetting kStorageUrl{"storage-url", "QUELVA_STORAGE_PUBLIC_URL",
                                    "Public address prefix of the stored files", "URL"};

const DeploymentSetting kNoestHost{"noest-host", "QUELVA_NOEST_HOST", "Noest's public API host (scheme and host)",
                                   "URL"};
const DeploymentSetting kEcomanagerUrl{"ecomanager-url", "QUELVA_ECOMANAGER_URL",
                                       "Address a new Ecomanager connection starts from", "URL"};
// Separate from the API host above and held to a looser rule when applied: any value that is not
// empty is passed on, while the API host also has to be a valid URL.
const DeploymentSetting kNoestWebUrl{"noest-web-url", "QUELVA_NOEST_WEB_URL",
                                     "Noest's web application, whose order-validation page the orders open", "URL"};
const DeploymentSetting kPrivacyUrl{"privacy-url", "QUELVA_PRIVACY_URL",
                                    "The platform's privacy page, linked from the AI consent question", "URL"};
const DeploymentSetting kTemplateServiceUrl{"template-service-url", "QUELVA_TEMPLATE_SERVICE_URL",
                                            "Host of the storefront template's schema and defaults (scheme and host)",
                                            "URL"};

const DeploymentSetting kPhotoServiceUrl{"photo-service-url", "QUELVA_PHOTO_SERVICE_URL",
                                         "Placeholder-photo service of the sticker library (scheme and host)", "URL"};
const DeploymentSetting kContactEmail{"contact-email", "QUELVA_CONTACT_EMAIL",
                                      "The platform's contact e-mail address, used in mail links", "address"};
const DeploymentSetting kVoiceSamplesUrl{"voice-samples-url", "QUELVA_VOICE_SAMPLES_URL",
                                         "Host of the voices' sample clips in the voice-over studio (scheme and host)",
                                         "URL"};
const DeploymentSetting kScreenshotServiceUrl{"screenshot-service-url", "QUELVA_SCREENSHOT_SERVICE_URL",
                                             "Web-page screenshot service of the landing-page cards (scheme and host)",
                                             "URL"};

// Reaches the top-up code together with the support chat address and the token, as one record in a
// single call.
const DeploymentSetting kSlickpayApiUrl{"slickpay-api-url", "QUELVA_SLICKPAY_API_URL",
                                        "The CCP card-payment gateway's API, its /api/v2 path included", "URL"};
const DeploymentSetting kSupportChatUrl{"support-chat-url", "QUELVA_SUPPORT_CHAT_URL",
                                        "The platform's support chat, opened after a manual top-up request", "URL"};
const DeploymentSetting kPartnerWhatsappNumber{
    "partner-whatsapp-number", "QUELVA_PARTNER_WHATSAPP_NUMBER",
    "Partner support's WhatsApp number (international digits, no plus sign) when the programme names none", "digits"};
const DeploymentSetting kOrderdzHost{"orderdz-host", "QUELVA_ORDERDZ_HOST",
                                     "The OrderDZ service (scheme and host), under which its order endpoint lies", "URL"};
// Read from the environment only: a command line is visible to every user.
constexpr const char* kSlickpayTokenVariable = "QUELVA_SLICKPAY_TOKEN";

// The first source that has the setting wins: option, then variable, then fallback. An option
// given with an empty value still counts as set, so "--contact-email=" yields an empty text even
// when QUELVA_CONTACT_EMAIL is filled. For an option given twice the parser returns the last
// value.
QString settingValue(const DeploymentSetting& setting, const QCommandLineParser& parser,
                     const QProcessEnvironment& environment, const QString& fallback) {
  const QString option = QString::fromLatin1(setting.option);
  if (parser.isSet(option)) return parser.value(option);
  // A missing variable reads as an empty string, so the one isEmpty() test below covers both unset
  // and blank variables.
  const QString fromEnvironment = environment.value(QString::fromLatin1(setting.variable));
  return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

}  // namespace

// The braces fill the fields by position, so the order here has to follow the declaration.
// Neighbours often share a type, such as the storefront domain and the storage prefix, and
// swapping those two would still compile. The three macros have to expand to string literals, as
// QStringLiteral accepts nothing else.
DeploymentSettings DeploymentSettings::defaults() {
  return {QUrl(QStringLiteral(QUELVA_API_HOST_DEFAULT)), QStringLiteral(QUELVA_STOREFRONT_DOMAIN_DEFAULT),
          QStringLiteral(QUELVA_STORAGE_PUBLIC_URL_DEFAULT), ravureda::noestApiHost(), ecomanagerDefaultBaseUrl(),
          ravureda::noestWebAddress(), aiPrivacyPolicyUrl(), TemplateService::templateServiceUrl(),
          stickerPhotoServiceUrl(), platformContactAddress(), voiceSamplesHost(),
          topUpGatewaySettings().slickpayApiUrl, topUpGatewaySettings().supportChatUrl,
          topUpGatewaySettings().slickpayToken, LandingPageCard::screenshotServiceUrl(),
          partnerSupportWhatsappNumber(), ravureda::orderdzServiceHost()};
}

// Has to run before the command line is parsed. A setting left out of this list would be unknown
// to the parser: isSet() would then warn and answer false, and only the environment and the
// default would count.
void addDeploymentOptions(QCommandLineParser& parser) {
  for (const DeploymentSetting* setting : {&kApiHost, &kStorefrontDomain, &kStorageUrl, &kNoestHost, &kEcomanagerUrl,
                                          &kNoestWebUrl, &kPrivacyUrl, &kTemplateServiceUrl, &kPhotoServiceUrl,
                                          &kContactEmail, &kVoiceSamplesUrl, &kSlickpayApiUrl, &kSupportChatUrl,
                                          &kScreenshotServiceUrl, &kPartnerWhatsappNumber, &kOrderdzHost}) {
    // The value name does more than label the help text: an option without one is a bare flag and
    // takes no value.
    parser.addOption(QCommandLineOption(QString::fromLatin1(setting->option),
                                        QString::fromLatin1(setting->description),
                                        QString::fromLatin1(setting->valueName)));
  }
}

DeploymentSettings readDeploymentSettings(const QCommandLineParser& parser, const QProcessEnvironment& environment) {
  // Taken once, before any lookup. Because most defaults are asked from the modules, a call made
  // after applyDeploymentSettings falls back to whatever the modules report by then.
  const DeploymentSettings fallback = DeploymentSettings::defaults();
  DeploymentSettings settings;
  // URL defaults travel through toString() and back, so that one text lookup serves both kinds of
  // field. Text that does not parse gives an invalid QUrl and is not rejected at this point.
  settings.apiHost = QUrl(settingValue(kApiHost, parser, environment, fallback.apiHost.toString()));
  settings.storefrontDomain = settingValue(kStorefrontDomain, parser, environment, fallback.storefrontDomain);
  // A prefix such as "host/files" leaves this function as "host/files/", so that the stored path
  // "a.png" joins to "host/files/a.png".
  settings.storagePublicBaseUrl = settingValue(kStorageUrl, parser, environment, fallback.storagePublicBaseUrl);
  settings.noestApiHost = QUrl(settingValue(kNoestHost, parser, environment, fallback.noestApiHost.toString()));
  settings.ecomanagerBaseUrl = settingValue(kEcomanagerUrl, parser, environment, fallback.ecomanagerBaseUrl);
  settings.noestWebAddress = QUrl(settingValue(kNoestWebUrl, parser, environment, fallback.noestWebAddress.toString()));
  settings.privacyPolicyUrl = settingValue(kPrivacyUrl, parser, environment, fallback.privacyPolicyUrl);
  settings.templateServiceUrl =
      QUrl(settingValue(kTemplateServiceUrl, parser, environment, fallback.templateServiceUrl.toString()));
  settings.photoServiceUrl =
      QUrl(settingValue(kPhotoServiceUrl, parser, environment, fallback.photoServiceUrl.toString()));
  settings.contactAddress = settingValue(kContactEmail, parser, environment, fallback.contactAddress);
  settings.voiceSamplesUrl = settingValue(kVoiceSamplesUrl, parser, environment, fallback.voiceSamplesUrl);
  settings.slickpayApiUrl =
      QUrl(settingValue(kSlickpayApiUrl, parser, environment, fallback.slickpayApiUrl.toString()));
  settings.supportChatUrl =
      QUrl(settingValue(kSupportChatUrl, parser, environment, fallback.supportChatUrl.toString()));
  // Bypasses settingValue because no option is registered for the token, and asking the parser for
  // it would only bring a warning. A blank variable counts as unset here too.
  const QString token = environment.value(QString::fromLatin1(kSlickpayTokenVariable));
  settings.slickpayToken = token.isEmpty() ? fallback.slickpayToken : token;
  settings.screenshotServiceUrl =
      QUrl(settingValue(kScreenshotServiceUrl, parser, environment, fallback.screenshotServiceUrl.toString()));
  settings.partnerWhatsappNumber =
      settingValue(kPartnerWhatsappNumber, parser, environment, fallback.partnerWhatsappNumber);
  settings.orderdzServiceHost =
      QUrl(settingValue(kOrderdzHost, parser, environment, fallback.orderdzServiceHost.toString()));
  // Stored paths are appended to the prefix as they are.
  if (!settings.storagePublicBaseUrl.endsWith(u'/')) settings.storagePublicBaseUrl += u'/';
  return settings;
}

// Each value goes to a setter of the module that uses it. Guarded settings leave the module's
// present value alone when theirs is blank; the storefront domain, the storage prefix, the gateway
// record and the partner number are passed on unconditionally.
void applyDeploymentSettings(const DeploymentSettings& settings) {
  quelva::setStorefrontDomain(settings.storefrontDomain);
  quelva::setStoragePublicBaseUrl(settings.storagePublicBaseUrl);
  // A URL that cannot be parsed, for example one with the port "abc", is invalid and skipped, so
  // the module keeps the host it had.
  if (settings.noestApiHost.isValid() && !settings.noestApiHost.isEmpty()) setNoestApiHost(settings.noestApiHost);
  if (!settings.ecomanagerBaseUrl.isEmpty()) setEcomanagerDefaultBaseUrl(settings.ecomanagerBaseUrl);
  // Any value is kept: one that is no web address is refused when opened.
  if (!settings.noestWebAddress.isEmpty()) setNoestWebAddress(settings.noestWebAddress);
  if (!settings.privacyPolicyUrl.isEmpty()) setAiPrivacyPolicyUrl(settings.privacyPolicyUrl);
  if (settings.templateServiceUrl.isValid() && !settings.templateServiceUrl.isEmpty())
    TemplateService::setTemplateServiceUrl(settings.templateServiceUrl);
  if (settings.photoServiceUrl.isValid() && !settings.photoServiceUrl.isEmpty())
    setStickerPhotoServiceUrl(settings.photoServiceUrl);
  // Without the test, "--contact-email=" would replace the address with an empty one.
  if (!settings.contactAddress.isEmpty()) setPlatformContactAddress(settings.contactAddress);
  if (!settings.voiceSamplesUrl.isEmpty()) setVoiceSamplesHost(settings.voiceSamplesUrl);
  // Addresses that are no web addresses are refused where they are used.
  setTopUpGatewaySettings({settings.slickpayApiUrl, settings.slickpayToken, settings.supportChatUrl});
  if (settings.screenshotServiceUrl.isValid() && !settings.screenshotServiceUrl.isEmpty())
    LandingPageCard::setScreenshotServiceUrl(settings.screenshotServiceUrl);
  // No test for an empty text here, so a blank number reaches the setter as well.
  setPartnerSupportWhatsappNumber(settings.partnerWhatsappNumber);
  if (settings.orderdzServiceHost.isValid() && !settings.orderdzServiceHost.isEmpty())
    setOrderdzServiceHost(settings.orderdzServiceHost);
}

}  // namespace ravureda
