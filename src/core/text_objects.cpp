// Owner of the global text objects: the quad renderer and the font made over it.
// The font takes the renderer at construction, so the renderer is made first and goes last.
// A font that does not load is reported here, once; the demo goes on without titles. What the
// font read although it looked wrong is noted.
#include "core/text_objects.h"

#include "core/demo.h"
#include "core/report.h"
#include "text/font.h"
#include "text/quad_renderer.h"

QuadRenderer* quadRenderer = nullptr;
BitmapFont* font = nullptr;

void createTextObjects()
{
    quadRenderer = new QuadRenderer(device);
    font = new BitmapFont(quadRenderer);
    const bool loaded = font->load();
    for (const std::string& note : font->loadNotes)
        reportNote("Font %s: %s", font->fileName, note.c_str());
    if (!loaded) // a font that did not load draws what it can: nothing, mostly
        reportError("Error", "Can't load font %s: %s", font->fileName, font->loadError.c_str());
}

void deleteTextObjects()
{
    delete font;
    font = nullptr;
    delete quadRenderer;
    quadRenderer = nullptr;
}
