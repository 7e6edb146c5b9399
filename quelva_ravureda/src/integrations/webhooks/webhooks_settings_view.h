#pragma once
// The webhooks settings page of a store: the header, the count and add row,
// one card per webhook (or the empty state), the switch of the whole
// integration and the danger zone; the loading logo alone while the stores
// holder shows no store or a change runs. It draws the store of the stores
// holder and the state of its controller, and turns presses into the
// controller's changes.
//
// The webhook cards are one painted list: a changed store changes only the
// rows whose webhook (or whose enabling) changed, an added webhook inserts
// one row and a removed one drops its row.

#include "quelva/integrations/webhooks_integration.h"

#include <QList>
#include <QListView>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quelva {
struct WebhookTestResult;
}  // namespace quelva

namespace ravureda {

class FormDialog;
class IconDialog;
class PageRegistry;
class ReravuzaStoresBloc;
class WebhookCardDelegate;
class UnreadableRecordsView;
class WebhookCardList;
class WebhooksSettingsController;
template <typename T>
class RecordListModel;

// The open part of a webhook's card, below its painted head: the webhook's
// switch, secret mark, notice and its test, edit and delete buttons.
class WebhookCardBody final : public QWidget {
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

  WebhookCardBody(const quelva::WebhookConfig& webhook, Look look, Actions actions, QWidget* parent = nullptr);
  ~WebhookCardBody() override;

  // Builds again only when the webhook or the look changed.
  void setWebhook(const quelva::WebhookConfig& webhook, Look look);
  [[nodiscard]] const quelva::WebhookConfig& webhook() const;

 private:
  void build();

  struct Data;
  std::unique_ptr<Data> data_;
  Look look_;
  Actions actions_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

// One row of the webhook list: the webhook and how its card looks. `key`
// tells the rows apart: the webhook's id, with its repeat count after a
// repeated id.
struct WebhookCardRow {
  QString key;
  quelva::WebhookConfig webhook;
  WebhookCardBody::Look look;
  friend bool operator==(const WebhookCardRow&, const WebhookCardRow&) = default;
};

// The webhook cards as one painted list, as tall as its rows (it scrolls
// with the page): each collapsed card is painted (the active mark, the name
// and its badges, the address, the event chips, the fold mark); a press on
// a card's head (or Enter or Space on the current card) opens it, and only
// the open card holds widgets, its body. A store may hold hundreds of
// webhooks, and a widget tree per card made every change lay out them all.
class WebhookCardList final : public QListView {
 public:
  explicit WebhookCardList(QWidget* parent = nullptr);
  ~WebhookCardList() override;

  // The rows in step with `rows`: changed rows change, new ones are
  // inserted and gone ones dropped; the open card follows its webhook.
  void setRows(const QList<WebhookCardRow>& rows);
  void setActions(WebhookCardBody::Actions actions);

  [[nodiscard]] int count() const;
  // The webhook of a row (which must exist).
  [[nodiscard]] const quelva::WebhookConfig& webhookAt(int row) const;
  // Opens the card of a row and closes any other; gives its body, null for
  // no such row.
  WebhookCardBody* expand(int row);
  void collapse();
  // The open card's row, -1 when none is open.
  [[nodiscard]] int expandedRow() const;
  [[nodiscard]] WebhookCardBody* expandedBody() const { return body_; }
  // Where a row's head is in the viewport (a press there opens or closes
  // the card); empty for no such row.
  [[nodiscard]] QRect headRect(int row) const;
  // What the head of a row shows: its badges' texts, and whether its mark
  // is lit (the webhook and the integration on).
  [[nodiscard]] QStringList badgesAt(int row) const;
  [[nodiscard]] bool isLiveAt(int row) const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void updateGeometries() override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class WebhookCardDelegate;
  void toggle(int row);
  void followOpenRow();
  // The open body's height at the list's width; emits the open row's size
  // change when it differs from the one laid out.
  void measureBody();
  [[nodiscard]] int rowsHeight() const;

  RecordListModel<WebhookCardRow>* model_;
  WebhookCardDelegate* delegate_;
  WebhookCardBody::Actions actions_;
  QString openKey_;
  QPointer<WebhookCardBody> body_;
  int bodyHeight_ = 0;
  int laidOutHeight_ = -1;
  int pressedHead_ = -1;
};

class WebhooksSettingsView final : public QWidget {
  Q_OBJECT

 public:
  // `holder` outlives the page; `storeId` is the store of the address.
  WebhooksSettingsView(ReravuzaStoresBloc& holder, QString storeId, QWidget* parent = nullptr);
  ~WebhooksSettingsView() override;

  [[nodiscard]] WebhooksSettingsController& controller() const { return *controller_; }
  // The list of the webhook cards shown now, in list order.
  [[nodiscard]] WebhookCardList* cards() const { return cards_; }
  // Draws the holder's store and the controller's state again.
  void render();

 private:
  void renderContent();
  void syncCards(const QList<quelva::WebhookConfig>& webhooks, bool integrationOn);
  [[nodiscard]] WebhookCardBody::Actions cardActions();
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
  WebhookCardList* cards_;
  QWidget* emptyCard_;
  UnreadableRecordsView* unreadable_;
  QWidget* allSwitchIcon_ = nullptr;
  QWidget* allSwitchCard_;
  QLabel* allSwitchTitle_;
  QLabel* allSwitchSubtitle_;
  class ToggleSwitch* allSwitch_;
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
