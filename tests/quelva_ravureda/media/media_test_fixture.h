#pragma once
// The media tests' start: the platform client signed in as the sample
// merchant against the double, English texts, and the double's storage
// filled with objects of given paths.

#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <QStringList>

namespace ravureda::media_test {

class MediaTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  }
  // Replaces the stored objects (the samples too) with these, of one type.
  void storeObjects(const QStringList& paths, const char* contentType = "image/png") {
    fake_platform::Json objects = fake_platform::Json::array();
    for (const QString& path : paths)
      objects.push_back({{"id", path.toStdString()},
                         {"path", path.toStdString()},
                         {"contentType", contentType},
                         {"size", 1200},
                         {"updatedAt", "2025-08-01T10:00:00.000Z"}});
    server().setCollection(QStringLiteral("storage_objects"), objects);
  }
};

}  // namespace ravureda::media_test
