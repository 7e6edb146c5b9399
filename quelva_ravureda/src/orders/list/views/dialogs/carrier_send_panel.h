#pragma once
// The frame of the carriers' single send panels: a side panel (a sheet on
// narrow windows) around one carrier's form, with Cancel and the panel's
// own Save, which asks the panel's session to send and then closes the
// panel or keeps it open as the session's answer says.

#include <qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace ravureda {

class CarrierSendSession;
struct DispatchSendResult;
class DispatchSubmitButton;
class FormKey;
class PanelRoute;

class CarrierSendPanel final : public QWidget {
  Q_OBJECT

 public:
  using FormBuilder = std::function<QWidget*(FormKey& key)>;
  // Takes `session`. An empty `title` shows none.
  CarrierSendPanel(PanelRoute& route, CarrierSendSession* session, const QString& title, FormBuilder builder);

  [[nodiscard]] CarrierSendSession& session() const { return *session_; }
  [[nodiscard]] QWidget* formWidget() const { return form_; }
  [[nodiscard]] DispatchSubmitButton* saveButton() const { return save_; }

 private:
  static QCoro::Task<void> save(QPointer<CarrierSendPanel> self);

  QPointer<PanelRoute> route_;
  CarrierSendSession* session_;
  QWidget* form_ = nullptr;
  DispatchSubmitButton* save_ = nullptr;
};

// The end of a send panel's Save, for every carrier's panel: the snack bars
// and the closing that the session's `result` asks for. A send of unknown
// outcome is checked first (checkUnknownDispatch): the panel closes when the
// order shows its dispatch, `sendAgain` runs when the merchant asks to send
// it again, and the panel stays open otherwise.
QCoro::Task<void> endDispatchSave(QPointer<PanelRoute> route, QString orderId, DispatchSendResult result,
                                  std::function<QCoro::Task<DispatchSendResult>()> sendAgain);

// Shows the panel over `context`; none when `context` is gone. The panel's
// object name is `name`.
CarrierSendPanel* openCarrierSendPanel(QWidget* context, CarrierSendSession* session, const QString& name,
                                       const QString& title, CarrierSendPanel::FormBuilder builder);

}  // namespace ravureda
