/*
 * Turns the capture's saved and failed events into a timed note. Both handlers end in ShowText,
 * which fills the labels, shows the panel and sets the time at which Frame hides it. Events are
 * heard only between Enabled and Disabled.
 */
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
    Engine::ScreenCapture::OnFailed().Add(this, &PhotoNote::Failed);
}

void PhotoNote::Disabled() {
    Engine::ScreenCapture::OnSaved().Remove(this, &PhotoNote::Saved);
    Engine::ScreenCapture::OnFailed().Remove(this, &PhotoNote::Failed);
}

void PhotoNote::Show(const std::filesystem::path& file) {
    ShowText(kSavedText, file.filename().string());
}

void PhotoNote::ShowFailure(const std::filesystem::path& file) {
    // For Photos/a.png the line reads "Can't write in Photos".
    ShowText(kNotSavedText, "Can't write in " + file.parent_path().filename().string());
}

void PhotoNote::ShowText(const char* titleText, const std::string& line) {
    if (auto* title = _title.Get()) title->SetText(titleText);
    if (auto* label = _fileLabel.Get()) label->SetText(line);
    if (auto* note = _note.Get()) note->SetActive(true);
    // Each call starts the wait anew: with 3 seconds, notes at 10 and 12 hide at 15.
    _hideAt = Engine::Time::RealtimeSinceStartup() + _showSeconds;
}

bool PhotoNote::Shown() const {
    const auto* note = _note.Get();
    return note && note->ActiveSelf();
}

void PhotoNote::Frame() {
    // Shown also proves that _note is set, so the dereference needs no test of its own.
    if (Shown() && Engine::Time::RealtimeSinceStartup() >= _hideAt) _note->SetActive(false);
}
