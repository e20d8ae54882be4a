#include "engine/ui/Gui.h"

namespace Engine {

namespace {
struct GuiState {
    bool inPass = false;
    std::vector<GuiLabel> labels;
};
GuiState& State() {
    static GuiState state;
    return state;
}
}  // namespace

void Gui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    if (!s.inPass || text.empty()) return;
    s.labels.push_back({rect, std::string(text), style});
}

void Gui::BeginPass() {
    State().labels.clear();
    State().inPass = true;
}
void Gui::EndPass() {
    State().inPass = false;
}
bool Gui::InPass() {
    return State().inPass;
}
const std::vector<GuiLabel>& Gui::Labels() {
    return State().labels;
}

}  // namespace Engine
