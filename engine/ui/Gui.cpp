/*
 * Collects the labels of one GUI pass and works out where their text lands. BeginPass empties the
 * list and opens the pass, Label appends while it is open, and EndPass only closes it, so Labels
 * still returns the result until the next BeginPass. The state lives in the current Context, so
 * each context has its own list and pass count.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Context.h"
#include "engine/ui/Font.h"

namespace Engine {

namespace {
struct GuiState {
    bool inPass = false;
    uint64_t passes = 0;
    std::vector<GuiLabel> labels;
};
GuiState& State() {
    return Context::Current().Get<GuiState>();
}
}  // namespace

void Gui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    if (!s.inPass || text.empty()) return;
    // The text is copied, so the caller's view need not outlive the call.
    s.labels.push_back({rect, std::string(text), style});
}

Rect Gui::TextRect(const GuiLabel& label) {
    const Vector2 extent = Font::Default().Measure(label.text, static_cast<float>(label.style.fontSize));
    return TextRect(label.rect, extent, label.style.alignment);
}

Rect Gui::TextRect(const Rect& rect, Vector2 extent, TextAnchor alignment) {
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // row 0 upper: the top of a top-left rectangle
    float x = rect.x, y = rect.y;
    // With rect.x 100, width 200 and a text 50 wide, x becomes 175. A text wider than the
    // rectangle makes the slack negative and sticks out equally on both sides.
    if (column == 1) x += (rect.width - extent.x) * 0.5f;
    if (column == 2) x += rect.width - extent.x;
    if (row == 1) y += (rect.height - extent.y) * 0.5f;
    if (row == 2) y += rect.height - extent.y;
    return {x, y, extent.x, extent.y};
}

Rect Gui::BackingRect(const GuiLabel& label) {
    const Rect text = TextRect(label);
    const float margin = BackingMargin(label.style.fontSize);
    return {text.x - margin, text.y - margin, text.width + 2 * margin, text.height + 2 * margin};
}

void Gui::BeginPass() {
    State().labels.clear();
    State().inPass = true;
    ++State().passes;
}
void Gui::EndPass() {
    State().inPass = false;
}
bool Gui::InPass() {
    return State().inPass;
}
uint64_t Gui::PassCount() {
    return State().passes;
}
const std::vector<GuiLabel>& Gui::Labels() {
    return State().labels;
}

}  // namespace Engine
