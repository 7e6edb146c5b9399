#pragma once
// Routes of one resource live in routes/<resource>_routes.cpp and install
// themselves with FAKE_PLATFORM_ROUTES, so adding a resource touches no
// shared file:
//
//   FAKE_PLATFORM_ROUTES(orders) {
//     platform.addRoute("POST", "/v1/orders/calculate", [&platform](const Request& r) { ... });
//   }
//
// Every FakePlatform installs them after the generic resource routes, so
// they take precedence; their order among each other is unspecified, so two
// files must not claim the same method and path.

#include <functional>
#include <vector>

namespace fake_platform {

class FakePlatform;

using RouteInstaller = void (*)(FakePlatform& platform);

// Adds an installer run by every FakePlatform built afterwards.
bool registerRouteInstaller(RouteInstaller installer);
[[nodiscard]] const std::vector<RouteInstaller>& routeInstallers();

// The generic list, find, create, update and delete of every collection.
void installResourceRoutes(FakePlatform& platform);

}  // namespace fake_platform

#define FAKE_PLATFORM_ROUTES(name)                                                         \
  static void fakePlatformInstall_##name(::fake_platform::FakePlatform& platform);         \
  [[maybe_unused]] static const bool fakePlatformInstalled_##name =                        \
      ::fake_platform::registerRouteInstaller(&fakePlatformInstall_##name);                \
  static void fakePlatformInstall_##name([[maybe_unused]] ::fake_platform::FakePlatform& platform)
