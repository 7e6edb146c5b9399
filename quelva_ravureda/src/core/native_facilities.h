#pragma once
// The native facilities that the host's plugins carry, in one place, with
// the platform's file storage that every file picker lists and uploads
// through. appMain fills it once from the host's plugin registry and the
// platform client, before the first screen is built; a screen that is not
// handed a facility of its own takes it from here. A facility whose plugin is
// missing or unavailable stays null: the accessors below then give a
// stand-in that opens nothing (`open` answers false), copies nothing and
// saves nothing, so no screen reaches a facility this machine lacks; without
// file storage a picker does not open. Programs without the host (tests, the
// screen capture tool) fill it with the facilities they want.

#include "quelva_ravureda/src/core/qr_frame_source.h"

namespace quelva {
class FileService;
}

namespace ravureda {

class ClipboardService;
class FileShareService;
class UrlLauncher;

struct NativeFacilities {
  UrlLauncher* launcher = nullptr;
  ClipboardService* clipboard = nullptr;
  FileShareService* fileShare = nullptr;
  // The signed-in merchant's stored files; outlives the screens.
  quelva::FileService* files = nullptr;
  // The wallet scanner's camera; empty, or null from the call, without one.
  QRFrameSourceFactory camera;
};

[[nodiscard]] const NativeFacilities& nativeFacilities();
void setNativeFacilities(NativeFacilities facilities);

// The installed facility, or its stand-in.
[[nodiscard]] UrlLauncher& nativeUrlLauncher();
[[nodiscard]] ClipboardService& nativeClipboard();
[[nodiscard]] FileShareService& nativeFileShare();
// The facility a screen was handed, else the installed one (or its stand-in).
[[nodiscard]] UrlLauncher& launcherOrNative(UrlLauncher* given);
[[nodiscard]] ClipboardService& clipboardOrNative(ClipboardService* given);
[[nodiscard]] FileShareService& fileShareOrNative(FileShareService* given);
// The file storage a screen was handed, else the installed one; null when
// neither (there is no stand-in: nothing can be listed or uploaded).
[[nodiscard]] quelva::FileService* filesOrInstalled(quelva::FileService* given);
// A frame source of the installed camera; null without one.
[[nodiscard]] std::unique_ptr<QRFrameSource> openNativeCamera();

}  // namespace ravureda
