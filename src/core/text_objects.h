// The two global text objects used by the title and credit effects: the quad renderer and
// the bitmap font drawn with it. Created in that order at start-up, deleted at shut-down.
#pragma once

class QuadRenderer;
class BitmapFont;

extern QuadRenderer* quadRenderer; // null before start-up and after shut-down
extern BitmapFont* font;           // made over quadRenderer; null likewise

// Creates the quad renderer, then the font over it, and loads the font; a failed load is
// reported (which file, and why) and the font stays, drawing what it can.
void createTextObjects();
// Deletes the font, then the quad renderer.
void deleteTextObjects();
