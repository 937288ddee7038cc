// Owner of the global text objects: the quad renderer and the font made over it.
// The font takes the renderer at construction, so the renderer is made first and goes last.
#include "core/text_objects.h"

#include "text/font.h"
#include "text/quad_renderer.h"

QuadRenderer* quadRenderer = nullptr;
BitmapFont* font = nullptr;

void createTextObjects()
{
    quadRenderer = new QuadRenderer();
    font = new BitmapFont();
    font->load(); // a font that did not load draws what it can
}

void deleteTextObjects()
{
    delete font;
    font = nullptr;
    delete quadRenderer;
    quadRenderer = nullptr;
}
