#pragma once
// The store settings' panels for capture_screen: --dialog domain-setup over
// the domain route (/stores/<id>/settings/domain) attaches a domain to the
// store in the double, tells the open store of it on the store's channel (as
// the platform does), and opens the setup panel on it, at its DNS records;
// --press domainNext,domainCheck then shows the check. The images dialog and
// the index's images panel open with --press imagesOpenDialog and --press
// settingsChangeImages. --dialog top-up opens the wallet's top-up sheet over
// any store route.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace fake_platform {
class FakePlatform;
}

namespace ravureda {
class ReravuzaStoresBloc;
}

namespace capture_dialogs {

[[nodiscard]] QStringList settingsDialogNames();

// Returns what the capture waits for: the open store holding the domain.
[[nodiscard]] std::function<bool()> openSettingsDialog(QWidget* context, fake_platform::FakePlatform& platform,
                                                       ravureda::ReravuzaStoresBloc& stores, const QString& name,
                                                       const QString& storeId);

}  // namespace capture_dialogs
