#pragma once
// The one line a demo shows at the top of its window (headless runs draw no GUI).

namespace App {

void DrawDemoCaption(const char* text);

}  // namespace App
