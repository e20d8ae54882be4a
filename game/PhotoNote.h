#pragma once
// The on-screen word that a photo was taken: "Photo saved" and the file's name, shown for a
// few seconds after each screenshot the screen capture writes (the Photo button or F12), or
// "Photo not saved" and the folder it could not be written to.

#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

class PhotoNote : public Engine::Component {
public:
    static constexpr const char* kSavedText = "Photo saved";
    static constexpr const char* kNotSavedText = "Photo not saved";

    void VisitFields(Engine::FieldVisitor& v) override;
    // Shows the note for the file written; also what a save raises.
    void Show(const std::filesystem::path& file);
    // Shows that the file asked for could not be written; what a failed save raises.
    void ShowFailure(const std::filesystem::path& file);
    bool Shown() const;

protected:
    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Frame() override;

private:
    void Saved(const std::filesystem::path& file) { Show(file); }
    void Failed(const std::filesystem::path& file) { ShowFailure(file); }
    void ShowText(const char* title, const std::string& line);

    Engine::Ref<Engine::SceneObject> _note;  // the note's panel, hidden while nothing is shown
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _fileLabel;
    float _showSeconds = 3.0f;  // real seconds, so a paused game still shows it
    float _hideAt = 0.0f;
};
