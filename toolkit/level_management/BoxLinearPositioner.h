#pragma once
// Lines boxes up end to end along one axis by their sizes: each box is centred on its own
// position, so consecutive boxes touch face to face, or stand Margin apart. The coordinates
// across the row stay those of the start.

#include <concepts>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "toolkit/enums/AxisExtensions.h"
#include "toolkit/level_management/IBox.h"

class BoxLinearPositioner {
public:
    Engine::Vector3 StartPosition() const { return _startPosition; }
    void SetStartPosition(Engine::Vector3 value) { _startPosition = value; }
    // True: the start is the near face of the first box; false: its centre.
    bool StartPositionOutsideFirstBox() const { return _startPositionOutsideFirstBox; }
    void SetStartPositionOutsideFirstBox(bool value) { _startPositionOutsideFirstBox = value; }
    Orlemby::Enums::Axis Direction() const { return _direction; }
    void SetDirection(Orlemby::Enums::Axis value) { _direction = value; }
    // Gap between consecutive boxes, in world units.
    float Margin() const { return _margin; }
    void SetMargin(float value) { _margin = value; }

    // std::invalid_argument("Invalid axis") for a direction outside the six axes.
    template <class TBox>
    requires std::derived_from<TBox, Engine::Component> &&
        std::derived_from<TBox, Orlemby::LevelManagement::IBox>
    void Arrange(const std::vector<TBox*>& boxes) const {
        if (boxes.empty()) return;
        using Orlemby::Enums::AxisExtensions;
        const Engine::Vector3 step = AxisExtensions::Scale(_direction, _margin);
        Engine::Vector3 p = _startPosition;
        if (!_startPositionOutsideFirstBox) p -= GetOffset(*boxes.front()) * 0.5f;
        for (TBox* box : boxes) {
            const Engine::Vector3 offset = GetOffset(*box);
            box->GetTransform().SetPosition(p + offset * 0.5f);
            p += offset + step;
        }
    }

private:
    // The signed extent of the box along the row.
    Engine::Vector3 GetOffset(const Orlemby::LevelManagement::IBox& box) const {
        return box.Size() * Orlemby::Enums::AxisExtensions::ToVector3(_direction);
    }

    Engine::Vector3 _startPosition{0, 0, 0};
    bool _startPositionOutsideFirstBox = true;
    Orlemby::Enums::Axis _direction = Orlemby::Enums::Axis::Forward;
    float _margin = 0;
};
