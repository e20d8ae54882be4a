#include "game/PhotoNote.h"

#include "engine/core/Time.h"
#include "engine/render/ScreenCapture.h"

void PhotoNote::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_note", _note);
    v.Field("_title", _title);
    v.Field("_fileLabel", _fileLabel);
    v.Field("_showSeconds", _showSeconds);
}

void PhotoNote::Created() {
    if (auto* note = _note.Get()) note->SetActive(false);
}

void PhotoNote::Enabled() {
    Engine::ScreenCapture::OnSaved().Add(this, &PhotoNote::Saved);
}

void PhotoNote::Disabled() {
    Engine::ScreenCapture::OnSaved().Remove(this, &PhotoNote::Saved);
}

void PhotoNote::Show(const std::filesystem::path& file) {
    if (auto* title = _title.Get()) title->SetText(kSavedText);
    if (auto* label = _fileLabel.Get()) label->SetText(file.filename().string());
    if (auto* note = _note.Get()) note->SetActive(true);
    _hideAt = Engine::Time::RealtimeSinceStartup() + _showSeconds;
}

bool PhotoNote::Shown() const {
    const auto* note = _note.Get();
    return note && note->ActiveSelf();
}

void PhotoNote::Frame() {
    if (Shown() && Engine::Time::RealtimeSinceStartup() >= _hideAt) _note->SetActive(false);
}
