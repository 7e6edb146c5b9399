#pragma once
// The wallet's entry points: the balance badge of the store shell's app bar
// and the wallet card with its quick actions (deposit, receive code, scan
// and send). Both take no room unless the remote feature "wallet" is on, and
// both follow the signed-in user's record as the session announces it.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace QCoro {
template <typename T>
class Task;
}

namespace quelva {
class CancelToken;
struct Deposit;
struct Transfer;
struct User;
template <typename T>
struct ListResponse;
}

namespace ravureda {

class LineIconWidget;

// What the badge and the card read of the platform, given by whoever builds
// them; with none they stay hidden.
struct WalletSource {
  std::function<bool()> walletActive;
  // The signed-in user; null when nobody is signed in.
  std::function<const quelva::User*()> user;
  // Calls `changed` on every change of the session while `context` lives.
  std::function<void(QObject* context, std::function<void()> changed)> watch;
};

class WalletBadge final : public QWidget {
  Q_OBJECT

 public:
  // `onTap` runs on a tap with the badge as context (the wallet sheet).
  WalletBadge(std::function<void(QWidget* context)> onTap, WalletSource source, QWidget* parent = nullptr);

  [[nodiscard]] QString balanceText() const;
  // The circle and icon are muted at a balance of 0 or below.
  [[nodiscard]] bool isMuted() const { return muted_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void render();

  std::function<void(QWidget*)> onTap_;
  WalletSource source_;
  QWidget* pill_ = nullptr;
  QWidget* circle_ = nullptr;
  LineIconWidget* icon_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* balance_ = nullptr;
  bool muted_ = false;
};

struct WalletCardActions {
  // The deposit button; showPaymentMethodDialog when unset.
  std::function<void(QWidget* context)> deposit;
  // The receive button, with the user's id; showWalletReceiveQRCode when unset.
  std::function<void(QWidget* context, const QString& userId)> receive;
  // The scan button; scanAndSendMoney when unset.
  std::function<void(QWidget* context)> scan;
};

class WalletCard final : public QWidget {
  Q_OBJECT

 public:
  // `onTap` (may be unset) runs on a tap on the card itself.
  WalletCard(std::function<void()> onTap, WalletCardActions actions, WalletSource source, QWidget* parent = nullptr);

  [[nodiscard]] QString balanceText() const;
  [[nodiscard]] QString nameText() const;
  [[nodiscard]] QToolButton* depositButton() const { return deposit_; }
  [[nodiscard]] QToolButton* receiveButton() const { return receive_; }
  [[nodiscard]] QToolButton* scanButton() const { return scan_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void render();
  void showPhoto(const std::optional<QString>& url);

  std::function<void()> onTap_;
  WalletCardActions actions_;
  WalletSource source_;
  QWidget* body_ = nullptr;
  QLabel* balance_ = nullptr;
  QLabel* avatar_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* email_ = nullptr;
  QToolButton* deposit_ = nullptr;
  QToolButton* receive_ = nullptr;
  QToolButton* scan_ = nullptr;
  QString userId_;
  QString photoUrl_;
};

// What the wallet sheet asks and opens, given by whoever opens it: the
// transfers and deposits (a list without its loader stays empty), the
// top-up dialog and the send-money dialog (a button without its dialog is
// off).
struct WalletSheetServices {
  WalletSource source;
  std::function<QCoro::Task<quelva::ListResponse<quelva::Transfer>>(qint64 page, QString userId,
                                                                    quelva::CancelToken token)>
      transfers;
  std::function<QCoro::Task<quelva::ListResponse<quelva::Deposit>>(qint64 page, QString userId,
                                                                   quelva::CancelToken token)>
      deposits;
  std::function<QCoro::Task<void>(QWidget* context)> topUp;
  std::function<QCoro::Task<bool>(QWidget* context)> sendMoney;
};

template <typename T>
class RecordListModel;

// The signed-in user's wallet: the card, Deposit and Send, and the
// transfers and deposits, 15 a page with Load More. Both lists start from
// page 1 again after either dialog closes.
class WalletSheet final : public QWidget {
  Q_OBJECT

 public:
  WalletSheet(QString userId, WalletSheetServices services, QWidget* parent = nullptr);
  ~WalletSheet() override;

  [[nodiscard]] WalletCard* card() const { return card_; }
  [[nodiscard]] QPushButton* depositButton() const { return deposit_; }
  [[nodiscard]] QPushButton* sendButton() const { return send_; }
  [[nodiscard]] QTabBar* tabs() const { return tabs_; }
  [[nodiscard]] RecordListModel<quelva::Transfer>& transfers() const { return *transfers_; }
  [[nodiscard]] RecordListModel<quelva::Deposit>& deposits() const { return *deposits_; }
  // The Load More button of the transfers (0) or deposits (1) page.
  [[nodiscard]] QPushButton* loadMoreButton(int tab) const;
  // What the page shows: "progress", "list" or "empty".
  [[nodiscard]] QString shownState(int tab) const;

  // The row texts: the sign and the amount, the sign in front of the figure
  // also in a right-to-left row.
  [[nodiscard]] static QString transferAmountText(const quelva::Transfer& transfer, const QString& userId);
  [[nodiscard]] static QString depositAmountText(const quelva::Deposit& deposit);

 private:
  struct Page;
  void reloadBoth();
  void renderPage(int tab);
  QCoro::Task<void> openDeposit();
  QCoro::Task<void> openSend();

  QString userId_;
  WalletSheetServices services_;
  WalletCard* card_ = nullptr;
  QPushButton* deposit_ = nullptr;
  QPushButton* send_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  RecordListModel<quelva::Transfer>* transfers_ = nullptr;
  RecordListModel<quelva::Deposit>* deposits_ = nullptr;
  std::unique_ptr<Page> pageOf_[2];
  bool dialogOpen_ = false;
};

// Opens the wallet sheet over `context` (a side panel from 500 wide, else a
// sheet) when someone is signed in and the feature "wallet" is on; does not
// wait for it.
void showWalletSheet(QWidget* context, WalletSheetServices services);

// The app bars' badge over the source of `services`: a tap opens the wallet
// sheet over it.
[[nodiscard]] WalletBadge* makeAppBarWalletBadge(WalletSheetServices services, QWidget* parent = nullptr);

}  // namespace ravureda
