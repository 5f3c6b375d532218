#include "platform/module_state.h"

#include <vector>

namespace platform {

namespace {

struct StateReset {
  void* state;
  void (*reset)(void* state);
};

// Made on first use: the modules register while the program's statics are
// made, in no fixed order.
std::vector<StateReset>& registeredStates() {
  static std::vector<StateReset> states;
  return states;
}

}  // namespace

void registerStateReset(void* state, void (*reset)(void* state)) { registeredStates().push_back({state, reset}); }

void resetModuleStates() {
  for (const StateReset& entry : registeredStates()) entry.reset(entry.state);
}

}  // namespace platform
