#include "quelva_ravureda/src/app/app_main.h"

#include <QLabel>
#include <QMainWindow>

namespace ravureda {

QString defaultApiHost() { return QStringLiteral(QUELVA_API_HOST_DEFAULT); }

void appMain(const HostContext& context) {
  // Until the start-up sequence and the route table are in place, the window
  // shows which platform it would talk to.
  auto* label = new QLabel(QStringLiteral("Quelva back office\n%1").arg(context.apiHost.toString()));
  label->setAlignment(Qt::AlignCenter);
  context.window->setCentralWidget(label);
}

}  // namespace ravureda
