#pragma once
// The one function a module exports: its interface of `version`, or null
// when the module was built for another version of it. Interfaces are
// classes of pure virtual functions declared in the module's header, named by
// `kModuleName` and versioned by `kVersion`; the module keeps the one instance.

#include <QtGlobal>

#define QUELVA_MODULE_ENTRY_NAME "quelva_module_interface"

using QuelvaModuleEntry = void* (*)(int version);

#define QUELVA_MODULE_ENTRY(Interface, Implementation)                      \
  extern "C" Q_DECL_EXPORT void* quelva_module_interface(int version) {     \
    if (version != Interface::kVersion) return nullptr;                     \
    static Implementation instance;                                         \
    return static_cast<Interface*>(&instance);                              \
  }
