/*
 * Sets static application properties, so the paths Qt derives from these names follow them.
 */
#include "host/application_rules.h"

#include <QApplication>

namespace host {

void applyApplicationRules() {
  QApplication::setOrganizationName(QStringLiteral("Quelva"));
  QApplication::setApplicationName(QStringLiteral("quelva_ravureda"));
  QApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace host
