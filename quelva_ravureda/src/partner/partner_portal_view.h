#pragma once
// The partner programme's screen at "/partner": the wallet card, the
// wallet actions the programme grants (deposit, send money), partner
// support over WhatsApp and the legal notice. It shows only while the
// loaded remote configuration has the feature "partnersProgram" active;
// it waits while the configuration is still loading and sends the user to
// "/" once a loaded one lacks the feature or has it off.

#include "quelva_ravureda/src/stores/views/widgets/wallet.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace QCoro {
template <typename T>
class Task;
}

namespace quelva {
struct AppConfig;
class UserRepository;
}  // namespace quelva

namespace ravureda {

class PageRegistry;
class UrlLauncher;

// The support number used when the feature names none: digits in
// international form, no plus sign. A deployment setting
// (--partner-whatsapp-number).
[[nodiscard]] QString partnerSupportWhatsappNumber();
void setPartnerSupportWhatsappNumber(const QString& number);

// The sub-switch `name` ("deposit", "send", "receive") of the feature
// "partnersProgram"; false without a configuration, the feature, its
// sub-switches, or for another name.
[[nodiscard]] bool isPartnerSubfeatureEnabled(const quelva::AppConfig* config, const QString& name);
// WhatsApp's click-to-chat link for the feature's number, else for the
// support number; the number is one percent-encoded path segment.
[[nodiscard]] QUrl partnerWhatsappUrl(const quelva::AppConfig* config);

// The body's layout at the available width (logical pixels).
struct PartnerPortalLayout {
  int columns = 1;
  int margin = 16;
  int contentWidth = 0;
  int cardWidth = 0;
};
[[nodiscard]] PartnerPortalLayout partnerPortalLayout(int width);

struct PartnerPortalServices {
  // The signed-in user and its changes (walletActive is not read); with
  // none the portal shows no approved user: its actions stay off.
  WalletSource source;
  // The top-up and send-money dialogs; each completes once it has closed.
  std::function<QCoro::Task<void>(QWidget* context)> topUp;
  std::function<QCoro::Task<bool>(QWidget* context)> sendMoney;
  // Reads the signed-in user again (its balance, its approval).
  std::function<QCoro::Task<void>()> refreshUser;
  std::function<void(const QString& location)> go;
  // Opens the WhatsApp links; outlives the view. Null where this machine
  // cannot open links: the support button then says so.
  UrlLauncher* launcher = nullptr;
  // The wallet card; WalletCard when unset.
  std::function<QWidget*()> walletCard;

  // The platform client's dialogs, `users` (outlives the view) to read the
  // user again, the host's links; the caller gives the source.
  [[nodiscard]] static PartnerPortalServices platform(std::function<void(const QString&)> go,
                                                      quelva::UserRepository& users);
};

class PartnerPortalView final : public QWidget {
  Q_OBJECT

 public:
  explicit PartnerPortalView(PartnerPortalServices services, QWidget* parent = nullptr);
  ~PartnerPortalView() override;

  // True while the progress shows in place of the content.
  [[nodiscard]] bool isWaiting() const;
  [[nodiscard]] bool isBusy() const { return busy_; }
  [[nodiscard]] QWidget* walletCard() const { return walletCard_; }
  [[nodiscard]] QWidget* pendingBanner() const { return banner_; }
  [[nodiscard]] QWidget* depositCard() const { return depositCard_; }
  [[nodiscard]] QWidget* sendCard() const { return sendCard_; }
  [[nodiscard]] QWidget* legalCard() const { return legalCard_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  [[nodiscard]] QPushButton* depositButton() const;
  [[nodiscard]] QPushButton* sendButton() const;
  [[nodiscard]] QToolButton* whatsappButton() const { return whatsapp_; }
  [[nodiscard]] QPushButton* bannerContactButton() const { return bannerContact_; }
  [[nodiscard]] QPushButton* legalContactButton() const { return legalContact_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The body's viewport: laid out again when the scroll bar takes or gives
  // back its width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] const quelva::AppConfig* config() const;
  void render();
  void relayout();
  void openWhatsapp();
  QCoro::Task<void> openDepositFlow();
  QCoro::Task<void> openSendMoneyFlow();
  void showError(std::exception_ptr error);

  PartnerPortalServices services_;
  bool busy_ = false;
  bool configWatched_ = false;
  bool redirectQueued_ = false;
  QStackedWidget* pages_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* walletCard_ = nullptr;
  QWidget* banner_ = nullptr;
  QBoxLayout* bannerLine_ = nullptr;
  QWidget* bannerGap_ = nullptr;
  QWidget* walletGap_ = nullptr;
  QWidget* cardsArea_ = nullptr;
  QGridLayout* cardsGrid_ = nullptr;
  QWidget* depositCard_ = nullptr;
  QWidget* sendCard_ = nullptr;
  QWidget* legalCard_ = nullptr;
  QToolButton* whatsapp_ = nullptr;
  QPushButton* bannerContact_ = nullptr;
  QPushButton* legalContact_ = nullptr;
};

void registerPartnerPortalPage(PageRegistry& pages, std::function<PartnerPortalServices()> services);

}  // namespace ravureda
