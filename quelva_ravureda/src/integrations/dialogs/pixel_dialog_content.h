#pragma once
// The settings form of the store's Meta or TikTok pixels: the pixel list
// (each added and edited in a small dialog, removed after a question), the
// events reported for orders and for draft orders, where the events are sent
// from, and the switch. It keeps its edits to itself and saves nothing: the
// panel that hosts it reads the record it makes. The Meta form has a place
// at its top for the ad account's connection card. Its texts follow a change
// of language in place (bindTexts), the menus' entries and chosen values
// with them; the pixels, the events, the mode and the switch stay as chosen,
// and the pixel dialog keeps what was typed.

#include "quelva/integrations/pixel_integrations.h"

#include <QList>
#include <QListView>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class FormDialog;
class MenuController;
class PixelEntryDelegate;
class ToggleSwitch;
template <typename T>
class RecordListModel;

enum class PixelPlatform { meta, tiktok };

// One pixel as the form edits it: Meta's key or TikTok's access token is its
// secret. A stored pixel's members that this program does not model go back
// with it.
struct PixelFormEntry {
  QString name;
  QString id;
  std::optional<QString> secret;
  quelva::record::UnknownMembers unknownMembers{};
};

// One row of the form's pixel list. `key` tells the rows apart (two pixels
// may share an id, and a new one has none yet); the title comes from the
// row's place when the name is empty.
struct PixelEntryRow {
  QString key;
  QString name;
  QString id;
  friend bool operator==(const PixelEntryRow&, const PixelEntryRow&) = default;
};

// The form's pixel list as one painted list, as tall as its rows (it scrolls
// with the form): each row a card with the pixel's title and id and its edit
// and delete buttons. A store may hold thousands of pixels, and a widget per
// card made every added pixel lay out and paint them all.
class PixelEntryList final : public QListView {
 public:
  explicit PixelEntryList(QWidget* parent = nullptr);
  ~PixelEntryList() override;

  [[nodiscard]] RecordListModel<PixelEntryRow>& rows() const { return *model_; }
  // The title of the row at a place; set by the owner.
  void setTitles(std::function<QString(int row)> title);
  // A press on a row (or Enter on it) and on its delete button (or the
  // Delete key).
  void setActions(std::function<void(int row)> edit, std::function<void(int row)> remove);
  // Where the button "edit" or "delete" of a row is, in the viewport; empty
  // for no such row.
  [[nodiscard]] QRect actionRect(int row, const QString& action) const;
  [[nodiscard]] QString titleAt(int row) const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void updateGeometries() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  [[nodiscard]] int rowsHeight() const;

  RecordListModel<PixelEntryRow>* model_;
  PixelEntryDelegate* delegate_;
  int laidOutHeight_ = -1;
};

class PixelDialogContent final : public QWidget {
  Q_OBJECT

 public:
  // Starts from the store's record, or the platform's defaults without one.
  explicit PixelDialogContent(const std::optional<quelva::MetaPixelIntegration>& integration,
                              QWidget* parent = nullptr);
  explicit PixelDialogContent(const std::optional<quelva::TiktokPixelIntegration>& integration,
                              QWidget* parent = nullptr);
  ~PixelDialogContent() override;

  [[nodiscard]] PixelPlatform platform() const { return platform_; }
  // The records to save (the one of the form's platform).
  [[nodiscard]] quelva::MetaPixelIntegration metaIntegration() const;
  [[nodiscard]] quelva::TiktokPixelIntegration tiktokIntegration() const;

  [[nodiscard]] const QList<PixelFormEntry>& pixels() const { return pixels_; }
  // The pixel dialog: a new pixel without an index, else the entry there.
  FormDialog* showPixelDialog(std::optional<int> index = std::nullopt);
  // Asks, then removes the entry at `index`.
  void showDeleteConfirmation(int index);
  // What the pixel dialog does: the entry at `index` replaced, or `pixel`
  // appended without one.
  void savePixel(PixelFormEntry pixel, std::optional<int> index);
  void removePixel(int index);
  // The title of the entry at `index`: its name, or "Pixel " and its place.
  [[nodiscard]] QString pixelTitle(int index) const;
  // The list that shows the entries, one row each in their order.
  [[nodiscard]] PixelEntryList* pixelList() const { return list_; }

  // The events as indexes in their enumeration's order.
  [[nodiscard]] int objective() const { return objective_; }
  [[nodiscard]] int draftObjective() const { return draftObjective_; }
  void setObjective(int event, bool draft);
  [[nodiscard]] const std::optional<quelva::PixelReportMode>& mode() const { return mode_; }
  void setMode(std::optional<quelva::PixelReportMode> mode);
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }
  // The labels the event menus list, in their order.
  [[nodiscard]] QStringList eventLabels() const;

  // The Meta form's ad account connection card, above the list; the form
  // takes it. Nothing on the TikTok form.
  void setConnectionCard(QWidget* card);
  [[nodiscard]] QWidget* connectionCard() const { return connectionCard_; }
  // The grant of a connection made in the form; saved over the stored one.
  void setOAuth2(std::optional<quelva::FacebookMarketingOAuth> grant) { oauth2_ = std::move(grant); }
  [[nodiscard]] const std::optional<quelva::FacebookMarketingOAuth>& oauth2() const { return oauth2_; }
  [[nodiscard]] const std::optional<quelva::MetaPixelIntegration>& givenMeta() const { return givenMeta_; }

 private:
  PixelDialogContent(PixelPlatform platform, QWidget* parent);
  // The working values of the platform's draft, then the form.
  template <typename Draft>
  void start(const Draft& draft);
  void build();
  [[nodiscard]] PixelEntryRow pixelRow(int index);
  void refreshEmptyText();
  [[nodiscard]] QWidget* eventMenu(bool draft);
  [[nodiscard]] QWidget* modeMenu();
  [[nodiscard]] QString modeText(const std::optional<quelva::PixelReportMode>& mode) const;
  void buildMenus();
  void renderMenus();

  PixelPlatform platform_;
  QList<PixelFormEntry> pixels_;
  bool activeAtStart_ = true;
  int objective_ = 0;
  int draftObjective_ = 0;
  std::optional<quelva::PixelReportMode> mode_;
  std::optional<quelva::FacebookMarketingOAuth> oauth2_;
  std::optional<quelva::MetaPixelIntegration> givenMeta_;

  QVBoxLayout* connectionSlot_ = nullptr;
  QWidget* connectionHost_ = nullptr;
  QWidget* connectionCard_ = nullptr;
  QLabel* empty_ = nullptr;
  PixelEntryList* list_ = nullptr;
  // The rows' keys: a serial per entry made.
  int nextRowKey_ = 0;
  QVBoxLayout* menus_ = nullptr;
  MenuController* objectiveMenu_;
  MenuController* draftMenu_;
  MenuController* modeMenu_;
  QPushButton* objectiveAnchor_ = nullptr;
  QPushButton* draftAnchor_ = nullptr;
  QPushButton* modeAnchor_ = nullptr;
  ToggleSwitch* active_ = nullptr;
};

}  // namespace ravureda
