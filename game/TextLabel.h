#pragma once
// What the match spine needs of a text label: one line that can be written and read back.

#include <string>

class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(std::string text) = 0;
    virtual const std::string& Text() const = 0;
};
