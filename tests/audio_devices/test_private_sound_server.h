#pragma once
// A sound server of the test program's own: PulseAudio on a socket in a
// temporary folder, with a silent output (a null sink, whose monitor is a
// second input) and a silent input (a null source), so that the real
// recorder and player meet real devices on a machine without a sound card.
// It leaves the machine's own server, if any, alone.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ravureda::test {

class PrivateSoundServer {
 public:
  // Starts the server and points this process at it (PULSE_SERVER,
  // XDG_RUNTIME_DIR). Must run before the first use of QMediaDevices: Qt
  // connects to the sound server once per process. Null when the server
  // could not start; `problem` then says why.
  static std::unique_ptr<PrivateSoundServer> start(QString& problem);
  ~PrivateSoundServer();

  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

 private:
  PrivateSoundServer() = default;
  QTemporaryDir dir_;
  // This process's own runtime folder, given back when the server goes.
  QByteArray previousRuntime_;
};

}  // namespace ravureda::test
