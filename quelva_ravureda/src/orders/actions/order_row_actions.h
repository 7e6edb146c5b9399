#pragma once
// The row-action menu of one order: which entries it shows for the store,
// the addresses it opens, and the operations behind its entries.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
class HttpClient;
class OrderRepository;
struct Order;
struct OrderUpdate;
struct Store;
enum class OrderStatus;
}  // namespace quelva

namespace ravureda {

class ClipboardService;
class FormDialog;
class MenuController;
class UrlLauncher;

enum class OrderMenuEntry {
  sendSms,
  callCustomer,
  copyPhoneNumber,
  divider,
  createPaymentLink,
  sendMetaPixelEvent,
  sendTiktokPixelEvent,
  carrierSection,
  edit,
  deleteOrder,
  copyOrderNumber,
};

// The entries top to bottom; those whose store condition fails take no
// room, while every divider stays.
[[nodiscard]] QList<OrderMenuEntry> orderMenuEntries(const quelva::Order& order, const quelva::Store* store);

// "tel:" and the phone, percent-encoded.
[[nodiscard]] QUrl telAddress(const QString& phone);
// "sms:" and the recipients (each percent-encoded) joined by ",", then
// "?body=" and the text encoded as a URI component.
[[nodiscard]] QUrl smsAddress(const QStringList& recipients, const QString& body);
// The message the SMS dialog starts with: thanks, the status name and the
// order's tracking page under the API's host.
[[nodiscard]] QString initialSmsText(const quelva::Order& order, const QUrl& apiHost);
inline constexpr int kSmsMaxLength = 160;

// What the status menu adds to the order's current status when a carrier
// holds the order: a line break and the carrier's name; empty otherwise.
[[nodiscard]] QString orderIntegrationSuffix(const quelva::Order& order, quelva::OrderStatus status);

// The status menu's changes: the order's store plus the one field.
[[nodiscard]] quelva::OrderUpdate statusChangeUpdate(const quelva::Order& order, quelva::OrderStatus status);
[[nodiscard]] quelva::OrderUpdate customStatusChangeUpdate(const quelva::Order& order, const QString& customStatus);

// What the menu needs of the screen. The references outlive the menu.
struct OrderRowActionInputs {
  quelva::OrderRepository* orders = nullptr;
  quelva::HttpClient* http = nullptr;
  UrlLauncher* launcher = nullptr;
  ClipboardService* clipboard = nullptr;
  // Scheme and host of the platform API, for the tracking link.
  QUrl apiHost;
  // The current store; null when none is current.
  std::function<const quelva::Store*()> store;
  // Goes to the order's edit page (the current path + "/" + id).
  std::function<void(const QString& orderId)> editOrder;
  // The pixel dialogs of the marketing integrations.
  std::function<void(QWidget* context, const quelva::Order&, const quelva::Store&)> sendMetaPixelEvent;
  std::function<void(QWidget* context, const quelva::Order&, const quelva::Store&)> sendTiktokPixelEvent;
  // The carrier entries of the menu; none gives an empty section.
  std::function<QList<QWidget*>(const quelva::Order&, std::function<void()> closeMenu)> carrierSection;
};

// The operations of the entries, each on the screen's `context`.
class OrderRowActions final {
 public:
  OrderRowActions(QWidget* context, OrderRowActionInputs inputs);

  void callCustomer(const quelva::Order& order) const;
  void copyPhoneNumber(const quelva::Order& order) const;
  void copyOrderNumber(const quelva::Order& order) const;
  // The SMS dialog; its send step opens the "sms:" address.
  FormDialog* showSendSmsDialog(const quelva::Order& order) const;
  // The confirmation; its step waits a second, deletes and reports. The
  // row leaves the list with the realtime deletion.
  FormDialog* showDeleteOrderDialog(const quelva::Order& order) const;
  // Asks the platform for the payment page and shows it in a dialog.
  QCoro::Task<void> createPaymentLink(quelva::Order order) const;

  [[nodiscard]] const OrderRowActionInputs& inputs() const { return inputs_; }
  [[nodiscard]] QWidget* context() const { return context_; }

 private:
  QWidget* context_;
  OrderRowActionInputs inputs_;
};

// The icon button of the action column and its menu.
class OrderRowMenuButton final : public QWidget {
  Q_OBJECT
 public:
  OrderRowMenuButton(const quelva::Order& order, OrderRowActions actions, QWidget* parent = nullptr);
  ~OrderRowMenuButton() override;

  [[nodiscard]] MenuController& controller() const { return *controller_; }
  // The entry buttons by their object names ("sendSms", "copyOrderNumber" ...).
  [[nodiscard]] QWidget* menuContent() const { return content_; }

 private:
  MenuController* controller_;
  QWidget* content_ = nullptr;
};

}  // namespace ravureda
