#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"

#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

namespace ravureda {
namespace {

class DnsTileClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copied.append(text); }
  [[nodiscard]] QString text() const override { return copied.value(copied.size() - 1); }
  QStringList copied;
};

TEST(DnsRecordTileTest, CopiesHostAndValueAndDisablesEmptyOnes) {
  common_views_test::CommonViewsWindow window(AppLocale::en);
  DnsTileClipboard clipboard;
  auto* tile = new DnsRecordTile(DnsRecord{QStringLiteral("TXT"), QStringLiteral("_verify.atlas.dz"), QString()},
                                 clipboard, &window.window);
  tile->show();
  EXPECT_TRUE(tile->copyHostButton()->isEnabled());
  EXPECT_FALSE(tile->copyValueButton()->isEnabled());
  EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("dnsRecordValue"))->text(), QStringLiteral("—"));
  tile->copyHostButton()->click();
  EXPECT_EQ(clipboard.copied, QStringList{QStringLiteral("_verify.atlas.dz")});
  ASSERT_NE(SnackBarQueue::instance().current(), nullptr);
  QWidget* content = SnackBarQueue::instance().current()->content();
  auto* label = qobject_cast<QLabel*>(content) ? qobject_cast<QLabel*>(content) : content->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Copy: _verify.atlas.dz"));
}

}  // namespace
}  // namespace ravureda
