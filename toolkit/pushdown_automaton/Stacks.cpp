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

DropOutStack::DropOutStack(int maxSize) : _states(static_cast<size_t>(maxSize > 0 ? maxSize : 0), nullptr) {}

IState* DropOutStack::Peek() const {
    if (_count == 0) throw std::runtime_error("Trying to peek but DropOutStack is empty.");
    const int c = Capacity();
    return _states[static_cast<size_t>((_topIndex + c - 1) % c)];
}

IState* DropOutStack::Pop() {
    if (_count == 0) throw std::runtime_error("Trying to pop but DropOutStack is empty.");
    const int c = Capacity();
    _topIndex = (_topIndex + c - 1) % c;
    --_count;
    return _states[static_cast<size_t>(_topIndex)];
}

void DropOutStack::Push(IState* state) {
    const int c = Capacity();
    if (c == 0) return;
    _states[static_cast<size_t>(_topIndex)] = state;
    _topIndex = (_topIndex + 1) % c;
    if (_count < c) ++_count;
}

void DropOutStack::Clear() {
    _count = 0;
    _topIndex = 0;
}

}  // namespace Orlemby::PushdownAutomaton
