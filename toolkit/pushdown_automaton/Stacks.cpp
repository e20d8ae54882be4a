/*
 * Implements the empty-stack checks of both histories and the sizing of the bounded one.
 */
#include <stdexcept>

#include "toolkit/pushdown_automaton/DropOutStack.h"
#include "toolkit/pushdown_automaton/UnlimitedStack.h"

namespace Orlemby::PushdownAutomaton {

IState* UnlimitedStack::Peek() const {
    if (_states.empty()) throw std::runtime_error("Stack empty.");
    return _states.back();
}

IState* UnlimitedStack::Pop() {
    if (_states.empty()) throw std::runtime_error("Stack empty.");
    IState* top = _states.back();
    _states.pop_back();
    return top;
}

// A zero or negative size gives an empty buffer: -3 yields capacity 0. The capacity is read from
// the buffer, which must therefore be initialised first.
DropOutStack::DropOutStack(int maxSize)
    : _states(static_cast<size_t>(maxSize > 0 ? maxSize : 0), nullptr),
      _capacity(static_cast<int>(_states.size())) {}

void DropOutStack::ThrowEmpty(const char* message) {
    throw std::runtime_error(message);
}

}  // namespace Orlemby::PushdownAutomaton
