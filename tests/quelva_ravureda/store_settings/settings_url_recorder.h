#pragma once
// The settings pages' URL launcher in tests: it keeps every address asked
// for and answers as told.

#include "quelva_ravureda/src/core/url_launcher.h"

#include <QList>
#include <QUrl>

namespace ravureda::settings_testing {

class RecordingUrls final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url);
    return answer;
  }
  QList<QUrl> opened;
  bool answer = true;
};

}  // namespace ravureda::settings_testing
