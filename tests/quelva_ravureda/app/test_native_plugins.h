#pragma once
// The host's plugins for a test: recording facilities behind plugins of a
// registry, installed for the test's life as appMain installs the host's.

#include "quelva_ravureda/src/app/plugin_registry.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace ravureda::app_testing {

class RecordingUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url);
    return true;
  }
  QList<QUrl> opened;
};

class RecordingClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copied.append(text); }
  [[nodiscard]] QString text() const override { return copied.value(copied.size() - 1); }
  QStringList copied;
};

// Carries `facility`; counts the times it was handed out.
template <typename Facility>
class TestFacilityPlugin final : public FacilityPlugin<Facility> {
 public:
  explicit TestFacilityPlugin(Facility& facility, bool available = true)
      : facility_(facility), available_(available) {}
  [[nodiscard]] bool isAvailable() const override { return available_; }
  [[nodiscard]] Facility& facility() override {
    ++handedOut;
    return facility_;
  }
  int handedOut = 0;

 private:
  Facility& facility_;
  bool available_;
};

// Installs the facilities of `registry` for its life (the file storage
// stays as it was), then puts back the ones before.
class ScopedNativeFacilities {
 public:
  explicit ScopedNativeFacilities(const PluginRegistry* registry) : before_(nativeFacilities()) {
    installNativeFacilities(registry, before_.files);
  }
  ~ScopedNativeFacilities() { setNativeFacilities(before_); }
  ScopedNativeFacilities(const ScopedNativeFacilities&) = delete;
  ScopedNativeFacilities& operator=(const ScopedNativeFacilities&) = delete;

 private:
  NativeFacilities before_;
};

}  // namespace ravureda::app_testing
