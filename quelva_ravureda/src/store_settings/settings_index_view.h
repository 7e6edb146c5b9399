#pragma once
// The home of a store's settings: the store's picture and name, the privacy
// notice, the general information with an editor per field (name, title,
// description, tagline, location, domain), and the sections of tiles that
// open the other settings pages or the regional editors in a panel. It
// draws the open store of the stores holder on each of its states.

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace quelva {
struct Store;
struct StoreUpdate;
}  // namespace quelva

namespace ravureda {

class FormDialog;
class IntegrationSaver;
class PanelRoute;
class QuelvaAnimatedLogo;
class ReravuzaStoresBloc;
class UrlLauncher;

// The regional editors the index opens in a panel.
enum class RegionalEditor { currencies, countries, languages };

struct StoreSettingsIndexServices {
  ReravuzaStoresBloc* stores = nullptr;
  IntegrationSaver* saver = nullptr;
  UrlLauncher* urls = nullptr;
  // Opens a location on top of the index (going back returns to it).
  std::function<void(const QString& location)> push;
  std::function<void()> back;
  // The editor of a regional tile; null leaves the tile without a panel.
  std::function<QWidget*(RegionalEditor editor)> regionalEditor;
  // Opens the store's onboarding steps in their panel.
  std::function<void(QWidget* context, const quelva::Store& store)> showOnboarding;
};

enum class StoreTextField;

class StoreSettingsIndexPage final : public QWidget {
  Q_OBJECT

 public:
  explicit StoreSettingsIndexPage(StoreSettingsIndexServices services, QWidget* parent = nullptr);
  ~StoreSettingsIndexPage() override;

  [[nodiscard]] QuelvaAnimatedLogo* loadingLogo() const { return loading_; }

  // The editors of the general information card.
  FormDialog* openTextDialog(StoreTextField field);
  FormDialog* openTaglineDialog();
  void editAddress();
  void deleteDomain();
  void openDomain();
  // The header's "Change Images".
  PanelRoute* openImagesPanel();
  void restartOnboarding();
  void showQrCode();
  void openRegionalPanel(RegionalEditor editor);

 private:
  // Unless forced, only when the open store changed since the last drawing.
  void render(bool force = true);
  [[nodiscard]] QWidget* headerBlock(const quelva::Store& store);
  [[nodiscard]] QWidget* generalCard(const quelva::Store& store);
  [[nodiscard]] QWidget* sections(const quelva::Store& store);
  // The store the index was opened with: its id names the saves.
  [[nodiscard]] std::optional<quelva::Store> shownStore() const;
  QCoro::Task<bool> saveWithoutForm(std::function<quelva::StoreUpdate()> update);

  StoreSettingsIndexServices services_;
  QString storeId_;
  QuelvaAnimatedLogo* loading_;
  QWidget* page_;
  QVBoxLayout* content_;
  std::unique_ptr<quelva::Store> drawn_;
};

}  // namespace ravureda
