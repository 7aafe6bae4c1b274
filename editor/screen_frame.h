// The editor screen around the register panel: banner, Info window, color
// map, the sixteen color boxes with the pointer line, the Test window.
#pragma once
#include <stdint.h>

#include "base/text.h"
#include "common/beam.h"
#include "editor/frame_sets.h"

// The running editor's register panel for a color, its beam marked, drawn
// under the color boxes; it must leave DoubleFrameSet current.
typedef void (*PanelDrawing)(uint8_t left, uint8_t top, uint8_t color, Beam beam);

// Banner line and Info window at their fixed places, framed with whatever
// frame set is current: the banner opens with the editor's own text
// (ending with a blank, the product's notice follows), then the adapter
// class found at start and the register file in hand.
void DrawInfoWindow(const char* banner, uint8_t adapterClass, const Text& fileName);
// The map of every foreground on the eight normal backgrounds, its frame's
// corner at (top, left).
void DrawColorMap(uint8_t left, uint8_t top);
// One box, five columns by four rows.
void DrawColorBox(uint8_t left, uint8_t top, uint8_t color, bool selected);
// The two rows of "  Test  " in every foreground on the selected background.
void DrawTestStrip(uint8_t left, uint8_t top, uint8_t selected);
// The boxes, the pointer line, the panel with the beam marked, the Test
// window and its strip.
void DrawColorSelector(uint8_t left, uint8_t top, uint8_t selected, Beam beam, PanelDrawing panel);
