#pragma once
// The frame the single-topic settings pages share: the loading logo while
// the stores holder has no open store; otherwise a bar (back, title, an
// optional action) over a scrolling column at most 600 wide holding one
// card, whose rows the page draws again from the open store on every state
// of the holder and on every change of language. Also the rows of that card
// and the delete confirmation that stays busy while its save runs.

#include "quelva_ravureda/src/integrations/integration_saver.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>


class QFont;
class QHBoxLayout;
class QVariant;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quelva {
class StoreRepository;
struct Store;
}

namespace ravureda {

class FormDialog;
class SettingsRowList;
struct SettingsListRow;
struct SettingsRowAction;
class QuelvaAnimatedLogo;
class ReravuzaStoresBloc;
class UrlLauncher;
enum class LineIcon;

// The settings pages' column: as wide as the window allows, up to 600,
// centred, with 16 around it, inside `body`; the caller fills `content`.
struct SettingsCentredColumn {
  QWidget* body = nullptr;
  QVBoxLayout* content = nullptr;
};
[[nodiscard]] SettingsCentredColumn settingsCentredColumn();

// That column in a scroll area of its own.
struct SettingsScrollColumn {
  QScrollArea* scroll = nullptr;
  QVBoxLayout* content = nullptr;
};
[[nodiscard]] SettingsScrollColumn settingsScrollColumn();

// What a settings page needs of the application.
struct SettingsPageServices {
  ReravuzaStoresBloc* stores = nullptr;
  IntegrationSaver* saver = nullptr;
  UrlLauncher* urls = nullptr;
  std::function<void()> back;
  // The signed-in user's id (none when nobody is signed in) and the stores
  // repository, for the pages that ask more of the platform than a save.
  std::function<std::optional<QString>()> signedInUserId;
  quelva::StoreRepository* repository = nullptr;
};

class SettingsPageFrame : public QWidget {
  Q_OBJECT

 public:
  // `title` is read again on every language change.
  SettingsPageFrame(SettingsPageServices services, QString storeId, std::function<QString()> title,
                    QWidget* parent = nullptr);
  ~SettingsPageFrame() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  [[nodiscard]] const SettingsPageServices& services() const { return services_; }
  // The open store; none while the holder has none.
  [[nodiscard]] std::optional<quelva::Store> openStore() const;
  [[nodiscard]] QuelvaAnimatedLogo* loadingLogo() const { return loading_; }
  // The card's rows, rebuilt by each render.
  [[nodiscard]] QWidget* cardContent() const { return cardContent_; }
  [[nodiscard]] QPushButton* barAction() const { return action_; }

  // Sends `build`'s update through the save path; the failure travels to the
  // caller (the form dialogs show it inside themselves).
  QCoro::Task<quelva::Store> save(IntegrationSaver::UpdateBuilder build);
  // The same for an action without a form: a failure shows as the error
  // snack; true when saved.
  QCoro::Task<bool> saveReporting(IntegrationSaver::UpdateBuilder build);

 protected:
  // The bar's action: a text button with an icon (the pages that add rows).
  void setBarAction(LineIcon icon, std::function<QString()> label, std::function<void()> onPressed);
  // The page card's fill, read at each drawing; the theme's card colour
  // without one.
  void setCardColor(std::function<QColor()> color) { cardColor_ = std::move(color); }
  // Draws the rows of the open store into `card`, which is empty.
  virtual void renderStore(const quelva::Store& store, QVBoxLayout& card) = 0;
  // Cards of their own above the page's card, added to the empty `column`.
  virtual void renderCardsAbove(const quelva::Store& store, QVBoxLayout& column) {
    Q_UNUSED(store);
    Q_UNUSED(column);
  }
  // Views of their own below the page's card, added after it.
  virtual void renderCardsBelow(const quelva::Store& store, QVBoxLayout& column) {
    Q_UNUSED(store);
    Q_UNUSED(column);
  }
  // Draws the page again from the holder's state; unless forced, only when
  // the open store changed since the last drawing.
  void render(bool force = true);

 private:
  SettingsPageServices services_;
  QString storeId_;
  QuelvaAnimatedLogo* loading_;
  QWidget* page_;
  QLabel* title_;
  QHBoxLayout* bar_ = nullptr;
  QPushButton* action_ = nullptr;
  QWidget* cardContent_ = nullptr;
  QVBoxLayout* cardHolder_;
  std::function<QColor()> cardColor_;
  // The store the rows were drawn from.
  std::unique_ptr<quelva::Store> drawn_;
};

// A page over one list of the store (contacts, branches): "Add" in the bar
// opens the add dialog, and each row has its edit dialog and its delete
// confirmation. A row names the entry at its position when the page was
// drawn (see rowEntryIndex).
class SettingsListPage : public SettingsPageFrame {
  Q_OBJECT

 public:
  // The add dialog (no row) or the edit dialog of the row at `row`; null
  // without an open store or such a row.
  virtual FormDialog* openEntryDialog(std::optional<qsizetype> row) = 0;
  // The delete confirmation of the row at `row`.
  virtual void confirmEntryDeletion(qsizetype row) = 0;

 protected:
  SettingsListPage(SettingsPageServices services, QString storeId, std::function<QString()> title,
                   QWidget* parent = nullptr);

  enum class ActionOrder { editFirst, deleteFirst };
  // The card's painted rows, named `objectName`: each row's "edit" and
  // "delete" open that row's dialog and confirmation.
  [[nodiscard]] SettingsRowList* entryRows(QList<SettingsListRow> rows, const QString& objectName);
  // A row's "edit" and "delete" buttons in the current language.
  [[nodiscard]] static QList<SettingsRowAction> entryActions(ActionOrder order);
};

// The save of a page's form dialog: `build`'s update through the page's save
// path; the dialog's value when saved, the failure to the dialog otherwise.
QCoro::Task<QVariant> saveSettingsDialog(QPointer<SettingsPageFrame> page, IntegrationSaver::UpdateBuilder build);

// One row of a settings card: the leading view, the title view above the
// subtitle, the trailing views; a tap on the row runs `onTap` when given.
// Takes the widgets.
[[nodiscard]] QWidget* settingsRow(QWidget* leading, QWidget* title, const QString& subtitle,
                                   QList<QWidget*> trailing = {}, std::function<void()> onTap = {});
// The divider between rows, indented 48 from the start side.
[[nodiscard]] QWidget* settingsRowDivider();
// A leading icon of a row.
[[nodiscard]] QWidget* settingsRowIcon(LineIcon icon);
// A round icon button of a row's trailing side.
[[nodiscard]] QToolButton* settingsRowButton(LineIcon icon, const QString& objectName, const QString& tooltip,
                                             std::function<void()> onPressed);

// A row's deletion (or another save without a form) from a page that may
// have closed meanwhile: a failure shows as the error snack; true when saved.
QCoro::Task<bool> deleteSettingsRow(QPointer<SettingsPageFrame> page, IntegrationSaver::UpdateBuilder build);

// The delete confirmation of a list page: "Cancel" and "Delete". Pressing
// "Delete" runs `remove` with both buttons disabled, so a second press sends
// nothing; the dialog closes when it succeeds and stays open (buttons back)
// when it fails. Returns at once.
void confirmSettingsDeletion(QWidget* context, const QString& title, const QString& text,
                             std::function<QCoro::Task<bool>()> remove);

}  // namespace ravureda
