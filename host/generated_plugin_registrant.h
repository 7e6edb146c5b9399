#pragma once

namespace ravureda {
class PluginRegistry;
}

namespace host {

// Registers every native plugin once, in the fixed order the application
// expects.
void registerGeneratedPlugins(ravureda::PluginRegistry& registry);

}  // namespace host
