#pragma once
// The frame of the carriers' single send panels: a side panel (a sheet on
// narrow windows) around one carrier's form, with Cancel and the panel's
// own Save, which asks the panel's session to send and then closes the
// panel or keeps it open as the session's answer says.
//
// The panel follows a change of language by building its form anew: a
// carrier's form draws only what its session holds (the request as typed,
// the picks, the server's reply), so a form built afresh shows the same
// request in the new language, with its title and the ledger's note on the
// order worded again (the session keeps the note as what the ledger knows).
// A change that comes while a send runs waits for its end, so that Save is never pressable
// twice. A form that keeps state of its own in its widgets does not belong
// in this panel.

#include <qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace ravureda {

enum class AppLocale;
class CarrierSendSession;
struct DispatchSendResult;
class DispatchSubmitButton;
class FormKey;
class PanelRoute;

class CarrierSendPanel final : public QWidget {
  Q_OBJECT

 public:
  using FormBuilder = std::function<QWidget*(FormKey& key)>;
  // The title in the language of the moment; none: the form shows no title.
  using Title = std::function<QString()>;
  // Takes `session`.
  CarrierSendPanel(PanelRoute& route, CarrierSendSession* session, Title title, FormBuilder builder);

  [[nodiscard]] CarrierSendSession& session() const { return *session_; }
  [[nodiscard]] QWidget* formWidget() const { return form_; }
  [[nodiscard]] DispatchSubmitButton* saveButton() const { return save_; }

 private:
  static QCoro::Task<void> save(QPointer<CarrierSendPanel> self);
  // Builds the form and its shell, replacing the ones shown.
  void build();

  QPointer<PanelRoute> route_;
  CarrierSendSession* session_;
  Title title_;
  FormBuilder builder_;
  QWidget* shell_ = nullptr;
  // The language the form is built in.
  AppLocale builtIn_{};
  bool rebuildAfterSend_ = false;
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
                                       CarrierSendPanel::Title title, CarrierSendPanel::FormBuilder builder);

}  // namespace ravureda
