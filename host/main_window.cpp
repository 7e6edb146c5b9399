/*
 * Gives the window its title and starting size; setUp restores the saved geometry after
 * registration, undoing any change made meanwhile.
 */
#include "host/main_window.h"

#include "host/generated_plugin_registrant.h"

namespace host {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Quelva"));
  resize(1280, 800);
}

void MainWindow::setUp(ravureda::PluginRegistry& registry) {
  const QRect frame = geometry();
  registerGeneratedPlugins(registry);
  setGeometry(frame);
}

}  // namespace host

#include "moc_main_window.cpp"
