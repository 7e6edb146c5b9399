#pragma once
// The holder of the webhooks settings page: the page's busy flag, its error
// and the test under way, and every change the page makes. The error is kept
// as what failed and why (a FailureReason) and worded when the page shows it
// (failureText), so that a language switch words it again. Each change
// goes through the store's saver, applied to the webhooks record as the
// platform holds it just before the write; the page shows the store of the
// stores holder, which takes each saved change from the repository.
//
// Store changes do not overlap: the page shows only its loading logo while
// one runs. A test does not block the page; a new test replaces the marks of
// the one before it.

#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace ravureda {

class ReravuzaStoresBloc;

// What the page tried that failed: one of its changes, or a test.
enum class WebhooksStep { add, edit, remove, switchOne, enable, switchAll, removeAll, test };

struct WebhooksFailure {
  WebhooksStep step = WebhooksStep::add;
  FailureReason reason;
  friend bool operator==(const WebhooksFailure&, const WebhooksFailure&) = default;
};

struct WebhooksSettingsState {
  bool busy = false;                     // a store change is running
  std::optional<WebhooksFailure> error;  // the last failure, until dismissed or the next change
  bool testing = false;
  std::optional<QString> testingWebhookId;

  friend bool operator==(const WebhooksSettingsState&, const WebhooksSettingsState&) = default;
};

class WebhooksSettingsController final : public QObject {
  Q_OBJECT

 public:
  // Runs the test of a webhook; the platform's service unless a test gives
  // another.
  using TestRunner = std::function<QCoro::Task<quelva::WebhookTestResult>(QString storeId, quelva::WebhookConfig)>;
  // Shows a finished test's result, while the controller lives.
  using ResultShower = std::function<void(const quelva::WebhookConfig&, const quelva::WebhookTestResult&)>;

  // `holder` outlives the controller; `routeStoreId` is the store of the
  // page's address, which the test names.
  WebhooksSettingsController(ReravuzaStoresBloc& holder, QString routeStoreId, QObject* parent = nullptr);

  [[nodiscard]] const WebhooksSettingsState& state() const { return state_; }
  [[nodiscard]] ReravuzaStoresBloc& holder() const { return holder_; }
  void setTestRunner(TestRunner runner) { runTest_ = std::move(runner); }
  void setResultShower(ResultShower shower) { showResult_ = std::move(shower); }

  // The changes, on the store the stores holder shows now.
  void enable();
  void add(const quelva::WebhookDraft& draft);
  void edit(const quelva::WebhookConfig& webhook, const quelva::WebhookDraft& draft);
  void remove(const quelva::WebhookConfig& webhook);
  void setWebhookActive(const quelva::WebhookConfig& webhook, bool active);
  void setAllActive(bool active);
  void removeAll();
  // Tests the webhook as it is.
  void test(const quelva::WebhookConfig& webhook);
  // Switches the webhook on; only once the platform holds that, tests it.
  void activateAndTest(const quelva::WebhookConfig& webhook);
  void dismissError();
  // The failure in the interface language of the moment.
  [[nodiscard]] static QString failureText(const WebhooksFailure& failure);

 signals:
  void stateChanged();

 private:
  using Change = WebhooksStep;
  static QCoro::Task<bool> runChange(QPointer<WebhooksSettingsController> self, quelva::WebhookOperation operation,
                                     Change change);
  static QCoro::Task<void> runTestOf(QPointer<WebhooksSettingsController> self, quelva::WebhookConfig webhook);
  static QCoro::Task<void> runActivateAndTest(QPointer<WebhooksSettingsController> self,
                                              quelva::WebhookConfig webhook);
  void change(quelva::WebhookOperation operation, Change kind);
  void setState(WebhooksSettingsState state);

  ReravuzaStoresBloc& holder_;
  QString routeStoreId_;
  WebhooksSettingsState state_;
  TestRunner runTest_;
  ResultShower showResult_;
};

}  // namespace ravureda
