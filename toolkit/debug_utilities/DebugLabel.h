#pragma once
// Shows whatever text code hands it; reached through Instance, the label created last.

#include "toolkit/debug_utilities/LabelGUI.h"

namespace Orlemby::DebugUtilities {

class DebugLabel : public LabelGUI {
public:
    static DebugLabel* Instance();

    // Shown from the next GUI pass on.
    void Print(std::string message) { _message = std::move(message); }
    // Shows nothing.
    void Clear() { _message.reset(); }

protected:
    void Created() override;
    void Destroyed() override;
    std::optional<std::string> OnPrintMessage() override { return _message; }

private:
    std::optional<std::string> _message;
};

}  // namespace Orlemby::DebugUtilities
