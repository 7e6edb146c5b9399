#pragma once
// The addresses that belong to the deployment rather than to the code: the
// platform's host (its API under "/v1", the realtime service at its root, the
// update service beside it), the domain the storefronts are served under, and
// the public prefix of stored files. Each is taken from the command line,
// else from the environment, else from the build's CMake cache.

#include <QString>
#include <QUrl>

class QCommandLineParser;
class QProcessEnvironment;

namespace ravureda {

struct DeploymentSettings {
  QUrl apiHost;                  // scheme and host, no path
  QString storefrontDomain;      // stores are served at <slug>.<domain>
  QString storagePublicBaseUrl;  // absolute, ends with "/"
  QUrl noestApiHost;             // Noest's public API, where its fee list is read
  QString ecomanagerBaseUrl;     // where a new Ecomanager connection starts
  QUrl noestWebAddress;          // Noest's web application ("Open (Noest)")
  QString privacyPolicyUrl;      // the platform's privacy page, shown before the AI tools
  QUrl templateServiceUrl;       // the host of the storefront template's schema and defaults
  QUrl photoServiceUrl;          // the sticker library's placeholder photos ("/id/<n>/<w>/<h>")
  QString contactAddress;        // the platform's contact e-mail address (mail links)
  QString voiceSamplesUrl;       // the speech service's public host of the voices' sample clips
  QUrl slickpayApiUrl;           // the CCP card-payment gateway's API, "/api/v2" included
  QUrl supportChatUrl;           // the platform's support chat, opened after a manual top-up
  // The platform's token at the CCP gateway: only ever from the environment
  // (QUELVA_SLICKPAY_TOKEN), never built in, never on the command line, never logged.
  QString slickpayToken;
  QUrl screenshotServiceUrl;     // the web-page screenshot service of the landing-page cards
  QString partnerWhatsappNumber; // partner support's WhatsApp number when the programme names none
  QUrl orderdzServiceHost;       // the OrderDZ service, whose order endpoint a new connection starts with

  // The build's values: QUELVA_API_HOST, QUELVA_STOREFRONT_DOMAIN and
  // QUELVA_STORAGE_PUBLIC_URL of the CMake cache.
  [[nodiscard]] static DeploymentSettings defaults();
};

// --api-host, --storefront-domain, --storage-url, --noest-host,
// --ecomanager-url, --noest-web-url, --privacy-url, --template-service-url,
// --photo-service-url, --contact-email, --voice-samples-url,
// --slickpay-api-url, --support-chat-url, --screenshot-service-url and
// --partner-whatsapp-number, --orderdz-host; the
// environment's QUELVA_API_HOST, QUELVA_STOREFRONT_DOMAIN,
// QUELVA_STORAGE_PUBLIC_URL, QUELVA_NOEST_HOST, QUELVA_ECOMANAGER_URL,
// QUELVA_NOEST_WEB_URL, QUELVA_PRIVACY_URL, QUELVA_TEMPLATE_SERVICE_URL,
// QUELVA_PHOTO_SERVICE_URL, QUELVA_CONTACT_EMAIL, QUELVA_VOICE_SAMPLES_URL,
// QUELVA_SLICKPAY_API_URL, QUELVA_SUPPORT_CHAT_URL,
// QUELVA_SCREENSHOT_SERVICE_URL, QUELVA_PARTNER_WHATSAPP_NUMBER,
// QUELVA_ORDERDZ_HOST, and the
// gateway token QUELVA_SLICKPAY_TOKEN.
void addDeploymentOptions(QCommandLineParser& parser);
[[nodiscard]] DeploymentSettings readDeploymentSettings(const QCommandLineParser& parser,
                                                        const QProcessEnvironment& environment);

// Gives the platform client the storefront domain and the storage prefix,
// and the carrier settings their hosts; before anything builds an address
// from them.
void applyDeploymentSettings(const DeploymentSettings& settings);

}  // namespace ravureda
