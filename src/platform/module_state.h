// The program's module states, each one struct instance with default
// member initialisers, put back to their start in one call, so that a test
// or a fuzz run starts every run of the program from the same state. Each
// module registers its state where it defines it, so a new module's state
// cannot be forgotten:
//
//   ScreenState screen;
//   const platform::StartState<ScreenState> screenStart(screen);
#pragma once

namespace platform {

// Puts every registered state back to its default.
void resetModuleStates();

void registerStateReset(void* state, void (*reset)(void* state));

template <typename State>
class StartState {
 public:
  explicit StartState(State& state) {
    registerStateReset(&state, [](void* registered) { *static_cast<State*>(registered) = State{}; });
  }
};

}  // namespace platform
