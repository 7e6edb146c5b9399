// The app tests run without the host: before any test, the desktop's own
// launcher, clipboard and save dialog stand where the host's plugins would
// put them, so screens reach what they reached in the program. A test that
// needs other plugins installs its own registry (test_native_plugins.h).

#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"

namespace {

[[maybe_unused]] const bool kAppTestsDesktopFacilitiesInstalled = [] {
  ravureda::NativeFacilities desktop;
  desktop.launcher = &ravureda::systemUrlLauncher();
  desktop.clipboard = &ravureda::systemClipboard();
  desktop.fileShare = &ravureda::systemFileShare();
  ravureda::setNativeFacilities(std::move(desktop));
  return true;
}();

}  // namespace
