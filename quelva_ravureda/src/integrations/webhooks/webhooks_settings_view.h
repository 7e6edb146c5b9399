#pragma once
// The webhooks settings page of a store: the header, the count and add row,
// one card per webhook (or the empty state), the switch of the whole
// integration and the danger zone; the loading logo alone while the stores
// holder shows no store or a change runs. It draws the store of the stores
// holder and the state of its controller, and turns presses into the
// controller's changes.
//
// The webhook cards stay while their webhooks stay: a changed store redraws
// only the cards whose webhook (or whose enabling) changed.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quelva {
struct WebhookConfig;
struct WebhookDraft;
struct WebhookTestResult;
}  // namespace quelva

namespace ravureda {

class FormDialog;
class IconDialog;
class PageRegistry;
class ReravuzaStoresBloc;
class WebhookCard;
class WebhooksSettingsController;

class WebhooksSettingsView final : public QWidget {
  Q_OBJECT

 public:
  // `holder` outlives the page; `storeId` is the store of the address.
  WebhooksSettingsView(ReravuzaStoresBloc& holder, QString storeId, QWidget* parent = nullptr);
  ~WebhooksSettingsView() override;

  [[nodiscard]] WebhooksSettingsController& controller() const { return *controller_; }
  // The cards shown now, in list order.
  [[nodiscard]] QList<WebhookCard*> cards() const;
  // Draws the holder's store and the controller's state again.
  void render();

 private:
  void renderContent();
  void syncCards(const QList<quelva::WebhookConfig>& webhooks, bool integrationOn);
  void askDeleteAll();

  ReravuzaStoresBloc& holder_;
  QString storeId_;
  WebhooksSettingsController* controller_;
  QWidget* loading_;
  QWidget* appBar_;
  QScrollArea* scroll_;
  QWidget* errorCard_;
  QLabel* errorText_;
  QWidget* headerIcon_ = nullptr;
  QWidget* headerCard_;
  QPushButton* enableButton_;
  QWidget* record_;  // everything shown only while the store has the record
  QLabel* countTitle_;
  QLabel* offBadge_;
  QVBoxLayout* cardsColumn_;
  QList<WebhookCard*> cards_;
  QWidget* emptyCard_;
  QWidget* allSwitchIcon_ = nullptr;
  QWidget* allSwitchCard_;
  QLabel* allSwitchTitle_;
  QLabel* allSwitchSubtitle_;
  class ToggleSwitch* allSwitch_;
};

// The card of one webhook: collapsed at first; a press on its head opens
// its switch, secret mark, notice and buttons.
class WebhookCard final : public QWidget {
  Q_OBJECT

 public:
  struct Look {
    bool integrationOn = false;
    bool busy = false;           // a store change runs
    bool testingThis = false;    // this webhook's test runs
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Actions {
    std::function<void(const quelva::WebhookConfig&, bool)> setActive;
    std::function<void(const quelva::WebhookConfig&)> test;
    std::function<void(const quelva::WebhookConfig&)> edit;
    std::function<void(const quelva::WebhookConfig&)> remove;
  };

  WebhookCard(const quelva::WebhookConfig& webhook, Look look, Actions actions, QWidget* parent = nullptr);
  ~WebhookCard() override;

  // Redraws only when the webhook or the look changed.
  void setWebhook(const quelva::WebhookConfig& webhook, Look look);
  [[nodiscard]] const quelva::WebhookConfig& webhook() const;
  [[nodiscard]] bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void build();

  struct Data;
  std::unique_ptr<Data> data_;
  Look look_;
  Actions actions_;
  bool expanded_ = false;
  QVBoxLayout* column_;
  QWidget* body_ = nullptr;
};

// The add dialog (no webhook) or the edit dialog of `webhook` over
// `context`: the name, address and secret fields and the event boxes; its
// confirming button closes it at once and hands the draft to `save`.
FormDialog* showWebhookDialog(QWidget* context, const std::optional<quelva::WebhookConfig>& webhook,
                              std::function<void(const quelva::WebhookDraft&)> save);

// The result of a test of `webhook`.
IconDialog* showWebhookTestResult(QWidget* context, const quelva::WebhookConfig& webhook,
                                  const quelva::WebhookTestResult& result);

// Registers "WebhooksSettingsView" for its route.
void registerWebhooksSettingsView(PageRegistry& pages, ReravuzaStoresBloc& stores);

}  // namespace ravureda
