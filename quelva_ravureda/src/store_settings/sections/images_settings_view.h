#pragma once
// The store's two pictures: a square icon and a wide logo. The images page
// names the icon and opens the images dialog; the settings index opens the
// images panel. Both hold an image field per picture and save the two
// addresses together (a removed picture is sent as null, which clears it).

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <optional>

namespace ravureda {

class FormDialog;
class PanelRoute;

// Where the dialog and the panel differ: the panel uploads under the store's
// settings folder and bounds the icon at 200 by 200, the logo at 300 by 100.
enum class StoreImagesForm { dialog, panel };

class ImagesSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  ImagesSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  // One column below 500 wide, else the two fields side by side.
  FormDialog* openImagesDialog();

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

// The images panel of the settings index over `context`, for the open store.
PanelRoute* openStoreImagesPanel(QWidget* context, ReravuzaStoresBloc& stores, IntegrationSaver& saver,
                                 const QString& storeId);

}  // namespace ravureda
