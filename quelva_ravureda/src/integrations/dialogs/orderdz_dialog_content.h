#pragma once
// The OrderDZ settings form: the service's API address and the merchant's
// token, the integration's switch and automatic sending. It keeps its edits
// to itself and saves nothing: the panel that hosts it reads the record it
// makes once its fields pass their checks.

#include "quelva/integrations/carrier_integrations.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace ravureda {

class FormKey;
class FormTextField;
class ToggleSwitch;

// The host of the OrderDZ service, a deployment setting; the order
// endpoint lies under it.
[[nodiscard]] QUrl orderdzServiceHost();
void setOrderdzServiceHost(const QUrl& host);
// Where the service takes the platform's orders: the host and
// "/api/v1/quelva/order"; the form's address when the store names none.
[[nodiscard]] QString orderdzDefaultEndpoint();

class OrderdzDialogContent final : public QWidget {
  Q_OBJECT

 public:
  // Starts from the store's record; without one, the default address, no
  // token and both switches on. The fields check through `key`.
  OrderdzDialogContent(const std::optional<quelva::OrderdzDeliveryIntegration>& integration, FormKey& key,
                       QWidget* parent = nullptr);

  // The record to save: the address and the token trimmed, empty metadata.
  [[nodiscard]] quelva::OrderdzDeliveryIntegration integration() const;

  [[nodiscard]] FormTextField* urlField() const { return url_; }
  [[nodiscard]] FormTextField* tokenField() const { return token_; }
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }
  [[nodiscard]] ToggleSwitch* autoSendSwitch() const { return autoSend_; }

 private:
  FormTextField* url_;
  FormTextField* token_;
  ToggleSwitch* active_;
  ToggleSwitch* autoSend_;
};

}  // namespace ravureda
