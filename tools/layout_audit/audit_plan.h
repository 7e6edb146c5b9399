#pragma once
// The screens the layout audit visits: every route of the route table at a
// location of the sample data, every dialog that capture_screen opens, over
// the route it needs, and the sign-in screens with nobody signed in.

#include <QString>
#include <QStringList>

#include <vector>

namespace layout_audit {

struct AuditScreen {
  QString name;      // as findings name it: the route's pattern, a dialog after it
  QString location;  // the location to open
  QString dialog;    // a dialog to open over it, or empty
  QStringList arguments;
  bool signedOut = false;
  QString step;  // a later step of the wizard on it (audit_steps.h), or empty
};

[[nodiscard]] std::vector<AuditScreen> auditPlan();

// The patterns of the route table ("/stores/:storeId/orders"), in its order.
[[nodiscard]] QStringList routePatterns();

}  // namespace layout_audit
