#pragma once
#include <QMainWindow>

namespace ravureda {
class PluginRegistry;
}

namespace host {

// The main window. Its frame comes from the host (size, position, title); the
// application's content is put inside without changing it.
class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  // Registers every native plugin with `registry`, in their fixed order,
  // keeping the frame the window had before.
  void setUp(ravureda::PluginRegistry& registry);
};

}  // namespace host
