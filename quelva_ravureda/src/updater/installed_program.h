#pragma once
// The running program's install folder and its build number, as the update
// check and the self-update facility read them. The build number lives in a
// one-line file "build-number" beside the program; each build ships its own
// copy, so an applied update brings the new number along.

#include <QString>

#include <optional>

namespace ravureda {

// Used when the folder holds no readable build number.
inline constexpr const char* kFallbackBuildNumber = "118";

struct InstalledProgram {
  QString folder;

  // The folder of the running program.
  [[nodiscard]] static InstalledProgram running();

  // The first line of "<folder>/build-number", trimmed; none when the file
  // is missing, unreadable or empty.
  [[nodiscard]] std::optional<QString> buildNumber() const;
  // buildNumber(), or the fallback build number.
  [[nodiscard]] QString buildNumberOrFallback() const;
};

}  // namespace ravureda
