#pragma once
// The custom domain page: the store's own domain with its verification and
// removal, the setup panel that attaches one (enter the domain, publish the
// DNS records the platform asks for, check them), and the row that shows
// one DNS record with copy buttons. The requests are the domain holder's;
// the page and the panel draw its state and the open store.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace ravureda {

class ClipboardService;
class CustomDomainBloc;
class FormKey;
class FormTextField;
class PanelRoute;
struct CustomDomainNotice;

// The type in a small badge, then the host over the value (monospace, cut
// with an ellipsis), each with its copy button. An empty host or value
// shows "—" and its button is disabled. A copy puts the text on the
// clipboard and confirms with "Copy: <text>".
class DnsRecordTile final : public QWidget {
  Q_OBJECT

 public:
  DnsRecordTile(DnsRecord record, ClipboardService& clipboard, QWidget* parent = nullptr);

  [[nodiscard]] const DnsRecord& record() const { return record_; }
  [[nodiscard]] QToolButton* copyHostButton() const { return copyHost_; }
  [[nodiscard]] QToolButton* copyValueButton() const { return copyValue_; }

 private:
  void copy(const QString& text);

  DnsRecord record_;
  ClipboardService& clipboard_;
  QToolButton* copyHost_ = nullptr;
  QToolButton* copyValue_ = nullptr;
};

// Makes the domain holder of a store; the caller owns it.
using CustomDomainHolderFactory = std::function<std::unique_ptr<CustomDomainBloc>(const QString& storeId)>;

struct DomainSettingsServices {
  CustomDomainHolderFactory holders;
  ClipboardService* clipboard = nullptr;
};

// The three steps in a column; a step's header makes it current, and only
// the current step shows its content. The domain field is the panel's own;
// the rest is the holder's state.
class DomainSetupPanel final : public QWidget {
  Q_OBJECT

 public:
  // `initialName`, when not blank, fills the field and loads the domain's
  // status. `close` closes the panel.
  DomainSetupPanel(SettingsPageServices page, DomainSettingsServices services, QString storeId,
                   std::optional<QString> initialName, std::function<void()> close, QWidget* parent = nullptr);
  ~DomainSetupPanel() override;

  [[nodiscard]] CustomDomainBloc& holder() const { return *holder_; }
  [[nodiscard]] FormTextField* domainField() const { return field_; }
  // "Save domain": checks the field, then adds the trimmed domain.
  void submitDomain();

 private:
  void render();
  [[nodiscard]] QWidget* stepHeader(int index, const QString& title, bool reached, int mark);
  [[nodiscard]] QWidget* recordsStep();
  [[nodiscard]] QWidget* verifyStep();
  [[nodiscard]] QString liveDomain() const;
  void notify(const CustomDomainNotice& notice);

  SettingsPageServices page_;
  DomainSettingsServices services_;
  std::unique_ptr<CustomDomainBloc> holder_;
  std::function<void()> close_;
  FormKey* key_;
  QWidget* addStep_;
  FormTextField* field_ = nullptr;
  QPushButton* save_ = nullptr;
  QWidget* steps_ = nullptr;
  quint64 notified_ = 0;
  std::optional<QString> appliedName_;
};

// Opens the setup panel over `context` (a side panel from 500 wide, else a
// sheet); does not wait for it.
PanelRoute* openDomainSetupPanel(QWidget* context, SettingsPageServices page, DomainSettingsServices services,
                                 const QString& storeId, std::optional<QString> initialName);

// The store's domain in one row: its name (or the "Domain name" badge) and
// the seal when verified; "Check verification" while unverified, delete
// with a domain, and the setup panel without one. A tap opens the domain.
class DomainSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  DomainSettingsView(SettingsPageServices services, QString storeId, DomainSettingsServices domain,
                     QWidget* parent = nullptr);
  ~DomainSettingsView() override;

  [[nodiscard]] CustomDomainBloc& holder() const { return *holder_; }
  [[nodiscard]] const DomainSettingsServices& domainServices() const { return domain_; }
  void openSetupPanel();
  void verifyDomain();
  // Asks first; the removal starts on "Delete".
  void deleteDomain();
  // The removal itself, with "Update..." until its reply.
  void startRemoval();
  void openDomain();

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;

 private:
  void follow();

  DomainSettingsServices domain_;
  std::unique_ptr<CustomDomainBloc> holder_;
  quint64 notified_ = 0;
  std::optional<quint64> loadingSnack_;
  bool verifyingDrawn_ = false;
};

}  // namespace ravureda
