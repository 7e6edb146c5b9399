/*
 * Lays the shell's optional wallet badge and a profile button in one horizontal row, badge first;
 * adding them to the row makes both children of this widget.
 */
#include "quelva_ravureda/src/stores/views/widgets/app_bar_actions.h"

#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/profile_icon_button.h"

#include <QHBoxLayout>

namespace ravureda {

AppBarActions::AppBarActions(StoreShellContext& context, QWidget* parent)
    : QWidget(parent),
      wallet_(context.walletBadge ? context.walletBadge() : nullptr),
      profile_(new ProfileIconButton(context)) {
  setObjectName(QStringLiteral("appBarActions"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 0, 0, 0);
  row->setSpacing(0);
  // Without a badge its gap goes too, so the button stands alone.
  if (wallet_) {
    row->addWidget(wallet_);
    row->addSpacing(8);
  }
  row->addWidget(profile_);
}

}  // namespace ravureda

#include "moc_app_bar_actions.cpp"
