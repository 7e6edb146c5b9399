#include "transmit_client/hook.h"

namespace transmit {

Hook& Hook::registerHandler(HookEvent event, HookHandler handler) {
  if (handler) handlers_[event].push_back(std::move(handler));
  return *this;
}

Hook& Hook::fire(HookEvent event, const HookArgument& argument) {
  auto found = handlers_.find(event);
  if (found == handlers_.end()) return *this;
  // A copy, so that a handler registering another one does not disturb this round.
  const std::vector<HookHandler> handlers = found->second;
  for (const HookHandler& handler : handlers) handler(argument);
  return *this;
}

}  // namespace transmit
