#pragma once
// The program's modules (modules/), loaded when first used: the parts that
// bring a large library of their own (OpenSSL for the software passkeys,
// zxing and libqrencode for QR codes, Qt Multimedia, Qt's print support)
// then cost nothing at start, where every library loaded is mapped and has
// its names looked up. A module is read from this build's module folder
// only, its libraries resolved when it loads, and never unloaded.

namespace ravureda {

namespace on_demand_module_detail {
// The interface `name` hands out for `version`, or null when the module is
// missing, does not load or was built for another version; the reason is
// logged once. Safe on any thread.
[[nodiscard]] void* moduleInterface(const char* name, int version);
}  // namespace on_demand_module_detail

// The module of `Interface` (a class of its header with `kModuleName` and
// `kVersion`), or null when it cannot be loaded.
template <typename Interface>
[[nodiscard]] Interface* onDemandModule() {
  return static_cast<Interface*>(on_demand_module_detail::moduleInterface(Interface::kModuleName, Interface::kVersion));
}

}  // namespace ravureda
